#pragma once

#include "DecibelShortcuts.h"
#include "EnvelopeFollower.h"
#include "SmootherGeneric.h"

#include <cstdint>

/** Feed-forward compressor on a stereo signal whose detector listens to a separate key.

    In downward mode a key level above the threshold lowers the signal by
    (1 - 1 / ratio) dB per dB. The reduction follows the follower's ballistics:
    instant attack, held for the hold time after its peak, then released with a
    time constant (decayLog -1.00239343: 63 % of the way after the set time).

    The hooks are plain no-op members marking where a variant would rewrite the
    detector values or the gain; nothing in this system overrides them. */
struct DuckerStereo
{
    enum : int32_t
    {
        downward = 0,
        upward = 1
    };

    /** Ratio 1, threshold 0 dB, hard knee, amount 1, downward, smoothing on;
        follower: attack 0 ms, release 80 ms, hold 10 ms, decayLog -1.00239343, at 44.1 kHz. */
    DuckerStereo() noexcept;

    void detectorHook (double* /*detectorLeft*/, double* /*detectorRight*/, double /*key*/) noexcept {}
    /** Never called by processing. */
    void outputHook() noexcept {}
    void gainHook (double* /*gainDb*/, double /*levelDb*/) noexcept {}

    /** Follower rate, coefficients and hold length (its hold state cleared, its
        envelope kept); the rate of the three parameter smoothers. */
    void prepare (double sampleRate) noexcept;

    /** One sample of (left, right) in place, ducked by the level of key. */
    void processSample (double* left, double* right, double key) noexcept;

    /** thresholdDb, then the knee fields derived from it and kneeFactor. */
    void setThresholdDb (double dB) noexcept;
    /** kneeWidthDb = -thresholdDb x kneeFactor, kneeLowDb and kneeHighDb around the threshold. */
    void updateKnee() noexcept;
    /** The follower's release time, coefficient recomputed. */
    void setReleaseMs (double ms) noexcept;
    /** The follower's hold time and hold length at its current sample rate. */
    void setHoldMs (double ms) noexcept;

    /** Release for the reverb's ducker: 80 ms (80.001 ms while the ducker is
        active), four times that in gentle mode. */
    static double releaseTimeMs (bool duckerOn, bool gentle) noexcept;

    double ratio = 1.0;
    double thresholdDb = 0.0;
    /** Knee width as a fraction of -thresholdDb. */
    double kneeFactor = 0.0;
    double kneeWidthDb = 0.0;
    double kneeLowDb = 0.0;
    double kneeHighDb = 0.0;
    /** Wet/dry of the ducking itself. */
    double amount = 1.0;
    /** downward (reduction only) or upward (boost only). */
    int32_t mode = downward;
    /** Run the ratio, threshold and amount smoothers. */
    bool smoothing = true;
    /** Level reported below floorLinear. */
    double floorDb = -96.0;
    double floorLinear = 1.584893192461114e-05; // 10^-4.8
    /** Ballistics of the gain reduction. */
    EnvelopeFollower follower;
    SmootherGeneric<double> ratioSmoother;
    SmootherGeneric<double> thresholdSmoother;
    SmootherGeneric<double> amountSmoother;

private:
    /** The threshold in linear terms, and the gain's power of ten. */
    DecibelThreshold thresholdLevel;
    DecibelGain gain;
};
