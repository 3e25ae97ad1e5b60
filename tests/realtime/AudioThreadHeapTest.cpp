// No heap call on the audio thread: the processor is driven directly, as a
// host's audio thread drives it (prepared for 512 samples at 48 kHz), and
// every call a host makes there is counted: setting parameters (hosts apply
// automation on the audio thread), asking for the bypass parameter (hosts do
// that every block), processing normal and bypassed blocks.
#include "HeapCounter.h"

#include "ORMOTemplateAudioProcessor.h"
#include "plugin/ProcessorFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <thread>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int maximumBlock = 512;
    // Room for the longest block any case sends (several times the maximum).
    constexpr int bufferCapacity = 8 * maximumBlock;

    struct Layout
    {
        const char* name;
        juce::AudioChannelSet input, output;
    };

    void PrintTo (const Layout& layout, std::ostream* os)    { *os << layout.name; }

    /** Stands in for the host's audio thread: every host call goes through
        call, which counts the heap calls it makes and remembers the first
        call that made any. */
    class AudioThread
    {
    public:
        AudioThread (ORMOTemplateAudioProcessor& p, int numChannels)
            : processor (p), buffer (numChannels, bufferCapacity)
        {
            processor.setPlayHead (&playHead);
        }

        ~AudioThread()      { processor.setPlayHead (nullptr); }

        /** Runs the case on a thread of its own, as a host's audio thread. */
        void run (const std::function<void (AudioThread&)>& body)
        {
            std::thread thread ([&] { body (*this); });
            thread.join();
        }

        /** One block as a host sends it: it asks for the bypass parameter,
            then processes numSamples samples of quiet noise. */
        void block (int numSamples, bool bypassed = false)
        {
            fillNoise (numSamples);
            juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), numSamples);

            call (bypassed ? "bypassed block" : "block", numSamples, [&]
            {
                juce::ignoreUnused (processor.getBypassParameter());

                if (bypassed)
                    processor.processBlockBypassed (view, midi);
                else
                    processor.processBlock (view, midi);
            });
        }

        void blocks (int count, int numSamples = maximumBlock)
        {
            for (int i = 0; i < count; ++i)
                block (numSamples);
        }

        /** A host setting a parameter on the audio thread (automation). */
        void set (int parameterIndex, float normalisedValue)
        {
            auto* parameter = processor.getParameters()[parameterIndex];

            call ("parameter", parameterIndex, [&] { parameter->setValueNotifyingHost (normalisedValue); });
        }

        void set (const char* id, float normalisedValue)
        {
            set (indexOf (id), normalisedValue);
        }

        int indexOf (const char* id) const
        {
            return processor.getParameterManager().getParameter (id)->getParameterIndex();
        }

        int64_t heapCalls = 0;
        const char* firstWhat = nullptr;
        int firstArgument = 0;
        int hostCalls = 0;

        // Read on the audio thread; the case changes it between blocks.
        ProcessorTesting::FakePlayHead playHead;
        juce::Random random { 42 };

    private:
        template <typename Fn>
        void call (const char* what, int argument, Fn&& fn)
        {
            const auto before = HeapCounter::calls();

            {
                const HeapCounter::Armed armed;
                fn();
            }

            const auto made = HeapCounter::calls() - before;

            if (made != 0 && firstWhat == nullptr)
            {
                firstWhat = what;
                firstArgument = argument;
            }

            heapCalls += made;
            ++hostCalls;
        }

        void fillNoise (int numSamples)
        {
            for (int c = 0; c < buffer.getNumChannels(); ++c)
                for (int i = 0; i < numSamples; ++i)
                    buffer.setSample (c, i, (random.nextFloat() - 0.5f) * 0.2f);
        }

        ORMOTemplateAudioProcessor& processor;
        juce::AudioBuffer<float> buffer;
        juce::MidiBuffer midi;
    };

    class AudioThreadHeapTest  : public ::testing::TestWithParam<Layout>
    {
    protected:
        AudioThreadHeapTest()
            : processor (std::make_unique<ORMOTemplateAudioProcessor> (root.folder))
        {
            juce::AudioProcessor::BusesLayout layout;
            layout.inputBuses.add (GetParam().input);
            layout.outputBuses.add (GetParam().output);
            EXPECT_TRUE (processor->setBusesLayout (layout));

            processor->prepareToPlay (sampleRate, maximumBlock);

            const int numChannels = juce::jmax (GetParam().input.size(), GetParam().output.size());
            audio = std::make_unique<AudioThread> (*processor, numChannels);
        }

        ~AudioThreadHeapTest() override
        {
            audio.reset();
            processor.reset();
        }

        /** Runs the case and expects no heap call in any of its host calls. */
        void expectNoHeapCalls (const std::function<void (AudioThread&)>& body)
        {
            audio->run (body);

            EXPECT_GT (audio->hostCalls, 0);
            EXPECT_EQ (audio->heapCalls, 0)
                << "first in a " << (audio->firstWhat != nullptr ? audio->firstWhat : "-")
                << " call (" << audio->firstArgument << ")";
        }

        ProcessorTesting::TemporaryRoot root;
        std::unique_ptr<ORMOTemplateAudioProcessor> processor;
        std::unique_ptr<AudioThread> audio;
    };
}

TEST_P (AudioThreadHeapTest, SteadyBlocks)
{
    expectNoHeapCalls ([] (AudioThread& audio) { audio.blocks (400); });
}

TEST_P (AudioThreadHeapTest, BlocksOfRandomLengthUpToTheMaximum)
{
    expectNoHeapCalls ([] (AudioThread& audio)
    {
        // The extremes first, then 400 random lengths.
        audio.block (1);
        audio.block (maximumBlock);
        audio.block (2);

        for (int i = 0; i < 400; ++i)
            audio.block (1 + audio.random.nextInt (maximumBlock));
    });
}

TEST_P (AudioThreadHeapTest, BlocksLongerThanTheMaximum)
{
    expectNoHeapCalls ([] (AudioThread& audio)
    {
        audio.block (maximumBlock + 1);
        audio.block (3 * maximumBlock + 100);
        audio.block (bufferCapacity);
        audio.block (7);
        audio.block (2 * maximumBlock);
    });
}

TEST_P (AudioThreadHeapTest, EveryParameterAutomatedInTurn)
{
    expectNoHeapCalls ([] (AudioThread& audio)
    {
        const int numParameters = 33;

        // Each parameter through both ends of its range and between its
        // steps, a new value every block, with blocks of varying length.
        for (int index = 0; index < numParameters; ++index)
        {
            for (float value : { 0.0f, 1.0f, 0.7f, 0.16f, 0.5f, 0.0f, 1.0f })
            {
                audio.set (index, value);
                audio.block (1 + audio.random.nextInt (maximumBlock));
            }

            for (int i = 0; i < 6; ++i)
            {
                audio.set (index, audio.random.nextFloat());
                audio.block (maximumBlock);
            }

            // Several changes within one block, as sample-accurate automation
            // splits arrive.
            audio.set (index, 0.25f);
            audio.set (index, 0.75f);
            audio.block (maximumBlock / 2);
        }
    });
}

TEST_P (AudioThreadHeapTest, PowerAndBypassFadesOutAndInAgain)
{
    expectNoHeapCalls ([] (AudioThread& audio)
    {
        audio.blocks (4);

        // Each fade lasts 2400 samples; ten blocks see it through, and the
        // end of a fade-out resets the effect.
        for (const char* id : { "power", "host_bypass" })
        {
            const bool isPower = juce::String (id) == "power";

            for (int round = 0; round < 2; ++round)
            {
                audio.set (id, isPower ? 0.0f : 1.0f);
                audio.blocks (10, 1 + audio.random.nextInt (maximumBlock));
                audio.set (id, isPower ? 1.0f : 0.0f);
                audio.blocks (10);
            }
        }

        // The framework's bypassed processing fades the same way.
        for (int i = 0; i < 12; ++i)
            audio.block (maximumBlock, true);

        audio.blocks (12);

        // Switched off in the middle of a fade back in.
        audio.set ("power", 0.0f);
        audio.blocks (2);
        audio.set ("power", 1.0f);
        audio.blocks (2);
        audio.set ("power", 0.0f);
        audio.blocks (10);
        audio.set ("power", 1.0f);
        audio.blocks (10);
    });
}

TEST_P (AudioThreadHeapTest, FreezeReverseSizeResolutionAndShimmerChanges)
{
    expectNoHeapCalls ([] (AudioThread& audio)
    {
        struct Change { const char* id; float value; };

        const Change changes[] = {
            { "freeze", 1.0f }, { "freeze", 0.0f }, { "reverse", 1.0f }, { "reverse", 0.0f }, { "reverse", 1.0f },
            { "size", 0.0f }, { "size", 1.0f }, { "size", 0.5f },
            { "resolution", 0.0f }, { "resolution", 1.0f }, { "resolution", 0.5f },
            { "shimmerPower", 0.0f }, { "shimmerPower", 1.0f }, { "lightModeID", 1.0f }, { "lightModeID", 0.0f },
            { "shimmerMultiplier", 1.0f }, { "shimmerFreq", 0.0f }, { "freeze", 1.0f }, { "size", 0.25f },
            { "freeze", 0.0f },
        };

        for (const auto& c : changes)
        {
            audio.set (c.id, c.value);
            audio.blocks (3);
        }
    });
}

TEST_P (AudioThreadHeapTest, TempoChangesAndTransportStarts)
{
    expectNoHeapCalls ([] (AudioThread& audio)
    {
        // The reverse buffer is one beat long at the host tempo.
        audio.set ("reverse", 1.0f);
        audio.blocks (2);

        const std::optional<double> tempos[] = {
            120.0, 20.0, 999.0, 60.5, std::nullopt, 0.0, -5.0,
            std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
            5.0, 5000.0, 140.0, 20.0,
        };

        for (const auto& tempo : tempos)
        {
            audio.playHead.bpm = tempo;
            audio.blocks (3);

            // Stopped, then the transport starts.
            audio.playHead.playing = ! audio.playHead.playing;
            audio.blocks (2, 1 + audio.random.nextInt (maximumBlock));
        }
    });
}

INSTANTIATE_TEST_SUITE_P (Layouts, AudioThreadHeapTest,
                          ::testing::Values (Layout { "StereoToStereo", juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo() },
                                             Layout { "MonoToStereo", juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo() },
                                             Layout { "MonoToMono", juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono() }),
                          [] (const auto& info) { return std::string (info.param.name); });
