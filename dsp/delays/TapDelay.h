#pragma once

#include <cstdint>
#include <vector>

namespace AudioDev::ReverbAlgo
{
/** srand / rand with the 0..32767 range of the C runtime the tap layouts were
    made with: a 32-bit linear congruential generator, x = x x 214013 + 2531011,
    whose bits 16..30 are the result. Each owner has its own, so nothing else
    that calls rand() can change the taps. */
class TapRandom
{
public:
    static constexpr int32_t maxValue = 32767;

    void seed (uint32_t newSeed) noexcept      { state = newSeed; }

    /** The next value, 0..maxValue. */
    int32_t next() noexcept
    {
        state = state * 214013u + 2531011u;
        return (int32_t) ((state >> 16) & 0x7fffu);
    }

private:
    uint32_t state = 1; // rand() without srand()
};

template <int NumTaps, int MaxMs>
class TapDelayScaled;

/** One memory of MaxMs milliseconds read by NumTaps taps, each at its own
    fractional delay of 0..MaxMs ms.

    The memory is (int) (sampleRate x MaxMs / 1000) samples long: allocated for
    44100 Hz at construction and anew by every prepare. A tap's read position
    follows the same rule as the delay lines (whole samples behind the write
    position, the rest in fraction), its delay kept within the memory length
    minus one sample. What a tap's output becomes is up to processTap. */
template <int NumTaps, int MaxMs>
class TapDelay
{
public:
    static_assert (NumTaps > 0 && MaxMs > 0, "at least one tap and one millisecond");

    static constexpr int numTaps = NumTaps;
    static constexpr double maxTapMs = MaxMs;

    struct Tap
    {
        int32_t readIndex = 0;
        double tapMs = 0.0;
        double fraction = 0.0;
    };

    TapDelay();

    /** Stores the rate, allocates a new zeroed memory, rewinds and recomputes every tap's read position. */
    void prepare (double newSampleRate);

    /** Zeroes the memory; positions and taps stay. Safe at any time. */
    void reset() noexcept;

    /** Sets a tap's time, clamped to 0..MaxMs ms, and its read position. Other indices are ignored. */
    void setTapMs (int tap, double ms) noexcept;

    /** Shapes one tap's output; leaves it unchanged here. */
    virtual void processTap (int tap, double* sample) noexcept;

    /** Draws the taps of a pair from seed: for each tap t = rand() / 32767 x MaxMs
        (a second draw per tap is discarded); both delays get time t, the first
        the gain 1 - t / MaxMs on even taps and its negative on odd ones, the
        second the opposite signs. The same seed always gives the same taps. */
    static void randomizeTaps (int32_t seed,
                               TapDelayScaled<NumTaps, MaxMs>& first,
                               TapDelayScaled<NumTaps, MaxMs>& second) noexcept;

    /** tap in 0..NumTaps - 1. */
    const Tap& getTap (int tap) const noexcept      { return taps[tap]; }
    double getSampleRate() const noexcept           { return sampleRate; }
    int32_t getWriteIndex() const noexcept          { return writeIndex; }
    int32_t getBufferSize() const noexcept          { return bufferSize; }
    const std::vector<double>& getBuffer() const noexcept   { return buffer; }

private:
    void updateReadPosition (Tap& tap) const noexcept;

    int32_t writeIndex = 0;
    double sampleRate = 44100.0;
    Tap taps[NumTaps];
    std::vector<double> buffer;
    int32_t bufferSize = 0;
};

/** A TapDelay whose taps each carry a gain (1 until set). */
template <int NumTaps, int MaxMs>
class TapDelayScaled : public TapDelay<NumTaps, MaxMs>
{
public:
    TapDelayScaled();

    /** Multiplies the sample by the tap's gain; other indices leave it unchanged. */
    void processTap (int tap, double* sample) noexcept override;

    double tapGain[NumTaps];
};

/** The reverb engine's tap delays: a seed and two scaled tap delays drawn from
    it with opposite gains. Construction draws the taps. */
template <int NumTaps, int MaxMs>
struct TapDelayPair
{
    explicit TapDelayPair (int32_t newSeed = 0) : seed (newSeed)   { randomizeTaps(); }

    /** Redraws both delays' taps from seed. */
    void randomizeTaps() noexcept   { TapDelay<NumTaps, MaxMs>::randomizeTaps (seed, first, second); }

    void prepare (double sampleRate)
    {
        first.prepare (sampleRate);
        second.prepare (sampleRate);
    }

    void reset() noexcept
    {
        first.reset();
        second.reset();
    }

    int32_t seed = 0;
    TapDelayScaled<NumTaps, MaxMs> first;
    TapDelayScaled<NumTaps, MaxMs> second;
};
} // namespace AudioDev::ReverbAlgo
