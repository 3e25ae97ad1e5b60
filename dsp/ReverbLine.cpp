#include "ReverbLine.h"

#include <initializer_list>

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
}

void ReverbLine::processSample (double* sample) noexcept
{
    if (! ring.isAllocated())
        return;

    if (! frozen)
    {
        const double s = sizeSmoother.nextValue (sizeFactor);
        allpassA.setBaseDelayMs (s * allpassAMs);
        allpassB.setBaseDelayMs (s * allpassBMs);
        delayMs = s * delayLineMs;
        updateReadPosition();
    }

    allpassA.processSample (sample);
    allpassB.processSample (sample);

    const double x = *sample;
    const double a = ring.readWhole (x);
    const double b = ring.readOneBefore();
    ring.write ((float) x);
    const double y = a + (b - a) * ring.getFraction();
    ring.advance();

    const double damped = lowPass.processSample (highPass.processSample (y));
    const double f = freezeSmoother.nextValue (frozen ? 1.0 : 0.0);
    *sample = (1.0 - f) * damped + f * y;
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
