#pragma once

#include "FractionalDelayBuffer.h"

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

    void setCoefficient (double g) noexcept     { coefficient = g; }
    double getCoefficient() const noexcept      { return coefficient; }

private:
    double coefficient = 0.6;
};
} // namespace AudioDev::ReverbAlgo
