#pragma once

#include <juce_core/juce_core.h>

/** A new, empty folder under the system's temporary folder whose name holds a
    space and a UUID. Test runners run in parallel, so the name must be unique
    across processes: a "first name not yet taken" lookup races between them
    and lets one test delete another's folder. */
inline juce::File createUniqueTemporaryFolder (const juce::String& purpose)
{
    auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getChildFile ("lumenfall " + purpose + " " + juce::Uuid().toDashedString());
    folder.createDirectory();
    return folder;
}
