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

    ReverbLine();

    /** New zeroed memories for the rate, filters redesigned and cleared, smoothers re-rated. */
    void prepare (double newSampleRate);

    /** One sample through the line, in place; before prepare the sample stays unchanged. */
    void processSample (double* sample) noexcept;

    /** Zeroes the three memories and both filter states; positions, phases and settings stay. */
    void reset() noexcept;

    /** Base times in ms at size factor 1. */
    void setTimes (double allpassAMs, double allpassBMs, double delayLineMs) noexcept;
    /** Written into both allpasses. */
    void setLfoPhaseOffset (double radians) noexcept;
    void setLfoRate (double hz) noexcept;
    void setModDepthMs (double ms) noexcept;
    /** Target scale of all three delays; the line glides there over 20 ms. */
    void setSizeFactor (double factor) noexcept     { sizeFactor = factor; }
    void setFrozen (bool shouldFreeze) noexcept     { frozen = shouldFreeze; }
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
};
