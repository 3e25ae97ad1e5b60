#pragma once

#include "FractionalDelayBuffer.h"

#include <cmath>
#include <cstdint>

/** The inner loops of the reverb lines' single-precision allpasses, built for
    each vector path (see VectorPath.h). */
namespace AudioDev::AllPassKernels
{
using Positions = FractionalDelayBuffer<float>::Positions;

/** About sin (theta) for theta in [-pi, pi]: 0 at 0 and +-pi, +-0.9948 at +-pi/2.

    (1.312236 t - 0.417698 t^2) x 0.96525097 in single precision for t >= 0
    (-0 included), and its negative at -t for t < 0. Rounding is symmetric
    about 0, so that is exactly the formula at |t| with its sign flipped
    where t's sign bit is set; written so, without a branch, a loop over
    many phases vectorises. */
inline float lfoShape (double theta) noexcept
{
    const auto t = (float) theta;
    const float m = std::abs (t);
    const float r = (1.312236f * m - 0.417698f * m * m) * 0.96525097f;
    return std::signbit (t) ? -r : r;
}

/** Longest stretch the kernels take at a time. */
constexpr int maxStretch = 64;

/** The phases an LFO passes through over a stretch: at[k] before the k-th
    step, at[length] after the last. Lines whose LFOs stand at the same phase
    and step alike share one sequence instead of each stepping its own. */
struct LfoPhases
{
    /** Steps phase by increment, wrapped by twoPi while over half a turn, n <= maxStretch times. */
    void compute (double phase, double increment, double twoPi, int n) noexcept;

    /** True when these are the phases of an LFO at phase stepping by increment, for n samples. */
    bool covers (double phase, double increment, int n) const noexcept;

    double start = 0.0, increment = 0.0;
    int length = -1;
    double at[maxStretch + 1];
};

/** What a swept allpass needs for one stretch besides its memory. */
struct Sweep
{
    double coefficient;
    double baseDelayMs;
    double samplesPerMs;
    double phaseOffset;
    double twoPi;
    /** Peak-to-peak depth in ms per sample, or nullptr for depthMs throughout. */
    const double* depthPerSample;
    double depthMs;
    /** The LFO's step per sample (phases[] follow from phases[0] and it). */
    double phaseIncrement;
};

/** The delays a swept allpass worked out for a stretch, kept with everything
    they follow from. They are a function of those alone, so another allpass
    that sweeps alike over the same stretch (in this system: the same line of
    the other reverb core, whose LFO runs in step) takes them instead of
    working them out again. */
struct SweepMemo
{
    /** What the delays follow from; a depth per sample is never remembered. */
    struct Key
    {
        double startPhase = 0.0, increment = 0.0, phaseOffset = 0.0, twoPi = 0.0;
        double baseDelayMs = 0.0, samplesPerMs = 0.0, depthMs = 0.0;
        int32_t size = 0;
        int length = 0;

        bool operator== (const Key& other) const noexcept;
    };

    Key key;
    bool valid = false;
    int32_t shortestWhole = 0, longestWhole = 0;
    double delaySamples[maxStretch];
    double rest[maxStretch];
    int32_t whole[maxStretch];
};

/** n <= maxStretch samples in place through an allpass whose delay the LFO
    sweeps: for each sample the delay from the phase, the read position set
    for it, the interpolated read, the write and the output, as one step at a
    time would. Where every delay of the stretch spans the stretch, no read
    meets a sample written in it, and the reads, the arithmetic and the writes
    each run as a loop of their own. With a memo, the delays are taken from
    it where it holds those of this sweep and stretch, and otherwise left
    there for the next allpass. */
void sweptStretch (Positions& p, float* memory, const Sweep& sweep, const double* phases, double* x, int n,
                   SweepMemo* memo = nullptr) noexcept;

/** numSamples samples in place through an allpass of coefficient g whose
    positions are already set for its fixed delay: each sample read at the
    read position (the input itself under one sample), interpolated with the
    one before, w = x - g v written, g w + v out, both positions moved on. */
void fixedStretch (Positions& p, float* memory, double g, double* x, int numSamples) noexcept;

/** The next numSamples interpolated reads of a ring, a + (b - a) x fraction
    from the read position on, without moving the positions (the ring trails
    by at least numSamples, so none of them is written in the meantime). */
void readAhead (const Positions& p, const float* memory, double* y, int numSamples) noexcept;

/** numSamples samples written as floats from the write position on; both positions move on. */
void writeStretch (Positions& p, float* memory, const double* x, int numSamples) noexcept;

/** The samples a chain takes over a stretch: gain[k] x from[k] + dry[k]. */
struct ChainInput
{
    const double* gain;
    const double* from;
    const double* dry;
};

/** An allpass of a chain whose delay holds: positions already set for it. */
struct FixedStage
{
    Positions p;
    float* memory;
    double coefficient;
};

/** The allpass of a chain that the LFO sweeps, and its phases over the stretch. */
struct SweptStage
{
    Positions p;
    float* memory;
    Sweep sweep;
    const double* phases;
};

/** The memory at the end of a chain: the chain's output is written there. */
struct RingStage
{
    Positions p;
    float* memory;
};

/** n <= maxStretch samples of input through a fixed then a swept allpass
    into a ring, as fixedStretch, sweptStretch and writeStretch one after the
    other would (memo as for sweptStretch, if given). Where both allpasses'
    delays span the stretch the three run as one pass over the samples,
    which then stay in registers; the positions in the stages move on. */
void chainStretch (const ChainInput& input, FixedStage& fixed, SweptStage& swept, RingStage& ring, int n,
                   SweepMemo* memo) noexcept;
} // namespace AudioDev::AllPassKernels
