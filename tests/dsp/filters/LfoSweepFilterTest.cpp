/*
 * Checks an LfoSweepFilter's defaults, and which parts of its state prepare and reset clear and
 * which they keep. prepare zeroes every stage memory and recomputes the LFO step from the new
 * rate. reset zeroes the stages, the LFO phase and the step, but keeps the rate and the sweep
 * limits.
 */
#include "LfoSweepFilter.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// True only if every value in every stage is exactly zero.
bool stagesClear (const LfoSweepFilter& f)
{
    for (const auto& stage : f.stages)
        for (double v : stage)
            if (v != 0.0)
                return false;

    return true;
}
} // namespace

TEST (LfoSweepFilter, ConstructsWithTheEngineSettings)
{
    auto f = std::make_unique<LfoSweepFilter>();
    EXPECT_EQ (f->sampleRate, 44100.0);
    EXPECT_EQ (f->lowerHz, 250.0);
    EXPECT_EQ (f->upperHz, 2500.0);
    EXPECT_EQ (f->sweepValues[0], 0.0);
    EXPECT_EQ (f->sweepValues[1], 0.0);
    EXPECT_EQ (f->sweepCoefficient, 0.00625);
    EXPECT_EQ (f->sweepState, 0.0);
    EXPECT_EQ (f->numStages, 6);
    EXPECT_TRUE (stagesClear (*f));
    EXPECT_EQ (f->lfo.sampleRate, 44100.0);
    EXPECT_EQ (f->lfo.lfoRateHz, 0.2);
    EXPECT_EQ (f->lfo.lfoPhase, 0.0);
    // Step per sample in radians: 0.2 Hz divided by the sample rate, times 6.28318530718.
    EXPECT_EQ (f->lfo.lfoIncrement, 2.8495171461133788e-05); // 0.2 / 44100 x 6.28318530718
}

TEST (LfoSweepFilter, PrepareClearsTheStagesAndRetunesTheLfo)
{
    auto f = std::make_unique<LfoSweepFilter>();

    // 0.2 / fs x 6.28318530718
    struct Case { double fs, step; };
    for (auto c : { Case { 48000.0, 2.617993877991667e-05 }, Case { 96000.0, 1.3089969389958335e-05 },
                    Case { 44100.0, 2.8495171461133788e-05 } })
    {
        // A value planted before each prepare proves that prepare itself clears the stages.
        f->stages[5][10] = 1.0;
        f->prepare (c.fs);
        EXPECT_EQ (f->sampleRate, c.fs);
        EXPECT_TRUE (stagesClear (*f));
        EXPECT_EQ (f->lfo.lfoIncrement, c.step);
    }
}

TEST (LfoSweepFilter, ResetClearsStagesPhaseAndStepButNotTheSettings)
{
    auto f = std::make_unique<LfoSweepFilter>();
    // reset must also work before any prepare.
    f->reset(); // before prepare
    f->prepare (48000.0);

    f->stages[0][0] = 0.5;
    f->stages[3][7] = -2.0;
    f->lfo.lfoPhase = 1.25;
    f->reset();

    EXPECT_TRUE (stagesClear (*f));
    EXPECT_EQ (f->lfo.lfoPhase, 0.0);
    // reset leaves the step at zero; the next prepare at the same rate restores it.
    EXPECT_EQ (f->lfo.lfoIncrement, 0.0);
    EXPECT_EQ (f->sampleRate, 48000.0);
    EXPECT_EQ (f->lowerHz, 250.0);
    EXPECT_EQ (f->upperHz, 2500.0);
    EXPECT_EQ (f->lfo.lfoRateHz, 0.2);

    f->prepare (48000.0);
    EXPECT_EQ (f->lfo.lfoIncrement, 2.617993877991667e-05);
}
