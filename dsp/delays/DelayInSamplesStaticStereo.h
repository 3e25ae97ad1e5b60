#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <utility>

namespace AudioDev::Delay
{
/** A stereo delay of exactly Length samples: each sample is swapped with the
    one stored Length calls earlier. No sample-rate dependence, so no prepare. */
template <int Length>
class DelayInSamplesStaticStereo
{
public:
    static_assert (Length > 0, "a delay of at least one sample");

    static constexpr int length = Length;

    /** Replaces both samples by those given Length calls earlier (zeros before that). */
    virtual void processSample (double* left, double* right) noexcept
    {
        std::swap (*left, memory[0][index]);
        std::swap (*right, memory[1][index]);
        index = (index + 1) % Length;
    }

    /** Zeroes both memories and rewinds. Safe at any time. */
    void reset() noexcept
    {
        std::fill (std::begin (memory[0]), std::end (memory[0]), 0.0);
        std::fill (std::begin (memory[1]), std::end (memory[1]), 0.0);
        index = 0;
    }

    /** Slot the next call swaps with. */
    int32_t getIndex() const noexcept       { return index; }

private:
    /** Left channel, then right. */
    double memory[2][Length] {};
    int32_t index = 0;
};
} // namespace AudioDev::Delay
