#pragma once

#include "EnvelopeFollower.h"

#include <atomic>

/** Peak-meter ballistics in dB: instant attack, 2.5 s release towards a -72 dB floor.

    The coefficients are computed once for 44.1 kHz and do not follow the host's
    rate (at 48 kHz the release takes 2.5 x 44100 / 48000 = 2.297 s). The audio
    thread calls pushSamples (or pushSample); a display may read the level from another thread
    at any time (relaxed atomic: possibly one update old, never torn). */
class LevelMeter
{
public:
    static constexpr double floorDb = -72.0;
    static constexpr double floorAmplitude = 2.5118864315095795e-04; // 10^(-72 / 20)

    LevelMeter();

    /** Follows one sample. Samples below floorAmplitude count as silence;
        a non-finite sample is ignored so that it cannot stick in the meter. */
    void pushSample (double x) noexcept;

    /** Four meters side by side, meters[m] following x[m]: numSamples of
        pushSample on each, with the same levels, for less work (see
        LevelMeter.cpp; the four share the instructions, one per vector lane). */
    static void pushSamples (LevelMeter* const* meters, const double* const* x, int numSamples) noexcept;

    /** A close estimate of 20 log10 |x| for finite |x| of at least the
        smallest normal double (meaningless for other x), the one pushSamples
        works with. */
    static void estimateDb (const double* x, double* dB, int numSamples) noexcept;

    /** How far an estimate may lie from the library's 20 log10 |x| at most.
        Both lie within a few units in the last place of the true value: the
        library's log10 within 2 (its documented bound; times 20 and rounded),
        the estimate within about 2. The allowance is 15 units and more, so
        each is covered several times over. */
    static double estimateTolerance (double estimate) noexcept
    {
        return 1.0e-14 + (estimate < 0.0 ? -estimate : estimate) * 0x1p-49;
    }

    /** Current level in dB, floorDb..0 for samples up to full scale. */
    double getLevelDb() const noexcept         { return levelDb.load (std::memory_order_relaxed); }

    /** Level normalised to 0..1: 1 + min (dB, 0) / 72. */
    float getNormalisedLevel() const noexcept;

    double getAttackCoefficient() const noexcept    { return envelopeDb.attackCoef; }
    double getReleaseCoefficient() const noexcept   { return envelopeDb.releaseCoef; }

private:
    struct FourLanes;

    std::atomic<double> levelDb { floorDb };
    /** Follower state in dB (attack 0 ms, release 2500 ms at 44.1 kHz). */
    AttackReleaseEnvelope envelopeDb;

    static_assert (std::atomic<double>::is_always_lock_free, "published levels must be lock-free");
};
