#include "SnappedValueReporter.h"

#include "ParamRanges.h"
#include "support/StubProcessor.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    /** Parameters of the kinds the plug-in has: a 0..1 switch, a three-word
        list, a logarithmic frequency (no steps) and a host bypass. */
    class SteppedProcessor  : public StubProcessor
    {
    public:
        SteppedProcessor()
        {
            addParameter (toggle = new juce::AudioParameterFloat (juce::ParameterID { "toggle", 1 }, "Toggle",
                                                                 ParamRanges::linear (0.0f, 1.0f, 1.0f), 1.0f));
            addParameter (list = new juce::AudioParameterFloat (juce::ParameterID { "list", 1 }, "List",
                                                               ParamRanges::linear (0.0f, 2.0f, 1.0f), 1.0f));
            addParameter (frequency = new juce::AudioParameterFloat (juce::ParameterID { "frequency", 1 }, "Frequency",
                                                                    ParamRanges::logFrequency (40.0f, 20000.0f), 110.0f));
            addParameter (bypass = new juce::AudioParameterBool (juce::ParameterID { "bypass", 1 }, "Bypass", false));
        }

        juce::AudioParameterFloat* toggle;
        juce::AudioParameterFloat* list;
        juce::AudioParameterFloat* frequency;
        juce::AudioParameterBool* bypass;
    };

    /** What a host hears: every parameter change the processor reports. */
    struct HostRecorder  : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
        {
            changes.push_back ({ index, value });
        }

        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

        struct Change { int index; float value; };
        std::vector<Change> changes;
    };

    class SnappedValueReporterTest  : public ::testing::Test
    {
    protected:
        SnappedValueReporterTest()
        {
            reporter.attach (processor);
            processor.addListener (&host);
        }

        ~SnappedValueReporterTest() override
        {
            processor.removeListener (&host);
        }

        /** A host sets a normalised value; only what comes after it counts. */
        void hostSets (juce::AudioProcessorParameter& parameter, float value)
        {
            parameter.setValueNotifyingHost (value);
            host.changes.clear();
        }

        SteppedProcessor processor;
        SnappedValueReporter reporter;
        HostRecorder host;
    };
}

TEST_F (SnappedValueReporterTest, AValueBetweenStepsIsReportedAsTheStepItSnappedTo)
{
    struct Case { juce::AudioProcessorParameter* parameter; float set; float held; };

    // Switch 0..1: 0.7 snaps to 1, 0.16 to 0. List 0..2 (normalised steps
    // 0, 0.5, 1): 0.3 is 0.6 of range 2 and snaps to 1, i.e. 0.5; 0.8 snaps
    // to 2, i.e. 1.
    const Case cases[] = {
        { processor.toggle, 0.7f,  1.0f },
        { processor.toggle, 0.16f, 0.0f },
        { processor.list,   0.3f,  0.5f },
        { processor.list,   0.8f,  1.0f },
    };

    for (const auto& c : cases)
    {
        hostSets (*c.parameter, c.set);
        EXPECT_FLOAT_EQ (c.parameter->getValue(), c.held);
        EXPECT_TRUE (host.changes.empty()) << "nothing is reported from inside the host's own call";

        reporter.reportPending();

        ASSERT_EQ (host.changes.size(), 1u) << c.set;
        EXPECT_EQ (host.changes[0].index, c.parameter->getParameterIndex());
        EXPECT_FLOAT_EQ (host.changes[0].value, c.held);

        // Once only.
        host.changes.clear();
        reporter.reportPending();
        EXPECT_TRUE (host.changes.empty());
    }
}

TEST_F (SnappedValueReporterTest, ValuesAParameterHoldsAsGivenAreNotReported)
{
    // A step exactly; a free frequency (no steps: 0.37 stays 0.37 apart from
    // rounding); the host bypass, which keeps whatever it is given.
    hostSets (*processor.toggle, 0.0f);
    hostSets (*processor.list, 0.5f);
    hostSets (*processor.frequency, 0.37f);
    hostSets (*processor.bypass, 0.7f);

    reporter.reportPending();
    EXPECT_TRUE (host.changes.empty());
}

TEST_F (SnappedValueReporterTest, NothingIsReportedWhileTheHostPlays)
{
    // Automation that passes between two steps is the host's business.
    reporter.setHostPlaying (true);
    hostSets (*processor.toggle, 0.3f);
    reporter.reportPending();
    EXPECT_TRUE (host.changes.empty());

    // Nor later, once the transport has stopped.
    reporter.setHostPlaying (false);
    reporter.reportPending();
    EXPECT_TRUE (host.changes.empty());

    // A set made while stopped but reported only once playing has started is
    // dropped too.
    hostSets (*processor.toggle, 0.7f);
    reporter.setHostPlaying (true);
    reporter.reportPending();
    reporter.setHostPlaying (false);
    reporter.reportPending();
    EXPECT_TRUE (host.changes.empty());
}

TEST_F (SnappedValueReporterTest, AfterDetachNothingIsMarkedOrReported)
{
    reporter.detach();

    hostSets (*processor.toggle, 0.7f);
    reporter.reportPending();
    EXPECT_TRUE (host.changes.empty());
}
