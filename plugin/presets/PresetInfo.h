#pragma once

#include <juce_core/juce_core.h>

/** One entry of the preset library: a preset file, the name shown for it and
    its category. A value type.

    The name comes from the file name: without its extension ("Big Hall.ormo"
    is Big Hall, "a.b.ormo" is a.b), or the whole file name when the only full
    stop is its first character (".ormo" stays .ormo) or there is none. An
    entry without a file is named "Default Preset". Names and categories
    compare by their text, with regard to case. */
struct PresetInfo
{
    /** No file; name and category "Default Preset": the entry that stands
        for no preset. */
    PresetInfo();

    PresetInfo (const juce::File& presetFile, const juce::Identifier& presetCategory);

    /** The name an entry for this file gets. */
    static juce::Identifier nameForFile (const juce::File& presetFile);

    bool operator== (const PresetInfo& other) const noexcept;
    bool operator!= (const PresetInfo& other) const noexcept    { return ! operator== (other); }

    juce::File file;
    juce::Identifier name;
    juce::Identifier category;
};

/** An identifier for any text, the empty text included (which a pooled
    identifier may not be made from): the null identifier then. */
juce::Identifier identifierFor (const juce::String& text);
