#pragma once

// What a host hears about a processor's parameters (values and change
// gestures, in order), and a test fixture holding a processor to attach
// controls to.
#include "ControlTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace ControlTesting
{
    struct HostEvent
    {
        enum Kind { gestureBegin, change, gestureEnd };
        Kind kind;
        juce::String id;
        float normalised = 0.0f;
    };

    /** Listens to the processor as a host does. */
    class HostRecorder  : public juce::AudioProcessorListener
    {
    public:
        explicit HostRecorder (juce::AudioProcessor& p) : processor (p)   { processor.addListener (this); }
        ~HostRecorder() override                                          { processor.removeListener (this); }

        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
        {
            events.push_back ({ HostEvent::change, idOf (index), value });
        }

        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
        {
            events.push_back ({ HostEvent::gestureBegin, idOf (index), 0.0f });
        }

        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
        {
            events.push_back ({ HostEvent::gestureEnd, idOf (index), 0.0f });
        }

        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

        /** The events about one parameter, in order. */
        std::vector<HostEvent> about (const juce::String& id) const
        {
            std::vector<HostEvent> result;

            for (auto& e : events)
                if (e.id == id)
                    result.push_back (e);

            return result;
        }

        /** True when the list is a run of whole gestures of one change each:
            begin, change, end, begin, change, end... */
        static bool areSingleChangeGestures (const std::vector<HostEvent>& list)
        {
            if (list.empty() || list.size() % 3 != 0)
                return false;

            for (size_t i = 0; i < list.size(); i += 3)
                if (list[i].kind != HostEvent::gestureBegin || list[i + 1].kind != HostEvent::change
                     || list[i + 2].kind != HostEvent::gestureEnd)
                    return false;

            return true;
        }

        std::vector<HostEvent> events;

    private:
        juce::String idOf (int index) const
        {
            if (auto* p = dynamic_cast<juce::AudioProcessorParameterWithID*> (processor.getParameters()[index]))
                return p->paramID;

            return {};
        }

        juce::AudioProcessor& processor;
    };

    /** A test with a processor and short-hands for its parameters. */
    class ProcessorTest  : public ::testing::Test
    {
    protected:
        juce::AudioProcessorValueTreeState& state()     { return testProcessor.state(); }
        ORMOTemplateAudioProcessor& processor()         { return *testProcessor.processor; }
        juce::RangedAudioParameter& parameter (const juce::String& id)  { return *state().getParameter (id); }

        float plain (const juce::String& id)            { return testProcessor.raw (id); }
        float normalised (const juce::String& id)       { return parameter (id).getValue(); }
        void setPlain (const juce::String& id, float value)             { testProcessor.set (id, value); }
        void setNormalised (const juce::String& id, float value)        { parameter (id).setValueNotifyingHost (value); }

        TestProcessor testProcessor;
    };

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
}
