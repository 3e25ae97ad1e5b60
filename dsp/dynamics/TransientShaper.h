#pragma once

#include "EnvelopeFollower.h"

/** Lowers either the attacks or the sustained part of a stereo signal.

    Each sample counts as transient when its instant peak exceeds the slow RMS
    (300 ms mean of the squared peak) by more than crestThreshold; it then gets
    transientGain, otherwise sustainGain. The chosen gain is smoothed so that
    the lower of the two gains is reached at once and the higher one over
    100 ms. The owner multiplies both channels by the returned gain. */
struct TransientShaper
{
    TransientShaper() noexcept;

    /** Sample rate, coefficients and hold lengths of the three followers; clears their hold state
        (their envelopes keep their values). */
    void prepare (double sampleRate) noexcept;

    /** Gain for transient samples in dB (-100 dB and below is silence); updates the gain envelope's times. */
    void setTransientGain (double dB) noexcept;
    /** Gain for the other samples in dB (-100 dB and below is silence); updates the gain envelope's times. */
    void setSustainGain (double dB) noexcept;

    /** One sample's gain from the levels of both channels. */
    double processSample (double left, double right) noexcept;

    double crestThreshold = 3.0;
    double transientGain = 1.0;
    double sustainGain = 1.0;
    double fastTimeMs = 0.0;
    double slowTimeMs = 100.0;
    /** Slow mean of the squared peak. */
    EnvelopeFollower meanSquareEnvelope;
    /** Instant peak. */
    EnvelopeFollower peakEnvelope;
    /** Smoothed gain. */
    EnvelopeFollower gainEnvelope;

private:
    void updateGainEnvelopeTimes() noexcept;
};
