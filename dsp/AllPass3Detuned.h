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
    void processSample (double* sample) noexcept    { processBlock (sample, 1, nullptr); }

    /** numSamples samples through the allpass, in place. depthMsPerSample, if given,
        sets the sweep before each sample (setDepthMs (depthMsPerSample[i])). */
    void processBlock (double* samples, int numSamples, const double* depthMsPerSample) noexcept
    {
        if (! memory.isAllocated() || numSamples <= 0)
            return;

        if (modulated)
            run<true> (samples, numSamples, depthMsPerSample);
        else
            run<false> (samples, numSamples, depthMsPerSample);
    }
    /** About sin (theta) for theta in [-pi, pi]: 0 at 0 and +-pi, +-0.9948 at +-pi/2.

        (1.312236 t - 0.417698 t^2) x 0.96525097 in single precision for t >= 0
        (-0 included), and its negative at -t for t < 0. Rounding is symmetric
        about 0, so that is exactly the formula at |t| with its sign flipped
        where t's sign bit is set; written so, without a branch, a loop over
        many phases vectorises. */
    static float lfoShape (double theta) noexcept
    {
        const auto t = (float) theta;
        const float m = std::abs (t);
        const float r = (1.312236f * m - 0.417698f * m * m) * 0.96525097f;
        return std::signbit (t) ? -r : r;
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
    template <bool withLfo>
    void run (double* samples, int numSamples, const double* depthMsPerSample) noexcept
    {
        // The state in locals for the loops, written back after them.
        auto p = memory.getPositions();
        float* buffer = memory.data();
        double phase = lfoPhase;
        const double g = coefficient;

        // One sample through the memory at the current positions, in place.
        auto step = [&p, buffer, g] (double& sample)
        {
            const double x = sample;
            const double a = p.readsInput() ? x : (double) buffer[p.readIndex];
            const double b = buffer[p.oneBeforeRead()];
            const double v = a + (b - a) * p.fraction;
            const double w = x - g * v;
            buffer[p.writeIndex] = (float) w;
            p.advance();
            sample = g * w + v;
        };

        if (depthMsPerSample != nullptr)
            depthMs = depthMsPerSample[numSamples - 1];

        if constexpr (! withLfo)
        {
            // A fixed delay of at least the block: nothing read here is written
            // in this block, so the block is taken in stretches in which neither
            // position wraps, each a plain loop that the compiler vectorises.
            p.setDelay (baseDelayMs * samplesPerMs);

            if (! p.readsInput() && p.wholeDelay() >= numSamples)
            {
                for (int i = 0; i < numSamples;)
                {
                    if (p.readIndex == 0) // the sample before lies at the far end
                    {
                        step (samples[i++]);
                        continue;
                    }

                    const int n = std::min ({ numSamples - i, p.size - p.readIndex, p.size - p.writeIndex });
                    const float* now = buffer + p.readIndex;
                    const float* before = now - 1;
                    float* written = buffer + p.writeIndex;
                    double* x = samples + i;

                    for (int j = 0; j < n; ++j)
                    {
                        const double a = now[j];
                        const double v = a + ((double) before[j] - a) * p.fraction;
                        const double w = x[j] - g * v;
                        written[j] = (float) w;
                        x[j] = g * w + v;
                    }

                    p.skip (n);
                    i += n;
                }

                memory.setPositions (p);
                return;
            }
        }

        if constexpr (! withLfo)
        {
            for (int i = 0; i < numSamples; ++i)
            {
                p.setDelay (baseDelayMs * samplesPerMs);
                step (samples[i]);
            }
        }
        else
        {
            // A stretch at a time: the LFO phases, then the delays they sweep
            // split into whole samples and the rest (loops without branches,
            // vectorised), then the samples.
            constexpr int stretch = 64;
            double theta[stretch], delaySamples[stretch], rest[stretch];
            int32_t whole[stretch];

            for (int start = 0; start < numSamples; start += stretch)
            {
                const int n = std::min (stretch, numSamples - start);

                for (int k = 0; k < n; ++k)
                {
                    theta[k] = phase + lfoPhaseOffset;

                    while (theta[k] > twoPi * 0.5)
                        theta[k] -= twoPi;

                    phase += lfoIncrement;

                    while (phase > twoPi * 0.5)
                        phase -= twoPi;
                }

                const double* depth = depthMsPerSample != nullptr ? depthMsPerSample + start : nullptr;

                for (int k = 0; k < n; ++k)
                {
                    const double sweep = (depth != nullptr ? depth[k] : depthMs) * 0.5;
                    const double d = std::max (0.0, baseDelayMs + sweep * (double) lfoShape (theta[k]));
                    delaySamples[k] = d * samplesPerMs;
                    rest[k] = p.clampDelay (delaySamples[k], p.size);
                }

                for (int k = 0; k < n; ++k)
                {
                    whole[k] = (int32_t) rest[k];
                    rest[k] -= (double) whole[k];
                }

                for (int k = 0; k < n; ++k)
                {
                    p.setDelay (delaySamples[k], whole[k], rest[k]);
                    step (samples[start + k]);
                }
            }
        }

        memory.setPositions (p);
        lfoPhase = phase;
    }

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
