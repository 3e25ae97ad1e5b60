/*
 * Vectorised kernels for an LFO-swept allpass whose memory holds floats, one stretch of samples at
 * a time. LfoPhases computes a stretch's phases once and, by exact bit comparison of start and
 * step, tells whether they can be reused for a stretch no longer than its own. sweptStretch passes
 * the positions, memory, sweep and those phases to SweptStretch::run through VectorPath::run. That
 * routine computes every sample's delay four lanes at a time and then either steps sample by
 * sample or, when no read can reach a value written in the same stretch, gathers all reads, does
 * the arithmetic in lanes and writes the results back in at most two runs.
 */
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
// Compares bits, so -0.0 and 0.0 differ and a NaN matches itself, which == would not give.
bool sameBits (double a, double b) noexcept
{
    return std::memcmp (&a, &b, sizeof a) == 0;
}

/** n values from source, then copies of fill up to the next multiple of the lane width. */
template <typename T>
LUMENFALL_KERNEL int padToLanes (T* target, const T* source, int n, T fill) noexcept
{
    // Rounds up to the lane width: with a width of 4, n = 5 gives padded = 8, i.e. five copied
    // values and three fill values. The target must hold padded values.
    const int padded = (n + Lanes::width - 1) / Lanes::width * Lanes::width;
    std::copy (source, source + n, target);
    std::fill (target + n, target + padded, fill);
    return padded;
}

struct SweptStretch
{
    static LUMENFALL_KERNEL void run (Positions* positions, float* memory, const Sweep* sweep,
                                      const double* phases, double* x, int n) noexcept
    {
        using namespace Lanes;
        auto& p = *positions;
        const int32_t size = p.size;
        const double g = sweep->coefficient;
        const double twoPi = sweep->twoPi;
        const double half = twoPi * 0.5;

        // Local copies padded to whole groups of lanes; the padding is never written back.
        double phase[maxStretch], depth[maxStretch], in[maxStretch];
        // The local arrays hold maxStretch values, so n rounded up to the lane width must fit. The
        // padding lanes compute finite results that are never copied out.
        const int padded = padToLanes (phase, phases, n, 0.0);
        padToLanes (in, x, n, 0.0);

        if (sweep->depthPerSample != nullptr)
            padToLanes (depth, sweep->depthPerSample, n, 0.0);
        else
            std::fill (depth, depth + padded, sweep->depthMs);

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

        // A lane still over half a turn after two subtractions means a phase or offset outside the
        // expected ranges. The scalar loop then finishes the wrap, and only for the real lanes.
        if ((overHalf[0] | overHalf[1] | overHalf[2] | overHalf[3]) != 0)
            for (int k = 0; k < n; ++k)
                while (theta[k] > half)
                    theta[k] -= twoPi;

        // The delay from the LFO (lfoShape lane by lane), kept within the
        // memory (Positions::clampDelay), split into whole samples and the rest.
        double delaySamples[maxStretch], rest[maxStretch];
        int32_t whole[maxStretch];
        // The largest delay the memory can hold. For example, a memory of 4800 samples gives 4799.
        const double longest = (double) (size - 1);

        for (int k = 0; k < padded; k += width)
        {
            const Float4 t = toFloat (load (theta + k));
            const Float4 m = abs (t);
            const Float4 r = (1.312236f * m - 0.417698f * m * m) * 0.96525097f;
            const Double4 shape = toDouble (flipSignWhereNegative (r, t));

            const Double4 d = sweep->baseDelayMs + load (depth + k) * 0.5 * shape;
            // A negative d becomes 0, and so does a NaN, because the comparison fails for it.
            const Double4 samples = select (0.0 < d, d, broadcast (0.0)) * sweep->samplesPerMs;
            store (delaySamples + k, samples);

            const Double4 positive = select (samples > 0.0, samples, broadcast (0.0));
            // The delay is clamped to [0, size - 1] before truncation, so the whole part indexes
            // the memory and rest stays in [0, 1). For example, 120.75 samples gives whole 120 and
            // rest 0.75, while delaySamples keeps the unclamped value.
            const Double4 clamped = select (positive > longest, broadcast (longest), positive);
            const Int4 w = truncate (clamped);
            storeInts (whole + k, w);
            store (rest + k, clamped - toDouble (w));
        }

        int32_t shortest = std::numeric_limits<int32_t>::max();

        for (int k = 0; k < n; ++k)
            shortest = std::min (shortest, whole[k]);

        // Sample k writes at writeIndex + k and reads whole[k] samples back. If any whole delay is
        // below n, a read could land on a value this stretch writes, which the batched
        // read-then-write order would miss.
        if (shortest < n)
        {
            // Some read reaches into the stretch: one sample at a time.
            for (int k = 0; k < n; ++k)
            {
                p.setDelay (delaySamples[k], whole[k], rest[k]);
                const double a = p.readsInput() ? x[k] : (double) memory[p.readIndex];
                const double b = memory[p.oneBeforeRead()];
                const double v = a + (b - a) * p.fraction;
                const double w = x[k] - g * v;
                memory[p.writeIndex] = (float) w;
                p.advance();
                x[k] = g * w + v;
            }

            return;
        }

        // Every delay spans the stretch: the reads first, ...
        int32_t readAt[maxStretch], beforeAt[maxStretch];
        const Int4 sizes { size, size, size, size };

        for (int k = 0; k < padded; k += width)
        {
            // The write position of each lane, wrapped once, and the read position whole samples
            // back, wrapped once. For example, with size 100, writeIndex 98, k 3 and whole 5,
            // written is 1, read is 96 and before is 95. A read at 0 takes its neighbour from size
            // - 1.
            Int4 written = Int4 { k, k + 1, k + 2, k + 3 } + p.writeIndex;
            written -= select (written >= sizes, sizes, Int4 {});
            Int4 read = written - loadInts (whole + k);
            read += select (read < 0, sizes, Int4 {});
            storeInts (readAt + k, read);
            storeInts (beforeAt + k, select (read == 0, sizes - 1, read - 1));
        }

        float now[maxStretch], before[maxStretch];

        // The read indices are scattered, so they are gathered one at a time for the real lanes
        // only. The padding lanes get zeros.
        for (int k = 0; k < n; ++k)
        {
            now[k] = memory[readAt[k]];
            before[k] = memory[beforeAt[k]];
        }

        std::fill (now + n, now + padded, 0.0f);
        std::fill (before + n, before + padded, 0.0f);

        // ... then the arithmetic, ...
        float written[maxStretch];

        for (int k = 0; k < padded; k += width)
        {
            const Double4 a = toDouble (loadFloats (now + k));
            const Double4 v = a + (toDouble (loadFloats (before + k)) - a) * load (rest + k);
            const Double4 w = load (in + k) - g * v;
            storeFloats (written + k, toFloat (w));
            store (in + k, g * w + v);
        }

        std::copy (in, in + n, x);

        // ... then the writes.
        const int first = std::min (n, size - p.writeIndex);
        // The write is split where the memory wraps. For example, with size 100, writeIndex 98 and
        // n 5, two values go to 98 and 99 and three go to 0 through 2.
        std::copy (written, written + first, memory + p.writeIndex);
        std::copy (written + first, written + n, memory);

        // Where n single steps would have left the positions.
        p.lastDelay = delaySamples[n - 1];
        p.fraction = rest[n - 1];
        // The read index is one past the last read and the write index n on, each wrapped once, as
        // advance would leave them.
        p.readIndex = readAt[n - 1] + 1 >= size ? 0 : readAt[n - 1] + 1;
        p.writeIndex = p.writeIndex + n >= size ? p.writeIndex + n - size : p.writeIndex + n;
    }
};
} // namespace

// at[k] is the phase of sample k and at[n] the phase after the stretch, so the array needs n + 1
// entries. The wrap is the same subtraction loop that AllPass3Detuned::run uses.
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
    // A stored set covers any stretch of at most its length with the same start and step. A value
    // that differs even in its last bit forces a recompute.
    return n <= length && sameBits (phase, start) && sameBits (step, increment);
}

void sweptStretch (Positions& p, float* memory, const Sweep& sweep, const double* phases, double* x, int n) noexcept
{
    VectorPath::run<SweptStretch> (&p, memory, &sweep, phases, x, n);
}
} // namespace AudioDev::AllPassKernels
