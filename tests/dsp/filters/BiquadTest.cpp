/*
 * Tests the biquad designer and the filters built on it against a table of reference coefficients,
 * then checks how each filter handles its state. Each design case passes a type code, frequency,
 * width, gain and sample rate to BiquadDesigner::design and compares all six stored values. The
 * mono Biquad, the bare BiquadChannel, StereoBiquad and SmoothedBiquad are each checked on the
 * fields they expose: coefficients, delay history and smoother progress. The tests show that
 * update keeps the delay history, setSampleRate clears it, and SmoothedBiquad keeps gliding on
 * each update until its moving flag drops.
 */
#include "Biquad.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// One row of the reference table; going by the case names, type codes 0 to 4 are peaking, low
// shelf, high shelf, low-pass and high-pass.
struct DesignCase
{
    const char* name;
    int type;
    double frequency, width, gainDb, sampleRate;
    BiquadCoefficients expected; // a0, a1/a0, a2/a0, b0/a0, b1/a0, b2/a0
};

// Computed from the cookbook formulas in a separate script (ln 2 in single
// precision, 2 pi as 6.28318530718, the shelf width mapping).
const DesignCase designCases[] = {
    { "peaking 1 kHz w1 +6 dB", 0, 1000.0, 1.0, 6.0, 48000.0,
      { 1.0326702664493073, -1.9201576603590111, 0.93672662511792959, 1.0314868027805115, -1.9201576603590111, 0.90523982233741818 } },
    { "low shelf 200 Hz w0.2 -6 dB", 1, 200.0, 0.2, -6.0, 48000.0,
      { 1.47897967411789, -1.9138955364602943, 0.91482232411110409, 0.98744617696215786, -1.9141266832162647, 0.92714500039297565 } },
    { "high shelf 5 kHz w12 +4 dB", 2, 5000.0, 12.0, 4.0, 48000.0,
      { 2.3719540651956694, -1.2927742839699148, 0.73148890325714488, 1.476979910752688, -2.1772097591798434, 1.1389444677143854 } },
    { "low-pass 2 kHz w0.5", 3, 2000.0, 0.5, 0.0, 44100.0,
      { 1.2108333356680292, -1.5851483421639176, 0.6517549864916623, 0.016651661081936154, 0.033303322163872308, 0.016651661081936154 } },
    { "high-pass 100 Hz w0.5 (spectrum feed)", 4, 100.0, 0.5, 0.0, 48000.0,
      { 1.009817196709673, -1.9803868082897917, 0.98055648736888079, 0.99023582391466813, -1.9804716478293363, 0.99023582391466813 } },
    // 20 kHz at 22.05 kHz is clamped to 0.49 x 22050 = 10804.5 Hz.
    { "low-pass 20 kHz at 22.05 kHz", 3, 20000.0, 0.5, 0.0, 22050.0,
      { 1.0470928897963261, 1.9062811678960292, 0.91005021568719413, 0.95408284589580572, 1.9081656917916114, 0.95408284589580572 } },
};

// Compares each field on its own with an absolute tolerance, so a failure names both the field and
// the case.
void expectCoefficients (const BiquadCoefficients& got, const BiquadCoefficients& want, const char* name)
{
    const double tol = 1e-12;
    EXPECT_NEAR (got.a0, want.a0, tol) << name;
    EXPECT_NEAR (got.a1, want.a1, tol) << name;
    EXPECT_NEAR (got.a2, want.a2, tol) << name;
    EXPECT_NEAR (got.b0, want.b0, tol) << name;
    EXPECT_NEAR (got.b1, want.b1, tol) << name;
    EXPECT_NEAR (got.b2, want.b2, tol) << name;
}
} // namespace

TEST (BiquadDesigner, EveryShapeMatchesTheCookbookFormulas)
{
    for (const auto& c : designCases)
        expectCoefficients (BiquadDesigner::design (c.type, c.frequency, c.width, c.gainDb, c.sampleRate), c.expected, c.name);
}

// At 0 dB the numerator equals the denominator, so b0 normalises to 1 and b1, b2 equal a1, a2: the
// transfer function is exactly 1.
TEST (BiquadDesigner, PeakingAtZeroGainIsUnity)
{
    const auto c = BiquadDesigner::design (0, 3000.0, 0.7, 0.0, 44100.0);
    EXPECT_DOUBLE_EQ (c.b0, 1.0);
    EXPECT_DOUBLE_EQ (c.b1, c.a1);
    EXPECT_DOUBLE_EQ (c.b2, c.a2);
}

TEST (BiquadDesigner, FrequencyClampKeepsLowRatesStableAndHighRatesUnchanged)
{
    // 20 kHz lies above the 11025 Hz Nyquist, so it must design exactly like 0.49 x 22050 =
    // 10804.5 Hz; exact equality shows the clamp happens before any arithmetic.
    const auto clamped = BiquadDesigner::design (3, 20000.0, 0.5, 0.0, 22050.0);
    const auto at = BiquadDesigner::design (3, 0.49 * 22050.0, 0.5, 0.0, 22050.0);
    EXPECT_EQ (clamped.a1, at.a1);
    EXPECT_EQ (clamped.b0, at.b0);

    // |a2| < 1 and |a1| < 1 + a2: poles inside the unit circle.
    for (double fs : { 22050.0, 32000.0 })
        for (int type : { 0, 1, 2, 3, 4 })
        {
            // At 22.05 and 32 kHz, 20 kHz is beyond Nyquist for every shape, so all five types
            // take the clamped path.
            const auto c = BiquadDesigner::design (type, 20000.0, 0.5, 6.0, fs);
            EXPECT_LT (std::abs (c.a2), 1.0) << type << " " << fs;
            EXPECT_LT (std::abs (c.a1), 1.0 + c.a2) << type << " " << fs;
        }

    // At 44.1 kHz the clamp limit is 21609 Hz, so 20 kHz passes through unchanged and a1 must
    // match -2 cos w0 / a0 with the same 2 pi constant.
    const auto unclamped = BiquadDesigner::design (3, 20000.0, 0.5, 0.0, 44100.0);
    const double w0 = 6.28318530718 * 20000.0 / 44100.0;
    EXPECT_NEAR (unclamped.a1, -2.0 * std::cos (w0) / unclamped.a0, 1e-14);
}

TEST (Biquad, HighPassSetupAsTheSpectrumFeedUsesIt)
{
    Biquad hp;
    hp.setHighPassType();
    hp.setWidth (0.5);
    hp.frequency = 100.0;
    hp.gainDb = 0.0;
    // Coefficients are set with update at the default rate, and setSampleRate then redesigns them:
    // the result matches table row 4 at 48 kHz.
    hp.update();
    hp.setSampleRate (48000.0);
    expectCoefficients ({ hp.channel.a0, hp.channel.a1, hp.channel.a2, hp.channel.b0, hp.channel.b1, hp.channel.b2 },
                        designCases[4].expected, "high-pass");

    // DC is removed.
    double y = 0.0;
    // One second of constant input; the high-pass has zero gain at DC, so the settled output falls
    // below 1e-6.
    for (int i = 0; i < 48000; ++i)
        y = hp.processSample (1.0);
    EXPECT_LT (std::abs (y), 1e-6);
}

TEST (Biquad, SetSampleRateClearsStateAndUpdateKeepsIt)
{
    Biquad lp;
    lp.setSampleRate (44100.0);
    lp.processSample (1.0);
    lp.processSample (0.5);
    lp.frequency = 500.0;
    lp.update();
    // After inputs 1.0 then 0.5, x1 holds the newest and x2 the older sample; the frequency change
    // through update left both in place.
    EXPECT_EQ (lp.channel.x1, 0.5);
    EXPECT_EQ (lp.channel.x2, 1.0);
    lp.setSampleRate (48000.0);
    EXPECT_EQ (lp.channel.x1, 0.0);
    EXPECT_EQ (lp.channel.y1, 0.0);
}

TEST (Biquad, DirectFormOneAndDenormalFlush)
{
    BiquadChannel ch;
    ch.setCoefficients ({ 1.0, -0.5, 0.25, 0.5, 0.25, 0.125 });
    EXPECT_EQ (ch.processSample (1.0), 0.5);
    EXPECT_EQ (ch.processSample (0.0), 0.25 - (-0.5) * 0.5);             // b1 x1 - a1 y1 = 0.5
    // b2 x2 = 0.125, -a1 y1 = +0.25, -a2 y2 = -0.125, total 0.25.
    EXPECT_EQ (ch.processSample (0.0), 0.125 - (-0.5) * 0.5 - 0.25 * 0.5); // 0.25

    BiquadChannel tiny;
    tiny.setCoefficients ({ 1.0, 0.0, 0.0, 1e-10, 0.0, 0.0 });
    // The output and the stored y1 are both zeroed, so a subnormal never feeds back through the
    // recursion.
    EXPECT_EQ (tiny.processSample (1e-300), 0.0); // 1e-310 is below the smallest normal
    EXPECT_EQ (tiny.y1, 0.0);
}

TEST (StereoBiquad, OneDesignInBothChannelsStatesKept)
{
    StereoBiquad sb;
    sb.type = 2;
    sb.frequency = 5000.0;
    sb.width = 12.0;
    sb.gainDb = 4.0;
    sb.sampleRate = 48000.0;
    // Seeded history on the left channel; update must change coefficients only.
    sb.left.x1 = 0.3;
    sb.update();
    expectCoefficients ({ sb.left.a0, sb.left.a1, sb.left.a2, sb.left.b0, sb.left.b1, sb.left.b2 }, designCases[2].expected, "left");
    expectCoefficients ({ sb.right.a0, sb.right.a1, sb.right.a2, sb.right.b0, sb.right.b1, sb.right.b2 }, designCases[2].expected, "right");
    EXPECT_EQ (sb.left.x1, 0.3);
}

TEST (SmoothedBiquad, GlidesFromZeroThenStopsRecomputing)
{
    SmoothedBiquad sb;
    sb.type = 0;
    sb.frequency = 1000.0;
    sb.width = 1.0;
    sb.gainDb = 6.0;
    // prepare starts both smoothers from 0 Hz and 0 dB and already performs the first update.
    sb.prepare (48000.0);

    // First update after prepare: one 50 ms step from 0 Hz / 0 dB.
    const double c = 1.0 - std::exp (-4.605 / (50.0 * 0.001 * 48000.0));
    EXPECT_NEAR (sb.frequencySmoother.current, 1000.0 * c, 1e-9);
    EXPECT_NEAR (sb.gainSmoother.current, 6.0 * c, 1e-12);
    EXPECT_TRUE (sb.moving);
    // The coefficients follow the smoothed values, not the targets.
    const auto first = BiquadDesigner::design (0, 1000.0 * c, 1.0, 6.0 * c, 48000.0);
    EXPECT_NEAR (sb.left.b0, first.b0, 1e-12);

    int updates = 1;
    // The cap keeps the test finite if moving never clears.
    while (sb.moving && updates < 1000000)
    {
        sb.update();
        ++updates;
    }
    ASSERT_FALSE (sb.moving);
    EXPECT_GT (updates, 2400); // about 50 ms, then floating-point convergence
    // Exact equality: the smoother lands on the target itself, which is why the settled
    // coefficients match table row 0.
    EXPECT_EQ (sb.frequencySmoother.current, 1000.0);
    expectCoefficients ({ sb.right.a0, sb.right.a1, sb.right.a2, sb.right.b0, sb.right.b1, sb.right.b2 },
                        designCases[0].expected, "settled");
}
