#pragma once

#include "AllPassKernels.h"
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

    using LfoPhases = AudioDev::AllPassKernels::LfoPhases;
    using SweepMemo = AudioDev::AllPassKernels::SweepMemo;

    /** numSamples samples through the allpass, in place. depthMsPerSample, if given,
        sets the sweep before each sample (setDepthMs (depthMsPerSample[i])).
        sharedPhases, if given and if it covers this LFO's phase and step for
        the block, spares the LFO stepping its own phases; sweepMemo, if given,
        spares working out the delays of a stretch that another allpass
        sweeping alike has just worked out (see AllPassKernels::SweepMemo). */
    void processBlock (double* samples, int numSamples, const double* depthMsPerSample,
                       const LfoPhases* sharedPhases = nullptr, SweepMemo* sweepMemo = nullptr) noexcept
    {
        if (! memory.isAllocated() || numSamples <= 0)
            return;

        if (modulated)
            run<true> (samples, numSamples, depthMsPerSample, sharedPhases, sweepMemo);
        else
            run<false> (samples, numSamples, depthMsPerSample, nullptr, nullptr);
    }

    /** numSamples samples of input (gain[k] x from[k] + dry[k]) through fixed,
        then through swept, then written into ring (both its positions move on):
        the same as fixed.processBlock, swept.processBlock (with sharedPhases
        and sweepMemo) and the writes one after the other, but in one pass over
        the samples where the delays allow (AllPassKernels::chainStretch).
        fixed is the unmodulated allpass, swept the modulated one. */
    static void processChain (AllPass3Detuned& fixed, AllPass3Detuned& swept, AudioDev::FractionalDelayBuffer<float>& ring,
                              const AudioDev::AllPassKernels::ChainInput& input, int numSamples, const double* depthMsPerSample,
                              const LfoPhases* sharedPhases = nullptr, SweepMemo* sweepMemo = nullptr) noexcept
    {
        using namespace AudioDev::AllPassKernels;

        if (! fixed.isPrepared() || ! swept.isPrepared() || ! ring.isAllocated() || numSamples <= 0)
            return;

        if (fixed.modulated || ! swept.modulated)
        {
            // Not the pair this pass is for: each stage on its own.
            for (int start = 0; start < numSamples; start += maxStretch)
            {
                const int n = std::min (maxStretch, numSamples - start);
                double x[maxStretch];

                for (int k = 0; k < n; ++k)
                    x[k] = input.gain[start + k] * input.from[start + k] + input.dry[start + k];

                const double* depth = depthMsPerSample == nullptr ? nullptr : depthMsPerSample + start;
                fixed.processBlock (x, n, depth);
                swept.processBlock (x, n, depth, start == 0 ? sharedPhases : nullptr, sweepMemo);
                auto p = ring.getPositions();
                writeStretch (p, ring.data(), x, n);
                ring.setPositions (p);
            }

            return;
        }

        if (depthMsPerSample != nullptr)
            fixed.depthMs = swept.depthMs = depthMsPerSample[numSamples - 1];

        for (int start = 0; start < numSamples; start += maxStretch)
        {
            const int n = std::min (maxStretch, numSamples - start);

            // The shared phases cover the first stretch only.
            const LfoPhases* phases = start == 0 ? sharedPhases : nullptr;
            LfoPhases ownPhases;

            if (phases == nullptr || ! phases->covers (swept.lfoPhase, swept.lfoIncrement, n))
            {
                ownPhases.compute (swept.lfoPhase, swept.lfoIncrement, twoPi, n);
                phases = &ownPhases;
            }

            FixedStage first { fixed.memory.getPositions(), fixed.memory.data(), fixed.coefficient };
            first.p.setDelay (fixed.baseDelayMs * fixed.samplesPerMs);

            const Sweep sweep { swept.coefficient, swept.baseDelayMs, swept.samplesPerMs, swept.lfoPhaseOffset, twoPi,
                                depthMsPerSample == nullptr ? nullptr : depthMsPerSample + start, swept.depthMs, swept.lfoIncrement };
            SweptStage second { swept.memory.getPositions(), swept.memory.data(), sweep, phases->at };
            RingStage last { ring.getPositions(), ring.data() };
            const ChainInput in { input.gain + start, input.from + start, input.dry + start };

            chainStretch (in, first, second, last, n, sweepMemo);

            fixed.memory.setPositions (first.p);
            swept.memory.setPositions (second.p);
            ring.setPositions (last.p);
            swept.lfoPhase = phases->at[n];
        }
    }

    /** The phases this LFO will pass through over the next n <= LfoPhases' capacity samples. */
    void computeLfoPhases (LfoPhases& phases, int n) const noexcept
    {
        phases.compute (lfoPhase, lfoIncrement, twoPi, n);
    }
    /** About sin (theta) for theta in [-pi, pi]: 0 at 0 and +-pi, +-0.9948 at +-pi/2
        (a parabola in single precision, see AllPassKernels::lfoShape). */
    static float lfoShape (double theta) noexcept   { return AudioDev::AllPassKernels::lfoShape (theta); }

    /** Asks the caches for the memory the next count samples write. */
    void prefetchForWriting (int32_t count) const noexcept  { memory.prefetchForWriting (count); }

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
    void run (double* samples, int numSamples, const double* depthMsPerSample, const LfoPhases* sharedPhases,
              SweepMemo* sweepMemo) noexcept
    {
        // The state in locals for the loops, written back after them.
        auto p = memory.getPositions();
        float* buffer = memory.data();
        double phase = lfoPhase;
        const double g = coefficient;

        if (depthMsPerSample != nullptr)
            depthMs = depthMsPerSample[numSamples - 1];

        if constexpr (! withLfo)
        {
            p.setDelay (baseDelayMs * samplesPerMs);
            AudioDev::AllPassKernels::fixedStretch (p, buffer, g, samples, numSamples);
        }
        else
        {
            // A stretch at a time: the LFO's phases (shared with other lines
            // where they match), then the samples.
            constexpr int stretch = AudioDev::AllPassKernels::maxStretch;
            const AudioDev::AllPassKernels::Sweep sweep { g, baseDelayMs, samplesPerMs, lfoPhaseOffset, twoPi, nullptr, depthMs, lfoIncrement };
            LfoPhases ownPhases;

            for (int start = 0; start < numSamples; start += stretch)
            {
                const int n = std::min (stretch, numSamples - start);
                const LfoPhases* phases = sharedPhases;

                if (phases == nullptr || ! phases->covers (phase, lfoIncrement, n))
                {
                    ownPhases.compute (phase, lfoIncrement, twoPi, n);
                    phases = &ownPhases;
                }

                auto s = sweep;
                s.depthPerSample = depthMsPerSample != nullptr ? depthMsPerSample + start : nullptr;
                AudioDev::AllPassKernels::sweptStretch (p, buffer, s, phases->at, samples + start, n, sweepMemo);
                phase = phases->at[n];
                sharedPhases = nullptr; // it covers the first stretch only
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
