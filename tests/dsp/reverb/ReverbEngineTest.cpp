#include "ReverbEngine.h"

#include "dsp/EffectSettings.h"

#include <juce_audio_basics/juce_audio_basics.h>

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

struct Stereo
{
    double left, right;
};

struct Noise
{
    explicit Noise (uint32_t seed) : engine (seed) {}
    Stereo operator()()     { return { dist (engine), dist (engine) }; }

    std::mt19937 engine;
    std::uniform_real_distribution<double> dist { -0.5, 0.5 };
};

/** A fresh engine with the processor's fixed settings, prepared. */
std::unique_ptr<ReverbEngine> makeEngine (double sampleRate)
{
    auto engine = std::make_unique<ReverbEngine>();
    fx::applyFixedSettings (*engine);
    engine->prepare (sampleRate);
    return engine;
}

/** An engine as the effect chain leaves it with the parameter defaults: sized,
    decaying, damped and modulated. */
std::unique_ptr<ReverbEngine> makeRunningEngine (double sampleRate, double decayMs = 2000.0)
{
    auto engine = makeEngine (sampleRate);
    fx::applyRunningSettings (*engine);
    engine->setDecay (decayMs);
    return engine;
}

template <typename Input>
std::vector<Stereo> run (ReverbEngine& engine, int length, Input&& input)
{
    std::vector<Stereo> out;
    out.reserve ((size_t) length);

    for (int i = 0; i < length; ++i)
    {
        Stereo s = input();
        engine.processSample (&s.left, &s.right);
        out.push_back (s);
    }

    return out;
}

std::vector<Stereo> runSilence (ReverbEngine& engine, int length)
{
    return run (engine, length, [] { return Stereo { 0.0, 0.0 }; });
}

double energy (const std::vector<Stereo>& v, size_t from, size_t to)
{
    double e = 0.0;

    for (size_t i = from; i < std::min (to, v.size()); ++i)
        e += v[i].left * v[i].left + v[i].right * v[i].right;

    return e;
}

bool allFinite (const std::vector<Stereo>& v)
{
    return std::all_of (v.begin(), v.end(), [] (const Stereo& s) { return std::isfinite (s.left) && std::isfinite (s.right); });
}
} // namespace

// ---------------------------------------------------------------------------
// The first sample of a fresh engine

struct FirstSampleCase
{
    double inLeft, inRight, outLeft, outRight;
};

class ReverbEngineFirstSample : public testing::TestWithParam<FirstSampleCase> {};

// Expected values from the per-sample steps at 48 kHz, by a short script:
//   cN = 1 - exp(-4.605 / (N ms x 48)): c20 = 0.004785388369100918.
//   transient gain = c0.1 (gain envelope from 0 towards 1, 0.1 ms attack);
//   sparkle = b0 of the high shelf at the smoother's second step (prepare takes
//     the first): f = 5000 (1 - (1 - c50)^2), g = 4.5 (1 - (1 - c50)^2) dB, width 0.5;
//   diffuser = (-0.7071067811865475)^3 (empty memories);
//   cores = 0 (their delays exceed one sample);
//   early path = b0 of the 1 kHz first-order low- and high-pass x the sparkle;
//   early weight = c20; side = b0 of the 1 kHz high-pass (width 0.5) on (L - R) / 2;
//   tone shelves flat (0 dB); colour gain = (10^-0.75 - 1) c20 + 1, times the b0
//     of the four colour bands (30 Hz low shelf -6 dB w 1; 805 Hz peak -2.5 dB w 0.41;
//     10145 Hz peak -11 dB w 1; 17287 Hz high shelf -4.25 dB w 0.309);
//   side gain = c20 (smoother from 0); no mono blend; no ducking (key <= 0 dB);
//   pre-delay 0; output = (1 - c20) x + c20 wet.
TEST_P (ReverbEngineFirstSample, FollowsTheStepsAt48k)
{
    const auto c = GetParam();
    auto engine = makeEngine (48000.0);

    double l = c.inLeft, r = c.inRight;
    engine->processSample (&l, &r);

    EXPECT_NEAR (l, c.outLeft, 1e-15);
    EXPECT_NEAR (r, c.outRight, std::max (1e-15, std::abs (c.outRight) * 1e-9));
}

INSTANTIATE_TEST_SUITE_P (Impulses, ReverbEngineFirstSample,
                          testing::Values (FirstSampleCase { 1.0, 1.0, 0.99521444146083426, 0.99521444146083426 },
                                           FirstSampleCase { 1.0, 0.0, 0.99521452617659334, -8.4715759035175573e-08 }));

TEST (ReverbEngine, FirstSampleBehindAPreDelayIsTheFadingInput)
{
    auto engine = makeEngine (48000.0);
    engine->preDelayMs = 1000.0; // the first step is already ~46 samples: the line is still empty

    double l = 1.0, r = 0.0;
    engine->processSample (&l, &r);

    EXPECT_NEAR (l, 1.0 - 0.004785388369100918, 1e-15);
    EXPECT_EQ (r, 0.0);
}

TEST (ReverbEngine, FadesFromItsInputToFullyWetAndStaysThere)
{
    auto engine = makeRunningEngine (48000.0);
    Noise noise (1);
    run (*engine, 48000, noise);

    EXPECT_EQ (engine->finalMixSmoother.current, 1.0);

    engine->prepare (44100.0);
    engine->reset();
    EXPECT_EQ (engine->finalMixSmoother.current, 1.0);
}

// ---------------------------------------------------------------------------
// Width

TEST (ReverbEngine, FullMonoGivesEqualChannels)
{
    auto engine = makeRunningEngine (48000.0);
    fx::width (*engine, -100.0);
    Noise noise (2);
    run (*engine, 48000, noise); // every smoother settles well within a second

    const auto out = run (*engine, 4800, noise);

    for (const auto& s : out)
        ASSERT_EQ (s.left, s.right);

    EXPECT_GT (energy (out, 0, out.size()), 0.0);
}

TEST (ReverbEngine, SideGainScalesOnlyTheSideSignal)
{
    auto plain = makeRunningEngine (48000.0);
    auto wide = makeRunningEngine (48000.0);
    fx::width (*wide, 100.0);
    ASSERT_DOUBLE_EQ (wide->sideGain, 1.5848931924611136); // 10^(4 / 20)

    Noise n1 (3), n2 (3);
    const auto a = run (*plain, 48000, n1);
    const auto b = run (*wide, 48000, n2);

    for (size_t i = 24000; i < a.size(); ++i)
    {
        const double sideA = a[i].left - a[i].right, sideB = b[i].left - b[i].right;
        const double midA = a[i].left + a[i].right, midB = b[i].left + b[i].right;
        ASSERT_NEAR (sideB, 1.5848931924611136 * sideA, 1e-9 * (1.0 + std::abs (sideA)));
        ASSERT_NEAR (midB, midA, 1e-9 * (1.0 + std::abs (midA)));
    }
}

// ---------------------------------------------------------------------------
// Band split and the second core

struct CoreGatingCase
{
    bool dualBand, eco, secondCoreRuns;
};

class ReverbEngineCoreGating : public testing::TestWithParam<CoreGatingCase> {};

TEST_P (ReverbEngineCoreGating, SecondCoreRunsOnlyWithTheSplitAndWithoutEco)
{
    const auto c = GetParam();
    auto engine = makeRunningEngine (48000.0);
    engine->dualBand = c.dualBand;
    engine->eco = c.eco;

    const auto core1Before = engine->core1.getLine (0).getWriteIndex();
    const auto core2Before = engine->core2.getLine (0).getWriteIndex();
    Noise noise (4);
    run (*engine, 100, noise);

    EXPECT_EQ (engine->core1.getLine (0).getWriteIndex(), core1Before + 100);
    EXPECT_EQ (engine->core2.getLine (0).getWriteIndex(), c.secondCoreRuns ? core2Before + 100 : core2Before);
}

INSTANTIATE_TEST_SUITE_P (Switches, ReverbEngineCoreGating,
                          testing::Values (CoreGatingCase { true, false, true }, CoreGatingCase { false, false, false },
                                           CoreGatingCase { true, true, false }, CoreGatingCase { false, true, false }));

TEST (ReverbEngine, SecondCoreDecaysByTheShimmerMultiplier)
{
    for (const double multiplier : { 2.0, 4.0, 6.0 })
    {
        auto engine = std::make_unique<ReverbEngine>();
        engine->shimmerMultiplier = multiplier;
        engine->setDecay (1500.0);

        EXPECT_EQ (engine->decayMs, 1500.0);
        EXPECT_EQ (engine->core1.getDecayMs(), 1500.0);
        EXPECT_EQ (engine->core2.getDecayMs(), 1500.0 * multiplier);
    }
}

TEST (ReverbEngine, CoresTakeTheUndiffusedSignalWithoutASyncedStartOrWhenFrozen)
{
    // With the diffuser and the early path weighted out from the first sample,
    // the diffuser's own setting cannot reach the output.
    for (const bool frozen : { false, true })
    {
        auto a = makeRunningEngine (48000.0);
        auto b = makeRunningEngine (48000.0);
        b->inputDiffuser.setCoefficient (0.2);

        for (auto* e : { a.get(), b.get() })
        {
            if (frozen)
                fx::freeze (*e, 1.0);
            else
                e->startSync = false;
        }

        Noise n1 (5), n2 (5);
        const auto outA = run (*a, 9600, n1);
        const auto outB = run (*b, 9600, n2);

        for (size_t i = 0; i < outA.size(); ++i)
        {
            ASSERT_EQ (outA[i].left, outB[i].left);
            ASSERT_EQ (outA[i].right, outB[i].right);
        }
    }

    // With them weighted in, it does.
    auto a = makeRunningEngine (48000.0);
    auto b = makeRunningEngine (48000.0);
    b->inputDiffuser.setCoefficient (0.2);
    Noise n1 (5), n2 (5);
    const auto outA = run (*a, 4800, n1);
    const auto outB = run (*b, 4800, n2);
    EXPECT_NE (outA.back().left, outB.back().left);
}

// ---------------------------------------------------------------------------
// Setters

TEST (ReverbEngine, DuckerReleaseFollowsTheSwitches)
{
    // 10 x (f / 100)^2 + 80 ms with f = 0 or 1, times 4 when gentle.
    struct Case { bool on, gentle; double ms; };

    for (const auto& c : { Case { false, false, 80.0 }, Case { true, false, 80.001 },
                           Case { false, true, 320.0 }, Case { true, true, 320.004 } })
    {
        auto engine = std::make_unique<ReverbEngine>();
        engine->duckerOn = c.on;
        engine->duckerGentle = c.gentle;
        engine->updateDuckerRelease();
        EXPECT_NEAR (engine->ducker.follower.releaseMs, c.ms, 1e-12);
    }
}

TEST (ReverbEngine, ColourBandsAreDesignedFromTheTablesAndKeepTheirState)
{
    auto engine = makeEngine (48000.0);
    engine->colourEq[1].left.y1 = 0.25;
    engine->eqAmount = 0.7;
    engine->updateColourEq();

    const int32_t types[4] { BiquadType::lowShelf, BiquadType::peaking, BiquadType::peaking, BiquadType::highShelf };
    const double gains[4] { -6.0 * 0.7, -2.5 * 0.7, -11.0 * 0.7, -4.25 * 0.7 };
    const double frequencies[4] { 30.0, 805.0, 10145.0, 17287.0 };
    const double widths[4] { 1.0, 0.41, 1.0, 0.309 };

    // Cookbook designs at 48 kHz (shelf width w maps to (w - 0.2) / 11.8 x 1.2 + 0.3,
    // q = 1 / (2 sinh (ln2 / 2 / v)) with ln2 in single precision), normalised by a0,
    // computed in Python: b0 and a2 of each band.
    const double b0[4] { 0.9990136468918692, 0.9818475444603634, 0.7951972452450076, 0.888808198800417 };
    const double a2[4] { 0.990832004971337, 0.8010438650986419, 0.3032764398594237, -0.04890237845000692 };

    for (int i = 0; i < 4; ++i)
    {
        const auto& band = engine->colourEq[i];
        EXPECT_EQ (band.type, types[i]);
        EXPECT_EQ (band.frequency, frequencies[i]);
        EXPECT_DOUBLE_EQ (band.gainDb, gains[i]);
        EXPECT_EQ (band.width, widths[i]);
        EXPECT_NEAR (band.left.b0, b0[i], 1e-14);
        EXPECT_NEAR (band.right.b0, b0[i], 1e-14);
        EXPECT_NEAR (band.left.a2, a2[i], 1e-14);
        EXPECT_NEAR (band.right.a2, a2[i], 1e-14);
    }

    EXPECT_EQ (engine->colourEq[1].left.y1, 0.25);
}

// ---------------------------------------------------------------------------
// Reset and decay to silence

TEST (ReverbEngine, ResetClearsTheTailAndKeepsTheSettings)
{
    auto engine = makeRunningEngine (48000.0);
    auto twin = makeRunningEngine (48000.0);
    Noise n1 (6), n2 (6);
    run (*engine, 24000, n1);
    run (*twin, 24000, n2);

    const double feedback = engine->core1.getFeedback();
    const double envelope = engine->transientShaper.meanSquareEnvelope.envelope;
    const double toneState = engine->toneLowShelf.left.y1;
    const double earlyState = engine->earlyLowPassLeft.y1;

    engine->reset();

    // Kept: settings, envelopes, tone shelves and early filters.
    EXPECT_EQ (engine->core1.getFeedback(), feedback);
    EXPECT_EQ (engine->core2.getDecayMs(), 2000.0 * 2.0);
    EXPECT_EQ (engine->transientShaper.meanSquareEnvelope.envelope, envelope);
    EXPECT_EQ (engine->toneLowShelf.left.y1, toneState);
    EXPECT_EQ (engine->earlyLowPassLeft.y1, earlyState);

    // Cleared: the cores' memories.
    const auto& ring = engine->core1.getLine (3).getRingMemory();
    EXPECT_TRUE (std::all_of (ring.begin(), ring.end(), [] (float x) { return x == 0.0f; }));

    // What remains is the ring-out of the few filters that keep their state (through
    // the 30 Hz colour shelf, a time constant of about 15 ms); the twin's two-second tail goes on.
    const auto after = runSilence (*engine, 9600);
    const auto tail = runSilence (*twin, 9600);
    EXPECT_LT (energy (after, 4800, 9600), 1e-18 * energy (tail, 4800, 9600));
    EXPECT_GT (energy (tail, 4800, 9600), 1e-3);
}

TEST (ReverbEngine, SilenceAfterASignalDecaysToNothingWithoutDenormals)
{
    const juce::ScopedNoDenormals noDenormals; // as the effect chain runs it

    auto engine = makeRunningEngine (48000.0, 1000.0);
    Noise noise (7);
    run (*engine, 24000, noise);

    // Core 2 decays in 2 s: -60 dB per 2 s reaches -200 dB after under 7 s.
    const auto out = runSilence (*engine, 48000 * 8);

    for (const auto& s : out)
    {
        ASSERT_NE (std::fpclassify (s.left), FP_SUBNORMAL);
        ASSERT_NE (std::fpclassify (s.right), FP_SUBNORMAL);
    }

    for (size_t i = out.size() - 4800; i < out.size(); ++i)
    {
        ASSERT_LT (std::abs (out[i].left), 1e-10);
        ASSERT_LT (std::abs (out[i].right), 1e-10);
    }
}

// ---------------------------------------------------------------------------
// Pre-delay limits

TEST (ReverbEngine, AnOverLongPreDelayIsHeldInsideItsLine)
{
    auto engine = makeRunningEngine (48000.0);
    // (5 x 48000 - 1) samples / 48 = 4999.979166666667 ms
    EXPECT_NEAR (engine->getMaxPreDelayMs(), 4999.979166666667, 1e-9);

    engine->preDelayMs = 12000.0; // one bar at 20 BPM
    Noise noise (8);
    const auto out = run (*engine, 48000 * 2, noise);

    EXPECT_TRUE (allFinite (out));
    EXPECT_LE (engine->preDelayLeft.getDelayMs(), engine->getMaxPreDelayMs());
    EXPECT_GT (engine->preDelayLeft.getDelayMs(), 4999.0);
    EXPECT_EQ (engine->preDelayRight.getDelayMs(), engine->preDelayLeft.getDelayMs());
}

TEST (ReverbEngine, AMissingOrNegativePreDelayCountsAsNone)
{
    for (const double ms : { -250.0, std::nan ("") })
    {
        auto engine = makeRunningEngine (48000.0);
        engine->preDelayMs = ms;
        Noise noise (9);
        const auto out = run (*engine, 4800, noise);

        EXPECT_TRUE (allFinite (out));
        EXPECT_EQ (engine->preDelayLeft.getDelayMs(), 0.0);
    }
}

// ---------------------------------------------------------------------------
// Stability at every rate and switch combination

class ReverbEngineStability : public testing::TestWithParam<double> {};

TEST_P (ReverbEngineStability, NoiseStaysFiniteForEverySwitchCombination)
{
    const double rate = GetParam();
    auto engine = makeRunningEngine (rate);
    auto& e = *engine;

    for (int bits = 0; bits < 64; ++bits)
    {
        // The highest settings, where filters near Nyquist would go unstable.
        fx::hiCut (e, 20000.0);
        fx::loCut (e, 20000.0);
        fx::cleanSides (e, 20000.0);
        fx::shimmerFreq (e, 2.0);
        fx::spark (e, 100.0);
        fx::tiltEq (e, 100.0);
        fx::tiltTrans (e, (bits & 1) != 0 ? 100.0 : -100.0);

        e.startSync = (bits & 1) != 0;
        e.eco = (bits & 2) != 0;
        fx::freeze (e, (bits & 4) != 0 ? 1.0 : 0.0);
        e.reverse = (bits & 8) != 0;
        e.dualBand = (bits & 16) != 0;
        fx::ducker (e, (bits & 32) != 0 ? 100.0 : 0.0);
        fx::width (e, (bits & 32) != 0 ? 100.0 : -50.0);
        e.preDelayMs = 30.0;
        e.prepare (rate); // every memory restarts from silence

        Noise noise ((uint32_t) bits);
        const auto out = run (e, (int) (rate * 0.25), noise);

        ASSERT_TRUE (allFinite (out)) << "switches " << bits << " at " << rate << " Hz";
        ASSERT_LT (std::sqrt (energy (out, out.size() / 2, out.size()) / (double) out.size()), 100.0)
            << "switches " << bits << " at " << rate << " Hz";
    }
}

INSTANTIATE_TEST_SUITE_P (Rates, ReverbEngineStability, testing::Values (22050.0, 32000.0, 44100.0, 48000.0, 96000.0));

// ---------------------------------------------------------------------------
// Blocks held outside the signal path

TEST (ReverbEngine, BuildsPreparesAndResetsTheBlocksItDoesNotRun)
{
    auto engine = std::make_unique<ReverbEngine>();

    // Construction: the engine's settings.
    EXPECT_EQ (engine->pitchShifters[0].pitchFactor, 2.0);
    EXPECT_EQ (engine->pitchShifters[1].pitchFactor, 2.0);
    EXPECT_EQ (engine->tapDelays.first.getTap (3).tapMs, engine->tapDelays.second.getTap (3).tapMs);
    EXPECT_EQ (engine->tapDelays.first.tapGain[3], -engine->tapDelays.second.tapGain[3]);
    EXPECT_EQ (engine->modulatedDelays[1].lfo.lfoPhaseOffset, 0.09869604401090658);
    EXPECT_EQ (engine->modulatedDelays[0].lowPass.frequency, 5000.0);
    EXPECT_EQ (engine->detectors[1].fast.releaseMs, 2625.0);
    EXPECT_EQ (engine->detectors[1].slow.releaseMs, 131.25);
    EXPECT_EQ (engine->detectors[0].slow.attackMs, 10.0);
    EXPECT_EQ (engine->extraColourBands[2].gainDb, -2.0);
    EXPECT_EQ (engine->extraColourBands[3].frequency, 7500.0);
    EXPECT_EQ (engine->shelf5k.gainDb, -3.0);
    EXPECT_EQ (engine->smoothedFilter.type, BiquadType::highPass);

    engine->prepare (48000.0);

    EXPECT_EQ (engine->pitchShifters[1].binHz, 48000.0 / 2048.0);
    EXPECT_EQ (engine->tapDelays.second.getBufferSize(), 12000);       // 250 ms
    EXPECT_EQ (engine->modulatedDelays[0].delay.getBufferSize(), 3840); // 80 ms
    EXPECT_EQ (engine->shortDelays[1].delay.getBufferSize(), 960);      // 20 ms
    EXPECT_EQ (engine->sweepFilter.sampleRate, 48000.0);
    EXPECT_EQ (engine->detectors[0].fast.sampleRate, 48000.0);
    EXPECT_EQ (engine->smoothedFilter.sampleRate, 48000.0);

    const auto band = BiquadDesigner::design (BiquadType::highPass, 60.0, 0.71, 0.0, 48000.0);
    EXPECT_EQ (engine->extraColourBands[0].left.b0, band.b0);
    EXPECT_EQ (engine->extraColourBands[1].right.a1, band.a1);

    engine->extraColourBands[2].left.y1 = 0.5;
    engine->detectors[0].slow.envelope = 0.5;
    engine->sweepFilter.stages[5][10] = 0.5;
    engine->reset();

    EXPECT_EQ (engine->extraColourBands[2].left.y1, 0.0);
    EXPECT_EQ (engine->detectors[0].slow.envelope, 0.0);
    EXPECT_EQ (engine->sweepFilter.stages[5][10], 0.0);
}
