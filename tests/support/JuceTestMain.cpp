// Test entry point for runners whose code needs JUCE's message manager
// (timers, async updates, components). Components need a display: the test
// scripts run ctest under Xvfb.
#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
