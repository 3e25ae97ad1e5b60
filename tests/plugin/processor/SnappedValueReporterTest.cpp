#include "SnappedValueReporter.h"

#include "ParamRanges.h"
#include "plugin/ProcessorFixture.h"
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

        /** Steps of the reporting clock, as its 50 ms timer makes them. */
        void ticks (int count)
        {
            for (int i = 0; i < count; ++i)
                reporter.tick();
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

        // Three steps of the clock later, not before.
        ticks (2);
        EXPECT_TRUE (host.changes.empty());
        ticks (1);

        ASSERT_EQ (host.changes.size(), 1u) << c.set;
        EXPECT_EQ (host.changes[0].index, c.parameter->getParameterIndex());
        EXPECT_FLOAT_EQ (host.changes[0].value, c.held);

        // Once only.
        host.changes.clear();
        ticks (5);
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

    ticks (5);
    EXPECT_TRUE (host.changes.empty());
}

TEST_F (SnappedValueReporterTest, AParameterStillBeingSetIsReportedOnlyOnceLeftAlone)
{
    // A host dragging its own control sends value after value: the report
    // waits until three steps after the last one, and reports what it holds then.
    for (float value : { 0.2f, 0.4f, 0.6f, 0.8f })
    {
        hostSets (*processor.list, value);
        ticks (2);
    }

    EXPECT_TRUE (host.changes.empty());

    ticks (1);
    ASSERT_EQ (host.changes.size(), 1u);
    EXPECT_FLOAT_EQ (host.changes[0].value, 1.0f) << "0.8 of range 2 snaps to 2";
}

TEST_F (SnappedValueReporterTest, ARestoreDropsTheReportsStillWaiting)
{
    // The host reads every value again after a state restore; a report with
    // a value from before it must not arrive afterwards.
    hostSets (*processor.toggle, 0.7f);
    hostSets (*processor.list, 0.3f);
    ticks (1);

    reporter.discardPending();
    ticks (5);
    EXPECT_TRUE (host.changes.empty());

    // Values set after the restore are reported as before.
    hostSets (*processor.toggle, 0.2f);
    ticks (3);
    ASSERT_EQ (host.changes.size(), 1u);
    EXPECT_FLOAT_EQ (host.changes[0].value, 0.0f);
}

TEST_F (SnappedValueReporterTest, NothingIsReportedWhileTheHostPlays)
{
    // Automation that passes between two steps is the host's business.
    reporter.setHostPlaying (true);
    hostSets (*processor.toggle, 0.3f);
    ticks (5);
    EXPECT_TRUE (host.changes.empty());

    // Nor later, once the transport has stopped.
    reporter.setHostPlaying (false);
    ticks (5);
    EXPECT_TRUE (host.changes.empty());

    // A set made while stopped but due only once playing has started is
    // dropped too.
    hostSets (*processor.toggle, 0.7f);
    reporter.setHostPlaying (true);
    ticks (5);
    reporter.setHostPlaying (false);
    ticks (5);
    EXPECT_TRUE (host.changes.empty());
}

TEST_F (SnappedValueReporterTest, AfterDetachNothingIsMarkedOrReported)
{
    reporter.detach();

    hostSets (*processor.toggle, 0.7f);
    ticks (5);
    EXPECT_TRUE (host.changes.empty());
}

//==============================================================================
// The processor's own reporter, around a state restore.
namespace
{
    class ProcessorReports  : public ProcessorTesting::ProcessorTest
    {
    protected:
        void ticks (ORMOTemplateAudioProcessor& processor, int count)
        {
            for (int i = 0; i < count; ++i)
                processor.getSnappedValueReporter().tick();
        }
    };
}

TEST_F (ProcessorReports, AStateRestoreDropsTheReportsStillWaiting)
{
    auto processor = makeProcessor();
    HostRecorder host;
    processor->addListener (&host);

    juce::MemoryBlock saved;
    processor->getStateInformation (saved);

    // "power" (index 0) set between its steps by the host, then the host
    // restores a state before the report is due.
    auto* power = processor->getParameters()[0];
    power->setValueNotifyingHost (0.7f);
    processor->setStateInformation (saved.getData(), (int) saved.getSize());
    host.changes.clear();

    ticks (*processor, 5);
    EXPECT_TRUE (host.changes.empty());

    // Without a restore the report comes.
    power->setValueNotifyingHost (0.3f);
    host.changes.clear();
    ticks (*processor, 3);

    ASSERT_EQ (host.changes.size(), 1u);
    EXPECT_EQ (host.changes[0].index, 0);
    EXPECT_FLOAT_EQ (host.changes[0].value, 0.0f);

    processor->removeListener (&host);
}
