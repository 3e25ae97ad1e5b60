/*
 * Picks the folder that holds settings and presets, depending on the platform.
 */
#include "StorageRoot.h"

juce::File getDefaultStorageRoot()
{
   #if JUCE_LINUX || JUCE_BSD
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
   #else
    return juce::File::getSpecialLocation (juce::File::commonApplicationDataDirectory);
   #endif
}
