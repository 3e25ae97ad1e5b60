/*
 * Checks the plugin processor through ProcessorFixture helpers. It covers the fixed identity and
 * bus answers, which mono and stereo layouts are accepted, and output that does not depend on how
 * the host splits the stream. It also covers the linear fade shared by the power switch, host
 * bypass and processBlockBypassed, the one-time effect reset and display-reset request at the end
 * of each fade-out, cleared and non-finite input, and tempo and transport read from a play head.
 * Many tests run two processors on the same seeded noise and demand bit-identical output, so
 * processing must depend only on the samples and parameters, not on block sizes or buffer flags.
 */
#include "plugin/ProcessorFixture.h"

#include <cmath>
#include <limits>
#include <vector>

using namespace ProcessorTesting;

namespace
{
    using Set = juce::AudioChannelSet;

    // One input and one output bus, the only shape the processor has (it cannot add or remove
    // buses).
    juce::AudioProcessor::BusesLayout layoutOf (const Set& in, const Set& out)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (in);
        layout.outputBuses.add (out);
        return layout;
    }

    // Exact float equality, with no tolerance; buffers of different shape are never equal.
    bool buffersEqual (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
    {
        if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
            return false;

        for (int c = 0; c < a.getNumChannels(); ++c)
            for (int i = 0; i < a.getNumSamples(); ++i)
                if (a.getSample (c, i) != b.getSample (c, i))
                    return false;

        return true;
    }

    // Largest absolute sample over all channels; 0 for a buffer with no channels or no samples.
    float peak (const juce::AudioBuffer<float>& buffer)
    {
        float result = 0.0f;

        for (int c = 0; c < buffer.getNumChannels(); ++c)
            result = juce::jmax (result, buffer.getMagnitude (c, 0, buffer.getNumSamples()));

        return result;
    }
}

//==============================================================================
TEST_F (ProcessorTest, IdentityBusesAndFixedAnswers)
{
    auto processor = makeProcessor();

    EXPECT_EQ (processor->getName(), "Lumenfall");
    EXPECT_FALSE (processor->acceptsMidi());
    EXPECT_FALSE (processor->producesMidi());
    EXPECT_FALSE (processor->supportsDoublePrecisionProcessing());
    EXPECT_EQ (processor->getLatencySamples(), 0);
    // A single program, so hosts that show program lists have something to show.
    EXPECT_EQ (processor->getNumPrograms(), 1);
    EXPECT_EQ (processor->getCurrentProgram(), 0);
    EXPECT_EQ (processor->getProgramName (0), "Default") << "hosts list the one program by its name";

    ASSERT_EQ (processor->getBusCount (true), 1);
    ASSERT_EQ (processor->getBusCount (false), 1);
    EXPECT_EQ (processor->getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor->getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor->getBus (true, 0)->getCurrentLayout(), Set::stereo());
    EXPECT_EQ (processor->getBus (false, 0)->getCurrentLayout(), Set::stereo());
    EXPECT_FALSE (processor->canAddBus (true));
    EXPECT_FALSE (processor->canRemoveBus (false));

    // The bypass parameter must be a ranged parameter whose id is host_bypass; the fade tests
    // drive it by that id.
    auto* bypass = dynamic_cast<juce::RangedAudioParameter*> (processor->getBypassParameter());
    ASSERT_NE (bypass, nullptr);
    EXPECT_EQ (bypass->paramID, "host_bypass");
}

TEST_F (ProcessorTest, AcceptsMonoAndStereoLayoutsOnly)
{
    auto processor = makeProcessor();

    struct Case { Set in, out; bool supported; };

    // Mono to mono, stereo to stereo and mono to stereo are accepted; stereo to mono, a disabled
    // bus and any surround layout are refused.
    const Case cases[] = {
        { Set::mono(),           Set::mono(),           true  },
        { Set::stereo(),         Set::stereo(),         true  },
        { Set::mono(),           Set::stereo(),         true  },
        { Set::stereo(),         Set::mono(),           false },
        { Set::disabled(),       Set::stereo(),         false },
        { Set::stereo(),         Set::disabled(),       false },
        { Set::quadraphonic(),   Set::quadraphonic(),   false },
        { Set::create5point1(),  Set::create5point1(),  false },
        { Set::mono(),           Set::quadraphonic(),   false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (processor->isBusesLayoutSupported (layoutOf (c.in, c.out)), c.supported)
            << c.in.getDescription() << " -> " << c.out.getDescription();

    // setBusesLayout gives the same answers as isBusesLayoutSupported.
    EXPECT_TRUE (processor->setBusesLayout (layoutOf (Set::mono(), Set::stereo())));
    EXPECT_FALSE (processor->setBusesLayout (layoutOf (Set::stereo(), Set::mono())));
}

TEST_F (ProcessorTest, MonoInStereoOutIsTheStereoEffectOfTheDoubledInput)
{
    // Constructed directly so the mono-in layout can be set before prepareToPlay.
    auto monoIn = std::make_unique<ORMOTemplateAudioProcessor> (root.folder);
    ASSERT_TRUE (monoIn->setBusesLayout (layoutOf (Set::mono(), Set::stereo())));
    monoIn->prepareToPlay (sampleRate, blockSize);

    auto stereo = makeProcessor();

    // A fixed seed keeps the noise, and so the comparison, the same on every run.
    juce::Random random (11);

    for (int block = 0; block < 20; ++block)
    {
        juce::AudioBuffer<float> a (2, blockSize), b (2, blockSize);
        fillNoise (a, random);

        // The host leaves whatever it likes in the second channel of a
        // mono-in block; the stereo processor gets the first channel twice.
        b.copyFrom (0, 0, a, 0, 0, blockSize);
        b.copyFrom (1, 0, a, 0, 0, blockSize);

        process (*monoIn, a);
        process (*stereo, b);

        // Bit-identical output means the mono-in path duplicates channel 0 and ignores whatever
        // channel 1 held.
        ASSERT_TRUE (buffersEqual (a, b)) << "block " << block;
    }
}

TEST_F (ProcessorTest, MonoInMonoOutRuns)
{
    auto processor = std::make_unique<ORMOTemplateAudioProcessor> (root.folder);
    ASSERT_TRUE (processor->setBusesLayout (layoutOf (Set::mono(), Set::mono())));
    processor->prepareToPlay (sampleRate, blockSize);

    juce::Random random (5);
    juce::AudioBuffer<float> buffer (1, blockSize);

    for (int block = 0; block < 20; ++block)
    {
        fillNoise (buffer, random);
        process (*processor, buffer);

        // Every output sample must be finite in a single-channel run.
        for (int i = 0; i < blockSize; ++i)
            ASSERT_TRUE (std::isfinite (buffer.getSample (0, i)));
    }

    // Non-zero output shows the effect produced sound, not just silence.
    EXPECT_GT (peak (buffer), 0.0f);
}

TEST_F (ProcessorTest, EmptyBlocksAreLeftAlone)
{
    auto processor = makeProcessor();

    // A block with no samples and one with no channels; processing must return without changing
    // either shape.
    juce::AudioBuffer<float> noSamples (2, 0);
    juce::AudioBuffer<float> noChannels (0, blockSize);
    process (*processor, noSamples);
    process (*processor, noChannels);

    EXPECT_EQ (noSamples.getNumChannels(), 2);
    EXPECT_EQ (noChannels.getNumSamples(), blockSize);
}

// However a host cuts the stream into blocks, longer than it prepared for
// included (such a block runs in stretches of the prepared size), the output
// is the same sample for sample.
TEST_F (ProcessorTest, HowTheHostCutsTheStreamDoesNotChangeTheOutput)
{
    auto steady = makeProcessor();
    auto varying = makeProcessor();

    // Lengths from 1 to the prepared 480, and three that exceed it (by one
    // sample, by a stretch and a bit, by several stretches).
    juce::Random random (21);
    // 481 is one sample over the prepared 480; 1000 is two full 480-sample stretches and 40 more.
    std::vector<int> lengths { 481, 1000 };

    for (int i = 0; i < 60; ++i)
        lengths.push_back (1 + random.nextInt (blockSize));

    // 5 * 480 + 7 = 2407 samples, several full stretches plus a short rest.
    lengths.push_back (5 * blockSize + 7);

    int total = 0;

    for (int n : lengths)
        total += n;

    juce::AudioBuffer<float> input (2, total);
    fillNoise (input, random);

    juce::AudioBuffer<float> expected (input), actual (input);

    // The reference run cuts the stream into prepared-size blocks, with a shorter last one; each
    // block aliases expected, so processing writes in place.
    for (int start = 0; start < total; start += blockSize)
    {
        juce::AudioBuffer<float> block (expected.getArrayOfWritePointers(), 2, start, juce::jmin (blockSize, total - start));
        process (*steady, block);
    }

    int start = 0;

    for (int n : lengths)
    {
        // The same stream is processed in the irregular lengths, in order, writing into actual.
        juce::AudioBuffer<float> block (actual.getArrayOfWritePointers(), 2, start, n);
        process (*varying, block);
        start += n;
    }

    // Without this check, equal outputs could mean that neither processor changed anything.
    ASSERT_FALSE (buffersEqual (expected, input)) << "the effect ran";
    EXPECT_TRUE (buffersEqual (actual, expected));
}

//==============================================================================
// Power off and host bypass fade linearly to the unprocessed input over 50 ms.
class PowerAndBypassFade  : public ProcessorTest,
                            public ::testing::WithParamInterface<const char*>
{
};

TEST_P (PowerAndBypassFade, AfterFiftyMillisecondsTheInputPassesBitForBit)
{
    const juce::String id = GetParam();
    // Power is off at 0, but host bypass engages at 1, so offValue picks the dry side for
    // whichever switch is tested.
    const float offValue = id == "power" ? 0.0f : 1.0f;
    const float onValue = 1.0f - offValue;

    auto processor = makeProcessor();
    juce::Random random (3);

    // Ten blocks first fill the effect, so its output clearly differs from the input.
    processNoise (*processor, random, 10);

    setParameter (*processor, id, offValue);

    for (int block = 0; block < 12; ++block)
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        fillNoise (buffer, random);
        const juce::AudioBuffer<float> input (buffer);

        process (*processor, buffer);

        // Blocks that start at or after fadeSamples must be dry; e.g. a 2400-sample fade over
        // 480-sample blocks makes block 5 the first fully dry one.
        if (block * blockSize >= fadeSamples)
        {
            ASSERT_TRUE (buffersEqual (buffer, input)) << "block " << block;
        }
        else if (block == 0)
        {
            EXPECT_FALSE (buffersEqual (buffer, input)) << "the fade starts from the effect";
        }
    }

    // Wet ends exactly at 0, not merely close to it.
    EXPECT_EQ (processor->getCurrentWet(), 0.0);

    // And back: a 50 ms fade to the effect.
    setParameter (*processor, id, onValue);

    juce::AudioBuffer<float> buffer (2, blockSize);
    fillNoise (buffer, random);
    const juce::AudioBuffer<float> input (buffer);
    process (*processor, buffer);

    EXPECT_FALSE (buffersEqual (buffer, input));
    EXPECT_EQ (processor->getTargetWet(), 1.0);
    // After one block of fade-in, fadeSamples - blockSize samples remain, so the ramp counts down
    // by samples processed.
    EXPECT_EQ (processor->getRampSamplesLeft(), fadeSamples - blockSize);
}

// Every test in the suite runs once for "power" and once for "host_bypass".
INSTANTIATE_TEST_SUITE_P (Switches, PowerAndBypassFade, ::testing::Values ("power", "host_bypass"));

TEST_F (ProcessorTest, TheEffectIsResetOnceWhenTheFadeOutEnds)
{
    auto processor = makeProcessor();
    // A reference into the effect's reverse buffer, used to see whether a reset has happened.
    const auto& reverseBuffer = processor->getEffect().engine.reverseBuffer;
    juce::Random random (7);

    juce::AudioBuffer<float> buffer (2, blockSize);

    for (int block = 0; block < 10; ++block)
    {
        fillNoise (buffer, random);
        process (*processor, buffer);
    }

    // Ten noise blocks leave content that a reset would clear.
    ASSERT_FALSE (isSilent (reverseBuffer));

    setParameter (*processor, "power", 0.0f);

    // The fade itself still runs the effect: nothing is cleared yet.
    for (int done = 0; done < fadeSamples; done += blockSize)
    {
        fillNoise (buffer, random);
        process (*processor, buffer);
    }

    EXPECT_FALSE (isSilent (reverseBuffer));

    // The first fully dry block resets the effect.
    fillNoise (buffer, random);
    process (*processor, buffer);
    EXPECT_TRUE (isSilent (reverseBuffer));

    // Once only: a mark left in the effect survives further dry blocks.
    processor->getEffect().engine.reverseBuffer.bufferLeft[0] = 0.25;

    for (int block = 0; block < 5; ++block)
    {
        fillNoise (buffer, random);
        process (*processor, buffer);
    }

    // The mark survives five more dry blocks, so the reset happened only once.
    EXPECT_EQ (reverseBuffer.bufferLeft[0], 0.25);
}

TEST_F (ProcessorTest, NoTailComesBackWhenPowerReturns)
{
    auto processor = makeProcessor();
    auto reference = makeProcessor();

    // A loud, long input: the reverb rings for seconds afterwards.
    processSameNoise (*processor, *reference, 50, 9);

    setParameter (*processor, "power", 0.0f);
    processSilence (*processor, 2 * fadeSamples);
    // Power is back on after two fade lengths of dry silence; the reference processes the same
    // amount of silence while staying on.
    setParameter (*processor, "power", 1.0f);
    processSilence (*reference, 2 * fadeSamples);

    // 100 ms after switching on again, then 50 ms to look at.
    processSilence (*processor, 4800);
    processSilence (*reference, 4800);

    juce::AudioBuffer<float> after (2, 2400), tail (2, 2400);
    after.clear();
    tail.clear();
    process (*processor, after);
    process (*reference, tail);

    EXPECT_GT (peak (tail), 1.0e-3f) << "the reference still rings";
    // The reset at the end of the fade-out cleared the tail, so switching on again gives near-zero
    // output.
    EXPECT_LT (peak (after), 1.0e-9f) << "the switched processor starts from silence";
}

TEST_F (ProcessorTest, BypassedProcessingFadesToDryAndBack)
{
    auto processor = makeProcessor();
    juce::Random random (13);
    juce::MidiBuffer midi;

    processNoise (*processor, random, 10);

    for (int block = 0; block < 8; ++block)
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        fillNoise (buffer, random);
        const juce::AudioBuffer<float> input (buffer);

        // processBlockBypassed fades to dry just as host bypass does.
        processor->processBlockBypassed (buffer, midi);

        // The bypass state is raised only for the duration of the call, so plain processing
        // afterwards fades back in.
        EXPECT_FALSE (processor->isBypassInProgress()) << "restored after the call";

        if (block * blockSize >= fadeSamples)
        {
            ASSERT_TRUE (buffersEqual (buffer, input)) << "block " << block;
        }
    }

    EXPECT_TRUE (isSilent (processor->getEffect().engine.reverseBuffer)) << "reset at the end of the fade";

    // Plain processing again: the effect fades back in over 50 ms.
    for (int block = 0; block < 8; ++block)
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        fillNoise (buffer, random);
        const juce::AudioBuffer<float> input (buffer);

        process (*processor, buffer);
        EXPECT_FALSE (buffersEqual (buffer, input)) << "block " << block;
    }

    // Eight blocks are enough to reach full wet again.
    EXPECT_EQ (processor->getCurrentWet(), 1.0);
}

TEST_F (ProcessorTest, BypassedProcessingKeepsAHostBypassThatWasOn)
{
    auto processor = makeProcessor();
    setParameter (*processor, "host_bypass", 1.0f);
    processSilence (*processor, blockSize);
    // Host bypass is already active before the bypassed call.
    ASSERT_TRUE (processor->isBypassInProgress());

    juce::AudioBuffer<float> buffer (2, blockSize);
    buffer.clear();
    juce::MidiBuffer midi;
    processor->processBlockBypassed (buffer, midi);

    // The call restores the earlier bypass state, so a host bypass that was already on stays on.
    EXPECT_TRUE (processor->isBypassInProgress());
}

TEST_F (ProcessorTest, PowerOffUnderHostBypassChangesNothingAndStaysDry)
{
    auto processor = makeProcessor();

    setParameter (*processor, "host_bypass", 1.0f);
    processSilence (*processor, 2 * fadeSamples);
    // After two fade lengths the host bypass has reached fully dry.
    ASSERT_EQ (processor->getCurrentWet(), 0.0);

    setParameter (*processor, "power", 0.0f);
    processSilence (*processor, blockSize);
    // Switching power off while already dry starts no ramp.
    EXPECT_EQ (processor->getTargetWet(), 0.0);
    EXPECT_EQ (processor->getRampSamplesLeft(), 0);

    setParameter (*processor, "host_bypass", 0.0f);
    processSilence (*processor, blockSize);
    EXPECT_FALSE (processor->isBypassInProgress());
    EXPECT_FALSE (processor->isPowerOn());
    // With power still off, releasing host bypass keeps the target and current wet at 0.
    EXPECT_EQ (processor->getTargetWet(), 0.0);
    EXPECT_EQ (processor->getCurrentWet(), 0.0);
}

TEST_F (ProcessorTest, ABlockMarkedClearedIsProcessedAsSilence)
{
    auto flagged = makeProcessor();
    auto written = makeProcessor();
    processSameNoise (*flagged, *written, 5, 21);

    juce::AudioBuffer<float> a (2, blockSize), b (2, blockSize);
    a.clear();                                  // marked as cleared
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < blockSize; ++i)
            b.setSample (c, i, 0.0f);           // zeros, not marked
    ASSERT_TRUE (a.hasBeenCleared());
    ASSERT_FALSE (b.hasBeenCleared());

    process (*flagged, a);
    process (*written, b);

    // A buffer flagged as cleared is processed like explicit zeros, not skipped, so the reverb
    // tail still comes out.
    EXPECT_TRUE (buffersEqual (a, b));
    EXPECT_GT (peak (a), 0.0f) << "the tail continues into the cleared block";
}

TEST_F (ProcessorTest, NonFiniteInputEntersAsSilence)
{
    // Two processors get the same noise; one of them also gets a block that
    // holds NaN and infinities where the other gets zeros.
    auto poisoned = makeProcessor();
    auto clean = makeProcessor();
    processSameNoise (*poisoned, *clean, 5, 33);

    juce::AudioBuffer<float> a (2, blockSize), b (2, blockSize);
    a.clear();
    b.clear();
    a.setSample (0, 10, std::numeric_limits<float>::quiet_NaN());
    a.setSample (1, 20, std::numeric_limits<float>::infinity());
    a.setSample (0, 30, -std::numeric_limits<float>::infinity());
    b.setSample (0, 0, 0.0f); // both marked as holding samples

    process (*poisoned, a);
    process (*clean, b);
    // NaN and infinite samples enter as zeros, so the output matches the clean run exactly.
    EXPECT_TRUE (buffersEqual (a, b));

    // The reverb carries on afterwards, finite and identical.
    processSameNoise (*poisoned, *clean, 20, 34);
    juce::AudioBuffer<float> c (2, blockSize), d (2, blockSize);
    c.clear();
    d.clear();
    process (*poisoned, c);
    process (*clean, d);
    // No trace of the bad samples remains later on: both processors stay identical and keep
    // producing sound.
    EXPECT_TRUE (buffersEqual (c, d));
    EXPECT_GT (peak (c), 0.0f);
}

//==============================================================================
TEST_F (ProcessorTest, HostTempoWithFallbacks)
{
    struct Case { const char* what; bool hasPlayHead; bool hasPosition; std::optional<double> bpm; double expected; };

    // Missing or unusable tempos fall back to 120 BPM; usable ones are clamped into the 20 to 999
    // range.
    const Case cases[] = {
        { "no play head",           false, false, std::nullopt,                               120.0 },
        { "no position",            true,  false, std::nullopt,                               120.0 },
        { "no tempo",               true,  true,  std::nullopt,                               120.0 },
        { "zero",                   true,  true,  0.0,                                        120.0 },
        { "negative",               true,  true,  -90.0,                                      120.0 },
        { "not a number",           true,  true,  std::numeric_limits<double>::quiet_NaN(),   120.0 },
        { "infinite",               true,  true,  std::numeric_limits<double>::infinity(),    120.0 },
        { "90 BPM",                 true,  true,  90.0,                                       90.0  },
        { "too slow: 20 BPM",       true,  true,  5.0,                                        20.0  },
        { "too fast: 999 BPM",      true,  true,  5000.0,                                     999.0 },
    };

    for (const auto& c : cases)
    {
        auto processor = makeProcessor();
        FakePlayHead head;
        head.hasPosition = c.hasPosition;
        head.bpm = c.bpm;

        // Start from another tempo, so each case shows its own.
        processor->getEffect().setBpm (100.0);

        if (c.hasPlayHead)
            processor->setPlayHead (&head);

        processSilence (*processor, blockSize);

        // Both the effect and its reverse buffer must take the tempo.
        EXPECT_EQ (processor->getEffect().bpm, c.expected) << c.what;
        EXPECT_EQ (processor->getEffect().engine.reverseBuffer.bpm, c.expected) << c.what;

        // The play head is detached before it goes out of scope at the end of the iteration.
        processor->setPlayHead (nullptr);
    }
}

TEST_F (ProcessorTest, OnlyTheStoppedToPlayingEdgeClearsTheReverseBuffer)
{
    auto processor = makeProcessor();
    const auto& reverseBuffer = processor->getEffect().engine.reverseBuffer;
    FakePlayHead head;
    head.bpm = 120.0;
    processor->setPlayHead (&head);
    juce::Random random (17);

    // Processes one block of fresh noise, refilling the reverse buffer.
    auto noiseBlock = [&] { processNoise (*processor, random); };

    head.playing = false;
    noiseBlock();
    ASSERT_FALSE (isSilent (reverseBuffer));

    // Stopped to playing: cleared before the (silent) block is recorded.
    head.playing = true;
    processSilence (*processor, blockSize);
    // The stopped-to-playing edge clears the buffer before the silent block is recorded.
    EXPECT_TRUE (isSilent (reverseBuffer));

    // Playing on: no edge, nothing cleared.
    noiseBlock();
    processSilence (*processor, blockSize);
    EXPECT_FALSE (isSilent (reverseBuffer));

    // Stopped, then playing again.
    head.playing = false;
    noiseBlock();
    processSilence (*processor, blockSize);
    // Playing to stopped is not an edge that clears anything.
    EXPECT_FALSE (isSilent (reverseBuffer));

    head.playing = true;
    processSilence (*processor, blockSize);
    EXPECT_TRUE (isSilent (reverseBuffer));
    // The engine remembers that the transport was playing, so the next block sees no new edge.
    EXPECT_TRUE (processor->getEffect().engine.wasPlaying);

    processor->setPlayHead (nullptr);
}

TEST_F (ProcessorTest, WithoutAPlayHeadTheTransportNeverClears)
{
    auto processor = makeProcessor();
    juce::Random random (19);

    processNoise (*processor, random);
    processSilence (*processor, blockSize);

    // With no play head the transport is never reported as playing, so the buffer is never
    // cleared.
    EXPECT_FALSE (isSilent (processor->getEffect().engine.reverseBuffer));
    EXPECT_FALSE (processor->getEffect().engine.wasPlaying);
}

//==============================================================================
// The end of a fade-out asks the editor, through a flag it polls on the
// message thread, to restart its displays.
TEST_F (ProcessorTest, EachFinishedFadeOutRaisesOneDisplayResetRequest)
{
    auto processor = makeProcessor();

    EXPECT_FALSE (processor->takeDisplayResetRequest()) << "nothing has faded out yet";

    setParameter (*processor, "power", 0.0f);
    // Stops one block short of the end of the fade.
    processSilence (*processor, fadeSamples - blockSize);
    EXPECT_FALSE (processor->takeDisplayResetRequest()) << "the fade is still running";

    // Two more blocks pass the end of the fade, and that end raises the request.
    processSilence (*processor, 2 * blockSize);
    EXPECT_TRUE (processor->takeDisplayResetRequest());
    EXPECT_FALSE (processor->takeDisplayResetRequest()) << "taking the request clears it";

    // Further dry blocks raise no new request.
    processSilence (*processor, 2 * fadeSamples);
    EXPECT_FALSE (processor->takeDisplayResetRequest());

    // A fade back in raises none; the next fade-out (here by the host's
    // bypass) raises one more.
    setParameter (*processor, "power", 1.0f);
    processSilence (*processor, 2 * fadeSamples);
    // A fade back in raises no request.
    EXPECT_FALSE (processor->takeDisplayResetRequest());

    setParameter (*processor, "host_bypass", 1.0f);
    processSilence (*processor, 2 * fadeSamples);
    EXPECT_TRUE (processor->takeDisplayResetRequest());
    EXPECT_FALSE (processor->takeDisplayResetRequest());
}

TEST_F (ProcessorTest, ADisplayResetRequestWaitsUntilItIsTaken)
{
    auto processor = makeProcessor();

    // Two fade-outs before anyone looks: one request, taken once.
    for (int i = 0; i < 2; ++i)
    {
        setParameter (*processor, "power", 0.0f);
        processSilence (*processor, 2 * fadeSamples);
        setParameter (*processor, "power", 1.0f);
        processSilence (*processor, 2 * fadeSamples);
    }

    // The request is a flag, not a counter: two fade-outs before it is taken still give a single
    // true.
    EXPECT_TRUE (processor->takeDisplayResetRequest());
    EXPECT_FALSE (processor->takeDisplayResetRequest());
}
