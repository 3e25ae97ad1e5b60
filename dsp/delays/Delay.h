#pragma once

#include "FractionalDelayBuffer.h"

/** A delay line of up to MaxMs milliseconds with linear interpolation and
    optional feedback (the share of the output added back into the memory).

    Longer delays than the memory holds are read at its length minus one
    sample. Before prepare, processSample leaves the sample unchanged. */
template <int MaxMs>
class Delay : public AudioDev::MillisecondDelayMemory<MaxMs>
{
public:
    /** A new zeroed memory for the rate; positions restart, the read position follows the delay. */
    virtual void prepare (double newSampleRate)     { this->allocateFor (newSampleRate); }

    /** Replaces the sample by the delayed one and writes input + output x feedback. */
    virtual void processSample (double* sample) noexcept
    {
        if (! this->memory.isAllocated())
            return;

        const double x = *sample;
        const double v = this->readInterpolated (x);
        this->memory.write (v * feedback + x);
        this->memory.advance();
        *sample = v;
    }

    void setFeedback (double newFeedback) noexcept      { feedback = newFeedback; }
    double getFeedback() const noexcept                 { return feedback; }

private:
    double feedback = 0.0;
};
