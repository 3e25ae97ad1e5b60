/*
 * Sets up the reverb's modulated delay lines. A long line owns a delay, an LFO and a high-pass and
 * a low-pass biquad, and each filter's design is recomputed with update after its fields change.
 * The short line has only a delay and an LFO.
 */
#include "ModulatedDelay.h"

ModulatedDelayLine::ModulatedDelayLine (double lfoPhaseOffset, double highPassHz, double lowPassHz)
    : lfo (0.5, lfoPhaseOffset)
{
    highPass.type = BiquadType::highPass;
    highPass.width = 0.5;
    highPass.frequency = highPassHz;
    highPass.update();

    lowPass.type = BiquadType::lowPass;
    lowPass.width = 0.5;
    lowPass.frequency = lowPassHz;
    lowPass.update();
}

ModulatedDelayLine ModulatedDelayLine::reverbEngineLine (int instance)
{
    // Instance 0 starts its LFO at phase 0 and any other instance at secondLinePhaseOffset, so two
    // engine lines run with shifted LFOs.
    return ModulatedDelayLine (instance == 0 ? 0.0 : secondLinePhaseOffset, 100.0, 5000.0);
}

void ModulatedDelayLine::prepare (double sampleRate)
{
    delay.prepare (sampleRate);
    lfo.setSampleRate (sampleRate);
    highPass.setSampleRate (sampleRate);
    lowPass.setSampleRate (sampleRate);
}

void ModulatedDelayLine::reset() noexcept
{
    // The LFO is not touched, so its phase carries on across a reset.
    delay.clear();
    highPass.channel.clearState();
    lowPass.channel.clearState();
}

void ModulatedDelayLine::setHighPassFrequency (double hz) noexcept
{
    highPass.frequency = hz;
    highPass.update();
}

void ModulatedDelayLine::setLowPassFrequency (double hz) noexcept
{
    lowPass.frequency = hz;
    lowPass.update();
}

//==============================================================================
ModulatedShortDelay::ModulatedShortDelay() noexcept
{
    delay.setFeedback (0.25);
}

void ModulatedShortDelay::prepare (double sampleRate)
{
    delay.prepare (sampleRate);
    lfo.setSampleRate (sampleRate);
}
