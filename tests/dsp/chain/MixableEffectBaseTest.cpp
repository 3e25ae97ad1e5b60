/*
 * Checks MixableEffectBase, the dry/wet crossfade that wraps a subclass's wet and dry paths.
 * TestEffect's wet path maps x to 3x + 1, and its dry path counts calls without changing the
 * signal, so each output sample reveals the wet gain g as out = g x wet + (1 - g) x dry. The tests
 * cover the 50 ms linear ramp set up by prepare, the jump taken while unprepared, the fully wet
 * and dry-only shortcuts, keepWetAtZeroMix, the fully-dry callback and its one-shot flag, and
 * empty blocks.
 */
#include "MixableEffectBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
/** Wet path: multiplies by 3 and adds 1. Dry path: counts its calls, leaves the signal alone. */
class TestEffect final : public MixableEffectBase
{
public:
    // Stores the rate so the tests can check that prepare passes it on.
    void prepareEffect (double sampleRate, int, int) override    { preparedRate = sampleRate; }

    void processWet (double** channels, int numChannels, int numSamples) override
    {
        ++wetCalls;
        for (int c = 0; c < numChannels; ++c)
            for (int i = 0; i < numSamples; ++i)
                channels[c][i] = channels[c][i] * 3.0 + 1.0;
    }

    // Counting the calls shows which shortcut process took.
    void processDry (double**, int, int) override    { ++dryCalls; }

    double preparedRate = 0.0;
    int wetCalls = 0;
    int dryCalls = 0;
};

struct Block
{
    // The pointers point into the inner vectors, so data must not be resized after construction.
    Block (int numChannels, int numSamples, double value = 0.5)
        : data ((size_t) numChannels, std::vector<double> ((size_t) numSamples, value))
    {
        for (auto& ch : data)
            pointers.push_back (ch.data());
    }

    double** get()      { return pointers.data(); }

    std::vector<std::vector<double>> data;
    std::vector<double*> pointers;
};

/** Runs one block of constant 1.0 and returns, per sample, the wet gain g
    recovered from out = g x 4 + (1 - g) x 1 = 1 + 3 g. */
std::vector<double> gainsOf (TestEffect& fx, int numSamples)
{
    // With input 1 the wet path gives 4 and the dry path 1. For g = 0.5 the output is 2.5, and
    // (2.5 - 1) / 3 = 0.5.
    Block b (1, numSamples, 1.0);
    fx.process (b.get(), 1, numSamples);
    std::vector<double> g;
    for (double v : b.data[0])
        g.push_back ((v - 1.0) / 3.0);
    return g;
}
} // namespace

TEST (MixableEffectBase, ConstructionIsFullyWetAndUnpreparedSetMixJumps)
{
    TestEffect fx;
    EXPECT_EQ (fx.getCurrentWet(), 1.0);
    EXPECT_EQ (fx.getTargetWet(), 1.0);
    // The ramp length is 0 before prepare, so setMix sets the gain at once.
    EXPECT_EQ (fx.getRampLength(), 0);

    fx.setMix (50.0);
    EXPECT_EQ (fx.getCurrentWet(), 0.5);
    EXPECT_EQ (fx.getRampSamplesLeft(), 0);
}

TEST (MixableEffectBase, PrepareSetsFiftyMillisecondRampAndCompletesRunningRamp)
{
    struct Case { double rate; int length; };
    // The length is 50 ms of samples, truncated: 22050 x 0.05 = 1102.5 gives 1102.
    for (auto c : { Case { 44100.0, 2205 }, Case { 48000.0, 2400 }, Case { 96000.0, 4800 }, Case { 22050.0, 1102 } })
    {
        TestEffect fx;
        fx.prepare (c.rate, 2, 512);
        EXPECT_EQ (fx.getRampLength(), c.length) << c.rate;
        EXPECT_EQ (fx.preparedRate, c.rate);

        fx.setMix (0.0);
        EXPECT_EQ (fx.getRampSamplesLeft(), c.length);
        // Preparing again during a ramp finishes it at its target.
        fx.prepare (c.rate, 2, 512);
        EXPECT_EQ (fx.getRampSamplesLeft(), 0);
        EXPECT_EQ (fx.getCurrentWet(), 0.0);
    }
}

TEST (MixableEffectBase, RampAt48kHzMovesLinearlyAndLandsExactlyOnTarget)
{
    TestEffect fx;
    fx.prepare (48000.0, 1, 512);
    fx.setMix (0.0);

    // Odd block sizes: the ramp must not care where blocks start.
    std::vector<double> g;
    // 1 + 64 + 999 + 1336 = 2400 samples, exactly one ramp at 48 kHz.
    for (int n : { 1, 64, 999, 1336 })
    {
        auto part = gainsOf (fx, n);
        g.insert (g.end(), part.begin(), part.end());
    }
    ASSERT_EQ (g.size(), 2400u);

    for (size_t k = 0; k + 1 < g.size(); ++k)
        EXPECT_NEAR (g[k], 1.0 - (double) (k + 1) / 2400.0, 1e-9) << k;

    EXPECT_EQ (fx.getCurrentWet(), 0.0); // exactly, on the 2400th sample
    EXPECT_EQ (fx.getRampSamplesLeft(), 0);
}

TEST (MixableEffectBase, RepeatedTargetDoesNotRestartRampAndNewTargetRampsFromReachedGain)
{
    TestEffect fx;
    fx.prepare (48000.0, 1, 512);
    fx.setMix (0.0);
    gainsOf (fx, 1200);
    const double reached = fx.getCurrentWet();
    EXPECT_NEAR (reached, 0.5, 1e-9);

    // Repeating the current target must leave the remaining 1200 samples as they are.
    fx.setMix (0.0);
    EXPECT_EQ (fx.getRampSamplesLeft(), 1200);

    // A new target restarts the full 2400 samples from the gain reached, so each step is (1 - 0.5)
    // / 2400.
    fx.setMix (100.0);
    EXPECT_EQ (fx.getRampSamplesLeft(), 2400);
    auto g = gainsOf (fx, 2400);
    EXPECT_NEAR (g[0], reached + (1.0 - reached) / 2400.0, 1e-12);
    EXPECT_NEAR (g[1199], reached + 1200.0 * (1.0 - reached) / 2400.0, 1e-9);
    EXPECT_EQ (g[2399], 1.0);
}

TEST (MixableEffectBase, FullyWetShortcutRunsOnlyTheWetPath)
{
    TestEffect fx;
    fx.prepare (44100.0, 2, 16);
    Block b (2, 16, 0.25);
    fx.process (b.get(), 2, 16);

    // At the constructed wet gain of 1 only the wet path runs: 0.25 x 3 + 1 = 1.75.
    EXPECT_EQ (fx.wetCalls, 1);
    EXPECT_EQ (fx.dryCalls, 0);
    for (auto& ch : b.data)
        for (double v : ch)
            EXPECT_EQ (v, 0.25 * 3.0 + 1.0);
}

TEST (MixableEffectBase, SteadyMixIsLinearBlendOfWetAndDry)
{
    for (double mix : { 0.0, 25.0, 50.0, 100.0 })
    {
        TestEffect fx;
        // At 25 %, input 0.5 gives 2.5 x 0.25 + 0.5 x 0.75 = 1.0.
        fx.keepWetAtZeroMix = true; // keeps 0 % out of the dry-only shortcut
        fx.setMix (mix);            // unprepared: jumps
        fx.prepare (44100.0, 2, 8);

        Block b (2, 8, 0.5);
        fx.process (b.get(), 2, 8);
        const double g = mix / 100.0;
        const double expected = (0.5 * 3.0 + 1.0) * g + 0.5 * (1.0 - g);
        for (auto& ch : b.data)
            for (double v : ch)
                EXPECT_DOUBLE_EQ (v, expected) << mix;
        // The wet path runs once in every case, including 100 %.
        EXPECT_EQ (fx.wetCalls, 1);
    }
}

TEST (MixableEffectBase, ZeroMixWithoutKeepWetIsDryOnlyInPlace)
{
    TestEffect fx;
    fx.setMix (0.0);
    fx.prepare (44100.0, 1, 8);
    Block b (1, 8, 0.5);
    fx.process (b.get(), 1, 8);
    EXPECT_EQ (fx.wetCalls, 0);
    EXPECT_EQ (fx.dryCalls, 1);
    // At 0 % without keepWetAtZeroMix only the dry path runs, and the sample stays 0.5.
    EXPECT_EQ (b.data[0][3], 0.5);
}

TEST (MixableEffectBase, KeepWetAtZeroMixStillRunsWetPathAndOutputsDry)
{
    TestEffect fx;
    fx.keepWetAtZeroMix = true;
    fx.setMix (0.0);
    fx.prepare (44100.0, 1, 8);
    Block b (1, 8, 0.5);
    fx.process (b.get(), 1, 8);
    EXPECT_EQ (fx.wetCalls, 1);
    EXPECT_EQ (fx.dryCalls, 1);
    // The wet path runs, but the output is still the dry input.
    for (double v : b.data[0])
        EXPECT_EQ (v, 0.5);
}

TEST (MixableEffectBase, FullyDryCallbackFiresOnceWhenFadeHasArrived)
{
    TestEffect fx;
    fx.prepare (48000.0, 1, 512);
    int calls = 0;
    fx.setFullyDryCallback ([&calls] { ++calls; });

    // With enabled off, reapplying the current percent ramps the wet gain to 0 over the 2400
    // samples below.
    fx.enabled = false;
    fx.notifyWhenFullyDry = true;
    fx.setMix (fx.getMixPercent());

    gainsOf (fx, 2400); // the fade itself: not yet fully dry at its start
    EXPECT_EQ (calls, 0);
    EXPECT_EQ (fx.getCurrentWet(), 0.0);

    Block b (1, 64, 0.5);
    fx.process (b.get(), 1, 64);
    // The callback fires on the first block after the ramp has arrived, then clears the flag; the
    // block passes dry.
    EXPECT_EQ (calls, 1);
    EXPECT_FALSE (fx.notifyWhenFullyDry);
    EXPECT_EQ (b.data[0][10], 0.5);

    const int wetBefore = fx.wetCalls;
    fx.process (b.get(), 1, 64);
    EXPECT_EQ (calls, 1);
    // Once fully dry and disarmed, blocks skip the wet path.
    EXPECT_EQ (fx.wetCalls, wetBefore);

    // Rearming the flag makes the next block fire the callback again.
    fx.notifyWhenFullyDry = true;
    fx.process (b.get(), 1, 64);
    EXPECT_EQ (calls, 2);
}

TEST (MixableEffectBase, EmptyCallbackLeavesTheFlagArmed)
{
    TestEffect fx;
    fx.enabled = false;
    fx.setMix (100.0);
    fx.notifyWhenFullyDry = true;
    Block b (1, 4);
    fx.process (b.get(), 1, 4);
    // With no callback set, the flag stays armed.
    EXPECT_TRUE (fx.notifyWhenFullyDry);
}

TEST (MixableEffectBase, EmptyBlocksReturnAtOnce)
{
    TestEffect fx;
    fx.prepare (48000.0, 2, 512);
    fx.setMix (50.0);
    Block b (2, 4);
    fx.process (b.get(), 0, 4);
    fx.process (b.get(), 2, 0);
    fx.process (nullptr, 0, 0);
    EXPECT_EQ (fx.wetCalls, 0);
    EXPECT_EQ (fx.dryCalls, 0);
    // The ramp must not advance either: all 2400 samples remain.
    EXPECT_EQ (fx.getRampSamplesLeft(), 2400);
}

TEST (MixableEffectBase, ChangingBlockSizesAndChannelCountsKeepTheBlend)
{
    TestEffect fx;
    fx.keepWetAtZeroMix = true;
    fx.setMix (40.0);
    fx.prepare (44100.0, 2, 512);
    // Blocks of 1 and 4096 samples (above the prepared 512) and a one-channel block must all keep
    // the steady 40 % blend.
    for (auto [channels, samples] : { std::pair { 2, 512 }, std::pair { 1, 4096 }, std::pair { 2, 1 }, std::pair { 2, 64 } })
    {
        Block b (channels, samples, -0.5);
        fx.process (b.get(), channels, samples);
        for (auto& ch : b.data)
        {
            EXPECT_DOUBLE_EQ (ch.front(), (-0.5 * 3.0 + 1.0) * 0.4 + -0.5 * 0.6);
            EXPECT_DOUBLE_EQ (ch.back(), (-0.5 * 3.0 + 1.0) * 0.4 + -0.5 * 0.6);
        }
    }
}
