/*
 * Converts each finite sample to dB, pinned to floorDb below floorAmplitude, smooths it with a
 * zero-ms attack and 2500 ms release envelope, and stores it atomically for a reader.
 */
#include "LevelMeter.h"

#include <algorithm>
#include <cmath>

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
    // Non-finite samples are dropped, so they never reach the envelope.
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
