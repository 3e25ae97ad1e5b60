#pragma once

// A test fixture holding a processor to attach controls to, with short-hands
// for its parameters, and a few helpers for the controls' tests.
#include "editor/ControlTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace ControlTesting
{
    /** A test with a processor and short-hands for its parameters. */
    class ProcessorTest  : public ::testing::Test
    {
    protected:
        juce::AudioProcessorValueTreeState& state()     { return testProcessor.state(); }
        ORMOTemplateAudioProcessor& processor()         { return *testProcessor.processor; }
        juce::RangedAudioParameter& parameter (const juce::String& id)  { return testProcessor.parameter (id); }

        float plain (const juce::String& id)            { return testProcessor.raw (id); }
        float normalised (const juce::String& id)       { return parameter (id).getValue(); }
        void setPlain (const juce::String& id, float value)             { testProcessor.set (id, value); }
        void setNormalised (const juce::String& id, float value)        { parameter (id).setValueNotifyingHost (value); }

        TestProcessor testProcessor;
    };

    /** True when the events are a run of whole gestures with one change each:
        begin, value, end, begin, value, end... */
    inline bool areSingleChangeGestures (const std::vector<juce::String>& events)
    {
        if (events.empty() || events.size() % 3 != 0)
            return false;

        for (size_t i = 0; i < events.size(); i += 3)
            if (events[i] != "begin" || events[i + 1] != "value" || events[i + 2] != "end")
                return false;

        return true;
    }

    inline juce::MouseWheelDetails wheelDelta (float deltaY)
    {
        juce::MouseWheelDetails details {};
        details.deltaY = deltaY;
        return details;
    }

    /** Largest difference of any channel between two colours. */
    inline int colourDistance (juce::Colour a, juce::Colour b)
    {
        return juce::jmax (std::abs (a.getAlpha() - b.getAlpha()), std::abs (a.getRed() - b.getRed()),
                           std::abs (a.getGreen() - b.getGreen()), std::abs (a.getBlue() - b.getBlue()));
    }

    /** An embedded picture decoded afresh, independent of the image cache the controls use. */
    inline juce::Image decodePicture (const void* data, int size)
    {
        return juce::ImageFileFormat::loadFrom (data, (size_t) size);
    }

    /** True when the image equals, within one step per channel, the area of
        the picture of the same size starting at (0, offset): a control that
        draws a frame of a strip 1:1. */
    inline ::testing::AssertionResult showsPictureAt (const juce::Image& image, const juce::Image& picture, int offset)
    {
        if (! picture.isValid())
            return ::testing::AssertionFailure() << "the picture does not decode";

        int differing = 0;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (colourDistance (image.getPixelAt (x, y), picture.getPixelAt (x, y + offset)) > 1)
                    ++differing;

        if (differing == 0)
            return ::testing::AssertionSuccess();

        return ::testing::AssertionFailure() << differing << " pixels differ from the picture at offset " << offset;
    }
}
