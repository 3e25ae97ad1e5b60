#include "LevelMeter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

// pushSamples follows blocks of four meters with an estimate of 20 log10 |x|
// and asks the library only where the estimate leaves the rounded level open.
// It must give the very same levels as pushSample, sample for sample.

namespace
{
uint64_t bitsOf (double x)
{
    uint64_t bits;
    std::memcpy (&bits, &x, sizeof bits);
    return bits;
}

/** Signals a meter meets: noise at several levels, slow decays (where the
    shortcut is taken most), silence, bursts above full scale, and samples
    that are not numbers or sit right at the floor. */
std::vector<double> meterSignal (uint32_t seed)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<double> uniform (-1.0, 1.0);
    std::vector<double> x;

    for (double level : { 0.25, 1.0, 0.01, 3.0, 0.0009 })
        for (int n = 0; n < 20000; ++n)
            x.push_back (level * uniform (random));

    for (int n = 0; n < 40000; ++n)
        x.push_back (0.8 * std::exp (-n / 6000.0) * uniform (random));

    for (int n = 0; n < 3000; ++n)
        x.push_back (0.0);

    const double specials[] { LevelMeter::floorAmplitude, std::nextafter (LevelMeter::floorAmplitude, 0.0),
                              -LevelMeter::floorAmplitude, 1.0, -1.0, 1.0e300,
                              std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(), 4.9e-324, 0.70710678118654757,
                              1.4142135623730951, 1.4142135623730949 };

    for (int repeat = 0; repeat < 50; ++repeat)
        for (double s : specials)
        {
            x.push_back (s);
            x.push_back (0.3 * uniform (random));
        }

    return x;
}
} // namespace

TEST (LevelMeterBlock, FourMetersSideBySideGiveTheLevelsOfSingleSamples)
{
    // Four different signals, so that the lanes leave the shortcut at
    // different samples; one of them is shifted so its bursts fall elsewhere.
    std::vector<double> x[4] { meterSignal (1), meterSignal (2), meterSignal (3), meterSignal (14) };
    x[2].erase (x[2].begin(), x[2].begin() + 7777);
    size_t length = x[0].size();

    for (const auto& signal : x)
        length = std::min (length, signal.size());

    LevelMeter single[4], sideBySide[4];
    LevelMeter* const meters[4] { &sideBySide[0], &sideBySide[1], &sideBySide[2], &sideBySide[3] };
    std::mt19937 random (5);
    std::uniform_int_distribution<int> blockSize (1, 200);
    size_t compared = 0;

    for (size_t pos = 0; pos < length;)
    {
        const size_t n = std::min ((size_t) blockSize (random), length - pos);
        const double* const blocks[4] { x[0].data() + pos, x[1].data() + pos, x[2].data() + pos, x[3].data() + pos };
        LevelMeter::pushSamples (meters, blocks, (int) n);

        for (int m = 0; m < 4; ++m)
        {
            for (size_t i = pos; i < pos + n; ++i)
                single[m].pushSample (x[m][i]);

            ASSERT_EQ (bitsOf (sideBySide[m].getLevelDb()), bitsOf (single[m].getLevelDb())) << "meter " << m << " block at " << pos;
        }

        ++compared;
        pos += n;
    }

    EXPECT_GT (compared, 1000u);
}

TEST (LevelMeterBlock, EstimateStaysWellWithinItsTolerance)
{
    // Magnitudes spread evenly in log over the meters' and the gate's range
    // (10^-6 .. 10^6) and over all normal doubles, plus powers of two with their
    // neighbours (where the mantissa and the exponent change) and the halving
    // point sqrt (2).
    std::vector<double> x;
    std::mt19937 random (7);
    std::uniform_real_distribution<double> audioRange (-6.0, 6.0), everyNormal (-307.0, 308.0);

    for (int n = 0; n < 200000; ++n)
        x.push_back (std::pow (10.0, audioRange (random)) * (n % 2 == 0 ? 1.0 : -1.0));

    for (int n = 0; n < 50000; ++n)
        x.push_back (std::pow (10.0, everyNormal (random)));

    for (int k = -1022; k <= 1023; k += 7)
        for (double m : { std::ldexp (1.0, k), std::ldexp (1.4142135623730951, k) })
            for (double v : { std::nextafter (m, 0.0), m, std::nextafter (m, 1.0e308) })
                if (v >= std::numeric_limits<double>::min() && v <= std::numeric_limits<double>::max())
                    x.push_back (v);

    std::vector<double> estimate (x.size());
    LevelMeter::estimateDb (x.data(), estimate.data(), (int) x.size());
    double worstShare = 0.0;

    for (size_t i = 0; i < x.size(); ++i)
    {
        const double exact = 20.0 * std::log10 (std::abs (x[i]));
        const double share = std::abs (estimate[i] - exact) / LevelMeter::estimateTolerance (estimate[i]);
        worstShare = std::max (worstShare, share);
        ASSERT_LE (share, 0.25) << x[i];
    }

    // Not trivially far inside: the estimate really is an estimate.
    EXPECT_GT (worstShare, 0.0);
}
