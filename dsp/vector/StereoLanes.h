#pragma once

// The left and right channel of a stereo filter in the two lanes of one SSE2
// register (left in lane 0, right in lane 1). Each lane computes exactly what
// the channel's own scalar step computes, in the same order, so the bits are
// the same; the two channels simply share the instructions.
//
// The pairs are loaded from the channels before a stretch of samples, run
// over it, and hand their states back after it.

#include "Biquad.h"
#include "CrossoverFilterBank.h"
#include "FirstOrderFilter.h"

#include <cstdint>

namespace AudioDev::StereoLanes
{
using Pair = double __attribute__ ((vector_size (16)));
using PairMask = int64_t __attribute__ ((vector_size (16)));

inline Pair pair (double left, double right) noexcept     { return Pair { left, right }; }

/** A second-order section's step in both lanes: direct form I,
    y = b0 x + b1 x1 + b2 x2 - a1 y1 - a2 y2. Channel is BiquadChannel or
    CrossoverSection (the same coefficient and state names); flushTiny stores
    outputs below the smallest normal double as 0, as BiquadChannel does. */
template <typename Channel, bool flushTiny>
struct SecondOrderPair
{
    void loadCoefficients (const Channel& left, const Channel& right) noexcept
    {
        b0 = pair (left.b0, right.b0);
        b1 = pair (left.b1, right.b1);
        b2 = pair (left.b2, right.b2);
        a1 = pair (left.a1, right.a1);
        a2 = pair (left.a2, right.a2);
    }

    void load (const Channel& left, const Channel& right) noexcept
    {
        loadCoefficients (left, right);
        x1 = pair (left.x1, right.x1);
        x2 = pair (left.x2, right.x2);
        y1 = pair (left.y1, right.y1);
        y2 = pair (left.y2, right.y2);
    }

    /** Hands the states back; the coefficients stay the channels' own. */
    void save (Channel& left, Channel& right) const noexcept
    {
        left.x1 = x1[0], right.x1 = x1[1];
        left.x2 = x2[0], right.x2 = x2[1];
        left.y1 = y1[0], right.y1 = y1[1];
        left.y2 = y2[0], right.y2 = y2[1];
    }

    Pair process (Pair x) noexcept
    {
        Pair y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;

        if constexpr (flushTiny)
        {
            // y != 0 and |y| < 2.22507e-308 become 0.
            const PairMask signBit { INT64_MIN, INT64_MIN };
            const Pair magnitude = (Pair) ((PairMask) y & ~signBit);
            const PairMask tiny = (y != 0.0) & (magnitude < 2.22507e-308);
            y = tiny ? Pair {} : y; // (as a choice; GCC spells a masking out lane by lane)
        }

        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }

    Pair b0, b1, b2, a1, a2, x1, x2, y1, y2;
};

/** A BiquadChannel's step in both lanes. */
using BiquadPair = SecondOrderPair<BiquadChannel, true>;

/** A CrossoverSection's step in both lanes (no denormal flush). */
using SectionPair = SecondOrderPair<CrossoverSection, false>;

/** A FirstOrderFilter's step in both lanes. */
struct FirstOrderPair
{
    void load (const FirstOrderFilter& left, const FirstOrderFilter& right) noexcept
    {
        b0 = pair (left.b0, right.b0);
        b1 = pair (left.b1, right.b1);
        a1 = pair (left.a1, right.a1);
        x1 = pair (left.x1, right.x1);
        y1 = pair (left.y1, right.y1);
    }

    void save (FirstOrderFilter& left, FirstOrderFilter& right) const noexcept
    {
        left.x1 = x1[0], right.x1 = x1[1];
        left.y1 = y1[0], right.y1 = y1[1];
    }

    Pair process (Pair x) noexcept
    {
        const Pair y = b0 * x + b1 * x1 - a1 * y1;
        x1 = x;
        y1 = y;
        return y;
    }

    Pair b0, b1, a1, x1, y1;
};
} // namespace AudioDev::StereoLanes
