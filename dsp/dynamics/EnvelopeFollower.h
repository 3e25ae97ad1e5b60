#pragma once

#include <cmath>
#include <cstdint>

/** One-pole attack/release follower with peak hold.

    While a hold runs the envelope keeps following its input, but the output is
    the running maximum of the held peak and the envelope; when the hold ends
    the release continues from the held value. Owners set the times and call
    updateAttack / updateRelease, and compute holdSamples themselves. */
struct EnvelopeFollower
{
    /** Follower states below this magnitude are stored as 0. */
    static constexpr double smallestNormal = 2.22507e-308;

    /** attackCoef from attackMs; 1 (instant) when the time or the sample rate is 0. */
    void updateAttack() noexcept;
    /** releaseCoef from releaseMs; 1 (instant) when the time or the sample rate is 0. */
    void updateRelease() noexcept;
    /** Replaces value by the follower's output. */
    void processSample (double& value) noexcept;

    double sampleRate = 0.0;
    double attackMs = 0.0;
    double releaseMs = 0.0;
    double holdMs = 0.0;
    double attackCoef = 0.0;
    double releaseCoef = 0.0;
    int32_t holdSamples = 0;
    double envelope = 0.0;
    /** -4.605 (1 % left after the time) or -1.00239343. */
    double decayLog = 0.0;
    /** Value heldPeak returns to when a hold ends. */
    double peakResetValue = 0.0;
    int32_t holdCounter = 0;
    double heldPeak = 0.0;
    /** 0 none yet, 1 attack, 2 release. */
    int32_t stage = 0;
    bool holding = false;
};

// Inline: several followers run for every sample, and the call would cost
// about as much as the step.
inline void EnvelopeFollower::processSample (double& value) noexcept
{
    const double x = value;
    const double e = envelope;
    const int32_t previousStage = stage;
    double y = e;

    if (x > e)
    {
        y = e + (x - e) * attackCoef;
        stage = 1;
    }
    else if (x < e)
    {
        y = e + (x - e) * releaseCoef;
        stage = 2;
    }

    if (y != 0.0 && std::abs (y) < EnvelopeFollower::smallestNormal)
        y = 0.0;

    envelope = y;

    if (! holding)
    {
        if (! (previousStage == 1 && stage == 2))
        {
            value = y;
            return;
        }

        // The envelope has just turned from rising to falling: hold the peak.
        heldPeak = e;
        holding = true;
        holdCounter = 0;
    }
    else if (previousStage == 2 && stage == 1)
    {
        holdCounter = 0; // a new rise restarts the hold
    }

    const double out = y > heldPeak ? y : heldPeak;
    heldPeak = out;
    ++holdCounter;

    if (holdCounter >= holdSamples)
    {
        envelope = out; // the release continues from the held value
        heldPeak = peakResetValue;
        holdCounter = 0;
        holding = false;
    }

    value = out;
}

/** The same one-pole follower without hold. */
struct AttackReleaseEnvelope
{
    /** attackCoef from attackMs; exactly 1 when the time is 0. */
    void updateAttack() noexcept;
    /** releaseCoef from releaseMs; exactly 1 when the time is 0. */
    void updateRelease() noexcept;
    /** One step towards x: attackCoef while rising, releaseCoef while falling. */
    double processSample (double x) noexcept;

    double sampleRate = 44100.0;
    double attackMs = 0.0;
    double releaseMs = 0.0;
    double attackCoef = 1.0;
    double releaseCoef = 1.0;
    double envelope = 0.0;
    double decayLog = -4.605;
};

/** A fast and a slow attack/release envelope over one level, with a -96 dB floor. */
struct DualEnvelopeDetector
{
    DualEnvelopeDetector();

    /** Recomputes both envelopes' coefficients for a new sample rate. */
    void setSampleRate (double newSampleRate) noexcept;

    double gain = 1.0;
    AttackReleaseEnvelope fast;
    AttackReleaseEnvelope slow;
    double floorDb = -96.0;
    double floorAmplitude = 1.584893192461114e-05; // 10^(-96 / 20)
};
