/*
 * Computes one-pole attack and release coefficients from a time and a decay logarithm, and steps
 * the follower without hold. DualEnvelopeDetector gives a fast and a slow envelope decayLog
 * -1.00239343 and rebuilds their coefficients when the sample rate changes.
 */
#include "EnvelopeFollower.h"

#include <cmath>
#include <initializer_list>

namespace
{
constexpr double smallestNormal = EnvelopeFollower::smallestNormal;

double coefficientFor (double decayLog, double ms, double sampleRate) noexcept
{
    // After ms worth of samples the remaining distance is exp(decayLog). Example: decayLog
    // -1.00239343 with 80 ms at 44100 Hz (3528 samples) gives a coefficient of about 0.000284.
    return 1.0 - std::exp (decayLog / (ms * 0.001 * sampleRate));
}
} // namespace

void EnvelopeFollower::updateAttack() noexcept
{
    attackCoef = (attackMs == 0.0 || sampleRate == 0.0) ? 1.0 : coefficientFor (decayLog, attackMs, sampleRate);
}

void EnvelopeFollower::updateRelease() noexcept
{
    releaseCoef = (releaseMs == 0.0 || sampleRate == 0.0) ? 1.0 : coefficientFor (decayLog, releaseMs, sampleRate);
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

    // Magnitudes below the smallest normal are flushed to 0, so a decaying tail does not run on in
    // subnormals.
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

    // Until setSampleRate is called, these coefficients use the envelopes' default of 44100 Hz.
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
