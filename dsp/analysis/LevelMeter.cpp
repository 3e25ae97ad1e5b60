#include "LevelMeter.h"

#include "Lanes.h"
#include "VectorPath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

// Most samples a meter sees lie below its level and only pull it down by a
// tiny step: env + (dB - env) x releaseCoef, releaseCoef about 4e-5 (2.5 s at
// 44.1 kHz). The last bits of dB then hardly ever reach the rounded result, so
// the library's exact 20 log10 |x| is needed only when a close estimate leaves
// it open. The estimate e lies within estimateTolerance (e) of the library's
// value: when the step rounds to the same env for d = e - tolerance and for
// d = e + tolerance, it rounds to that env for every d between (each operation
// is monotonic in d), the library's value included. Otherwise, and whenever
// the level may rise, the library is asked as before.
namespace
{
constexpr int estimateBlock = 64;

/** 20 log10 |x| to within 2 units in the last place for finite normal |x|
    (anything for other x): |x| = 2^k f with f in
    [sqrt(1/2), sqrt(2)), log10 |x| = k log10 (2) + 2 atanh (s) / ln 10 with
    s = (f - 1) / (f + 1), |s| < 0.172, the series s + s^3/3 + ... + s^19/19
    (the rest is below 1e-17 of it). log10 (2) is split so that k times its
    leading 41 bits is exact; the rounding of the final sum and of the factor
    20 dominates the error. Lane by lane. */
template <bool bounds>
struct EstimateDb
{
    /** The estimates into estimate; or, with bounds, the estimates less and
        plus their tolerance into estimate and upper, and an upper bound of
        infinity where |x| is below LevelMeter::floorAmplitude, infinite or
        not a number (where the meters never take the estimate). */
    static LUMENFALL_KERNEL void run (const double* x, double* estimate, double* upper, int numSamples) noexcept
    {
        using namespace AudioDev::Lanes;
        constexpr double twoPow52 = 4503599627370496.0;
        constexpr double log10Of2High = 0x1.34413509f4000p-2; // 41 bits: k x this is exact for |k| < 2^12
        constexpr double log10Of2Low = 0x1.cff7988f8959bp-41;  // log10 (2) - log10Of2High
        constexpr double twoOverLn10 = 0x1.bcb7b1526e50ep-1;   // 2 / ln 10

        for (int k = 0; k < numSamples; k += width)
        {
            Double4 v;

            if (k + width <= numSamples)
                v = load (x + k);
            else
                for (int j = 0; j < width; ++j)
                    v[j] = k + j < numSamples ? x[k + j] : 1.0;

            Mask4 bits;
            std::memcpy (&bits, &v, sizeof bits);
            bits &= INT64_MAX;                                   // |x|

            // Exponent as a double (2^52 + e - 2^52), mantissa f in [1, 2).
            const Mask4 exponentBits = (bits >> 52) | 0x4330000000000000;
            Double4 exponent;
            std::memcpy (&exponent, &exponentBits, sizeof exponent);
            exponent = exponent - (twoPow52 + 1023.0);

            const Mask4 mantissaBits = (bits & 0x000fffffffffffff) | 0x3ff0000000000000;
            Double4 f;
            std::memcpy (&f, &mantissaBits, sizeof f);

            // f in [sqrt(1/2), sqrt(2)): halving is exact.
            const Mask4 high = f > 1.4142135623730951;
            f = select (high, f * 0.5, f);
            exponent = select (high, exponent + 1.0, exponent);

            const Double4 s = (f - 1.0) / (f + 1.0);
            const Double4 z = s * s;
            Double4 series = broadcast (1.0 / 19.0);
            series = series * z + 1.0 / 17.0;
            series = series * z + 1.0 / 15.0;
            series = series * z + 1.0 / 13.0;
            series = series * z + 1.0 / 11.0;
            series = series * z + 1.0 / 9.0;
            series = series * z + 1.0 / 7.0;
            series = series * z + 1.0 / 5.0;
            series = series * z + 1.0 / 3.0;
            series = series * z + 1.0;

            const Double4 log10x = exponent * log10Of2High + (exponent * log10Of2Low + s * series * twoOverLn10);
            Double4 dB = log10x * 20.0, upperBound {};

            if constexpr (bounds)
            {
                // LevelMeter::estimateTolerance lane by lane.
                Mask4 dBBits;
                std::memcpy (&dBBits, &dB, sizeof dBBits);
                dBBits &= INT64_MAX;
                Double4 size;
                std::memcpy (&size, &dBBits, sizeof size);
                const Double4 tolerance = 1.0e-14 + size * 0x1p-49;

                Double4 magnitude;
                std::memcpy (&magnitude, &bits, sizeof magnitude);
                const Mask4 taken = (magnitude >= LevelMeter::floorAmplitude) & (magnitude <= std::numeric_limits<double>::max());
                upperBound = select (taken, dB + tolerance, broadcast (std::numeric_limits<double>::infinity()));
                dB = dB - tolerance;
            }

            for (int j = 0; j < width && k + j < numSamples; ++j)
            {
                estimate[k + j] = dB[j];

                if constexpr (bounds)
                    upper[k + j] = upperBound[j];
            }
        }
    }
};
} // namespace

LevelMeter::LevelMeter()
{
    envelopeDb.sampleRate = 44100.0;
    envelopeDb.attackMs = 0.0;
    envelopeDb.releaseMs = 2500.0;
    envelopeDb.decayLog = -4.605;
    envelopeDb.envelope = floorDb;
    envelopeDb.updateAttack();
    envelopeDb.updateRelease();
}

void LevelMeter::pushSample (double x) noexcept
{
    if (! std::isfinite (x))
        return;

    const double magnitude = std::abs (x);
    const double d = magnitude < floorAmplitude ? floorDb : 20.0 * std::log10 (magnitude);

    levelDb.store (envelopeDb.processSample (d), std::memory_order_relaxed);
}

float LevelMeter::getNormalisedLevel() const noexcept
{
    return (float) (1.0 - std::min (getLevelDb(), 0.0) / floorDb);
}

/** The meters' followers in the four lanes of a vector: per sample the
    shortcut described at the top of this file in every lane at once, and
    where a lane cannot take it, that meter's pushSample for the sample. */
struct LevelMeter::FourLanes
{
    static LUMENFALL_KERNEL void run (LevelMeter* const* meters, const double* const* x, int numSamples) noexcept
    {
        using namespace AudioDev::Lanes;
        static_assert (width == 4, "one meter per lane");

        // Sample k of meter m at [width k + m], so that a sample of all four is one vector.
        double samples[width * estimateBlock], lowest[width * estimateBlock], highest[width * estimateBlock];
        Double4 e, releaseCoef;

        for (int m = 0; m < width; ++m)
        {
            e[m] = meters[m]->envelopeDb.envelope;
            releaseCoef[m] = meters[m]->envelopeDb.releaseCoef;
        }

        const Mask4 releases = releaseCoef > 0.0;

        for (int start = 0; start < numSamples; start += estimateBlock)
        {
            const int n = std::min (estimateBlock, numSamples - start);

            for (int k = 0; k < n; ++k)
                for (int m = 0; m < width; ++m)
                    samples[width * k + m] = x[m][start + k];

            EstimateDb<true>::run (samples, lowest, highest, width * n);

            for (int k = 0; k < n; ++k)
            {
                // Surely below the level, and the step down the same from either bound.
                const Double4 high = load (highest + width * k);
                Double4 step = e + (load (lowest + width * k) - e) * releaseCoef;
                const Mask4 sure = (high < e) & releases & (step == e + (high - e) * releaseCoef);

                // Follower states below the smallest normal double are stored as 0.
                step = flushTiny (step);

                if ((sure[0] & sure[1] & sure[2] & sure[3]) != 0)
                {
                    e = step;
                    continue;
                }

                for (int m = 0; m < width; ++m)
                {
                    if (sure[m] != 0)
                    {
                        e[m] = step[m];
                        continue;
                    }

                    auto& meter = *meters[m];
                    meter.envelopeDb.envelope = e[m];
                    meter.pushSample (x[m][start + k]);
                    e[m] = meter.envelopeDb.envelope;
                }
            }
        }

        for (int m = 0; m < width; ++m)
        {
            meters[m]->envelopeDb.envelope = e[m];
            meters[m]->levelDb.store (e[m], std::memory_order_relaxed);
        }
    }
};

void LevelMeter::pushSamples (LevelMeter* const* meters, const double* const* x, int numSamples) noexcept
{
    if (numSamples > 0)
        AudioDev::VectorPath::run<FourLanes> (meters, x, numSamples);
}

void LevelMeter::estimateDb (const double* x, double* dB, int numSamples) noexcept
{
    AudioDev::VectorPath::run<EstimateDb<false>> (x, dB, (double*) nullptr, numSamples);
}
