#include "ReverbLine.h"

#include <algorithm>
#include <initializer_list>

namespace
{
/** One smoother step, skipped once the smoother has snapped onto its target:
    then current = previous = target and a step would change nothing. */
inline double glide (SmootherGeneric<double>& smoother, double target, bool& settled) noexcept
{
    if (settled)
        return smoother.current;

    bool moving = true;
    const double value = smoother.nextValue (target, moving);
    settled = ! moving;
    return value;
}
} // namespace

ReverbLine::ReverbLine()
{
    allpassA.setCoefficient (-0.71);
    allpassB.setCoefficient (-0.71);
    allpassA.setModulated (false);
    allpassB.setModulated (true);

    for (auto* s : { &freezeSmoother, &sizeSmoother })
    {
        s->timeMs = 20.0;
        s->current = 0.0;
        s->updateCoefficient();
    }
}

void ReverbLine::prepare (double newSampleRate)
{
    allpassA.prepare (newSampleRate);
    allpassB.prepare (newSampleRate);
    sampleRate = newSampleRate;
    ring.allocate ((int32_t) newSampleRate);
    updateReadPosition();
    lowPass.prepare (newSampleRate);
    highPass.prepare (newSampleRate);
    sizeSmoother.setSampleRate (newSampleRate);
    freezeSmoother.setSampleRate (newSampleRate);
    sizeSettled = freezeSettled = false;
}

void ReverbLine::processSample (double* sample) noexcept
{
    if (! ring.isAllocated())
        return;

    followSize();
    allpassA.processSample (sample);
    allpassB.processSample (sample);

    const double x = *sample;
    const double a = ring.readWhole (x);
    const double b = ring.readOneBefore();
    ring.write ((float) x);
    const double y = a + (b - a) * ring.getFraction();
    ring.advance();

    const double damped = lowPass.processSample (highPass.processSample (y));
    const double f = nextFreezeWeight();
    *sample = (1.0 - f) * damped + f * y;
}

void ReverbLine::renderOutput (double* output, int numSamples) noexcept
{
    // The same reads and arithmetic as processSample. The read position walks
    // on from where it stands; the writes that come with feedInput lie at
    // least one delay ahead of every read made here.
    auto p = ring.getPositions();
    const float* memory = ring.data();
    double y[maxBlock];

    // The delayed samples, in stretches in which the read position does not
    // wrap: plain loops that the compiler vectorises.
    for (int k = 0; k < numSamples;)
    {
        if (p.readIndex == 0) // the sample before lies at the far end
        {
            const double a = memory[0];
            y[k++] = a + ((double) memory[p.size - 1] - a) * p.fraction;
            p.skip (1);
            continue;
        }

        const int n = std::min (numSamples - k, p.size - p.readIndex);
        const float* now = memory + p.readIndex;
        const float* before = now - 1;

        for (int j = 0; j < n; ++j)
        {
            const double a = now[j];
            y[k + j] = a + ((double) before[j] - a) * p.fraction;
        }

        p.skip (n);
        k += n;
    }

    // Damping and the freeze crossfade on local copies, which the compiler can
    // keep in registers (it cannot tell that output leaves the members alone).
    auto hp = highPass;
    auto lp = lowPass;
    auto freeze = freezeSmoother;
    const double freezeTarget = frozen ? 1.0 : 0.0;
    bool settled = freezeSettled;

    for (int k = 0; k < numSamples; ++k)
    {
        const double damped = lp.processSample (hp.processSample (y[k]));
        const double f = glide (freeze, freezeTarget, settled);
        output[k] = (1.0 - f) * damped + f * y[k];
    }

    highPass = hp;
    lowPass = lp;
    freezeSmoother = freeze;
    freezeSettled = settled;
}

void ReverbLine::feedInput (double* samples, int numSamples, const double* depthMs) noexcept
{
    allpassA.processBlock (samples, numSamples, depthMs);
    allpassB.processBlock (samples, numSamples, depthMs);

    // Into the ring, in stretches in which the write position does not wrap.
    auto p = ring.getPositions();
    float* memory = ring.data();

    for (int k = 0; k < numSamples;)
    {
        const int n = std::min (numSamples - k, p.size - p.writeIndex);
        float* written = memory + p.writeIndex;

        for (int j = 0; j < n; ++j)
            written[j] = (float) samples[k + j];

        p.skip (n);
        k += n;
    }

    ring.setPositions (p);
}

void ReverbLine::followSize() noexcept
{
    if (frozen || sizeSettled)
        return;

    const double s = glide (sizeSmoother, sizeFactor, sizeSettled);
    allpassA.setBaseDelayMs (s * allpassAMs);
    allpassB.setBaseDelayMs (s * allpassBMs);
    delayMs = s * delayLineMs;
    updateReadPosition();
}

double ReverbLine::nextFreezeWeight() noexcept
{
    return glide (freezeSmoother, frozen ? 1.0 : 0.0, freezeSettled);
}

void ReverbLine::reset() noexcept
{
    allpassA.clear();
    allpassB.clear();
    ring.clear();
    lowPass.clearState();
    highPass.clearState();
}

void ReverbLine::setTimes (double newAllpassAMs, double newAllpassBMs, double newDelayLineMs) noexcept
{
    allpassAMs = newAllpassAMs;
    allpassBMs = newAllpassBMs;
    delayLineMs = newDelayLineMs;
    sizeSettled = false;
}

void ReverbLine::setLfoPhaseOffset (double radians) noexcept
{
    allpassA.setLfoPhaseOffset (radians);
    allpassB.setLfoPhaseOffset (radians);
}

void ReverbLine::setLfoRate (double hz) noexcept
{
    allpassA.setLfoRate (hz);
    allpassB.setLfoRate (hz);
}

void ReverbLine::setModDepthMs (double ms) noexcept
{
    allpassA.setDepthMs (ms);
    allpassB.setDepthMs (ms);
}
