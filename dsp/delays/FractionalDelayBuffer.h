#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <vector>

namespace AudioDev
{
/** Ring memory with one read position a fractional number of samples behind
    the write position: the memory under every delay line and allpass.

    setDelay puts the read position `delay` samples back: readIndex holds the
    whole part, fraction the rest. The delay is kept within 0 .. size - 1
    samples, so a read never leaves the memory whatever delay is asked for.
    The owners do their own interpolation from readWhole and readOneBefore,
    then write, then advance both positions. */
template <typename SampleType>
class FractionalDelayBuffer
{
public:
    /** Where the buffer reads and writes. A tight loop over many samples takes
        a copy (getPositions), works on it with data(), and hands it back
        (setPositions): in a local the compiler can keep the positions in
        registers, where it could not prove that the samples it writes leave
        them alone. */
    struct Positions
    {
        int32_t size = 0;
        int32_t writeIndex = 0;
        int32_t readIndex = 0;
        double fraction = 0.0;
        /** The delay the positions were last set for (NaN: none since allocate). */
        double lastDelay = std::numeric_limits<double>::quiet_NaN();

        /** Puts the read position delaySamples behind the write position. Asking
            again for the delay already set costs one comparison: advance keeps
            the read position that far behind. */
        void setDelay (double delaySamples) noexcept
        {
            if (delaySamples == lastDelay)
                return;

            if (size <= 0)
            {
                lastDelay = delaySamples;
                readIndex = writeIndex;
                fraction = 0.0;
                return;
            }

            const double d = clampDelay (delaySamples, size);
            const auto whole = (int32_t) d;
            setDelay (delaySamples, whole, d - (double) whole);
        }

        /** setDelay for a delay already clamped and split into whole samples
            and the rest; size must be positive. */
        void setDelay (double delaySamples, int32_t whole, double rest) noexcept
        {
            lastDelay = delaySamples;
            readIndex = writeIndex - whole;

            if (readIndex < 0)
                readIndex += size;

            fraction = rest;
        }

        /** A delay kept within 0 .. size - 1 samples (NaN counts as 0). A delay
            of a full turn or more would read at or before the sample being
            overwritten, and beyond two turns outside the memory. */
        static double clampDelay (double delaySamples, int32_t size) noexcept
        {
            const double longest = (double) (size - 1);
            const double d = delaySamples > 0.0 ? delaySamples : 0.0;
            return d > longest ? longest : d;
        }

        /** The read position is the write position: the delay is under one sample. */
        bool readsInput() const noexcept            { return readIndex == writeIndex; }

        /** The index one further back than the read position. */
        int32_t oneBeforeRead() const noexcept      { return readIndex == 0 ? size - 1 : readIndex - 1; }

        /** Whole samples by which the read position trails the write position. */
        int32_t wholeDelay() const noexcept
        {
            const int32_t distance = writeIndex - readIndex;
            return distance < 0 ? distance + size : distance;
        }

        /** Moves both positions on by one sample. */
        void advance() noexcept
        {
            if (++readIndex >= size)
                readIndex = 0;

            if (++writeIndex >= size)
                writeIndex = 0;
        }

        /** Walks numSamples samples on from these positions. Runs of samples in
            which neither position wraps and the read position is not 0 go to
            stretch (first sample, count), called at the run's positions; a
            sample read at position 0 (the sample before it lies at the far
            end) goes to single (sample). Both positions end numSamples on. */
        template <typename Stretch, typename Single>
        void walk (int numSamples, Stretch&& stretch, Single&& single) noexcept
        {
            for (int i = 0; i < numSamples;)
            {
                if (readIndex == 0)
                {
                    single (i++);
                    skip (1);
                    continue;
                }

                const int n = std::min ({ numSamples - i, size - readIndex, size - writeIndex });
                stretch (i, n);
                skip (n);
                i += n;
            }
        }

        /** Moves both positions on by 0..size samples. */
        void skip (int32_t numSamples) noexcept
        {
            readIndex += numSamples;
            writeIndex += numSamples;

            if (readIndex >= size)
                readIndex -= size;

            if (writeIndex >= size)
                writeIndex -= size;
        }
    };

    /** Asks the processor's caches for the `count` samples from the write
        position on: those a following block writes. The memories are long and
        many, so the lines about to be written have left the caches since the
        last turn, and each write would otherwise wait for its line. (The
        lines read lie at most a delay back, recently written and still near;
        asking for them as well costs more than it saves.) Changes nothing. */
    void prefetchForWriting (int32_t count) const noexcept
    {
       #if defined(__GNUC__) || defined(__clang__)
        const int32_t size = positions.size;

        if (size <= 0)
            return;

        constexpr int32_t perLine = 64 / (int32_t) sizeof (SampleType);
        const SampleType* base = memory.data();

        for (int32_t ahead = 0; ahead < count + perLine && ahead < size; ahead += perLine)
        {
            const int32_t index = positions.writeIndex + ahead;
            __builtin_prefetch (base + (index >= size ? index - size : index), 1);
        }
       #else
        (void) count;
       #endif
    }

    /** Replaces the memory by `size` zeroed samples; both positions restart at 0. */
    void allocate (int32_t size)
    {
        size = std::max (size, (int32_t) 0);
        memory.assign ((size_t) size, SampleType());
        positions = Positions();
        positions.size = size;
    }

    /** Zeroes the memory; the positions stay. Safe before allocate. */
    void clear() noexcept      { std::fill (memory.begin(), memory.end(), SampleType()); }

    /** Puts the read position delaySamples behind the write position (see Positions::setDelay). */
    void setDelay (double delaySamples) noexcept    { positions.setDelay (delaySamples); }

    /** The sample at the read position; the input itself when the delay is under one sample. */
    double readWhole (double input) const noexcept
    {
        return positions.readsInput() ? input : (double) memory[(size_t) positions.readIndex];
    }

    /** The sample one further back than the read position. */
    double readOneBefore() const noexcept       { return (double) memory[(size_t) positions.oneBeforeRead()]; }

    void write (SampleType value) noexcept      { memory[(size_t) positions.writeIndex] = value; }

    /** Moves both positions on by one sample. */
    void advance() noexcept                     { positions.advance(); }

    const Positions& getPositions() const noexcept          { return positions; }
    /** Takes back positions from getPositions, moved on by a loop over this memory. */
    void setPositions (const Positions& p) noexcept         { positions = p; }
    SampleType* data() noexcept                             { return memory.data(); }

    bool isAllocated() const noexcept                       { return positions.size > 0; }
    int32_t getSize() const noexcept                        { return positions.size; }
    int32_t getWriteIndex() const noexcept                  { return positions.writeIndex; }
    int32_t getReadIndex() const noexcept                   { return positions.readIndex; }
    double getFraction() const noexcept                     { return positions.fraction; }
    const std::vector<SampleType>& getMemory() const noexcept { return memory; }

private:
    std::vector<SampleType> memory;
    Positions positions;
};
} // namespace AudioDev

namespace AudioDev
{
/** The memory and delay time shared by the double-precision delay blocks:
    up to MaxMs milliseconds, (int) (sampleRate x MaxMs / 1000) samples from
    the first prepare on, the read position following delayMs. */
template <int MaxMs>
class MillisecondDelayMemory
{
public:
    static_assert (MaxMs > 0, "a delay memory needs room for at least one millisecond");

    /** Sets the delay and moves the read position; cheap enough to call every sample. */
    void setDelayMs (double ms) noexcept
    {
        delayMs = ms;
        updateReadPosition();
    }

    /** Zeroes the memory without moving the positions. Safe before prepare. */
    void clear() noexcept                   { memory.clear(); }

    double getDelayMs() const noexcept      { return delayMs; }
    double getSampleRate() const noexcept   { return sampleRate; }
    int32_t getBufferSize() const noexcept  { return memory.getSize(); }
    int32_t getReadIndex() const noexcept   { return memory.getReadIndex(); }
    int32_t getWriteIndex() const noexcept  { return memory.getWriteIndex(); }
    double getFraction() const noexcept     { return memory.getFraction(); }

protected:
    ~MillisecondDelayMemory() = default;

    /** A new zeroed memory for the rate; positions restart, the read position follows delayMs. */
    void allocateFor (double newSampleRate)
    {
        sampleRate = newSampleRate;
        memory.allocate ((int32_t) (newSampleRate * MaxMs / 1000.0));
        updateReadPosition();
    }

    /** fraction x the sample one further back + (1 - fraction) x the sample at the read position. */
    double readInterpolated (double input) const noexcept
    {
        const double fraction = memory.getFraction();
        return fraction * memory.readOneBefore() + (1.0 - fraction) * memory.readWhole (input);
    }

    FractionalDelayBuffer<double> memory;

private:
    void updateReadPosition() noexcept      { memory.setDelay (delayMs * 0.001 * sampleRate); }

    double sampleRate = 44100.0;
    double delayMs = 0.0;
};
} // namespace AudioDev
