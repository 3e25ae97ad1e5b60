#pragma once

#include "LfoState.h"

#include <cstdint>

/** The record of a filter swept between two frequencies by a slow LFO: six
    stages of eleven values each. Only its settings, preparation and reset
    exist; a default one is the reverb engine's (250 to 2500 Hz, LFO 0.2 Hz).
    sweepValues, sweepCoefficient and sweepState are settings that no
    operation reads yet. */
struct LfoSweepFilter
{
    static constexpr int maxStages = 6;
    static constexpr int valuesPerStage = 11;

    /** Stores the rate, clears the stages and recomputes the LFO's step. */
    void prepare (double newSampleRate) noexcept;

    /** Clears the stages, the LFO phase and the LFO step (the next prepare
        restores the step). Safe before prepare. */
    void reset() noexcept;

    double sampleRate = 44100.0;
    double lowerHz = 250.0;
    double upperHz = 2500.0;
    double sweepValues[2] {};
    double sweepCoefficient = 0.00625;
    double sweepState = 0.0;
    int32_t numStages = maxStages;
    double stages[maxStages][valuesPerStage] {};
    LfoState lfo { 0.2, 0.0, LfoState::twoPiShort };

private:
    void clearStages() noexcept;
};
