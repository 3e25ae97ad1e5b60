/*
 * Turns a stereo pair into a per-sample gain. The louder channel's magnitude feeds a slow
 * mean-square follower and a zero-time peak follower, and their ratio picks transientGain or
 * sustainGain. A third follower then smooths that choice. The setters convert dB to linear and
 * swap the gain follower's attack and release according to which gain is larger. Every follower is
 * set up for 44.1 kHz, so prepare must follow any other rate.
 */
#include "TransientShaper.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>

namespace
{
void setUpFollower (EnvelopeFollower& f, double attackMs, double releaseMs) noexcept
{
    f.sampleRate = 44100.0;
    f.attackMs = attackMs;
    f.releaseMs = releaseMs;
    f.holdMs = 0.0;
    f.holdSamples = 0;
    f.decayLog = -4.605;
    f.updateAttack();
    f.updateRelease();
}

bool sameBits (double a, double b) noexcept
{
    // Bitwise comparison, so 0.0 and -0.0 count as different and a sign difference alone still
    // lets the crest test run.
    return std::memcmp (&a, &b, sizeof a) == 0;
}

double gainFromDb (double dB) noexcept
{
    // At -100 dB and below the gain is exactly 0, not 1e-5. For example, -6 dB gives about 0.501.
    return dB > -100.0 ? std::pow (10.0, dB / 20.0) : 0.0;
}
} // namespace

TransientShaper::TransientShaper() noexcept
{
    setUpFollower (meanSquareEnvelope, 300.0, 300.0);
    setUpFollower (peakEnvelope, 0.0, 0.0);
    setUpFollower (gainEnvelope, 0.1, 100.0);
}

void TransientShaper::prepare (double sampleRate) noexcept
{
    for (auto* f : { &meanSquareEnvelope, &peakEnvelope, &gainEnvelope })
    {
        f->sampleRate = sampleRate;
        f->updateAttack();
        f->updateRelease();
        // Truncates toward zero. All three followers are set up with holdMs 0, so this stays 0
        // unless the owner changes holdMs.
        f->holdSamples = (int32_t) (f->holdMs * 0.001 * sampleRate);
        f->stage = 0;
        f->holdCounter = 0;
        f->heldPeak = 0.0;
        f->holding = false;
    }
}

void TransientShaper::setTransientGain (double dB) noexcept
{
    transientGain = gainFromDb (dB);
    updateGainEnvelopeTimes();
}

void TransientShaper::setSustainGain (double dB) noexcept
{
    sustainGain = gainFromDb (dB);
    updateGainEnvelopeTimes();
}

void TransientShaper::updateGainEnvelopeTimes() noexcept
{
    // The lower gain is reached at once and the higher one slowly, whichever
    // of the two is being cut.
    if (sustainGain > transientGain)
    {
        gainEnvelope.attackMs = slowTimeMs;
        gainEnvelope.releaseMs = fastTimeMs;
    }
    else
    {
        gainEnvelope.attackMs = fastTimeMs;
        gainEnvelope.releaseMs = slowTimeMs;
    }

    gainEnvelope.updateAttack();
    gainEnvelope.updateRelease();
}

double TransientShaper::processSample (double left, double right) noexcept
{
    // The detector takes the larger magnitude of the two channels, not their average.
    const double p = std::max (std::abs (left), std::abs (right));

    double meanSquare = p * p;
    meanSquareEnvelope.processSample (meanSquare);
    double peak = p;
    peakEnvelope.processSample (peak);

    // A (near-)zero mean square has no meaningful crest factor: silence is sustain.
    const bool meanSquareIsZero = ! (meanSquare >= std::numeric_limits<double>::min())
                                  || meanSquare <= std::numeric_limits<double>::epsilon() * std::max (meanSquare, 0.0);

    // Example: a peak of 0.9 over a mean square of 0.04 (RMS 0.2) gives a crest of 4.5, which is
    // above 3, so transientGain is chosen.
    double gain = sustainGain;

    // (With the same gain either way the crest factor decides nothing.)
    if (! sameBits (transientGain, sustainGain) && ! meanSquareIsZero && peak / std::sqrt (meanSquare) > crestThreshold)
        gain = transientGain;

    gainEnvelope.processSample (gain);
    return gain;
}
