#include "InputDiffuser.h"

#include "dsp/ImpulseResponse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using AllPass100 = AudioDev::ReverbAlgo::AllPass<100>;

constexpr double diffuserG = 0.7071067811865475;

struct AllPassCase
{
    const char* name;
    double delayMs; // at 1000 Hz, equal to the delay in samples
    std::vector<double> expected;
};

// From a separate script that runs the allpass steps as written
// (a = x when the whole delay is 0, v = f x m[r-1] + (1 - f) x a, y = v - g x,
// m[w] = y g + x), g = 1/sqrt(2). The integer case is also (z^-3 - g) / (1 - g z^-3)
// by hand: -g, 0, 0, 1 - g^2 = 0.5, 0, 0, g (1 - g^2) = 0.35355.
const AllPassCase allPassCases[] = {
    { "integer delay 3", 3.0,
      { -0.7071067811865475, 0.0, 0.0, 0.5000000000000001, 0.0, 0.0, 0.3535533905932738, 0.0 } },
    { "fractional delay 2.5", 2.5,
      { -0.7071067811865475, 0.0, 0.25000000000000006, 0.25000000000000006, 0.08838834764831845,
        0.1767766952966369, 0.11963834764831845, 0.09375 } },
    { "delay under one sample 0.4", 0.4,
      { -0.10710678118654748, 0.3697056274847714, 0.10456854249492381, 0.029576450198781714,
        0.008365483399593905, 0.0023661160159025372, 0.0006692386719675124, 0.00018928928127220297 } },
};

/** Feeds nothing back: the allpass becomes -g x + x delayed. */
struct FeedforwardAllPass : AllPass100
{
    void feedbackHook (double* value) noexcept override     { *value = 0.0; }
};
} // namespace

TEST (DiffuserAllPass, ImpulseResponsesMatchTheAllpassSteps)
{
    for (const auto& c : allPassCases)
    {
        AllPass100 ap;
        ap.setCoefficient (diffuserG);
        ap.setDelayMs (c.delayMs);
        ap.prepare (1000.0);
        EXPECT_EQ (ap.getBufferSize(), 100) << c.name;

        const auto out = impulseResponse (ap, (int) c.expected.size());

        for (size_t i = 0; i < out.size(); ++i)
            EXPECT_NEAR (out[i], c.expected[i], 1e-15) << c.name << " sample " << i;
    }
}

TEST (DiffuserAllPass, IntegerDelayKeepsTheEnergy)
{
    // An allpass impulse response carries energy 1.
    AllPass100 ap;
    ap.setCoefficient (diffuserG);
    ap.setDelayMs (7.0);
    ap.prepare (1000.0);

    double energy = 0.0;

    for (double y : impulseResponse (ap, 4000))
        energy += y * y;

    EXPECT_NEAR (energy, 1.0, 1e-12);
}

TEST (DiffuserAllPass, HookRewritesWhatIsFedBackButNotTheOutput)
{
    FeedforwardAllPass ap;
    ap.setCoefficient (diffuserG);
    ap.setDelayMs (3.0);
    ap.prepare (1000.0);

    const auto out = impulseResponse (ap, 10);
    EXPECT_DOUBLE_EQ (out[0], -diffuserG); // the output is the value before the hook
    EXPECT_DOUBLE_EQ (out[3], 1.0);        // the memory held only the input

    for (int i : { 1, 2, 4, 5, 6, 7, 8, 9 })
        EXPECT_EQ (out[(size_t) i], 0.0) << i;
}

TEST (DiffuserAllPass, MemoryLengthIsOneTenthOfASecond)
{
    for (double fs : { 22050.0, 44100.0, 48000.0, 96000.0 })
    {
        AllPass100 ap;
        ap.prepare (fs);
        EXPECT_EQ (ap.getBufferSize(), (int) (fs / 10.0)) << fs;
        EXPECT_EQ (ap.getWriteIndex(), 0);
    }
}

TEST (DiffuserAllPass, BeforePrepareNothingBreaks)
{
    AllPass100 ap;
    ap.clear();
    ap.setDelayMs (5.0);

    double x = 0.5;
    ap.processSample (&x);
    EXPECT_EQ (x, 0.5);
}

class InputDiffuserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        diffuser.updateDelayTimes();
        diffuser.setCoefficient (diffuserG);
        diffuser.prepare (48000.0);
    }

    InputDiffuser diffuser;
};

TEST_F (InputDiffuserTest, StageOffsetsAt48kHz)
{
    // 14.7011, 5.0021, 1.7011 ms x 48 = 705.6528, 240.1008, 81.6528 samples, read
    // that far behind write position 0 in a 4800-sample memory.
    struct Stage { int whole; double fraction; };
    const Stage expected[] = { { 705, 0.6528 }, { 240, 0.1008 }, { 81, 0.6528 } };

    for (size_t k = 0; k < 3; ++k)
        for (const auto* stage : { &diffuser.leftStages[k], &diffuser.rightStages[k] })
        {
            EXPECT_EQ (stage->getBufferSize(), 4800);
            EXPECT_EQ (stage->getReadIndex(), 4800 - expected[k].whole) << k;
            EXPECT_NEAR (stage->getFraction(), expected[k].fraction, 1e-9) << k;
            EXPECT_EQ (stage->getCoefficient(), diffuserG);
        }
}

TEST_F (InputDiffuserTest, FirstStageImpulseArrivesAtItsFractionalOffset)
{
    // One stage alone: -g at 0, then (1 - g^2) = 0.5 split over samples 705 and 706
    // as (1 - 0.6528) x 0.5 = 0.1736 and 0.6528 x 0.5 = 0.3264.
    const auto out = impulseResponse (diffuser.leftStages[0], 800);
    EXPECT_DOUBLE_EQ (out[0], -diffuserG);
    EXPECT_NEAR (out[705], 0.1736, 1e-9);
    EXPECT_NEAR (out[706], 0.3264, 1e-9);

    for (size_t i = 1; i < out.size(); ++i)
    {
        const bool tap = i == 705 || i == 706;
        EXPECT_TRUE (tap || out[i] == 0.0) << i << ": " << out[i];
    }
}

TEST_F (InputDiffuserTest, ChannelsAreSeparateAndAlike)
{
    // Every stage delays by more than one sample, so the first output is (-g)^3.
    double l = 1.0, r = 0.0;
    diffuser.processSample (&l, &r);
    EXPECT_NEAR (l, -diffuserG * diffuserG * diffuserG, 1e-15);
    EXPECT_EQ (r, 0.0);

    InputDiffuser mirrored;
    mirrored.updateDelayTimes();
    mirrored.setCoefficient (diffuserG);
    mirrored.prepare (48000.0);
    double ml = 0.0, mr = 1.0;
    mirrored.processSample (&ml, &mr);
    EXPECT_EQ (mr, l);

    for (int i = 0; i < 3000; ++i)
    {
        double a = 0.0, b = 0.0, c = 0.0, d = 0.0;
        diffuser.processSample (&a, &b);
        mirrored.processSample (&c, &d);
        ASSERT_EQ (b, 0.0) << i;
        ASSERT_EQ (c, 0.0) << i;
        ASSERT_EQ (a, d) << i;
    }
}

TEST_F (InputDiffuserTest, ClearSilencesWithoutMovingPositions)
{
    for (int i = 0; i < 100; ++i)
    {
        double l = 1.0, r = -1.0;
        diffuser.processSample (&l, &r);
    }

    const int writeBefore = diffuser.leftStages[0].getWriteIndex();
    diffuser.clear();
    EXPECT_EQ (diffuser.leftStages[0].getWriteIndex(), writeBefore);

    for (int i = 0; i < 5000; ++i)
    {
        double l = 0.0, r = 0.0;
        diffuser.processSample (&l, &r);
        ASSERT_EQ (l, 0.0) << i;
        ASSERT_EQ (r, 0.0) << i;
    }
}

TEST (InputDiffuser, ClearBeforePrepareIsHarmless)
{
    InputDiffuser d;
    d.clear();
    d.updateDelayTimes();
    double l = 0.25, r = -0.5;
    d.processSample (&l, &r);
    EXPECT_EQ (l, 0.25);
    EXPECT_EQ (r, -0.5);
}
