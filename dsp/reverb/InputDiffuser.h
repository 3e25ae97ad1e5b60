#pragma once

#include "AllPass.h"

#include <array>

/** Three allpasses per channel in series that smear the input into a dense
    signal. Left and right stage k share the same delay time. */
class InputDiffuser
{
public:
    using Stage = AudioDev::ReverbAlgo::AllPass<100>;
    static constexpr int numStages = 3;

    /** Gives every stage its delay from stageMs. */
    void updateDelayTimes() noexcept;

    /** The same allpass coefficient for all six stages. */
    void setCoefficient (double g) noexcept;

    /** Prepares the stages in turn, left then right in each. */
    void prepare (double sampleRate);

    /** Zeroes the six memories without moving their positions. Safe before prepare. */
    void clear() noexcept;

    /** The left sample through the left stages and the right through the right ones, in place. */
    void processSample (double* left, double* right) noexcept;

    /** numSamples of processSample, in place, a stage at a time: each stage
        keeps its own memory, so it meets the same samples in the same order. */
    void processBlock (double* left, double* right, int numSamples) noexcept;

    std::array<Stage, numStages> leftStages;
    std::array<Stage, numStages> rightStages;
    std::array<double, numStages> stageMs { 14.7011, 5.0021, 1.7011 };
};
