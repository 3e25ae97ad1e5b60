#pragma once

#include "FractionalDelayBuffer.h"
#include "VectorPath.h"

#include <algorithm>
#include <typeinfo>

namespace AudioDev::ReverbAlgo
{
/** A Schroeder allpass, (z^-D - g) / (1 - g z^-D), with a fractional delay D
    of up to MaxMs milliseconds and linear interpolation.

    Before prepare processSample leaves the sample unchanged. Derived classes
    may reshape what is fed back into the memory through feedbackHook. */
template <int MaxMs>
class AllPass : public MillisecondDelayMemory<MaxMs>
{
public:
    /** A new zeroed memory for the rate; positions restart, the read position follows the delay. */
    virtual void prepare (double newSampleRate)     { this->allocateFor (newSampleRate); }

    /** May rewrite the value that goes back into the memory; does nothing here. */
    virtual void feedbackHook (double* value) noexcept      { (void) value; }

    /** One sample through the allpass, in place. */
    void processSample (double* sample) noexcept
    {
        if (! this->memory.isAllocated())
            return;

        const double x = *sample;
        const double y = this->readInterpolated (x) - coefficient * x;

        double h = y;
        feedbackHook (&h);
        this->memory.write (h * coefficient + x);
        this->memory.advance();
        *sample = y;
    }

    /** numSamples samples through the allpass, in place: the same as
        processSample on each. Where the delay spans the block and this is a
        plain allpass (no reshaped feedback), no read meets a sample written in
        the block, and the block runs in stretches in which neither position
        wraps, each a loop the compiler vectorises. */
    void processBlock (double* samples, int numSamples) noexcept
    {
        if (! this->memory.isAllocated() || numSamples <= 0)
            return;

        auto p = this->memory.getPositions();

        if (typeid (*this) != typeid (AllPass) || p.readsInput() || p.wholeDelay() < numSamples)
        {
            for (int i = 0; i < numSamples; ++i)
                processSample (samples + i);

            return;
        }

        AudioDev::VectorPath::run<Stretch> (&p, this->memory.data(), coefficient, samples, numSamples);
        this->memory.setPositions (p);
    }

    void setCoefficient (double g) noexcept     { coefficient = g; }
    double getCoefficient() const noexcept      { return coefficient; }

private:
    using Positions = typename FractionalDelayBuffer<double>::Positions;

    /** A block whose reads all lie before its writes, in stretches in which
        neither position wraps, built for each vector path. */
    struct Stretch
    {
        static LUMENFALL_KERNEL void run (Positions* positions, double* buffer, double g, double* samples, int numSamples) noexcept
        {
            auto& p = *positions;
            const double f = p.fraction;

            p.walk (numSamples,
                    [&] (int i, int n)
                    {
                        const double* now = buffer + p.readIndex;
                        const double* before = now - 1;
                        double* written = buffer + p.writeIndex;
                        double* x = samples + i;

                        for (int j = 0; j < n; ++j)
                        {
                            const double y = (f * before[j] + (1.0 - f) * now[j]) - g * x[j];
                            written[j] = y * g + x[j];
                            x[j] = y;
                        }
                    },
                    [&] (int i)
                    {
                        const double x = samples[i];
                        const double y = (f * buffer[p.size - 1] + (1.0 - f) * buffer[0]) - g * x;
                        buffer[p.writeIndex] = y * g + x;
                        samples[i] = y;
                    });
        }
    };

    double coefficient = 0.6;
};
} // namespace AudioDev::ReverbAlgo
