#pragma once

#include "Biquad.h"
#include "Delay.h"
#include "LfoState.h"

/** An 80 ms delay line with a sine LFO and a band-limiting high-pass and
    low-pass (both width 0.5).

    A default line has the filters at 20 Hz and 20 kHz; the reverb engine's two
    lines come from reverbEngineLine. depth and gain are settings that no
    operation reads yet. */
struct ModulatedDelayLine
{
    /** LFO phase offset of the engine's second line. */
    static constexpr double secondLinePhaseOffset = 0.09869604401090658;

    explicit ModulatedDelayLine (double lfoPhaseOffset = 0.0, double highPassHz = 20.0, double lowPassHz = 20000.0);

    /** The engine's lines: 100 Hz high-pass, 5 kHz low-pass; instance 0 with
        LFO offset 0, any other with secondLinePhaseOffset. */
    static ModulatedDelayLine reverbEngineLine (int instance);

    /** Prepares the delay, the LFO's step and both filters (states cleared). */
    void prepare (double sampleRate);

    /** Zeroes the delay memory and both filter states. Safe before prepare. */
    void reset() noexcept;

    /** New filter frequencies; the designs are recomputed, states kept. */
    void setHighPassFrequency (double hz) noexcept;
    void setLowPassFrequency (double hz) noexcept;

    double depth = 0.25;
    double gain = 1.0;
    Delay<80> delay;
    LfoState lfo;
    Biquad highPass;
    Biquad lowPass;
};

/** A 20 ms delay line with feedback 0.25 and a 0.25 Hz sine LFO; a default
    one is the reverb engine's. depth and gain are settings that no operation
    reads yet. */
struct ModulatedShortDelay
{
    ModulatedShortDelay() noexcept;

    /** Prepares the delay and the LFO's step. */
    void prepare (double sampleRate);

    /** Zeroes the delay memory. Safe before prepare. */
    void reset() noexcept      { delay.clear(); }

    double depth = 0.5;
    double gain = 1.0;
    Delay<20> delay;
    LfoState lfo { 0.25 };
};
