#pragma once

#include <juce_core/juce_core.h>

/** The folder that holds "ORMO Audio" (settings and presets): the common
    application-data folder, except on Linux, where the framework maps that
    folder to /opt, which users cannot write; there it is the user's
    application-data folder (~/.config). */
juce::File getDefaultStorageRoot();
