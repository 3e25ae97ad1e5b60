/*
 * Builds preset entries, taking the name from the file's name and falling back to the default
 * preset's name when there is no path; entries are equal only when file, name and category all
 * match.
 */
#include "PresetInfo.h"

#include "SharedIds.h"

PresetInfo::PresetInfo()
    : PresetInfo (juce::File(), SharedIds::defaultPreset)
{
}

PresetInfo::PresetInfo (const juce::File& presetFile, const juce::Identifier& presetCategory)
    : file (presetFile),
      name (nameForFile (presetFile)),
      category (presetCategory)
{
}

juce::Identifier PresetInfo::nameForFile (const juce::File& presetFile)
{
    if (presetFile.getFullPathName().isEmpty())
        return SharedIds::defaultPreset;

    // Not getFileNameWithoutExtension: that leaves nothing of ".ormo".
    const auto fileName = presetFile.getFileName();
    const auto dot = fileName.lastIndexOfChar ('.');
    // lastIndexOfChar gives -1 without a full stop and 0 for a leading one, so both keep the whole
    // name; "x.y.z" cuts at 3, giving "x.y".
    return identifierFor (dot > 0 ? fileName.substring (0, dot) : fileName);
}

bool PresetInfo::operator== (const PresetInfo& other) const noexcept
{
    return file == other.file && name == other.name && category == other.category;
}

juce::Identifier identifierFor (const juce::String& text)
{
    return text.isEmpty() ? juce::Identifier() : juce::Identifier (text);
}
