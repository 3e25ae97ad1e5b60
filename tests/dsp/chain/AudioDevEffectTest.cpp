/*
 * Checks how AudioDevEffect turns its settings into engine state, and what it does to audio. The
 * settings cover the start/end times with tempo and size, quality, the dry/wet crossfade, the
 * gate, modulation, colour EQ and the display data. Each test builds a chain the way the processor
 * does: fixed settings at construction, then prepare, then the defaults. It then changes settings
 * through the effectSettings functions or the chain's setters, and runs seeded noise through the
 * chain in blocks. Later tests read engine fields (cores, lines, smoothers, buffers) directly, so
 * they depend on the order settings were applied in.
 */
#include "AudioDevEffect.h"

#include "dsp/EffectSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace
{
namespace fx = effectSettings;

/** A chain as the processor leaves it after prepareToPlay: fixed settings at
    construction, prepared, then every parameter callback once with its default. */
std::unique_ptr<AudioDevEffect> makeEffect (double sampleRate)
{
    auto effect = std::make_unique<AudioDevEffect>();
    fx::applyFixedSettings (*effect);
    // Prepared for two channels and 512-sample blocks, though some tests below pass one channel or
    // blocks of up to 4096 samples.
    effect->prepare (sampleRate, 2, 512);
    fx::applyDefaults (*effect);
    return effect;
}

struct StereoSignal
{
    std::vector<double> left, right;
};

StereoSignal makeNoise (size_t length, uint32_t seed)
{
    // A fixed seed gives every run, and every copy of a signal taken from it, the same samples, so
    // two chains fed copies can be compared exactly.
    std::mt19937 engine (seed);
    std::uniform_real_distribution<double> dist (-0.5, 0.5);
    StereoSignal s { std::vector<double> (length), std::vector<double> (length) };

    for (size_t i = 0; i < length; ++i)
    {
        // Left and right are drawn alternately from one engine, so the two channels differ; values
        // lie in [-0.5, 0.5).
        s.left[i] = dist (engine);
        s.right[i] = dist (engine);
    }

    return s;
}

/** Processes the signal in place through the chain's crossfade, in blocks of the given sizes (repeated). */
void process (AudioDevEffect& effect, StereoSignal& s, const std::vector<int>& blockSizes = { 512 })
{
    size_t pos = 0;

    // The block sizes repeat through b modulo their count until the whole signal is consumed.
    for (size_t b = 0; pos < s.left.size(); ++b)
    {
        // The last block is clipped to what is left: 24000 samples in blocks of 512 give 46 full
        // blocks (23552 samples) and then one of 448.
        const int n = (int) std::min ((size_t) blockSizes[b % blockSizes.size()], s.left.size() - pos);
        // The chain works in place on pointers offset into the two vectors, so the caller's signal
        // holds the output afterwards.
        double* channels[2] { s.left.data() + pos, s.right.data() + pos };
        effect.process (channels, 2, n);
        pos += (size_t) n;
    }
}

// Exact comparison with zero is intended: the tail checks require a delay memory to be fully
// cleared, not just quiet.
bool allZero (const std::vector<float>& v)
{
    return std::all_of (v.begin(), v.end(), [] (float x) { return x == 0.0f; });
}
} // namespace

// ---------------------------------------------------------------------------
// Construction

TEST (AudioDevEffect, AFreshChainHasItsConstructionState)
{
    auto effect = std::make_unique<AudioDevEffect>();

    EXPECT_NEAR (effect->outputTrim, 1.318256738556407, 1e-15); // 10^0.12
    EXPECT_EQ (effect->size, 50.0);
    EXPECT_EQ (effect->engine.core1.getSize(), 50.0);
    // 120 BPM, start 0, end index 3 (1/4 bar): pre-delay 0, decay 500 ms.
    EXPECT_EQ (effect->engine.preDelayMs, 0.0);
    EXPECT_EQ (effect->engine.decayMs, 500.0);
    EXPECT_EQ (effect->modDepthSmoother.current, 0.0);
    EXPECT_EQ (effect->modDepthSmoother.timeMs, 50.0);
    EXPECT_EQ (effect->gate.follower.attackMs, 5.0);
    EXPECT_EQ (effect->gate.follower.holdSamples, 4410);
    EXPECT_EQ (effect->gate.range, -100.0);
    // A fresh chain is fully wet and does not keep the wet path running at 0 % mix.
    EXPECT_EQ (effect->getMixPercent(), 100.0);
    EXPECT_FALSE (effect->keepWetAtZeroMix);
}

// ---------------------------------------------------------------------------
// Times

struct TimesCase
{
    double bpm;
    int startIndex, endIndex;
    double size;
    bool startSync, endSync;
    double startMs, endMs;
    double preDelayMs, decayMs;
};

class AudioDevEffectTimes : public testing::TestWithParam<TimesCase> {};

// bar = 60000 / bpm x 4 ms; s = bar x start[i], less size / 100 x 15 ms when s is at least that;
// decay = end - start, at least 0.
TEST_P (AudioDevEffectTimes, FollowTheTablesTheTempoAndTheSize)
{
    const auto c = GetParam();
    auto effect = std::make_unique<AudioDevEffect>();
    // The fields are written directly, and only setSize and setBpm below recompute the times, so
    // the expectations cover just those two recalculations.
    effect->startIndex = c.startIndex;
    effect->endIndex = c.endIndex;
    effect->startSync = c.startSync;
    effect->endSync = c.endSync;
    effect->startMs = c.startMs;
    effect->endMs = c.endMs;
    // With the multiplier at 4, core 2's decay must be exactly four times core 1's, as the last
    // check requires.
    effect->engine.shimmerMultiplier = 4.0;
    effect->setSize (c.size);
    effect->setBpm (c.bpm);

    EXPECT_NEAR (effect->engine.preDelayMs, c.preDelayMs, 1e-9);
    EXPECT_NEAR (effect->engine.decayMs, c.decayMs, 1e-9);
    EXPECT_NEAR (effect->engine.core1.getDecayMs(), c.decayMs, 1e-9);
    EXPECT_NEAR (effect->engine.core2.getDecayMs(), 4.0 * c.decayMs, 1e-9);
}

// In millisecond mode the size offset is not subtracted. A 100 ms start gives a 100 ms pre-delay
// at size 50, and a 300 ms start with a 200 ms end clamps the decay to 0.
INSTANTIATE_TEST_SUITE_P (
    Cases, AudioDevEffectTimes,
    testing::Values (
        // 2000 x 3/8 - 7.5 = 742.5; 2000 - 742.5 = 1257.5
        TimesCase { 120.0, 8, 15, 50.0, true, true, 0.0, 0.0, 742.5, 1257.5 },
        // 0 is below the 15 ms size offset: no subtraction
        TimesCase { 120.0, 0, 15, 100.0, true, true, 0.0, 0.0, 0.0, 2000.0 },
        // bar 2666.667: 666.667 - 11.25 = 655.41667; 2666.667 - 655.41667 = 2011.25
        TimesCase { 90.0, 6, 15, 75.0, true, true, 0.0, 0.0, 655.41666666666663, 2011.25 },
        // a whole bar, four bars: 8000
        TimesCase { 90.0, 18, 29, 0.0, true, true, 0.0, 0.0, 2666.6666666666665, 8000.0 },
        // start synced at 1/2 bar, end at 500 ms: max (0, 500 - 1000) = 0
        TimesCase { 120.0, 10, 15, 0.0, true, false, 0.0, 500.0, 1000.0, 0.0 },
        // start at 100 ms, end synced at one bar: 2000 - 100
        TimesCase { 120.0, 8, 15, 50.0, false, true, 100.0, 0.0, 100.0, 1900.0 },
        // both in ms
        TimesCase { 120.0, 8, 15, 50.0, false, false, 250.0, 2500.0, 250.0, 2250.0 },
        TimesCase { 90.0, 8, 15, 50.0, false, false, 300.0, 200.0, 300.0, 0.0 }));

TEST (AudioDevEffect, SwitchingTheStartBetweenMillisecondsAndSync)
{
    auto effect = makeEffect (48000.0);
    // The millisecond start is stored while the start is still synced, so it only takes effect
    // once sync is switched off.
    fx::startMs (*effect, 300.0);
    fx::startIndex (*effect, 8.0);
    // At the default 120 BPM and size 50: 2000 x 3/8 - 7.5 = 742.5.
    EXPECT_EQ (effect->engine.preDelayMs, 742.5);
    EXPECT_EQ (effect->engine.decayMs, 2000.0 - 742.5);

    // With sync off, the stored 300 ms is used as is: decay 2000 - 300 = 1700.
    fx::startTimeSync (*effect, 0.0);
    EXPECT_EQ (effect->engine.preDelayMs, 300.0);
    EXPECT_EQ (effect->engine.decayMs, 1700.0);

    fx::endTimeSync (*effect, 0.0); // end at its 2500 ms default
    EXPECT_EQ (effect->engine.decayMs, 2200.0);

    // Switching back to sync restores the table value, and the decay now runs to the 2500 ms end.
    fx::startTimeSync (*effect, 1.0);
    EXPECT_EQ (effect->engine.preDelayMs, 742.5);
    EXPECT_EQ (effect->engine.decayMs, 2500.0 - 742.5);
}

TEST (AudioDevEffect, SizeShortensASyncedStartAndAlwaysClearsTheTail)
{
    auto effect = makeEffect (48000.0);
    fx::startIndex (*effect, 8.0);
    // Half a second of noise is enough to leave the first line of core 1 non-zero, which the
    // assertion below relies on.
    auto noise = makeNoise (24000, 1);
    process (*effect, noise);
    ASSERT_FALSE (allZero (effect->engine.core1.getLine (0).getRingMemory()));

    // Any call to setSize clears both cores' delay memories, even one that leaves the size where
    // it was.
    effect->setSize (50.0); // unchanged, cleared all the same
    EXPECT_TRUE (allZero (effect->engine.core1.getLine (0).getRingMemory()));
    EXPECT_TRUE (allZero (effect->engine.core2.getLine (7).getRingMemory()));
    EXPECT_EQ (effect->engine.preDelayMs, 742.5);

    effect->setSize (100.0);
    // At size 100 the offset is 15 ms: 750 - 15 = 735.
    EXPECT_EQ (effect->engine.preDelayMs, 735.0);
    EXPECT_EQ (effect->engine.core2.getSize(), 100.0);
}

// ---------------------------------------------------------------------------
// Tempo

TEST (AudioDevEffect, ATempoChangeResizesTheReverseBufferAndTheSameTempoLeavesIt)
{
    auto effect = makeEffect (48000.0);
    auto& buffer = effect->engine.reverseBuffer;
    effect->setBpm (120.0);
    EXPECT_EQ (buffer.length, 24000); // one beat at 120 BPM and 48 kHz

    effect->setBpm (90.0);
    // 60 / 90 x 48000 = 32000 samples.
    EXPECT_EQ (buffer.length, 32000);
    // A marked sample shows whether the next call resizes or clears the buffer.
    buffer.bufferLeft[10] = 0.5;

    // Setting the same tempo again keeps the buffer contents.
    effect->setBpm (90.0);
    EXPECT_EQ (buffer.bufferLeft[10], 0.5);
    EXPECT_EQ (effect->bpm, 90.0);
}

TEST (AudioDevEffect, TheHostTempoIsSanitised)
{
    struct Case { double given, used; int32_t beat; };

    // beat = 60 / bpm x 48000 samples
    for (const auto& c : { Case { 0.0, 120.0, 24000 }, Case { std::nan (""), 120.0, 24000 }, Case { -90.0, 120.0, 24000 },
                           Case { 5.0, 20.0, 144000 }, Case { 5000.0, 999.0, 2882 } })
    {
        auto effect = makeEffect (48000.0);
        effect->setBpm (c.given);
        EXPECT_EQ (effect->bpm, c.used);
        EXPECT_EQ (effect->engine.reverseBuffer.length, c.beat);
        // Each sanitised tempo must still yield a finite pre-delay.
        EXPECT_TRUE (std::isfinite (effect->engine.preDelayMs));
    }
}

TEST (AudioDevEffect, ASyncedStartAtASlowTempoStaysInsideThePreDelayLine)
{
    auto effect = makeEffect (48000.0);
    fx::startIndex (*effect, 18.0); // a whole bar
    effect->setBpm (20.0);
    // At 20 BPM a bar is 12000 ms, less 7.5 ms at size 50.
    EXPECT_EQ (effect->engine.preDelayMs, 12000.0 - 7.5);

    auto noise = makeNoise (48000 * 2, 2);
    process (*effect, noise);

    // The requested 11992.5 ms may exceed the pre-delay line, but the line's own delay must stay
    // within its maximum, and the output must stay finite.
    EXPECT_LE (effect->engine.preDelayLeft.getDelayMs(), effect->engine.getMaxPreDelayMs());
    EXPECT_TRUE (std::all_of (noise.left.begin(), noise.left.end(), [] (double x) { return std::isfinite (x); }));
}

// ---------------------------------------------------------------------------
// Quality

struct QualityCase
{
    bool eco;
    int resolution;
    int lines1, lines2;
    double makeup;
    double feedback1, feedback2;
};

class AudioDevEffectQuality : public testing::TestWithParam<QualityCase> {};

TEST_P (AudioDevEffectQuality, SetsTheLineCountsAndTheMakeUp)
{
    const auto c = GetParam();
    auto effect = makeEffect (48000.0);
    // Eco mode (1.0) wins over resolution: each eco case expects 4 lines on both cores.
    fx::lightMode (*effect, c.eco ? 1.0 : 0.0);
    fx::resolution (*effect, c.resolution);

    // Resolution 0, 1 and 2 give 4/4, 6/6 and 8/6 lines; core 2 never goes above 6 in these cases.
    EXPECT_EQ (effect->engine.core1.getActiveLines(), c.lines1);
    EXPECT_EQ (effect->engine.core2.getActiveLines(), c.lines2);
    // The make-up is 1 at six lines, 10^0.0375 at four and 10^0.025 at eight.
    EXPECT_NEAR (effect->qualityMakeup.target, c.makeup, 1e-13);

    // The ring gains follow the new line counts at the defaults' decay of one bar at
    // 120 BPM (2000 ms; 8000 ms on core 2 with the 4x shimmer multiplier).
    EXPECT_NEAR (effect->engine.core1.getFeedback(), c.feedback1, 1e-13);
    EXPECT_NEAR (effect->engine.core2.getFeedback(), c.feedback2, 1e-13);
}

// Ring gain (0.001^(S / decay))^(1 / N), S = half the summed loop times (allpass A + allpass B
// + ring) of the first N left and N right lines at size 50 (factor 0.3 x 5^0.5), in Python:
//   S(4) = 269.0539849654712, S(6) = 437.5674218518216, S(8) = 625.5856324923072 ms;
//   decay 2000: N = 4 0.7926925118082747, N = 6 0.7773348604029822, N = 8 0.7633130614885479;
//   decay 8000: N = 4 0.9435744854416309, N = 6 0.9389706903732981.
INSTANTIATE_TEST_SUITE_P (Settings, AudioDevEffectQuality,
                          testing::Values (QualityCase { true, 2, 4, 4, 1.0901844923851276, 0.7926925118082747, 0.9435744854416309 }, // 10^0.0375
                                           QualityCase { false, 0, 4, 4, 1.0901844923851276, 0.7926925118082747, 0.9435744854416309 },
                                           QualityCase { false, 1, 6, 6, 1.0, 0.7773348604029822, 0.9389706903732981 },
                                           QualityCase { false, 2, 8, 6, 1.0592537251772889, 0.7633130614885479, 0.9389706903732981 }, // 10^0.025
                                           QualityCase { true, 1, 4, 4, 1.0901844923851276, 0.7926925118082747, 0.9435744854416309 }));

TEST (AudioDevEffect, AnUnknownResolutionLeavesTheQualityAlone)
{
    auto effect = makeEffect (48000.0);
    // An unrecognised resolution of 7 must leave the 8/6 lines and the 10^0.025 make-up of
    // resolution 2 unchanged.
    fx::resolution (*effect, 2.0);
    fx::resolution (*effect, 7.0);

    EXPECT_EQ (effect->engine.core1.getActiveLines(), 8);
    EXPECT_EQ (effect->engine.core2.getActiveLines(), 6);
    EXPECT_NEAR (effect->qualityMakeup.target, 1.0592537251772889, 1e-13);
}

// ---------------------------------------------------------------------------
// Dry/wet crossfade

class AudioDevEffectMix : public testing::TestWithParam<double> {};

// out = g wet + (1 - g) d x with g = mix / 100 and the make-up d = 10^(2t / 20),
// t = mix / 50 below 50 %, else 1 - (mix - 50) / 50; the wet path carries the same make-up.
TEST_P (AudioDevEffectMix, BlendsTheWetPathWithTheMadeUpInput)
{
    const double mix = GetParam();
    const double g = mix / 100.0;
    // At 50 % mix t = 1, so the make-up is 10^0.1, about 1.2589. At 0 % and at 100 % t = 0, so it
    // is 1.
    const double t = mix < 50.0 ? mix / 50.0 : 1.0 - (mix - 50.0) / 50.0;
    const double makeup = std::pow (10.0, 2.0 * t / 20.0);

    auto blended = makeEffect (48000.0);
    auto wetOnly = makeEffect (48000.0);
    // Both chains get the same dryWet setting and so the same make-up. Only the crossfade of
    // wetOnly is then forced to 100 %, so its output is the wet path that blended mixes in.
    fx::dryWet (*blended, mix);
    fx::dryWet (*wetOnly, mix);
    wetOnly->setMix (100.0);

    const auto input = makeNoise (48000, 3);
    auto a = input, b = input;
    process (*blended, a);
    process (*wetOnly, b);

    // After the 50 ms crossfade ramp and the 20 ms make-up glide.
    for (size_t i = 24000; i < input.left.size(); ++i)
    {
        ASSERT_NEAR (a.left[i], g * b.left[i] + (1.0 - g) * makeup * input.left[i], 1e-12);
        ASSERT_NEAR (a.right[i], g * b.right[i] + (1.0 - g) * makeup * input.right[i], 1e-12);
    }

    // At 0 % without keepWetAtZeroMix the chain takes the dry-only shortcut, so the input passes
    // bit for bit. The fully wet copy shows that the reverb itself still produces output.
    if (mix == 0.0)
    {
        EXPECT_EQ (a.left.back(), input.left.back()); // exactly the input,
        EXPECT_NE (b.left.back(), 0.0);               // while the reverb keeps running
    }
}

INSTANTIATE_TEST_SUITE_P (Mixes, AudioDevEffectMix, testing::Values (0.0, 50.0, 100.0));

TEST (AudioDevEffect, DryPathScalesAMonoSampleOnce)
{
    auto effect = makeEffect (48000.0);
    // Only the target is set, so the gain glides up to 2 over the block.
    effect->dryMakeup.target = 2.0;
    std::vector<double> mono (48000, 1.0);
    double* channels[1] { mono.data() };
    effect->processDry (channels, 1, (int) mono.size());

    // After a second the glide has settled on 2 exactly. A last sample of 2 shows the one mono
    // channel is scaled once per sample, not twice.
    EXPECT_EQ (mono.back(), 2.0);
}

// ---------------------------------------------------------------------------
// Whole runs

class AudioDevEffectRun : public testing::TestWithParam<double> {};

TEST_P (AudioDevEffectRun, ChangingBlockSizesGiveTheSameFiniteOutput)
{
    const double rate = GetParam();
    auto even = makeEffect (rate);
    auto uneven = makeEffect (rate);

    for (auto* e : { even.get(), uneven.get() })
    {
        // The ducker, the gate (via its threshold) and the highest resolution are switched on so
        // that more stages see the odd block sizes.
        fx::ducker (e->engine, 60.0);
        fx::gateThreshold (*e, -50.0);
        fx::resolution (*e, 2.0);
    }

    // One second of noise at each rate.
    const auto input = makeNoise ((size_t) rate, 4);
    auto a = input, b = input;
    process (*even, a, { 512 });
    // Blocks of 1 sample and of 4096 (above the prepared 512) must give the same bits as steady
    // blocks of 512.
    process (*uneven, b, { 1, 64, 4096, 512, 1, 1, 64 });

    for (size_t i = 0; i < a.left.size(); ++i)
    {
        ASSERT_TRUE (std::isfinite (a.left[i]) && std::isfinite (a.right[i]));
        // Exact equality, not nearness: the block layout must not change any rounding.
        ASSERT_EQ (a.left[i], b.left[i]) << i;
        ASSERT_EQ (a.right[i], b.right[i]) << i;
    }
}

INSTANTIATE_TEST_SUITE_P (Rates, AudioDevEffectRun, testing::Values (44100.0, 48000.0, 96000.0));

TEST (AudioDevEffect, AMonoBlockKeepsTheRightResult)
{
    auto mono = makeEffect (48000.0);
    auto stereo = makeEffect (48000.0);
    const auto input = makeNoise (4800, 5);

    auto single = input.left;
    // Both channels carry the same input, so the stereo right channel can be compared with the
    // mono run.
    auto both = StereoSignal { input.left, input.left };
    double* monoChannels[1] { single.data() };
    mono->process (monoChannels, 1, (int) single.size());
    process (*stereo, both);

    for (size_t i = 0; i < single.size(); ++i)
        ASSERT_EQ (single[i], both.right[i]);
}

TEST (AudioDevEffect, EmptyBlocksReturnAtOnce)
{
    auto effect = makeEffect (48000.0);
    const float before = effect->getLevel (0);

    // A null channel array, zero channels or zero samples must return before touching the sample
    // or the meters.
    effect->processWet (nullptr, 2, 512);
    effect->processDry (nullptr, 2, 512);

    double x = 1.0;
    double* channels[2] { &x, &x };
    effect->processWet (channels, 0, 1);
    effect->processWet (channels, 2, 0);
    effect->processDry (channels, 2, 0);
    effect->process (channels, 2, 0);

    EXPECT_EQ (x, 1.0);
    EXPECT_EQ (effect->getLevel (0), before);
}

// ---------------------------------------------------------------------------
// Per-sample stages

TEST (AudioDevEffect, ModulationDepthGlidesIntoBothCores)
{
    auto effect = makeEffect (48000.0);
    StereoSignal one { { 0.1 }, { 0.1 } };
    // A single sample advances the 50 ms depth glide by exactly one step.
    process (*effect, one);

    // one 50 ms step from 0 towards 50 %: 50 c, c = 1 - exp (-4.605 / 2400);
    // 0.095845518799986262 / 100 x 6 + 0.5 ms
    EXPECT_NEAR (effect->engine.core1.getLine (0).getAllpassB().getDepthMs(), 0.50575073112799918, 1e-14);
    EXPECT_NEAR (effect->engine.core2.getLine (15).getAllpassB().getDepthMs(), 0.50575073112799918, 1e-14);

    auto noise = makeNoise (48000, 6);
    process (*effect, noise);
    // After a second of noise the glide has reached the 50 % target.
    EXPECT_EQ (effect->engine.core1.getLine (3).getAllpassB().getDepthMs(), 3.5); // 50 / 100 x 6 + 0.5

    // Setting depth 0 glides back down to the 0.5 ms floor over the next second.
    fx::modDepth (*effect, 0.0);
    process (*effect, noise);
    EXPECT_EQ (effect->engine.core2.getLine (3).getAllpassB().getDepthMs(), 0.5);
}

TEST (AudioDevEffect, TheGateRunsOnlyWhenOn)
{
    auto effect = makeEffect (48000.0);
    // At the defaults the gate is off: processing must leave both its envelope and its threshold
    // smoother untouched.
    const double envelope = effect->gate.follower.envelope;
    const double threshold = effect->gate.thresholdSmoother.current;
    auto noise = makeNoise (4800, 7);
    process (*effect, noise);

    EXPECT_EQ (effect->gate.follower.envelope, envelope);
    EXPECT_EQ (effect->gate.thresholdSmoother.current, threshold);

    // Once a -20 dB threshold is set, the threshold smoother starts moving during processing.
    fx::gateThreshold (*effect, -20.0);
    process (*effect, noise);
    EXPECT_NE (effect->gate.thresholdSmoother.current, threshold);
}

TEST (AudioDevEffect, GateHoldIsCountedAtTheGateRate)
{
    auto effect = makeEffect (48000.0);
    effect->setGateHold (100.0);
    // 100 ms at 48 kHz = 4800 samples.
    EXPECT_EQ (effect->gate.follower.holdSamples, 4800);
    effect->setGateHold (33.3); // 1598.4 samples
    // The fractional 1598.4 samples is truncated.
    EXPECT_EQ (effect->gate.follower.holdSamples, 1598);
}

TEST (AudioDevEffect, ColourSettersRedesignTheBandsAndIgnoreOthers)
{
    auto effect = makeEffect (48000.0);
    effect->setColourEqFrequency (3, 12000.0);
    effect->setColourEqGain (3, -3.0);
    effect->setColourEqQ (3, 0.5);
    // Band indices 4 and -1 are outside the bands and must be ignored, so the EQ gain at index 0
    // keeps its -6 dB.
    effect->setColourEqGain (4, 10.0);
    effect->setColourEqGain (-1, 10.0);

    const auto& band = effect->engine.colourEq[3];
    EXPECT_EQ (band.frequency, 12000.0);
    // The band gain is the set gain scaled by the curve amount: -3 x 0.7 = -2.1 dB.
    EXPECT_DOUBLE_EQ (band.gainDb, -3.0 * 0.7); // "filterCurve" at its default 70 %
    EXPECT_EQ (band.width, 0.5);
    EXPECT_EQ (effect->engine.eqGainDb[0], -6.0);
}

// ---------------------------------------------------------------------------
// Display data

TEST (AudioDevEffect, MetersAndSpectrumSeeTheSignal)
{
    auto effect = makeEffect (48000.0);
    fx::dryWet (*effect, 100.0);
    // A 1 kHz sine of amplitude 0.5 on the left and silence on the right separate the two
    // left/right meters.
    StereoSignal sine { std::vector<double> (24000), std::vector<double> (24000, 0.0) };

    for (size_t i = 0; i < sine.left.size(); ++i)
        sine.left[i] = 0.5 * std::sin (6.283185307179586 * 1000.0 * (double) i / 48000.0);

    process (*effect, sine);

    // 0.5 is -6.02 dB: 1 - 6.0206 / 72 = 0.91638, less a little release since the last peak.
    EXPECT_NEAR (effect->getLevel (0), 0.91638055676000518, 1e-3);
    EXPECT_EQ (effect->getLevel (1), 0.0f); // a silent right input reads the floor
    EXPECT_GT (effect->getLevel (2), 0.3f);
    EXPECT_GT (effect->getLevel (3), 0.3f);

    // The spectrum has 1024 bins.
    EXPECT_EQ (effect->getNumBins (0), 1024);
    EXPECT_EQ (effect->getSampleRate (0), 48000);
    // 1 kHz lies at bin 1000 / 48000 x 1024 = 21.33
    EXPECT_GT (effect->getValueDb (0, 21.33f), effect->getValueDb (0, 300.0f) + 20.0f);
    EXPECT_GT (effect->getValueDb (0, 21.33f), -60.0f);

    // reset must clear the spectrum to its -96 dB floor and the cores' delay memories alike.
    effect->reset();
    EXPECT_EQ (effect->getValueDb (0, 21.33f), -96.0f);
    EXPECT_TRUE (allZero (effect->engine.core1.getLine (2).getRingMemory()));
}
