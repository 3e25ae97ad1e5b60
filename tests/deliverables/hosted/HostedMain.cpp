// Entry point of the runner that loads the built VST3 bundle through the
// framework's own VST3 hosting. The plug-in keeps its settings file and
// presets under the user's home: every run gets a fresh temporary home (whose
// path holds a space), never the user's own.
#include "support/UniqueTemporaryFolder.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <stdlib.h>

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    const auto home = createUniqueTemporaryFolder ("hosted");
    ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    ::setenv ("XDG_CONFIG_HOME", home.getChildFile (".config").getFullPathName().toRawUTF8(), 1);

    int result = 0;

    {
        juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
    }

    home.deleteRecursively();
    return result;
}
