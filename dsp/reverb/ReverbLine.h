#pragma once

#include "AllPass3Detuned.h"
#include "FirstOrderFilter.h"
#include "FractionalDelayBuffer.h"
#include "SmootherGeneric.h"

#include <cstdint>
#include <vector>

/** One line of the reverb network: two allpasses (the second one modulated),
    a one-second ring delay and in-loop high- and low-pass damping.

    All three delays scale with a smoothed size factor. While frozen the size
    holds and the line crossfades over 20 ms from its damped to its undamped
    delay output, so circulating sound no longer loses energy in the filters. */
class ReverbLine
{
public:
    using LineAllPass = AllPass3Detuned<1000>;
    /** Longest block renderOutputs and feedInput take. */
    static constexpr int maxBlock = 64;

    ReverbLine();

    /** New zeroed memories for the rate, filters redesigned and cleared, smoothers re-rated. */
    void prepare (double newSampleRate);

    /** One sample through the line, in place; before prepare the sample stays unchanged. */
    void processSample (double* sample) noexcept;

    /** True while the three delays hold still: frozen, or the size glide has
        settled onto its target. Only then may a block be split as below. */
    bool delaysHold() const noexcept        { return frozen || sizeSettled; }

    /** Whole samples by which the ring's read position trails its write position. */
    int32_t getRingDelaySamples() const noexcept   { return ring.getPositions().wholeDelay(); }

    /** The next numSamples outputs of each of numLines lines (an even number,
        at most maxLanes) into the rows of outputs, row i for lines[i]; outputs
        has rows up to numLines rounded up to a multiple of 4 (the extra rows
        are overwritten). A ring's output depends only on what it received at
        least one delay ago, so while the delays hold and every ring trails by
        at least numSamples whole samples the outputs of a block can be taken
        before its inputs arrive. Call feedInput on each line with the block's
        inputs next: the pair then matches numSamples calls of processSample.
        numSamples is at most maxBlock. The lines' damping runs side by side,
        one line per vector lane. evenSum and oddSum receive, for each sample,
        0.0 plus the outputs of the even (odd) rows in row order. */
    static void renderOutputs (ReverbLine* const* lines, double (*outputs)[maxBlock], int numLines, int numSamples,
                               double* evenSum, double* oddSum) noexcept;

    /** Most lines renderOutputs takes at once. */
    static constexpr int maxLanes = 32;

    /** The block's inputs, gain[k] x from[k] + dry[k], through both allpasses
        into the ring (see renderOutputs). depthMs, if given, is the modulation
        depth of both allpasses for each sample. lfoPhases, if given, are
        phases that the modulated allpass uses where they match its LFO,
        sweepMemo delays it may share with another line (see
        AllPass3Detuned::processBlock). */
    void feedInput (const AudioDev::AllPassKernels::ChainInput& input, int numSamples, const double* depthMs,
                    const LineAllPass::LfoPhases* lfoPhases = nullptr,
                    LineAllPass::SweepMemo* sweepMemo = nullptr) noexcept;

    /** Zeroes the three memories and both filter states; positions, phases and settings stay. */
    void reset() noexcept;

    /** Base times in ms at size factor 1. */
    void setTimes (double allpassAMs, double allpassBMs, double delayLineMs) noexcept;
    /** Written into both allpasses. */
    void setLfoPhaseOffset (double radians) noexcept;
    void setLfoRate (double hz) noexcept;
    void setModDepthMs (double ms) noexcept;
    /** Target scale of all three delays; the line glides there over 20 ms. */
    void setSizeFactor (double factor) noexcept     { sizeFactor = factor; sizeSettled = false; }
    void setFrozen (bool shouldFreeze) noexcept     { frozen = shouldFreeze; freezeSettled = false; }
    void setLowPass (double hz) noexcept            { lowPass.setLowPass (hz); }
    void setHighPass (double hz) noexcept           { highPass.setHighPass (hz); }

    /** (allpassAMs + allpassBMs + delayLineMs) x sizeFactor: the loop time at the target size. */
    double getLoopTimeMs() const noexcept   { return (allpassAMs + allpassBMs + delayLineMs) * sizeFactor; }

    bool isPrepared() const noexcept        { return ring.isAllocated() && allpassA.isPrepared() && allpassB.isPrepared(); }
    double getSizeFactor() const noexcept   { return sizeFactor; }
    bool isFrozen() const noexcept          { return frozen; }
    double getDelayMs() const noexcept      { return delayMs; }
    double getFraction() const noexcept     { return ring.getFraction(); }
    int32_t getDelaySize() const noexcept   { return ring.getSize(); }
    int32_t getWriteIndex() const noexcept  { return ring.getWriteIndex(); }
    int32_t getReadIndex() const noexcept   { return ring.getReadIndex(); }
    const std::vector<float>& getRingMemory() const noexcept   { return ring.getMemory(); }
    const LineAllPass& getAllpassA() const noexcept             { return allpassA; }
    const LineAllPass& getAllpassB() const noexcept             { return allpassB; }
    const FirstOrderFilter& getLowPass() const noexcept         { return lowPass; }
    const FirstOrderFilter& getHighPass() const noexcept        { return highPass; }

private:
    void updateReadPosition() noexcept      { ring.setDelay (delayMs * 0.001 * sampleRate); }
    /** One step of the size glide and the delays that follow it; nothing while frozen or settled. */
    void followSize() noexcept;
    /** One step of the freeze crossfade: 0 damped .. 1 undamped. */
    double nextFreezeWeight() noexcept;

    LineAllPass allpassA;
    LineAllPass allpassB;
    AudioDev::FractionalDelayBuffer<float> ring;
    double sampleRate = 44100.0;
    double delayMs = 0.0;
    FirstOrderFilter lowPass { FirstOrderFilter::Type::lowPass, 20000.0 };
    FirstOrderFilter highPass { FirstOrderFilter::Type::highPass, 20.0 };
    SmootherGeneric<double> freezeSmoother;
    bool frozen = false;
    double allpassAMs = 0.0;
    double allpassBMs = 0.0;
    double delayLineMs = 0.0;
    double sizeFactor = 1.0;
    SmootherGeneric<double> sizeSmoother;
    /** The smoothers have snapped onto their targets: another step would change
        nothing (current = previous = target), so it is skipped until the target,
        the times or the rate change. */
    bool sizeSettled = false;
    bool freezeSettled = false;
};
