/*
 * Prepare and reset both go through clearStages, which zeroes all six stages regardless of
 * numStages. Prepare then re-rates the LFO, while reset zeroes its phase and step.
 */
#include "LfoSweepFilter.h"

#include <algorithm>
#include <iterator>

void LfoSweepFilter::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    clearStages();
    lfo.setSampleRate (newSampleRate);
}

void LfoSweepFilter::reset() noexcept
{
    clearStages();
    lfo.lfoPhase = 0.0;
    lfo.lfoIncrement = 0.0;
}

void LfoSweepFilter::clearStages() noexcept
{
    for (auto& stage : stages)
        std::fill (std::begin (stage), std::end (stage), 0.0);
}
