#include "TransientShaper.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace
{
// The "tilt_trans" control at its ends: -10.8 dB held in single precision.
constexpr double fullCutDb = -10.800000190734863;
// 10^(fullCutDb / 20)
constexpr double fullCutGain = 0.28840314397956895;

/** 200 ms of silence, then a 0.5 step held for 200 ms, at 48 kHz; index 0 of the result is the step's first sample. */
std::vector<double> stepResponse (double transientDb, double sustainDb, double& lastSilentGain)
{
    TransientShaper shaper;
    shaper.prepare (48000.0);
    shaper.setTransientGain (transientDb);
    shaper.setSustainGain (sustainDb);

    for (int i = 0; i < 9600; ++i)
        lastSilentGain = shaper.processSample (0.0, 0.0);

    std::vector<double> gains;
    for (int i = 0; i < 9600; ++i)
        gains.push_back (shaper.processSample (0.5, -0.25));

    return gains;
}
} // namespace

TEST (TransientShaper, GainSettersChooseTheEnvelopeDirection)
{
    struct Case { double transientDb, sustainDb, transientGain, sustainGain, attackMs, releaseMs; };
    const Case cases[] = {
        // transients lowered: the cut arrives at once, the recovery takes 100 ms
        { fullCutDb, 0.0, fullCutGain, 1.0, 100.0, 0.0 },
        // sustain lowered: the attack comes through at once, the cut takes 100 ms
        { 0.0, fullCutDb, 1.0, fullCutGain, 0.0, 100.0 },
        // neutral
        { 0.0, 0.0, 1.0, 1.0, 0.0, 100.0 },
        // -100 dB and below is silence
        { -100.0, 0.0, 0.0, 1.0, 100.0, 0.0 },
    };

    for (const auto& c : cases)
    {
        TransientShaper shaper;
        shaper.prepare (48000.0);
        shaper.setTransientGain (c.transientDb);
        shaper.setSustainGain (c.sustainDb);
        EXPECT_NEAR (shaper.transientGain, c.transientGain, 1e-15);
        EXPECT_NEAR (shaper.sustainGain, c.sustainGain, 1e-15);
        EXPECT_EQ (shaper.gainEnvelope.attackMs, c.attackMs);
        EXPECT_EQ (shaper.gainEnvelope.releaseMs, c.releaseMs);
        EXPECT_EQ (shaper.gainEnvelope.attackCoef == 1.0, c.attackMs == 0.0);
        EXPECT_EQ (shaper.gainEnvelope.releaseCoef == 1.0, c.releaseMs == 0.0);
    }
}

// Expected gains below come from a separate script that runs the three
// followers as written (1 - exp (-4.605 / (ms x 0.001 x 48000)), peak hold of
// 0 samples) on the same signal. The mean square of the 0.5 step reaches
// 1/9 of 0.25 after 368 samples, so samples 0..367 count as transient.

TEST (TransientShaper, StepWithTransientsLoweredDipsThenRecovers)
{
    double silent = 0.0;
    const auto g = stepResponse (fullCutDb, 0.0, silent);

    EXPECT_NEAR (silent, 0.9998999659570091, 1e-12); // 200 ms of rising towards sustain 1
    EXPECT_NEAR (g[0], 0.9998999659570091, 1e-12);   // the follower's one-sample turn hold

    for (int i = 1; i < 368; ++i)
        ASSERT_NEAR (g[(size_t) i], fullCutGain, 1e-12) << i;

    EXPECT_NEAR (g[368], 0.28908550484100065, 1e-12); // sustain: back up over 100 ms
    EXPECT_NEAR (g[369], 0.2897672113764032, 1e-12);
    EXPECT_NEAR (g[368 + 4800], 0.9928896450685932, 1e-12); // 99 % of the way after 100 ms
    EXPECT_NEAR (g[9599], 0.9998986766572522, 1e-12);
}

TEST (TransientShaper, StepWithSustainLoweredPassesTheAttackThenCuts)
{
    double silent = 0.0;
    const auto g = stepResponse (0.0, fullCutDb, silent);

    EXPECT_NEAR (silent, fullCutGain, 1e-15); // silence (mean square 0) always takes the sustain gain

    for (int i = 0; i <= 368; ++i)
        ASSERT_NEAR (g[(size_t) i], 1.0, 1e-15) << i; // 368 transient samples plus the turn hold

    EXPECT_NEAR (g[369], 0.9993176391385682, 1e-12);
    EXPECT_NEAR (g[370], 0.9986359326031656, 1e-12);
    EXPECT_NEAR (g[368 + 4800], 0.2955203236809712, 1e-12);
    EXPECT_NEAR (g[9599], 0.28850456457604334, 1e-12);
}

TEST (TransientShaper, NeutralAtZeroDb)
{
    TransientShaper shaper;
    shaper.prepare (44100.0);
    shaper.setTransientGain (0.0);
    shaper.setSustainGain (0.0);

    for (int i = 0; i < 2000; ++i)
    {
        const double x = (i % 100 == 0) ? 1.0 : 0.01 * (i % 7);
        ASSERT_EQ (shaper.processSample (x, -x), 1.0) << i;
    }
}

TEST (TransientShaper, PrepareSetsRatesAndClearsHoldState)
{
    TransientShaper shaper;
    shaper.processSample (1.0, 0.0);
    shaper.processSample (0.0, 0.0);
    shaper.prepare (96000.0);

    for (const auto* f : { &shaper.meanSquareEnvelope, &shaper.peakEnvelope, &shaper.gainEnvelope })
    {
        EXPECT_EQ (f->sampleRate, 96000.0);
        EXPECT_EQ (f->holdSamples, 0);
        EXPECT_EQ (f->stage, 0);
        EXPECT_EQ (f->holdCounter, 0);
        EXPECT_FALSE (f->holding);
    }

    // 300 ms at 96 kHz: 1 - exp (-4.605 / 28800)
    EXPECT_NEAR (shaper.meanSquareEnvelope.attackCoef, 0.00015988305067593522, 1e-15);
    EXPECT_EQ (shaper.peakEnvelope.attackCoef, 1.0);
}
