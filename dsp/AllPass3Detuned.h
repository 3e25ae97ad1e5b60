#pragma once

#include "FractionalDelayBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

/** An allpass, (z^-D + g) / (1 + g z^-D), whose fractional delay D of up to
    MaxMs milliseconds an LFO can sweep by +-depthMs / 2. The memory holds
    single-precision samples; the arithmetic is double.

    The LFO is a parabolic sine approximation evaluated in single precision,
    so that no sine is called per sample. */
template <int MaxMs>
class AllPass3Detuned
{
public:
    static_assert (MaxMs > 0, "an allpass needs room for at least one millisecond");

    static constexpr double twoPi = 6.28318530718;

    /** A new zeroed memory of (int) (sampleRate x MaxMs / 1000) samples; the LFO phase continues. */
    virtual void prepare (double newSampleRate)
    {
        sampleRate = newSampleRate;
        samplesPerMs = newSampleRate * 0.001;
        memory.allocate ((int32_t) (newSampleRate * MaxMs / 1000.0));
        updateLfoIncrement();
    }

    /** One sample through the allpass, in place; before prepare the sample stays unchanged. */
    void processSample (double* sample) noexcept
    {
        if (! memory.isAllocated())
            return;

        double d = baseDelayMs;

        if (modulated)
        {
            double theta = lfoPhase + lfoPhaseOffset;

            while (theta > twoPi * 0.5)
                theta -= twoPi;

            lfoPhase += lfoIncrement;

            while (lfoPhase > twoPi * 0.5)
                lfoPhase -= twoPi;

            d = std::max (0.0, baseDelayMs + depthMs * 0.5 * (double) lfoShape (theta));
        }

        memory.setDelay (d * samplesPerMs);

        const double x = *sample;
        const double a = memory.readWhole (x);
        const double b = memory.readOneBefore();
        const double v = a + (b - a) * memory.getFraction();
        const double w = x - coefficient * v;
        memory.write ((float) w);
        memory.advance();
        *sample = coefficient * w + v;
    }

    /** About sin (theta) for theta in [-pi, pi]: 0 at 0 and +-pi, +-0.9948 at +-pi/2. */
    static float lfoShape (double theta) noexcept
    {
        const auto t = (float) theta;

        if (t >= 0.0f)
            return (1.312236f * t - 0.417698f * t * t) * 0.96525097f;

        return -(1.312236f * std::abs (t) - 0.417698f * t * t) * 0.96525097f;
    }

    /** Zeroes the memory; positions and LFO phase stay. Safe before prepare. */
    void clear() noexcept                               { memory.clear(); }

    void setCoefficient (double g) noexcept             { coefficient = g; }
    void setBaseDelayMs (double ms) noexcept            { baseDelayMs = ms; }
    /** Peak-to-peak sweep of the delay in ms. */
    void setDepthMs (double ms) noexcept                { depthMs = ms; }
    void setModulated (bool shouldModulate) noexcept    { modulated = shouldModulate; }

    /** Added to the LFO phase before shaping; kept within one turn. */
    void setLfoPhaseOffset (double radians) noexcept
    {
        if (! std::isfinite (radians))
            radians = 0.0;
        else if (radians < 0.0 || radians >= twoPi)
            radians = std::fmod (std::fmod (radians, twoPi) + twoPi, twoPi);

        lfoPhaseOffset = radians;
    }

    void setLfoRate (double hz) noexcept
    {
        lfoRateHz = hz;
        updateLfoIncrement();
    }

    bool isPrepared() const noexcept            { return memory.isAllocated(); }
    double getCoefficient() const noexcept      { return coefficient; }
    double getSampleRate() const noexcept       { return sampleRate; }
    double getBaseDelayMs() const noexcept      { return baseDelayMs; }
    double getDepthMs() const noexcept          { return depthMs; }
    bool isModulated() const noexcept           { return modulated; }
    double getLfoRate() const noexcept          { return lfoRateHz; }
    double getLfoPhaseOffset() const noexcept   { return lfoPhaseOffset; }
    double getLfoPhase() const noexcept         { return lfoPhase; }
    double getLfoIncrement() const noexcept     { return lfoIncrement; }
    int32_t getBufferSize() const noexcept      { return memory.getSize(); }
    int32_t getReadIndex() const noexcept       { return memory.getReadIndex(); }
    int32_t getWriteIndex() const noexcept      { return memory.getWriteIndex(); }
    double getFraction() const noexcept         { return memory.getFraction(); }

private:
    void updateLfoIncrement() noexcept
    {
        lfoIncrement = lfoRateHz / sampleRate * twoPi;

        // The phase is wrapped by subtraction; more than half a turn per sample
        // (or no number at all) would keep the wrap from ever finishing.
        if (! (lfoIncrement >= 0.0 && lfoIncrement <= twoPi * 0.5))
            lfoIncrement = 0.0;
    }

    AudioDev::FractionalDelayBuffer<float> memory;
    double coefficient = 0.6;
    double sampleRate = 44100.0;
    double samplesPerMs = 44.1;
    double baseDelayMs = 0.0;
    double depthMs = 0.0;
    bool modulated = true;
    double lfoRateHz = 1.0;
    double lfoPhaseOffset = 0.0;
    double lfoPhase = 0.0;
    double lfoIncrement = 0.0;
};
