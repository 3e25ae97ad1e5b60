#include "GateStereo2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
/** The gate as the effect configures it: 2 ms attack, 100 ms hold, 1 dB
    hysteresis, a threshold of -30 dB, at 44.1 kHz. */
struct GateFixture : public ::testing::Test
{
    void SetUp() override
    {
        gate.prepare (44100.0);
        gate.setAttack (2.0);
        gate.setHold (100.0);
        gate.hysteresis = 1.0;
        gate.threshold = -30.0;
    }

    /** Runs n samples of a constant on both sides; returns the last left output. */
    double run (double x, int n)
    {
        double out = 0.0;
        for (int i = 0; i < n; ++i)
        {
            double l = x, r = x;
            gate.processSample (l, r);
            out = l;
        }
        return out;
    }

    GateStereo2 gate;
};

constexpr double quiet = 0.001;   // -60 dB, below -31 dB: closes
constexpr double loud = 0.5;      // -6 dB, above -30 dB: opens
constexpr int oneSecond = 44100;

// 1 - exp (-4.605 / (ms x 0.001 x 44100)), computed separately.
constexpr double attack2ms = 0.050871310653789914;
constexpr double release3000ms = 3.480665047028708e-05;
} // namespace

TEST (GateStereo2, ConstructsWithTheEffectsSettings)
{
    GateStereo2 gate;
    EXPECT_EQ (gate.threshold, 0.0);
    EXPECT_EQ (gate.amount, 1.0);
    EXPECT_EQ (gate.range, -100.0);
    EXPECT_EQ (gate.hysteresis, 0.0);
    EXPECT_FALSE (gate.invert);
    EXPECT_FALSE (gate.open);
    EXPECT_EQ (gate.floorDb, -96.0);

    EXPECT_EQ (gate.follower.sampleRate, 44100.0);
    EXPECT_EQ (gate.follower.decayLog, -4.605);
    EXPECT_NEAR (gate.follower.attackCoef, 0.020667785872714783, 1e-15); // 5 ms
    EXPECT_EQ (gate.follower.releaseCoef, 1.0);                          // 0 ms
    EXPECT_EQ (gate.follower.holdSamples, 4410);                         // 100 ms

    for (auto* s : { &gate.thresholdSmoother, &gate.amountSmoother })
    {
        EXPECT_EQ (s->timeMs, 20.0);
        EXPECT_EQ (s->current, 0.0);
        EXPECT_EQ (s->previous, 1.0);
        EXPECT_NEAR (s->coefficient, 0.005207482243159367, 1e-15);
    }
}

TEST (GateStereo2, FirstRunFadesTheGatingIn)
{
    GateStereo2 gate;
    gate.prepare (44100.0);

    // First sample: threshold still 0 dB, so -6 dB keeps the gate closed; the
    // 0 ms release takes the gain straight to -100 dB; the amount is one 20 ms
    // step from 0: a = 0.005207482243159367.
    // out = (1 - a) 0.5 + a (1e-5 x 0.5) = 0.49739628491583154
    double l = loud, r = -loud;
    gate.processSample (l, r);
    EXPECT_FALSE (gate.open);
    EXPECT_EQ (gate.gainDb, -100.0);
    EXPECT_NEAR (l, 0.49739628491583154, 1e-15);
    EXPECT_NEAR (r, -0.49739628491583154, 1e-15);
}


TEST_F (GateFixture, ClosedSettledGateAttenuatesByTheRange)
{
    gate.setRelease (15.0);
    const double out = run (quiet, oneSecond);

    EXPECT_FALSE (gate.open);
    EXPECT_NEAR (gate.gainDb, -100.0, 1e-9);
    EXPECT_NEAR (out / quiet, 1.0e-5, 1e-14);   // 10^(-100 / 20)
}

TEST_F (GateFixture, OpensAboveTheThresholdAndRisesWithTheAttack)
{
    gate.setRelease (15.0);
    run (quiet, oneSecond);
    ASSERT_FALSE (gate.open);

    // First loud sample: -100 + 100 x 0.050871310653789914 = -94.912868934621 dB.
    const double first = run (loud, 1);
    EXPECT_TRUE (gate.open);
    EXPECT_NEAR (gate.gainDb, -94.912868934621, 1e-9);
    EXPECT_NEAR (first, loud * 1.796207697825079e-05, 1e-14);   // 10^(-94.912868934621 / 20)

    // 2 ms (88 samples) take 99 % of the step: -100 (1 - attack)^88 = -1.0106688737091944.
    run (loud, 87);
    EXPECT_NEAR (gate.gainDb, -1.0106688737091944, 1e-9);
}

TEST_F (GateFixture, HoldsFullGainAfterClosingThenReleases)
{
    gate.setRelease (3000.0);   // "gateRelease" 200 x 15 ms
    run (loud, oneSecond);
    ASSERT_TRUE (gate.open);
    ASSERT_EQ (gate.gainDb, 0.0);

    // The gate closes on the first quiet sample, but the gain holds at 0 dB
    // for 100 ms = 4410 samples, that sample included.
    for (int n = 0; n < 4410; ++n)
    {
        const double out = run (quiet, 1);
        ASSERT_FALSE (gate.open);
        ASSERT_EQ (gate.gainDb, 0.0) << n;
        ASSERT_EQ (out, quiet) << n;
    }

    // Then it falls with the release: the distance to -100 dB shrinks by
    // (1 - 3.480665047028708e-05) per sample, starting from 0 dB.
    run (quiet, 1);
    EXPECT_NEAR (gate.gainDb, -100.0 * release3000ms, 1e-12);   // -0.003480665047028708

    double previousDistance = gate.gainDb + 100.0;
    for (int n = 0; n < 100; ++n)
    {
        run (quiet, 1);
        const double distance = gate.gainDb + 100.0;
        ASSERT_NEAR (distance / previousDistance, 1.0 - release3000ms, 1e-12) << n;
        previousDistance = distance;
    }
}

TEST_F (GateFixture, HysteresisKeepsEitherStateBetweenTheTwoLevels)
{
    const double between = std::pow (10.0, -30.5 / 20.0);   // inside -31..-30 dB

    for (bool startOpen : { false, true })
    {
        gate = GateStereo2();
        SetUp();
        gate.setRelease (15.0);
        run (startOpen ? loud : quiet, oneSecond);
        ASSERT_EQ (gate.open, startOpen);

        run (between, oneSecond);
        EXPECT_EQ (gate.open, startOpen);
    }
}

TEST_F (GateFixture, DetectorAveragesBothMagnitudesAndSilenceReadsTheFloor)
{
    // level = (|L| + |R|) / 2; silence reads -96 dB. After one second the
    // threshold has glided from 0 dB onto its value.
    struct Case { double left, right, threshold; bool opens; };
    const Case cases[] = {
        { 0.1, -0.1, -20.5, true },     // level 0.1 = -20 dB
        { 0.2, 0.0, -20.5, true },
        { 0.2, 0.0, -19.5, false },
        { -0.1, -0.1, -19.5, false },
        { 0.0, 0.0, -96.5, true },      // -96 > -96.5
        { 0.0, 0.0, -95.5, false },
        { 1.0e-5, 1.0e-5, -96.5, true },   // below 10^(-96/20) counts as silence
        // 1.5848931924611e-05 lies just below 10^(-96/20) = 1.584893192461114e-05, so it
        // reads -96 dB and opens a gate at -96.00000000000003; measured, it would read
        // 20 log10 (1.5848931924611e-05) = -96.00000000000007 (Python) and stay closed.
        { 1.5848931924611e-05, 1.5848931924611e-05, -96.00000000000003, true },
    };

    for (auto c : cases)
    {
        GateStereo2 g;
        g.prepare (44100.0);
        g.threshold = c.threshold;
        for (int n = 0; n < oneSecond; ++n)
        {
            double l = c.left, r = c.right;
            g.processSample (l, r);
        }
        EXPECT_EQ (g.open, c.opens) << c.left << " " << c.right << " " << c.threshold;
    }
}

TEST_F (GateFixture, SilenceClosesTheGateAtTheLowestThreshold)
{
    gate.threshold = -60.0;
    run (loud, oneSecond);
    ASSERT_TRUE (gate.open);

    run (0.0, 1);   // -96 < -60 - 1
    EXPECT_FALSE (gate.open);
}

TEST_F (GateFixture, InvertAttenuatesAboveTheThreshold)
{
    gate.invert = true;
    gate.setRelease (15.0);

    EXPECT_NEAR (run (loud, oneSecond) / loud, 1.0e-5, 1e-14);   // g = range - 0
    EXPECT_NEAR (run (quiet, oneSecond) / quiet, 1.0, 1e-12);    // g = range - range
}

namespace
{
/** A derived gate whose detector hears nothing and whose output hook doubles the audio. */
struct HookedGate : public GateStereo2
{
    void detectorHook (double* left, double* right) override
    {
        *left = 0.0;
        *right = 0.0;
    }

    void outputHook (double* left, double* right) override
    {
        seenLeft = *left;
        *left *= 2.0;
        *right *= 2.0;
    }

    double seenLeft = 0.0;
};
} // namespace

TEST (GateStereo2, HooksRewriteTheDetectorCopyAndTheAudioBeforeTheGain)
{
    HookedGate gate;
    gate.prepare (44100.0);
    gate.threshold = -30.0;

    double out = 0.0;
    for (int n = 0; n < oneSecond; ++n)
    {
        double l = loud, r = loud;
        gate.processSample (l, r);
        out = l;
    }

    // The detector copy is silent, so the loud audio never opens the gate; the
    // output hook saw the unchanged audio and its doubling is then gated.
    EXPECT_FALSE (gate.open);
    EXPECT_EQ (gate.seenLeft, loud);
    EXPECT_NEAR (out, 2.0 * loud * 1.0e-5, 1e-14);
}

TEST (GateStereo2, PrepareReRatesTheBallisticsAndClearsTheHold)
{
    GateStereo2 gate;
    gate.prepare (44100.0);
    gate.setAttack (2.0);
    gate.setHold (250.0);
    EXPECT_EQ (gate.follower.holdSamples, 11025);   // 0.25 s x 44100

    // Start a hold: open (once the threshold has glided below -6 dB), then close.
    gate.threshold = -30.0;
    for (int n = 0; n <= oneSecond; ++n)
    {
        double l = n < oneSecond ? loud : 0.0, r = l;
        gate.processSample (l, r);
    }
    ASSERT_TRUE (gate.follower.holding);

    gate.prepare (48000.0);
    EXPECT_EQ (gate.follower.sampleRate, 48000.0);
    EXPECT_NEAR (gate.follower.attackCoef, 0.04683642702624691, 1e-15);   // 2 ms at 48 kHz
    EXPECT_EQ (gate.follower.holdSamples, 12000);                         // 250 ms at 48 kHz
    EXPECT_FALSE (gate.follower.holding);
    EXPECT_EQ (gate.follower.holdCounter, 0);
    EXPECT_EQ (gate.follower.heldPeak, 0.0);
    EXPECT_EQ (gate.follower.stage, 0);
    EXPECT_NEAR (gate.thresholdSmoother.coefficient, 0.004785388369100918, 1e-15);   // 20 ms at 48 kHz
    EXPECT_NEAR (gate.amountSmoother.coefficient, 0.004785388369100918, 1e-15);

    gate.setHold (100.0);
    EXPECT_EQ (gate.follower.holdSamples, 4800);
}

TEST (GateStereo2, HoldLengthStaysDefinedForOddTimes)
{
    GateStereo2 gate;
    struct Case { double ms; int32_t samples; };
    const Case cases[] = {
        { 0.0, 0 },
        { -5.0, 0 },
        { std::numeric_limits<double>::quiet_NaN(), 0 },
        { 1.0e300, std::numeric_limits<int32_t>::max() },
    };

    for (auto c : cases)
    {
        gate.setHold (c.ms);
        EXPECT_EQ (gate.follower.holdSamples, c.samples) << c.ms;
    }
}
