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
    The rows of signals (one per lane, samples along the row) are read and
    written four samples of four lanes at a time, turned by a 4 x 4
    transposition, and summed on the way: the even rows into one sum, the odd
    rows into the other, in row order. */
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

    /** Four lanes' states, held in registers over a few samples. */
    struct Group
    {
        Double4 highX1, highY1, lowX1, lowY1, fadeCurrent, fadePrevious;
        Mask4 fadeMoving;

        LUMENFALL_KERNEL Group (const DampingLanes& d, int j) noexcept
        {
            using AudioDev::Lanes::load;
            highX1 = load (d.high.x1 + j), highY1 = load (d.high.y1 + j);
            lowX1 = load (d.low.x1 + j), lowY1 = load (d.low.y1 + j);
            fadeCurrent = load (d.fadeCurrent + j), fadePrevious = load (d.fadePrevious + j);
            std::memcpy (&fadeMoving, d.fadeMoving + j, sizeof fadeMoving);
        }

        LUMENFALL_KERNEL void save (DampingLanes& d, int j) const noexcept
        {
            using AudioDev::Lanes::store;
            store (d.high.x1 + j, highX1), store (d.high.y1 + j, highY1);
            store (d.low.x1 + j, lowX1), store (d.low.y1 + j, lowY1);
            store (d.fadeCurrent + j, fadeCurrent), store (d.fadePrevious + j, fadePrevious);
            std::memcpy (d.fadeMoving + j, &fadeMoving, sizeof fadeMoving);
        }

        /** One sample. A settled fade (current = previous = target) stays
            where it is when stepped, so with settled fades its step is left out. */
        template <bool fadesSettled>
        LUMENFALL_KERNEL Double4 step (const DampingLanes& d, int j, Double4 y) noexcept
        {
            using namespace AudioDev::Lanes;

            const Double4 h = load (d.high.b0 + j) * y + load (d.high.b1 + j) * highX1 - load (d.high.a1 + j) * highY1;
            highX1 = y;
            highY1 = h;
            const Double4 l = load (d.low.b0 + j) * h + load (d.low.b1 + j) * lowX1 - load (d.low.a1 + j) * lowY1;
            lowX1 = h;
            lowY1 = l;

            if constexpr (! fadesSettled)
            {
                const Double4 target = load (d.fadeTarget + j);
                const Double4 next = (target - fadeCurrent) * load (d.fadeCoefficient + j) + fadeCurrent;
                fadeMoving = next != fadePrevious;
                fadePrevious = select (fadeMoving, fadeCurrent, target);
                fadeCurrent = select (fadeMoving, next, target);
            }

            const Double4 f = fadeCurrent;
            return (1.0 - f) * l + f * y;
        }
    };

    static LUMENFALL_KERNEL void run (DampingLanes* lanes, double (*signals)[ReverbLine::maxBlock], int numRows, int numSamples,
                                      double* evenSum, double* oddSum) noexcept
    {
        bool settled = true;

        for (int j = 0; j < numRows; ++j)
            settled = settled && lanes->fadeMoving[j] == 0;

        if (settled)
            runLanes<true> (*lanes, signals, numRows, numSamples, evenSum, oddSum);
        else
            runLanes<false> (*lanes, signals, numRows, numSamples, evenSum, oddSum);
    }

    template <bool fadesSettled>
    static LUMENFALL_KERNEL void runLanes (DampingLanes& d, double (*signals)[ReverbLine::maxBlock], int numRows, int numSamples,
                                           double* evenSum, double* oddSum) noexcept
    {
        using namespace AudioDev::Lanes;
        const int whole = numSamples / width * width;

        for (int k = 0; k < whole; k += width)
        {
            Double4 even = broadcast (0.0), odd = broadcast (0.0);

            for (int j = 0; j < numRows; j += width)
            {
                Double4 s0 = load (signals[j] + k), s1 = load (signals[j + 1] + k);
                Double4 s2 = load (signals[j + 2] + k), s3 = load (signals[j + 3] + k);
                transpose (s0, s1, s2, s3);
                Group g (d, j);
                s0 = g.template step<fadesSettled> (d, j, s0);
                s1 = g.template step<fadesSettled> (d, j, s1);
                s2 = g.template step<fadesSettled> (d, j, s2);
                s3 = g.template step<fadesSettled> (d, j, s3);
                g.save (d, j);
                transpose (s0, s1, s2, s3);
                store (signals[j] + k, s0);
                store (signals[j + 1] + k, s1);
                store (signals[j + 2] + k, s2);
                store (signals[j + 3] + k, s3);

                // Rows come in pairs; the last group may hold one pair only.
                even += s0;
                odd += s1;

                if (j + 2 < numRows)
                {
                    even += s2;
                    odd += s3;
                }
            }

            store (evenSum + k, even);
            store (oddSum + k, odd);
        }

        for (int k = whole; k < numSamples; ++k)
        {
            double even = 0.0, odd = 0.0;

            for (int j = 0; j < numRows; j += width)
            {
                Group g (d, j);
                const Double4 out = g.template step<fadesSettled> (d, j, Double4 { signals[j][k], signals[j + 1][k], signals[j + 2][k], signals[j + 3][k] });
                g.save (d, j);

                for (int lane = 0; lane < width; ++lane)
                    signals[j + lane][k] = out[lane];

                even += out[0];
                odd += out[1];

                if (j + 2 < numRows)
                {
                    even += out[2];
                    odd += out[3];
                }
            }

            evenSum[k] = even;
            oddSum[k] = odd;
        }
    }
};
} // namespace

void ReverbLine::renderOutputs (ReverbLine* const* lines, double (*outputs)[maxBlock], int numLines, int numSamples,
                                double* evenSum, double* oddSum) noexcept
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

    AudioDev::VectorPath::run<DampLanes> (&lanes, outputs, numLines, numSamples, evenSum, oddSum);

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

void ReverbLine::feedInput (const AudioDev::AllPassKernels::ChainInput& input, int numSamples, const double* depthMs,
                            const LineAllPass::LfoPhases* lfoPhases, LineAllPass::SweepMemo* sweepMemo) noexcept
{
    LineAllPass::processChain (allpassA, allpassB, ring, input, numSamples, depthMs, lfoPhases, sweepMemo);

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
