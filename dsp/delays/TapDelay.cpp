/*
 * Implements a multi-tap delay memory and its gain-scaled variant, built here for 25 taps over 250
 * ms. A tap's read index depends on the sample rate, the memory length and the write index, so
 * construction, prepare and setTapMs each recompute read positions after changing them.
 * randomizeTaps fills a pair of scaled delays from one seeded TapRandom, giving both the same
 * times and opposite gains.
 */
#include "TapDelay.h"

#include <algorithm>
#include <iterator>

namespace AudioDev::ReverbAlgo
{
namespace
{
template <int MaxMs>
int32_t memoryLength (double sampleRate) noexcept
{
    // At 44100 Hz and 250 ms this is 11025 samples.
    const double samples = sampleRate * ((double) MaxMs / 1000.0);
    // A rate that is not positive (or NaN) gives no memory; a huge one is capped.
    return samples >= 1.0 ? (int32_t) std::min (samples, 1.0e9) : 0;
}
} // namespace

template <int NumTaps, int MaxMs>
TapDelay<NumTaps, MaxMs>::TapDelay()
{
    bufferSize = memoryLength<MaxMs> (sampleRate);
    buffer.assign ((size_t) bufferSize, 0.0);

    for (auto& tap : taps)
        updateReadPosition (tap);
}

template <int NumTaps, int MaxMs>
void TapDelay<NumTaps, MaxMs>::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    bufferSize = memoryLength<MaxMs> (sampleRate);
    buffer.assign ((size_t) bufferSize, 0.0);
    // A write position from a longer memory would lie beyond this one.
    writeIndex = 0;

    for (auto& tap : taps)
        updateReadPosition (tap);
}

template <int NumTaps, int MaxMs>
void TapDelay<NumTaps, MaxMs>::reset() noexcept
{
    std::fill (buffer.begin(), buffer.end(), 0.0);
}

template <int NumTaps, int MaxMs>
void TapDelay<NumTaps, MaxMs>::setTapMs (int tap, double ms) noexcept
{
    if (tap < 0 || tap >= NumTaps)
        return;

    taps[tap].tapMs = ms > 0.0 ? std::min (ms, (double) MaxMs) : 0.0; // NaN becomes 0
    updateReadPosition (taps[tap]);
}

template <int NumTaps, int MaxMs>
void TapDelay<NumTaps, MaxMs>::updateReadPosition (Tap& tap) const noexcept
{
    // With no memory, every tap reads at the write index with no fraction, so no index points into
    // an empty buffer.
    if (bufferSize <= 0)
    {
        tap.readIndex = writeIndex;
        tap.fraction = 0.0;
        return;
    }

    // A full turn would read the sample being overwritten.
    const double samples = std::min (tap.tapMs * 0.001 * sampleRate, (double) (bufferSize - 1));
    const auto whole = (int32_t) samples;

    // Example at 44100 Hz: a 10 ms tap is 441 whole samples, so with writeIndex 0 the index is
    // -441, which wraps to 10584 in an 11025-sample memory.
    tap.readIndex = writeIndex - whole;

    if (tap.readIndex < 0)
        tap.readIndex += bufferSize;

    tap.fraction = samples - (double) whole;
}

template <int NumTaps, int MaxMs>
void TapDelay<NumTaps, MaxMs>::processTap (int tap, double* sample) noexcept
{
    (void) tap;
    (void) sample;
}

template <int NumTaps, int MaxMs>
void TapDelay<NumTaps, MaxMs>::randomizeTaps (int32_t seed,
                                              TapDelayScaled<NumTaps, MaxMs>& first,
                                              TapDelayScaled<NumTaps, MaxMs>& second) noexcept
{
    TapRandom random;
    random.seed ((uint32_t) seed);

    for (int i = 0; i < NumTaps; ++i)
    {
        // Example: a draw of 16384 gives t = 16384 / 32767 x 250, about 125.004 ms, and a gain of
        // about 0.49998. Each tap uses two generator values.
        const double t = random.next() / (double) TapRandom::maxValue * MaxMs;
        random.next();

        first.setTapMs (i, t);
        // t never exceeds MaxMs because a draw is at most maxValue.
        second.setTapMs (i, t);

        const double gain = 1.0 - t / MaxMs;
        first.tapGain[i] = i % 2 == 0 ? gain : -gain;
        second.tapGain[i] = -first.tapGain[i];
    }
}

//==============================================================================
template <int NumTaps, int MaxMs>
TapDelayScaled<NumTaps, MaxMs>::TapDelayScaled()
{
    // Gains start at 1, so taps pass unchanged until a gain is set.
    std::fill (std::begin (tapGain), std::end (tapGain), 1.0);
}

template <int NumTaps, int MaxMs>
void TapDelayScaled<NumTaps, MaxMs>::processTap (int tap, double* sample) noexcept
{
    if (tap >= 0 && tap < NumTaps)
        *sample *= tapGain[tap];
}

// Only the <25, 250> instantiations are compiled here, so other template arguments need their own.
template class TapDelay<25, 250>;
template class TapDelayScaled<25, 250>;
} // namespace AudioDev::ReverbAlgo
