#include "ReverbLine.h"

#include "Lanes.h"
#include "VectorPath.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace
{
/** One smoother step, skipped once the smoother has snapped onto its target:
    then current = previous = target and a step would change nothing. */
inline double glide (SmootherGeneric<double>& smoother, double target, bool& settled) noexcept
{
    if (settled)
        return smoother.current;

    bool moving = true;
    const double value = smoother.nextValue (target, moving);
    settled = ! moving;
    return value;
}
} // namespace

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
    sizeSettled = freezeSettled = false;
}

void ReverbLine::processSample (double* sample) noexcept
{
    if (! ring.isAllocated())
        return;

    followSize();
    allpassA.processSample (sample);
    allpassB.processSample (sample);

    const double x = *sample;
    const double a = ring.readWhole (x);
    const double b = ring.readOneBefore();
    ring.write ((float) x);
    const double y = a + (b - a) * ring.getFraction();
    ring.advance();

    const double damped = lowPass.processSample (highPass.processSample (y));
    const double f = nextFreezeWeight();
    *sample = (1.0 - f) * damped + f * y;
}

namespace
{
constexpr int laneCapacity = ReverbLine::maxLanes;

/** One FirstOrderFilter of many lines, one line per lane. */
struct FilterLanes
{
    void pack (const FirstOrderFilter& f, int lane) noexcept
    {
        b0[lane] = f.b0, b1[lane] = f.b1, a1[lane] = f.a1, x1[lane] = f.x1, y1[lane] = f.y1;
    }

    void unpack (FirstOrderFilter& f, int lane) const noexcept
    {
        f.x1 = x1[lane], f.y1 = y1[lane];
    }

    /** One sample of four lanes from lane j on. */
    LUMENFALL_KERNEL AudioDev::Lanes::Double4 step (int j, AudioDev::Lanes::Double4 x) noexcept
    {
        using AudioDev::Lanes::load;
        using AudioDev::Lanes::store;
        const auto y = load (b0 + j) * x + load (b1 + j) * load (x1 + j) - load (a1 + j) * load (y1 + j);
        store (x1 + j, x);
        store (y1 + j, y);
        return y;
    }

    double b0[laneCapacity], b1[laneCapacity], a1[laneCapacity], x1[laneCapacity], y1[laneCapacity];
};

/** The damping filters and freeze fades of many lines, one line per lane. */
struct DampingLanes
{
    FilterLanes high, low;
    double fadeCurrent[laneCapacity], fadePrevious[laneCapacity], fadeCoefficient[laneCapacity], fadeTarget[laneCapacity];
    /** All ones where the fade moved at the last step. */
    int64_t fadeMoving[laneCapacity];
};

/** Per sample and lane the same steps as ReverbLine::processSample after the
    ring: high-pass, low-pass, one step of the freeze fade and the crossfade.
    A fade that has settled onto its target stays there when stepped again
    (current = previous = target), so every lane is stepped alike. The rows
    of signals (one per lane, samples along the row) are read and written four
    samples of four lanes at a time, turned by a 4 x 4 transposition. */
struct DampLanes
{
    using Double4 = AudioDev::Lanes::Double4;
    using Mask4 = AudioDev::Lanes::Mask4;

    /** Rows to columns and back (its own inverse). */
    static LUMENFALL_KERNEL void transpose (Double4& a, Double4& b, Double4& c, Double4& d) noexcept
    {
        const Double4 ab02 = __builtin_shuffle (a, b, Mask4 { 0, 4, 2, 6 });
        const Double4 ab13 = __builtin_shuffle (a, b, Mask4 { 1, 5, 3, 7 });
        const Double4 cd02 = __builtin_shuffle (c, d, Mask4 { 0, 4, 2, 6 });
        const Double4 cd13 = __builtin_shuffle (c, d, Mask4 { 1, 5, 3, 7 });
        a = __builtin_shuffle (ab02, cd02, Mask4 { 0, 1, 4, 5 });
        b = __builtin_shuffle (ab13, cd13, Mask4 { 0, 1, 4, 5 });
        c = __builtin_shuffle (ab02, cd02, Mask4 { 2, 3, 6, 7 });
        d = __builtin_shuffle (ab13, cd13, Mask4 { 2, 3, 6, 7 });
    }

    /** One sample of four lanes from j on. */
    static LUMENFALL_KERNEL Double4 step (DampingLanes& d, int j, Double4 y) noexcept
    {
        using namespace AudioDev::Lanes;

        const Double4 h = d.high.step (j, y);
        const Double4 l = d.low.step (j, h);

        const Double4 current = load (d.fadeCurrent + j);
        const Double4 previous = load (d.fadePrevious + j);
        const Double4 target = load (d.fadeTarget + j);
        const Double4 next = (target - current) * load (d.fadeCoefficient + j) + current;
        const Mask4 moving = next != previous;
        const Double4 f = select (moving, next, target);
        store (d.fadePrevious + j, select (moving, current, target));
        store (d.fadeCurrent + j, f);
        std::memcpy (d.fadeMoving + j, &moving, sizeof moving);

        return (1.0 - f) * l + f * y;
    }

    static LUMENFALL_KERNEL void run (DampingLanes* lanes, double (*signals)[ReverbLine::maxBlock], int numLanes, int numSamples) noexcept
    {
        using namespace AudioDev::Lanes;
        auto& d = *lanes;
        const int whole = numSamples / width * width;

        for (int k = 0; k < whole; k += width)
        {
            for (int j = 0; j < numLanes; j += width)
            {
                Double4 s0 = load (signals[j] + k), s1 = load (signals[j + 1] + k);
                Double4 s2 = load (signals[j + 2] + k), s3 = load (signals[j + 3] + k);
                transpose (s0, s1, s2, s3);
                s0 = step (d, j, s0);
                s1 = step (d, j, s1);
                s2 = step (d, j, s2);
                s3 = step (d, j, s3);
                transpose (s0, s1, s2, s3);
                store (signals[j] + k, s0);
                store (signals[j + 1] + k, s1);
                store (signals[j + 2] + k, s2);
                store (signals[j + 3] + k, s3);
            }
        }

        for (int k = whole; k < numSamples; ++k)
        {
            for (int j = 0; j < numLanes; j += width)
            {
                const Double4 out = step (d, j, Double4 { signals[j][k], signals[j + 1][k], signals[j + 2][k], signals[j + 3][k] });

                for (int lane = 0; lane < width; ++lane)
                    signals[j + lane][k] = out[lane];
            }
        }
    }
};
} // namespace

void ReverbLine::renderOutputs (ReverbLine* const* lines, double (*outputs)[maxBlock], int numLines, int numSamples) noexcept
{
    // The delayed samples of each ring first, as processSample reads them. The
    // read positions walk on from where they stand; the writes that come with
    // feedInput lie at least one delay ahead of every read made here.
    for (int i = 0; i < numLines; ++i)
    {
        const auto& ring = lines[i]->ring;
        AudioDev::AllPassKernels::readAhead (ring.getPositions(), ring.getMemory().data(), outputs[i], numSamples);
    }

    // Then the damping of all lines side by side. Rows beyond numLines up to
    // the next whole vector run on silence (their lanes copy line 0's
    // settings) and are dropped.
    DampingLanes lanes;
    const int numLanes = (numLines + AudioDev::Lanes::width - 1) / AudioDev::Lanes::width * AudioDev::Lanes::width;

    for (int j = 0; j < numLanes; ++j)
    {
        const bool used = j < numLines;
        const ReverbLine& line = *lines[used ? j : 0];

        if (! used)
            std::fill (outputs[j], outputs[j] + maxBlock, 0.0);

        lanes.high.pack (line.highPass, j);
        lanes.low.pack (line.lowPass, j);
        lanes.fadeCurrent[j] = line.freezeSmoother.current;
        lanes.fadePrevious[j] = line.freezeSmoother.previous;
        lanes.fadeCoefficient[j] = line.freezeSmoother.coefficient;
        lanes.fadeTarget[j] = line.frozen ? 1.0 : 0.0;
        lanes.fadeMoving[j] = line.freezeSettled ? 0 : -1;
    }

    AudioDev::VectorPath::run<DampLanes> (&lanes, outputs, numLanes, numSamples);

    for (int j = 0; j < numLines; ++j)
    {
        ReverbLine& line = *lines[j];
        lanes.high.unpack (line.highPass, j);
        lanes.low.unpack (line.lowPass, j);
        line.freezeSmoother.current = lanes.fadeCurrent[j];
        line.freezeSmoother.previous = lanes.fadePrevious[j];
        line.freezeSettled = numSamples > 0 ? lanes.fadeMoving[j] == 0 : line.freezeSettled;
    }
}

void ReverbLine::feedInput (double* samples, int numSamples, const double* depthMs,
                            const LineAllPass::LfoPhases* lfoPhases, LineAllPass::SweepMemo* sweepMemo) noexcept
{
    allpassA.processBlock (samples, numSamples, depthMs);
    allpassB.processBlock (samples, numSamples, depthMs, lfoPhases, sweepMemo);

    // Into the ring.
    auto p = ring.getPositions();
    AudioDev::AllPassKernels::writeStretch (p, ring.data(), samples, numSamples);
    ring.setPositions (p);

    // What the next block writes, asked for now.
    allpassA.prefetchForWriting (maxBlock);
    allpassB.prefetchForWriting (maxBlock);
    ring.prefetchForWriting (maxBlock);
}

void ReverbLine::followSize() noexcept
{
    if (frozen || sizeSettled)
        return;

    const double s = glide (sizeSmoother, sizeFactor, sizeSettled);
    allpassA.setBaseDelayMs (s * allpassAMs);
    allpassB.setBaseDelayMs (s * allpassBMs);
    delayMs = s * delayLineMs;
    updateReadPosition();
}

double ReverbLine::nextFreezeWeight() noexcept
{
    return glide (freezeSmoother, frozen ? 1.0 : 0.0, freezeSettled);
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
    sizeSettled = false;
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
