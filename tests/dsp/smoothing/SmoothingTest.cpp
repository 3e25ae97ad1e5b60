/*
 * Tests the smoothing helpers: the global and the namespaced one-pole smoother, the gain records
 * built on it, the hold-and-release envelope follower and the dual detector. Coefficients are
 * checked against values computed outside the code, and step sequences are traced one sample at a
 * time. Fields are set directly and the coefficients are then recomputed by an update call or
 * setSampleRate, so each test sets time and rate before it steps.
 */
#include "EnvelopeFollower.h"
#include "GainRecord.h"
#include "SmootherGeneric.h"

#include <gtest/gtest.h>

#include <type_traits>

// Two distinct templates; the tests below require them to agree to the bit.
static_assert (! std::is_same_v<SmootherGeneric<double>, AudioDev::Smoothing::SmootherGeneric<double>>,
               "the global and the namespaced smoother are separate classes");

TEST (SmootherGeneric, CoefficientFollowsTimeAndRate)
{
    // 1 - exp (-4.605 / (ms x 0.001 x fs)), computed separately.
    struct Case { double fs, ms, expected; };
    // Example: 20 ms at 48 kHz is 960 samples, so 1 - exp(-4.605 / 960) = 0.0047854. A time of 0
    // gives a coefficient of exactly 1.
    const Case cases[] = {
        { 44100.0, 20.0, 0.005207482243159367 },
        { 44100.0, 50.0, 0.0020862561103415223 },
        { 48000.0, 20.0, 0.004785388369100918 },
        { 48000.0, 50.0, 0.0019169103759997252 },
        { 48000.0, 0.0, 1.0 },
    };

    for (auto c : cases)
    {
        SmootherGeneric<double> global;
        AudioDev::Smoothing::SmootherGeneric<double> namespaced;
        global.timeMs = namespaced.timeMs = c.ms;
        global.setSampleRate (c.fs);
        namespaced.setSampleRate (c.fs);
        EXPECT_NEAR (global.coefficient, c.expected, 1e-15) << c.fs << " " << c.ms;
        // Exact equality, not a tolerance: both classes must derive the coefficient the same way.
        EXPECT_EQ (global.coefficient, namespaced.coefficient);
    }
}

TEST (SmootherGeneric, UpdatePrimesTheConvergenceTest)
{
    SmootherGeneric<double> s;
    EXPECT_EQ (s.previous, -1.0); // construction default, before any update
    // With current at 0 the update sets previous to 1, and with current 2.5 it sets -2.5, so
    // previous never equals current and a freshly updated smoother does not report that it has
    // settled.
    s.updateCoefficient();
    EXPECT_EQ (s.previous, 1.0);  // current is 0
    s.current = 2.5;
    s.updateCoefficient();
    EXPECT_EQ (s.previous, -2.5);
}

TEST (SmootherGeneric, ZeroTimeJumpsInOneStep)
{
    SmootherGeneric<double> s;
    // A coefficient of 1 makes a single step land on the target.
    s.timeMs = 0.0;
    s.setSampleRate (48000.0);
    bool moving = false;
    EXPECT_EQ (s.nextValue (0.75, moving), 0.75);
    EXPECT_TRUE (moving);
    // The convergence test compares with the value before the last step, so
    // "moving" turns false one step after the value has arrived.
    EXPECT_EQ (s.nextValue (0.75, moving), 0.75);
    EXPECT_EQ (s.nextValue (0.75, moving), 0.75);
    EXPECT_FALSE (moving);
}

TEST (SmootherGeneric, StepIsOnePoleAndSnapsExactlyOntoTarget)
{
    AudioDev::Smoothing::SmootherGeneric<double> s;
    s.timeMs = 20.0;
    s.setSampleRate (48000.0);
    const double c = s.coefficient;

    bool moving = false;
    // The first step from 0 is (target - current) x c + current, with the formula written out so
    // any rounding difference shows.
    EXPECT_EQ (s.nextValue (1.0, moving), (1.0 - 0.0) * c + 0.0);
    EXPECT_TRUE (moving);

    const double target = 0.123456789;
    int steps = 0;
    // The step cap stops the test if the smoother never reports that it has settled.
    while (moving && steps < 1000000)
    {
        s.nextValue (target, moving);
        ++steps;
    }
    ASSERT_FALSE (moving);
    // The snap puts the exact target into current, not a value that is only close to it.
    EXPECT_EQ (s.current, target); // bit-equal
    for (int i = 0; i < 10; ++i)
    {
        EXPECT_EQ (s.nextValue (target, moving), target);
        EXPECT_FALSE (moving);
    }
}

TEST (SmootherGeneric, BothClassesTakeTheSameSteps)
{
    SmootherGeneric<double> a;
    AudioDev::Smoothing::SmootherGeneric<double> b;
    a.timeMs = b.timeMs = 50.0;
    a.setSampleRate (44100.0);
    b.setSampleRate (44100.0);
    for (int i = 0; i < 5000; ++i)
    {
        // The target switches between 3 and -1 every 700 samples, so both smoothers glide, settle
        // and glide again.
        const double t = (i / 700) % 2 == 0 ? 3.0 : -1.0;
        ASSERT_EQ (a.nextValue (t), b.nextValue (t)) << i;
    }
}

TEST (GainRecords, FreshRecordOutputsExactlyOne)
{
    GainRecord g;
    EXPECT_EQ (g.smoother.timeMs, 20.0);
    // A fresh record gives 1.0 at once, before any target or sample rate is set.
    EXPECT_EQ (g.nextGain(), 1.0);
    EXPECT_EQ (g.nextGain(), 1.0);

    FlaggedGainRecord f;
    EXPECT_EQ (f.smoother.timeMs, 20.0);
    EXPECT_EQ (f.nextGain(), 1.0);
}

TEST (GainRecords, GlideTowardsNewTargetAfterPrepare)
{
    GainRecord g;
    g.smoother.setSampleRate (48000.0);
    g.target = 0.5;
    // One step from 1 towards 0.5: (0.5 - 1) x c + 1.
    EXPECT_NEAR (g.nextGain(), 1.0 - 0.5 * 0.004785388369100918, 1e-15);
}

TEST (GainRecords, FlaggedRecordWithoutSmoothingIsTheTargetAndLeavesSmootherAlone)
{
    FlaggedGainRecord f;
    f.smoothingOn = false;
    f.target = 0.25;
    EXPECT_EQ (f.nextGain(), 0.25);
    // With smoothing off the smoother is not stepped and stays at 1.
    EXPECT_EQ (f.smoother.current, 1.0);
}

namespace
{
EnvelopeFollower makeFollower (double attackMs, double releaseMs, int holdSamples)
{
    EnvelopeFollower f;
    f.sampleRate = 44100.0;
    f.decayLog = -4.605;
    f.attackMs = attackMs;
    f.releaseMs = releaseMs;
    f.updateAttack();
    f.updateRelease();
    // holdSamples is set after the coefficient updates because those calls do not use it.
    f.holdSamples = holdSamples;
    return f;
}

std::vector<double> run (EnvelopeFollower& f, std::initializer_list<double> input)
{
    std::vector<double> out;
    for (double x : input)
    {
        // processSample overwrites x with the envelope, so out holds envelope values.
        f.processSample (x);
        out.push_back (x);
    }
    return out;
}
} // namespace

TEST (EnvelopeFollower, Coefficients)
{
    auto f = makeFollower (1.0, 10.0, 0);
    // 1 ms at 44.1 kHz is 44.1 samples: 1 - exp(-4.605 / 44.1) = 0.09915.
    EXPECT_NEAR (f.attackCoef, 0.09915473105994532, 1e-15);
    EXPECT_NEAR (f.releaseCoef, 0.010387846615005802, 1e-15);

    f.sampleRate = 0.0;
    f.updateAttack();
    // A zero rate or a zero time gives a coefficient of 1.
    EXPECT_EQ (f.attackCoef, 1.0);
    auto g = makeFollower (0.0, 0.0, 0);
    EXPECT_EQ (g.attackCoef, 1.0);
    EXPECT_EQ (g.releaseCoef, 1.0);
}

TEST (EnvelopeFollower, ImpulseRisesHoldsThePeakThenReleasesFromIt)
{
    auto f = makeFollower (1.0, 10.0, 3);
    const double a = f.attackCoef, r = f.releaseCoef;
    auto out = run (f, { 1.0, 0.0, 0.0, 0.0, 0.0, 0.0 });

    // From an envelope of 0, the first rise is a x (1 - 0).
    EXPECT_DOUBLE_EQ (out[0], a);
    // The hold starts on the first falling sample and lasts holdSamples samples.
    EXPECT_DOUBLE_EQ (out[1], a);
    EXPECT_DOUBLE_EQ (out[2], a);
    EXPECT_DOUBLE_EQ (out[3], a);
    EXPECT_FALSE (f.holding);
    // After the three held samples the release starts from the held peak a.
    EXPECT_DOUBLE_EQ (out[4], a * (1.0 - r));
    EXPECT_DOUBLE_EQ (out[5], a * (1.0 - r) * (1.0 - r));
}

TEST (EnvelopeFollower, NewRiseDuringHoldRestartsTheCount)
{
    auto f = makeFollower (0.0, 10.0, 3);
    const double r = f.releaseCoef;
    auto out = run (f, { 1.0, 0.0, 2.0, 0.0, 0.0, 0.0 });

    EXPECT_EQ (out[0], 1.0);
    EXPECT_EQ (out[1], 1.0);
    EXPECT_EQ (out[2], 2.0);
    EXPECT_EQ (out[3], 2.0);
    EXPECT_EQ (out[4], 2.0); // without the restart the hold would have ended here
    EXPECT_DOUBLE_EQ (out[5], 2.0 * (1.0 - r));
}

TEST (EnvelopeFollower, ZeroHoldEndsOnTheSampleThatStartsIt)
{
    auto f = makeFollower (0.0, 10.0, 0);
    const double r = f.releaseCoef;
    auto out = run (f, { 1.0, 0.0, 0.0 });
    EXPECT_EQ (out[1], 1.0);
    EXPECT_FALSE (f.holding);
    EXPECT_DOUBLE_EQ (out[2], 1.0 - r);
}

TEST (EnvelopeFollower, FlushesDenormalEnvelopeToZero)
{
    // Runs without flush-to-zero: the follower must flush by itself.
    auto f = makeFollower (0.0, 10.0, 0);
    // With a release coefficient of 0.5, one step would halve 3e-308 to about 1.5e-308, which is
    // below the smallest normal double.
    f.envelope = 3.0e-308;
    f.releaseCoef = 0.5;
    f.stage = 2;
    double x = 0.0;
    f.processSample (x);
    EXPECT_EQ (f.envelope, 0.0);
    EXPECT_EQ (x, 0.0);
}

TEST (DualEnvelopeDetector, ConstructionAndPrepareCoefficients)
{
    // 1 - exp (-1.00239343 / (ms x 0.001 x fs))
    DualEnvelopeDetector d;
    EXPECT_EQ (d.gain, 1.0);
    EXPECT_EQ (d.floorAmplitude, 1.584893192461114e-05); // Python: 10 ** (-96 / 20)
    EXPECT_NEAR (d.fast.attackCoef, 0.04444219451397757, 1e-15);
    EXPECT_NEAR (d.slow.attackCoef, 0.002270419664484602, 1e-15);
    EXPECT_NEAR (d.fast.releaseCoef, 0.00022727426679569618, 1e-16);

    // setSampleRate recomputes the attack and release coefficients of both followers for the new
    // rate.
    d.setSampleRate (48000.0);
    EXPECT_NEAR (d.fast.attackCoef, 0.04090619448889199, 1e-15);
    EXPECT_NEAR (d.slow.attackCoef, 0.0020861406234574664, 1e-15);
    EXPECT_NEAR (d.slow.releaseCoef, 0.00020881016070639635, 1e-16);
}
