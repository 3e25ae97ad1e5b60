#include "DecibelShortcuts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <random>
#include <vector>

// The gate and the ducker skip log10 and pow where the result is certain. The
// shortcuts must never decide differently from the library.

namespace
{
uint64_t bitsOf (double x)
{
    uint64_t bits;
    std::memcpy (&bits, &x, sizeof bits);
    return bits;
}
} // namespace

TEST (DecibelThreshold, DecidesOnlyWhatTheLogarithmConfirms)
{
    // Thresholds a gate or ducker meets (and a few beyond), levels spread
    // around each one from far off to the last few units in the last place.
    std::vector<double> thresholds { -100.0, -96.0, -61.0, -60.0, -36.0, -31.0, -30.0, -6.0, -1.0, 0.0, 6.0, 40.0 };
    std::mt19937 random (3);
    std::uniform_real_distribution<double> anyThreshold (-100.0, 10.0), offsetDb (-3.0, 3.0);

    for (int i = 0; i < 200; ++i)
        thresholds.push_back (anyThreshold (random));

    DecibelThreshold threshold;
    int undecidedNear = 0;

    for (double dB : thresholds)
    {
        const double linear = std::pow (10.0, dB / 20.0);
        std::vector<double> near, far;

        for (int k = -40; k <= 40; ++k)
            near.push_back (linear * (1.0 + k * 1.0e-10));

        double up = linear, down = linear;

        for (int k = 0; k < 8; ++k)
        {
            near.push_back (up = std::nextafter (up, 1.0e300));
            near.push_back (down = std::nextafter (down, 0.0));
        }

        // At least 1e-6 dB away: the margin is 8.7e-9 dB.
        for (int k = 0; k < 100; ++k)
        {
            const double offset = offsetDb (random);
            far.push_back (std::pow (10.0, (dB + (offset < 0.0 ? offset - 1.0e-6 : offset + 1.0e-6)) / 20.0));
        }

        for (const auto* levels : { &near, &far })
        {
            for (double level : *levels)
            {
                const double exact = 20.0 * std::log10 (level);
                const int side = threshold.compare (level, dB);

                if (side < 0)
                {
                    ASSERT_LT (exact, dB) << level << " against " << dB;
                }
                else if (side > 0)
                {
                    ASSERT_GT (exact, dB) << level << " against " << dB;
                }
                else
                {
                    // Only levels within a hair of the threshold are left open.
                    ASSERT_NE (levels, &far) << level << " against " << dB;
                    ++undecidedNear;
                }
            }
        }
    }

    EXPECT_GT (undecidedNear, 0);
}

TEST (DecibelThreshold, LeavesWhatIsNotANumberToTheLogarithm)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    DecibelThreshold threshold;

    EXPECT_EQ (threshold.compare (0.5, nan), 0);
    EXPECT_EQ (threshold.compare (nan, -30.0), 0);
    EXPECT_EQ (threshold.compare (0.5, -inf), 1); // any finite level is above -inf dB
    EXPECT_EQ (threshold.compare (0.5, inf), -1);
    EXPECT_EQ (threshold.compare (inf, inf), 0);
}

TEST (DecibelGain, GivesThePowerOfTenOfTheLibraryAndRemembersIt)
{
    // Repeats (a follower holding its value), both zeros, not a number, and
    // gains from far below to above 0 dB.
    const double gains[] { -100.0, -100.0, -100.0, -3.5, 0.0, -0.0, 0.0, 1.0e-300, -1.0e-17, -1.0e-17, 4.2, -700.0,
                           std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN(), -12.25,
                           -12.25, -0.0 };
    DecibelGain gain;

    for (double dB : gains)
    {
        const double expected = std::pow (10.0, dB / 20.0);
        EXPECT_EQ (bitsOf (gain (dB)), bitsOf (expected)) << dB;
    }

    EXPECT_EQ (gain (0.0), 1.0);
    EXPECT_EQ (gain (-0.0), 1.0);
}
