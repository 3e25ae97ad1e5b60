/*
 * Applies each setting and each call on audio to two series chains of three allpass stages,
 * visiting stage k of left then right before stage k + 1. Each channel's samples pass only through
 * its own stages, so the channels never mix.
 */
#include "InputDiffuser.h"

// Edits to stageMs reach the stages only through this call.
void InputDiffuser::updateDelayTimes() noexcept
{
    for (size_t k = 0; k < (size_t) numStages; ++k)
    {
        leftStages[k].setDelayMs (stageMs[k]);
        rightStages[k].setDelayMs (stageMs[k]);
    }
}

void InputDiffuser::setCoefficient (double g) noexcept
{
    for (size_t k = 0; k < (size_t) numStages; ++k)
    {
        leftStages[k].setCoefficient (g);
        rightStages[k].setCoefficient (g);
    }
}

void InputDiffuser::prepare (double sampleRate)
{
    for (size_t k = 0; k < (size_t) numStages; ++k)
    {
        leftStages[k].prepare (sampleRate);
        rightStages[k].prepare (sampleRate);
    }
}

void InputDiffuser::clear() noexcept
{
    for (size_t k = 0; k < (size_t) numStages; ++k)
    {
        leftStages[k].clear();
        rightStages[k].clear();
    }
}

void InputDiffuser::processSample (double* left, double* right) noexcept
{
    for (size_t k = 0; k < (size_t) numStages; ++k)
    {
        leftStages[k].processSample (left);
        rightStages[k].processSample (right);
    }
}

// Each stage overwrites the whole buffer before the next stage reads it, so between stages the
// buffers hold partly diffused samples.
void InputDiffuser::processBlock (double* left, double* right, int numSamples) noexcept
{
    for (size_t k = 0; k < (size_t) numStages; ++k)
    {
        leftStages[k].processBlock (left, numSamples);
        rightStages[k].processBlock (right, numSamples);
    }
}
