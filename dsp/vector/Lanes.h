#pragma once

// Four lanes of doubles (and of floats and 32-bit integers beside them) as
// GCC vector types, for the kernels of VectorPath.h. Every operation acts on
// each lane alone and rounds as the scalar operation does; comparisons give
// all-ones lanes where true, which select() uses. Built for AVX2 these are
// single instructions, otherwise pairs of SSE2 instructions.

#include "VectorPath.h"

#include <cstdint>
#include <cstring>

namespace AudioDev::Lanes
{
constexpr int width = 4;

using Double4 = double __attribute__ ((vector_size (32)));
using Mask4 = int64_t __attribute__ ((vector_size (32)));
using Float4 = float __attribute__ ((vector_size (16)));
using Int4 = int32_t __attribute__ ((vector_size (16)));

LUMENFALL_KERNEL Double4 load (const double* p) noexcept
{
    Double4 v;
    std::memcpy (&v, p, sizeof v);
    return v;
}

LUMENFALL_KERNEL void store (double* p, Double4 v) noexcept      { std::memcpy (p, &v, sizeof v); }

LUMENFALL_KERNEL Float4 loadFloats (const float* p) noexcept
{
    Float4 v;
    std::memcpy (&v, p, sizeof v);
    return v;
}

LUMENFALL_KERNEL void storeFloats (float* p, Float4 v) noexcept  { std::memcpy (p, &v, sizeof v); }

LUMENFALL_KERNEL Int4 loadInts (const int32_t* p) noexcept
{
    Int4 v;
    std::memcpy (&v, p, sizeof v);
    return v;
}

LUMENFALL_KERNEL void storeInts (int32_t* p, Int4 v) noexcept    { std::memcpy (p, &v, sizeof v); }

LUMENFALL_KERNEL Double4 broadcast (double x) noexcept           { return Double4 { x, x, x, x }; }

/** a where the mask is set, else b. */
LUMENFALL_KERNEL Double4 select (Mask4 mask, Double4 a, Double4 b) noexcept      { return mask ? a : b; }

/** y with 0 in the lanes where y != 0 and |y| < 2.22507e-308 (below the
    smallest normal double), as the scalar filters and followers flush their states. */
LUMENFALL_KERNEL Double4 flushTiny (Double4 y) noexcept
{
    const Mask4 signBit { INT64_MIN, INT64_MIN, INT64_MIN, INT64_MIN };
    const Double4 magnitude = (Double4) ((Mask4) y & ~signBit);
    return (y != 0.0) & (magnitude < 2.22507e-308) ? Double4 {} : y;
}
LUMENFALL_KERNEL Int4 select (Int4 mask, Int4 a, Int4 b) noexcept                { return mask ? a : b; }

/** (float) x in each lane. */
LUMENFALL_KERNEL Float4 toFloat (Double4 x) noexcept      { return __builtin_convertvector (x, Float4); }
/** (double) x in each lane. (Written lane by lane: GCC then finds the one
    widening conversion, where __builtin_convertvector splits it in halves.) */
LUMENFALL_KERNEL Double4 toDouble (Float4 x) noexcept     { return Double4 { x[0], x[1], x[2], x[3] }; }
LUMENFALL_KERNEL Double4 toDouble (Int4 x) noexcept
{
    return Double4 { (double) x[0], (double) x[1], (double) x[2], (double) x[3] };
}
/** (int32_t) x in each lane: truncated towards zero. */
LUMENFALL_KERNEL Int4 truncate (Double4 x) noexcept       { return __builtin_convertvector (x, Int4); }

/** The lanes' bits with the sign bit cleared, as std::abs. */
LUMENFALL_KERNEL Float4 abs (Float4 x) noexcept
{
    Int4 bits;
    std::memcpy (&bits, &x, sizeof bits);
    bits &= 0x7fffffff;
    std::memcpy (&x, &bits, sizeof x);
    return x;
}

/** x with its sign flipped in the lanes where s has its sign bit set. */
LUMENFALL_KERNEL Float4 flipSignWhereNegative (Float4 x, Float4 s) noexcept
{
    Int4 bits, signs;
    std::memcpy (&bits, &x, sizeof bits);
    std::memcpy (&signs, &s, sizeof signs);
    bits ^= signs & INT32_MIN;
    std::memcpy (&x, &bits, sizeof x);
    return x;
}
} // namespace AudioDev::Lanes
