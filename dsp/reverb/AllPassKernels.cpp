#include "AllPassKernels.h"

#include "Lanes.h"
#include "VectorPath.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace AudioDev::AllPassKernels
{
namespace
{
bool sameBits (double a, double b) noexcept
{
    return std::memcmp (&a, &b, sizeof a) == 0;
}

/** One sample through an allpass at the current positions, in place: the
    read (the input itself under one sample), interpolated with the sample
    before, w = x - g v written, g w + v out, both positions moved on. */
LUMENFALL_KERNEL void stepOnce (Positions& p, float* memory, double g, double& x) noexcept
{
    const double a = p.readsInput() ? x : (double) memory[p.readIndex];
    const double b = memory[p.oneBeforeRead()];
    const double v = a + (b - a) * p.fraction;
    const double w = x - g * v;
    memory[p.writeIndex] = (float) w;
    p.advance();
    x = g * w + v;
}

struct SweptStretch
{
    static LUMENFALL_KERNEL void run (Positions* positions, float* memory, const Sweep* sweep,
                                      const double* phases, double* x, int n, SweepMemo* memo) noexcept
    {
        SweepMemo local;
        applyDelays (*positions, memory, sweep->coefficient, x, n, delaysFor (positions->size, sweep, phases, n, memo, local));
    }

    /** The delays of the sweep over the stretch: the memo's when it holds
        this sweep's, else worked out (and left in the memo, when there is
        one and the depth is fixed; otherwise in local). */
    static LUMENFALL_KERNEL const SweepMemo& delaysFor (int32_t size, const Sweep* sweep, const double* phases, int n,
                                                       SweepMemo* memo, SweepMemo& local) noexcept
    {
        const bool remember = memo != nullptr && sweep->depthPerSample == nullptr;
        SweepMemo::Key key;

        if (remember)
        {
            key.startPhase = phases[0];
            key.increment = sweep->phaseIncrement;
            key.phaseOffset = sweep->phaseOffset;
            key.twoPi = sweep->twoPi;
            key.baseDelayMs = sweep->baseDelayMs;
            key.samplesPerMs = sweep->samplesPerMs;
            key.depthMs = sweep->depthMs;
            key.size = size;
            key.length = n;

            if (memo->valid && memo->key == key)
                return *memo;
        }

        SweepMemo& delays = remember ? *memo : local;
        workOutDelays (size, sweep, phases, n, delays);

        if (remember)
        {
            memo->key = key;
            memo->valid = true;
        }

        return delays;
    }

    /** The delay of each sample of the stretch from the LFO, in samples, kept
        within the memory and split into whole samples and the rest. */
    static LUMENFALL_KERNEL void workOutDelays (int32_t size, const Sweep* sweep, const double* phases, int n,
                                                SweepMemo& out) noexcept
    {
        using namespace Lanes;
        const double twoPi = sweep->twoPi;
        const double half = twoPi * 0.5;

        // Whole groups of lanes: a stretch that ends inside one is padded by
        // copies of its last phase and depth (the extra lanes are dropped).
        const int padded = (n + width - 1) / width * width;
        double phasePad[maxStretch], depthPad[maxStretch];
        const double* phase = phases;
        const double* depth = sweep->depthPerSample;

        if (padded != n)
        {
            std::copy (phases, phases + n, phasePad);
            std::fill (phasePad + n, phasePad + padded, phases[n - 1]);
            phase = phasePad;

            if (depth != nullptr)
            {
                std::copy (depth, depth + n, depthPad);
                std::fill (depthPad + n, depthPad + padded, depth[n - 1]);
                depth = depthPad;
            }
        }

        // Phase plus offset, wrapped while over half a turn: a phase within
        // (-half, half] and an offset within one turn need at most two turns
        // back, any other the loop after.
        double theta[maxStretch];
        Mask4 overHalf {};

        for (int k = 0; k < padded; k += width)
        {
            const Double4 t0 = load (phase + k) + sweep->phaseOffset;
            const Double4 t1 = select (t0 > half, t0 - twoPi, t0);
            const Double4 t2 = select (t1 > half, t1 - twoPi, t1);
            store (theta + k, t2);
            overHalf |= t2 > half;
        }

        if ((overHalf[0] | overHalf[1] | overHalf[2] | overHalf[3]) != 0)
            for (int k = 0; k < n; ++k)
                while (theta[k] > half)
                    theta[k] -= twoPi;

        // The delay from the LFO (lfoShape lane by lane), kept within the
        // memory (Positions::clampDelay), split into whole samples and the rest.
        double* delaySamples = out.delaySamples;
        double* rest = out.rest;
        int32_t* whole = out.whole;
        const Double4 longest = broadcast ((double) (size - 1));
        const Double4 zero = broadcast (0.0);
        const Double4 fixedDepth = broadcast (sweep->depthMs);
        Int4 shortestWhole4 = Int4 {} + INT32_MAX;
        Int4 longestWhole4 = Int4 {} + INT32_MIN;

        for (int k = 0; k < padded; k += width)
        {
            const Float4 t = toFloat (load (theta + k));
            const Float4 m = abs (t);
            const Float4 r = (1.312236f * m - 0.417698f * m * m) * 0.96525097f;
            const Double4 shape = toDouble (flipSignWhereNegative (r, t));

            const Double4 depthMs = depth != nullptr ? load (depth + k) : fixedDepth;
            const Double4 d = sweep->baseDelayMs + depthMs * 0.5 * shape;
            const Double4 samples = select (zero < d, d, zero) * sweep->samplesPerMs;
            store (delaySamples + k, samples);

            const Double4 positive = select (samples > zero, samples, zero);
            const Double4 clamped = select (positive > longest, longest, positive);
            const Int4 w = truncate (clamped);
            storeInts (whole + k, w);
            store (rest + k, clamped - toDouble (w));
            shortestWhole4 = select (w < shortestWhole4, w, shortestWhole4);
            longestWhole4 = select (w > longestWhole4, w, longestWhole4);
        }

        out.shortestWhole = std::min (std::min (shortestWhole4[0], shortestWhole4[1]), std::min (shortestWhole4[2], shortestWhole4[3]));
        out.longestWhole = std::max (std::max (longestWhole4[0], longestWhole4[1]), std::max (longestWhole4[2], longestWhole4[3]));
    }

    /** The stretch through the memory with the delays worked out. */
    static LUMENFALL_KERNEL void applyDelays (Positions& p, float* memory, double g, double* x, int n,
                                              const SweepMemo& delays) noexcept
    {
        const int32_t size = p.size;
        const double* delaySamples = delays.delaySamples;
        const double* rest = delays.rest;
        const int32_t* whole = delays.whole;
        const int32_t shortestWhole = delays.shortestWhole;
        const int32_t longestWhole = delays.longestWhole;

        if (shortestWhole < n)
        {
            // Some read reaches into the stretch: one sample at a time.
            for (int k = 0; k < n; ++k)
            {
                p.setDelay (delaySamples[k], whole[k], rest[k]);
                stepOnce (p, memory, g, x[k]);
            }

            return;
        }

        // Every delay spans the stretch, so no read meets a sample written in
        // it. The whole delay changes only every few hundred samples: within a
        // run of one whole delay the reads are contiguous, and the run is taken
        // in loops in which neither position wraps, as for a fixed delay.
        int32_t write = p.writeIndex;
        int32_t read = 0;

        for (int k = 0; k < n;)
        {
            const int32_t delay = whole[k];
            int end = k + 1;

            if (shortestWhole == longestWhole) // one run (the padding repeats the last delay)
                end = n;

            while (end < n && whole[end] == delay)
                ++end;

            read = write - delay;
            read += read < 0 ? size : 0;

            while (k < end)
            {
                if (read == 0) // the sample before lies at the far end
                {
                    const double a = memory[0];
                    const double v = a + ((double) memory[size - 1] - a) * rest[k];
                    const double w = x[k] - g * v;
                    memory[write] = (float) w;
                    x[k] = g * w + v;
                    ++k;
                    read = 1;
                    write = write + 1 >= size ? 0 : write + 1;
                    continue;
                }

                const int length = std::min ({ end - k, size - read, size - write });
                const float* now = memory + read;
                const float* before = now - 1;
                float* written = memory + write;
                double* in = x + k;
                const double* fraction = rest + k;

                for (int j = 0; j < length; ++j)
                {
                    const double a = now[j];
                    const double v = a + ((double) before[j] - a) * fraction[j];
                    const double w = in[j] - g * v;
                    written[j] = (float) w;
                    in[j] = g * w + v;
                }

                k += length;
                read += length;
                read -= read >= size ? size : 0;
                write += length;
                write -= write >= size ? size : 0;
            }
        }

        // Where n single steps would have left the positions.
        p.writeIndex = write;
        p.readIndex = read;
        p.fraction = rest[n - 1];
        p.lastDelay = delaySamples[n - 1];
    }
};
struct FixedStretch
{
    static LUMENFALL_KERNEL void run (Positions* positions, float* memory, double g, double* x, int numSamples) noexcept
    {
        auto& p = *positions;

        // One sample at a time: the reads may meet samples written in this block.
        if (p.readsInput() || p.wholeDelay() < numSamples)
        {
            for (int i = 0; i < numSamples; ++i)
                stepOnce (p, memory, g, x[i]);

            return;
        }

        // The delay spans the block: nothing read here is written in it, so the
        // block is taken in stretches in which neither position wraps.
        const double f = p.fraction;

        p.walk (numSamples,
                [&] (int i, int n)
                {
                    const float* now = memory + p.readIndex;
                    const float* before = now - 1;
                    float* written = memory + p.writeIndex;
                    double* in = x + i;

                    for (int j = 0; j < n; ++j)
                    {
                        const double a = now[j];
                        const double v = a + ((double) before[j] - a) * f;
                        const double w = in[j] - g * v;
                        written[j] = (float) w;
                        in[j] = g * w + v;
                    }
                },
                [&] (int i)
                {
                    const double a = memory[0];
                    const double v = a + ((double) memory[p.size - 1] - a) * f;
                    const double w = x[i] - g * v;
                    memory[p.writeIndex] = (float) w;
                    x[i] = g * w + v;
                });
    }
};

struct ReadAhead
{
    static LUMENFALL_KERNEL void run (const Positions* positions, const float* memory, double* y, int numSamples) noexcept
    {
        auto p = *positions;
        const double f = p.fraction;

        for (int k = 0; k < numSamples;)
        {
            if (p.readIndex == 0) // the sample before lies at the far end
            {
                const double a = memory[0];
                y[k++] = a + ((double) memory[p.size - 1] - a) * f;
                p.skip (1);
                continue;
            }

            const int n = std::min (numSamples - k, p.size - p.readIndex);
            const float* now = memory + p.readIndex;
            const float* before = now - 1;
            double* out = y + k;

            for (int j = 0; j < n; ++j)
            {
                const double a = now[j];
                out[j] = a + ((double) before[j] - a) * f;
            }

            p.skip (n);
            k += n;
        }
    }
};

struct WriteStretch
{
    static LUMENFALL_KERNEL void run (Positions* positions, float* memory, const double* x, int numSamples) noexcept
    {
        auto& p = *positions;

        for (int k = 0; k < numSamples;)
        {
            const int n = std::min (numSamples - k, p.size - p.writeIndex);
            float* written = memory + p.writeIndex;
            const double* in = x + k;

            for (int j = 0; j < n; ++j)
                written[j] = (float) in[j];

            p.skip (n);
            k += n;
        }
    }
};

struct ChainStretch
{
    static LUMENFALL_KERNEL void run (const ChainInput* input, FixedStage* fixed, SweptStage* swept, RingStage* ring, int n,
                                      SweepMemo* memo) noexcept
    {
        SweepMemo local;
        const SweepMemo& delays = SweptStretch::delaysFor (swept->p.size, &swept->sweep, swept->phases, n, memo, local);

        if (fixed->p.wholeDelay() >= n && delays.shortestWhole >= n)
        {
            onePass (*input, *fixed, *swept, *ring, n, delays);
            return;
        }

        // Some read reaches into the stretch: stage after stage, each as on its own.
        double x[maxStretch];

        for (int k = 0; k < n; ++k)
            x[k] = input->gain[k] * input->from[k] + input->dry[k];

        FixedStretch::run (&fixed->p, fixed->memory, fixed->coefficient, x, n);
        SweptStretch::applyDelays (swept->p, swept->memory, swept->sweep.coefficient, x, n, delays);
        WriteStretch::run (&ring->p, ring->memory, x, n);
    }

    /** Every delay spans the stretch, so no read meets a sample written in it:
        each sample goes through both allpasses into the ring before the next,
        four at a time, in runs in which no position wraps and the swept
        allpass's whole delay holds. */
    static LUMENFALL_KERNEL void onePass (const ChainInput& input, FixedStage& fixed, SweptStage& swept, RingStage& ring, int n,
                                          const SweepMemo& delays) noexcept
    {
        using namespace Lanes;
        float* const fixedMemory = fixed.memory;
        float* const sweptMemory = swept.memory;
        float* const ringMemory = ring.memory;
        const int32_t fixedSize = fixed.p.size, sweptSize = swept.p.size, ringSize = ring.p.size;
        const double gFixed = fixed.coefficient, gSwept = swept.sweep.coefficient, fixedFraction = fixed.p.fraction;
        const int32_t* whole = delays.whole;
        const double* rest = delays.rest;
        int32_t fixedRead = fixed.p.readIndex, fixedWrite = fixed.p.writeIndex;
        int32_t sweptRead = 0, sweptWrite = swept.p.writeIndex, ringWrite = ring.p.writeIndex;

        const auto moveOn = [] (int32_t& index, int32_t count, int32_t size)
        {
            index += count;
            index -= index >= size ? size : 0;
        };

        for (int k = 0; k < n;)
        {
            // The swept allpass's whole delay changes only every few hundred samples.
            const int32_t delay = whole[k];
            int end = delays.shortestWhole == delays.longestWhole ? n : k + 1;

            while (end < n && whole[end] == delay)
                ++end;

            sweptRead = sweptWrite - delay;
            sweptRead += sweptRead < 0 ? sweptSize : 0;

            while (k < end)
            {
                // A read at position 0 interpolates with the far end: one sample.
                const bool atStart = fixedRead == 0 || sweptRead == 0;
                const int length = atStart ? 1
                                           : std::min ({ end - k, fixedSize - fixedRead, fixedSize - fixedWrite,
                                                         sweptSize - sweptRead, sweptSize - sweptWrite, ringSize - ringWrite });
                const double* gain = input.gain + k;
                const double* from = input.from + k;
                const double* dry = input.dry + k;
                const double* fraction = rest + k;
                int j = 0;

                if (! atStart)
                {
                    const float* fixedNow = fixedMemory + fixedRead;
                    const float* sweptNow = sweptMemory + sweptRead;
                    float* fixedOut = fixedMemory + fixedWrite;
                    float* sweptOut = sweptMemory + sweptWrite;
                    float* ringOut = ringMemory + ringWrite;
                    const Double4 g1 = broadcast (gFixed), g2 = broadcast (gSwept), f1 = broadcast (fixedFraction);

                    for (; j + width <= length; j += width)
                    {
                        Double4 x = load (gain + j) * load (from + j) + load (dry + j);

                        Double4 a = toDouble (loadFloats (fixedNow + j));
                        Double4 v = a + (toDouble (loadFloats (fixedNow + j - 1)) - a) * f1;
                        Double4 w = x - g1 * v;
                        storeFloats (fixedOut + j, toFloat (w));
                        x = g1 * w + v;

                        a = toDouble (loadFloats (sweptNow + j));
                        v = a + (toDouble (loadFloats (sweptNow + j - 1)) - a) * load (fraction + j);
                        w = x - g2 * v;
                        storeFloats (sweptOut + j, toFloat (w));
                        x = g2 * w + v;

                        storeFloats (ringOut + j, toFloat (x));
                    }
                }

                // The rest of the run (and a sample read at position 0) one at a time.
                for (; j < length; ++j)
                {
                    const int32_t r1 = fixedRead + j, w1 = fixedWrite + j, r2 = sweptRead + j, w2 = sweptWrite + j;
                    double x = gain[j] * from[j] + dry[j];

                    double a = fixedMemory[r1];
                    double v = a + ((double) fixedMemory[r1 == 0 ? fixedSize - 1 : r1 - 1] - a) * fixedFraction;
                    double w = x - gFixed * v;
                    fixedMemory[w1] = (float) w;
                    x = gFixed * w + v;

                    a = sweptMemory[r2];
                    v = a + ((double) sweptMemory[r2 == 0 ? sweptSize - 1 : r2 - 1] - a) * fraction[j];
                    w = x - gSwept * v;
                    sweptMemory[w2] = (float) w;
                    x = gSwept * w + v;

                    ringMemory[ringWrite + j] = (float) x;
                }

                k += length;
                moveOn (fixedRead, length, fixedSize);
                moveOn (fixedWrite, length, fixedSize);
                moveOn (sweptRead, length, sweptSize);
                moveOn (sweptWrite, length, sweptSize);
                moveOn (ringWrite, length, ringSize);
            }
        }

        // Where the three stages on their own would have left the positions.
        fixed.p.readIndex = fixedRead;
        fixed.p.writeIndex = fixedWrite;
        swept.p.readIndex = sweptRead;
        swept.p.writeIndex = sweptWrite;
        swept.p.fraction = rest[n - 1];
        swept.p.lastDelay = delays.delaySamples[n - 1];
        ring.p.skip (n);
    }
};
} // namespace

void LfoPhases::compute (double phase, double step, double twoPi, int n) noexcept
{
    start = phase;
    increment = step;
    length = n;

    for (int k = 0; k < n; ++k)
    {
        at[k] = phase;
        phase += step;

        while (phase > twoPi * 0.5)
            phase -= twoPi;
    }

    at[n] = phase;
}

bool LfoPhases::covers (double phase, double step, int n) const noexcept
{
    return n <= length && sameBits (phase, start) && sameBits (step, increment);
}

void sweptStretch (Positions& p, float* memory, const Sweep& sweep, const double* phases, double* x, int n,
                   SweepMemo* memo) noexcept
{
    VectorPath::run<SweptStretch> (&p, memory, &sweep, phases, x, n, memo);
}

bool SweepMemo::Key::operator== (const Key& other) const noexcept
{
    return sameBits (startPhase, other.startPhase) && sameBits (increment, other.increment)
        && sameBits (phaseOffset, other.phaseOffset) && sameBits (twoPi, other.twoPi)
        && sameBits (baseDelayMs, other.baseDelayMs) && sameBits (samplesPerMs, other.samplesPerMs)
        && sameBits (depthMs, other.depthMs) && size == other.size && length == other.length;
}

void fixedStretch (Positions& p, float* memory, double g, double* x, int numSamples) noexcept
{
    VectorPath::run<FixedStretch> (&p, memory, g, x, numSamples);
}

void readAhead (const Positions& p, const float* memory, double* y, int numSamples) noexcept
{
    VectorPath::run<ReadAhead> (&p, memory, y, numSamples);
}

void writeStretch (Positions& p, float* memory, const double* x, int numSamples) noexcept
{
    VectorPath::run<WriteStretch> (&p, memory, x, numSamples);
}

void chainStretch (const ChainInput& input, FixedStage& fixed, SweptStage& swept, RingStage& ring, int n,
                   SweepMemo* memo) noexcept
{
    VectorPath::run<ChainStretch> (&input, &fixed, &swept, &ring, n, memo);
}
} // namespace AudioDev::AllPassKernels
