#pragma once

#include <cmath>
#include <limits>

// Exact shortcuts for the decibel conversions of the gate and the ducker: each
// gives what the library's log10 or pow would have given, and calls it only
// where its result is not already certain.

/** How 20 log10 (level) compares with a threshold in dB, decided without the
    logarithm wherever the level lies clearly apart from 10^(threshold / 20).

    The bound is widened by a relative margin of 1e-9 (8.7e-9 dB) on either
    side: the library's log10 and pow lie within a few units in the last place
    (about 1e-14 dB near the thresholds a gate meets), so a level outside the
    widened bound is certainly on that side of the threshold, whatever the
    rounding. Only levels within the margin are left to the logarithm. The
    power is worked out again only when the threshold changes. */
class DecibelThreshold
{
public:
    /** -1 when 20 log10 (level) is certainly below dB, +1 when certainly above,
        0 when too close to tell (or when either is not a number). level is
        positive and normal (at least the smallest normal double). */
    int compare (double level, double dB) noexcept
    {
        if (! (dB == thresholdDb))
        {
            thresholdDb = dB;
            const double linear = std::pow (10.0, dB / 20.0);
            below = linear * (1.0 - margin);
            above = linear * (1.0 + margin);
        }

        if (level < below)
            return -1;

        return level > above ? 1 : 0;
    }

private:
    static constexpr double margin = 1.0e-9;

    double thresholdDb = std::numeric_limits<double>::quiet_NaN();
    double below = std::numeric_limits<double>::quiet_NaN();
    double above = std::numeric_limits<double>::quiet_NaN();
};

/** 10^(dB / 20), as std::pow (10.0, dB / 20.0) gives it, remembered for the
    last dB asked: a gain that holds (a follower in its hold, a settled gate)
    costs no power. 0 dB, either sign, is exactly 1. */
class DecibelGain
{
public:
    double operator() (double dB) noexcept
    {
        if (! (dB == lastDb))
        {
            lastDb = dB;
            lastGain = dB == 0.0 ? 1.0 : std::pow (10.0, dB / 20.0);
        }

        return lastGain;
    }

private:
    double lastDb = 0.0;
    double lastGain = 1.0;
};
