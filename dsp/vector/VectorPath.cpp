#include "VectorPath.h"

namespace AudioDev::VectorPath
{
namespace
{
bool detectWide() noexcept
{
#if LUMENFALL_WIDE_VECTORS
    // May run before other static constructors, so the CPU model is read first.
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2") != 0;
#else
    return false;
#endif
}

// Decided once at load time, never on the audio thread.
const bool available = detectWide();
std::atomic<bool> allowed { true };
} // namespace

bool wideAvailable() noexcept
{
    return available;
}

bool wideActive() noexcept
{
    return available && allowed.load (std::memory_order_relaxed);
}

void allowWide (bool shouldAllow) noexcept
{
    allowed.store (shouldAllow, std::memory_order_relaxed);
}
} // namespace AudioDev::VectorPath
