#pragma once

/** The phase accumulator of a slow sine LFO: rate, phase, the phase step per
    sample and a fixed offset. Owners choose the 2 pi they step with. */
struct LfoState
{
    static constexpr double twoPiExact = 6.283185307179586;
    static constexpr double twoPiShort = 6.28318530718;

    explicit LfoState (double rateHz, double phaseOffset = 0.0, double twoPiValue = twoPiExact) noexcept
        : lfoRateHz (rateHz), lfoPhaseOffset (phaseOffset), twoPi (twoPiValue)
    {
        updateIncrement();
    }

    /** Stores the rate and recomputes the step. */
    void setSampleRate (double newSampleRate) noexcept
    {
        sampleRate = newSampleRate;
        updateIncrement();
    }

    /** lfoIncrement = lfoRateHz / sampleRate x 2 pi; 0 for a rate that is not positive. */
    void updateIncrement() noexcept
    {
        lfoIncrement = sampleRate > 0.0 ? lfoRateHz / sampleRate * twoPi : 0.0;
    }

    double sampleRate = 44100.0;
    double lfoRateHz;
    double lfoPhase = 0.0;
    double lfoIncrement = 0.0;
    double lfoPhaseOffset;
    double twoPi;
};
