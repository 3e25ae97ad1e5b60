/*
 * Envelope detectors that move a one-pole state toward the input with separate attack and release
 * coefficients derived from times in milliseconds. EnvelopeFollower adds a peak hold: when the
 * envelope turns from rising to falling, the output stays at the peak for holdSamples samples, and
 * release then continues from the held value. AttackReleaseEnvelope is the plain follower.
 * DualEnvelopeDetector configures a fast and a slow one that differ in attack time and recomputes
 * both coefficients when the rate changes.
 */
#include "EnvelopeFollower.h"

#include <cmath>
#include <initializer_list>

namespace
{
constexpr double smallestNormal = 2.22507e-308;

double coefficientFor (double decayLog, double ms, double sampleRate) noexcept
{
    // With the detector's decayLog of -1.00239343, 10 ms at 48 kHz is 480 samples, exp
    // (-0.0020883) is about 0.997914, and the coefficient is about 0.002086.
    return 1.0 - std::exp (decayLog / (ms * 0.001 * sampleRate));
}
} // namespace

void EnvelopeFollower::updateAttack() noexcept
{
    // Zero ms or a zero rate gives a coefficient of 1, so the envelope jumps straight to the input
    // and no division by zero occurs.
    attackCoef = (attackMs == 0.0 || sampleRate == 0.0) ? 1.0 : coefficientFor (decayLog, attackMs, sampleRate);
}

void EnvelopeFollower::updateRelease() noexcept
{
    releaseCoef = (releaseMs == 0.0 || sampleRate == 0.0) ? 1.0 : coefficientFor (decayLog, releaseMs, sampleRate);
}

void EnvelopeFollower::processSample (double& value) noexcept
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

    // Values below the smallest normal double are flushed to zero, so a decaying envelope does not
    // linger in denormals.
    if (y != 0.0 && std::abs (y) < smallestNormal)
        y = 0.0;

    envelope = y;

    if (! holding)
    {
        // Outside a hold the output is the envelope itself, except on the sample where the stage
        // flips from 1 (rising) to 2 (falling).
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

    // While holding, the output is the larger of the envelope and the held peak, and that value
    // becomes the new held peak.
    const double out = y > heldPeak ? y : heldPeak;
    heldPeak = out;
    ++holdCounter;

    // The counter counts from the start of the hold or from the last new rise. With holdSamples
    // 480, the peak is kept for 480 samples before release resumes.
    if (holdCounter >= holdSamples)
    {
        envelope = out; // the release continues from the held value
        heldPeak = peakResetValue;
        holdCounter = 0;
        holding = false;
    }

    value = out;
}

void AttackReleaseEnvelope::updateAttack() noexcept
{
    attackCoef = attackMs == 0.0 ? 1.0 : coefficientFor (decayLog, attackMs, sampleRate);
}

void AttackReleaseEnvelope::updateRelease() noexcept
{
    releaseCoef = releaseMs == 0.0 ? 1.0 : coefficientFor (decayLog, releaseMs, sampleRate);
}

double AttackReleaseEnvelope::processSample (double x) noexcept
{
    if (x > envelope)
        envelope += (x - envelope) * attackCoef;
    else if (x < envelope)
        envelope += (x - envelope) * releaseCoef;

    if (envelope != 0.0 && std::abs (envelope) < smallestNormal)
        envelope = 0.0;

    return envelope;
}

DualEnvelopeDetector::DualEnvelopeDetector()
{
    fast.attackMs = 0.5;
    fast.releaseMs = 100.0;
    slow.attackMs = 10.0;
    slow.releaseMs = 100.0;

    // Both envelopes share one decayLog and start at 0. Their coefficients are computed here and
    // again whenever setSampleRate sets a new rate.
    for (auto* env : { &fast, &slow })
    {
        env->decayLog = -1.00239343;
        env->envelope = 0.0;
        env->updateAttack();
        env->updateRelease();
    }
}

void DualEnvelopeDetector::setSampleRate (double newSampleRate) noexcept
{
    for (auto* env : { &fast, &slow })
    {
        env->sampleRate = newSampleRate;
        env->updateAttack();
        env->updateRelease();
    }
}
