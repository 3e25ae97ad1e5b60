#include "DuckerStereo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
/** The ducker as the reverb sets it up: ratio 10, smoothing off. */
DuckerStereo makeReverbDucker (double thresholdDb, double releaseMs, double sampleRate = 48000.0)
{
    DuckerStereo d;
    d.ratio = 10.0;
    d.smoothing = false;
    d.setThresholdDb (thresholdDb);
    d.setReleaseMs (releaseMs);
    d.prepare (sampleRate);
    return d;
}

/** Linear gain applied to a unit signal for one sample with this key. */
double gainFor (DuckerStereo& d, double key)
{
    double l = 1.0, r = -1.0;
    d.processSample (&l, &r, key);
    EXPECT_EQ (r, -l);
    return l;
}
} // namespace

TEST (DuckerStereo, ConstructionAndPrepare)
{
    DuckerStereo d;
    EXPECT_EQ (d.ratio, 1.0);
    EXPECT_TRUE (d.smoothing);
    EXPECT_EQ (d.mode, DuckerStereo::downward);
    EXPECT_EQ (d.kneeWidthDb, 0.0);
    EXPECT_EQ (d.follower.decayLog, -1.00239343);
    EXPECT_EQ (d.follower.attackCoef, 1.0);
    EXPECT_EQ (d.follower.holdSamples, 441);

    d.follower.envelope = 3.0;
    d.follower.holding = true;
    d.follower.holdCounter = 7;
    d.prepare (96000.0);
    EXPECT_EQ (d.follower.holdSamples, 960);   // (int) (10 x 0.001 x 96000)
    EXPECT_EQ (d.follower.holdCounter, 0);
    EXPECT_FALSE (d.follower.holding);
    EXPECT_EQ (d.follower.envelope, 3.0);      // the envelope carries over
    // 1 - exp (-1.00239343 / (80 x 0.001 x 96000))
    EXPECT_NEAR (d.follower.releaseCoef, 0.00013051146050280238, 1e-16);
}

TEST (DuckerStereo, ReductionAgainstKeyLevel)
{
    // Hard knee, ratio 10: reduction = 0.9 dB per dB above the threshold,
    // reached on the first sample (attack 0). Gains 10^(-dB / 20) from a script.
    struct Case { double thresholdDb, keyDb; double gain; };
    const Case cases[] = {
        { -36.0, -200.0, 1.0 },                  // silence reads as -96 dB: no boost in downward mode
        { -36.0, -40.0, 1.0 },                   // below the threshold
        { -36.0, -20.0, 0.19054607179632474 },   // 14.4 dB
        { -36.0, -6.0, 0.0446683592150963 },     // 27 dB
        { -36.0, 0.0, 0.02398832919019491 },     // 32.4 dB
        { -18.0, -20.0, 1.0 },
        { -18.0, -6.0, 0.28840315031266056 },    // 10.8 dB
        { -18.0, 0.0, 0.15488166189124816 },     // 16.2 dB
        { 0.0, -6.0, 1.0 },                      // ducker at 0 %: only a key above full scale ducks
        { 0.0, 6.0, 0.5370317963702527 },       // 5.4 dB
    };

    for (const auto& c : cases)
    {
        auto d = makeReverbDucker (c.thresholdDb, 80.0);
        const double key = c.keyDb <= -200.0 ? 0.0 : std::pow (10.0, c.keyDb / 20.0);

        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR (gainFor (d, key), c.gain, 1e-12) << c.thresholdDb << " / " << c.keyDb << " sample " << i;
    }
}

TEST (DuckerStereo, HoldsTenMillisecondsThenReleases)
{
    // Key at -20 dBFS for 100 samples, then silence, threshold -36 dB, 48 kHz.
    // The 14.4 dB reduction is held for 480 samples, then decays from 14.4 dB
    // with coefficient 1 - exp (-1.00239343 / (release ms x 48)): about 1/e of
    // it after the release time. Values from a script running the follower as written.
    struct Case { double releaseMs; int afterOneRelease; double reductionThere; };
    const Case cases[] = {
        { DuckerStereo::releaseTimeMs (true, false), 480 + 3839, 5.284866222599732 },
        { DuckerStereo::releaseTimeMs (true, true), 480 + 15359, 5.284866222602041 }, // gentle
    };

    for (const auto& c : cases)
    {
        auto d = makeReverbDucker (-36.0, c.releaseMs);
        std::vector<double> reductionDb;

        for (int i = 0; i < 100 + 20000; ++i)
        {
            double l = 1.0, r = 1.0;
            d.processSample (&l, &r, i < 100 ? 0.1 : 0.0);

            if (i >= 100)
                reductionDb.push_back (-20.0 * std::log10 (l));
        }

        for (int i = 0; i < 480; ++i)
            ASSERT_NEAR (reductionDb[(size_t) i], 14.4, 1e-12) << i;

        EXPECT_LT (reductionDb[480], 14.4 - 1e-6);
        EXPECT_NEAR (reductionDb[(size_t) c.afterOneRelease], c.reductionThere, 1e-9) << c.releaseMs;
    }
}

TEST (DuckerStereo, GentleModeQuadruplesTheRelease)
{
    EXPECT_EQ (DuckerStereo::releaseTimeMs (false, false), 80.0);
    EXPECT_NEAR (DuckerStereo::releaseTimeMs (true, false), 80.001, 1e-12);
    EXPECT_EQ (DuckerStereo::releaseTimeMs (false, true), 320.0);
    EXPECT_NEAR (DuckerStereo::releaseTimeMs (true, true), 320.004, 1e-12);
}

TEST (DuckerStereo, AmountBlendsAndUpwardModeOnlyBoosts)
{
    auto d = makeReverbDucker (-36.0, 80.0);
    d.amount = 0.5;
    // half of the 14.4 dB reduction's linear gain blended with the dry: 0.5 + 0.5 x 0.19054607179632474
    EXPECT_NEAR (gainFor (d, 0.1), 0.5952730358981624, 1e-12);

    auto up = makeReverbDucker (-36.0, 80.0);
    up.mode = DuckerStereo::upward;
    EXPECT_NEAR (gainFor (up, 0.1), 1.0, 1e-12); // above the threshold: no cut

    auto below = makeReverbDucker (-36.0, 80.0);
    below.mode = DuckerStereo::upward;
    // a key of 0.01 is 4 dB below: +3.6 dB, 10^(3.6 / 20) = 1.5135612484362082
    EXPECT_NEAR (gainFor (below, 0.01), 1.5135612484362082, 1e-12);
}

TEST (DuckerStereo, SmoothingGlidesThresholdAndRatio)
{
    DuckerStereo d; // smoothing on, smoothers at threshold 0, ratio 1, amount 1
    d.ratio = 10.0;
    d.setThresholdDb (-36.0);
    d.prepare (48000.0);

    // Key at 0 dBFS. Each sample: c = 1 - exp (-4.605 / (20 x 0.001 x 48000)),
    // T += (-36 - T) c, R += (10 - R) c, reduction = -T (1 - 1/R), attack instant.
    // From a script: the first sample and the 960th (20 ms, 99 % of the glide).
    double first = gainFor (d, 1.0), last = 0.0;

    for (int i = 1; i < 960; ++i)
        last = gainFor (d, 1.0);

    EXPECT_NEAR (first, 0.9991813949190524, 1e-12);
    EXPECT_NEAR (last, 0.024993173135943396, 1e-12);
}
