#pragma once

// Two builds of the hottest loops: one for any x86-64 processor (SSE2), one
// for processors with AVX2, chosen at run time. Both do the same operations on
// the same values lane by lane, in the same order: a vector lane rounds
// exactly as a scalar operation does, and the signal code is built without
// contraction into fused multiply-adds (which AVX2 alone does not offer anyway),
// so both give the same bits.
//
// A kernel is a struct with an always-inlined static run(); AudioDev::VectorPath::run<Kernel>
// calls it through one of two wrappers compiled for the two instruction sets.

#include <atomic>

#if (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__)
 #define LUMENFALL_WIDE_VECTORS 1
 #define LUMENFALL_WIDE_TARGET __attribute__ ((target ("avx2")))
#else
 #define LUMENFALL_WIDE_VECTORS 0
 #define LUMENFALL_WIDE_TARGET
#endif

#if defined(__GNUC__) || defined(__clang__)
 #define LUMENFALL_KERNEL inline __attribute__ ((always_inline))
#else
 #define LUMENFALL_KERNEL inline
#endif

namespace AudioDev::VectorPath
{
/** The processor offers AVX2 (and the system saves its registers). */
bool wideAvailable() noexcept;

/** The AVX2 builds run: available and not switched off. */
bool wideActive() noexcept;

/** Switches the AVX2 builds off (false) or back on. For tests that compare
    both paths; call it while no audio runs. */
void allowWide (bool allowed) noexcept;

template <typename Kernel, typename... Args>
void runBaseline (Args... args) noexcept
{
    Kernel::run (args...);
}

#if LUMENFALL_WIDE_VECTORS
template <typename Kernel, typename... Args>
LUMENFALL_WIDE_TARGET void runWide (Args... args) noexcept
{
    Kernel::run (args...);
}
#endif

/** Kernel::run (args...) in the widest build this processor allows. */
template <typename Kernel, typename... Args>
void run (Args... args) noexcept
{
#if LUMENFALL_WIDE_VECTORS
    if (wideActive())
    {
        runWide<Kernel> (args...);
        return;
    }
#endif

    runBaseline<Kernel> (args...);
}
} // namespace AudioDev::VectorPath
