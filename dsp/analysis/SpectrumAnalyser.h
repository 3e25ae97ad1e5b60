#pragma once

#include "Fft.h"

#include <atomic>
#include <cstdint>

/** A smoothed 1024-bin magnitude spectrum of a mono signal, for display.

    Samples are collected into non-overlapping 1024-sample frames. Each full
    frame is multiplied by a periodic Hann window and transformed; every bin's
    magnitude then moves one one-pole step (500 ms to 99 % at the frame rate)
    and the smoothed values are published for the display.

    The audio thread calls pushSample; the display may read the published
    magnitudes from another thread at any time (relaxed atomics: a read may be
    one frame old, never torn). Nothing allocates after construction. */
class SpectrumAnalyser
{
public:
    static constexpr int numBins = 1024;
    static constexpr double floorDb = -96.0;
    static constexpr double floorAmplitude = 1.584893192461114e-05; // 10^(-96 / 20)

    SpectrumAnalyser();

    /** Sets the rate, the frame rate (rate / 1024) and the smoothing coefficient. */
    void prepare (double newSampleRate) noexcept;

    /** Clears the collected samples, the smoothing state and the published
        magnitudes, and starts a new frame. */
    void reset() noexcept;

    /** Adds one sample; every 1024th sample completes a frame and publishes
        new magnitudes. A non-finite sample is taken as 0 so that it cannot
        stick in the smoothing state. */
    void pushSample (double x) noexcept;

    /** numSamples of pushSample. */
    void pushSamples (const double* x, int numSamples) noexcept;

    /** Published smoothed magnitude of a bin (clamped to 0..1023). */
    double getMagnitude (int bin) const noexcept;

    /** Level in dB at a fractional bin position, interpolated linearly between
        neighbouring bins in single precision; magnitudes below floorAmplitude
        read floorDb. A NaN or negative position reads bin 0, a position past
        the last bin reads the last bin. */
    float getValueDb (float binPosition) const noexcept;

    double getSampleRate() const noexcept      { return sampleRate.load (std::memory_order_relaxed); }
    double getFrameRate() const noexcept       { return frameRate; }
    /** One-pole step factor of the per-bin smoothing, applied once per frame. */
    double getCoefficient() const noexcept     { return coefficient; }
    /** Next write position in the frame (0..1023). */
    int getFifoIndex() const noexcept          { return fifoIndex; }

private:
    /** coefficient = 1 - exp (decayLog / (timeMs x 0.001 x frameRate)), 1 when timeMs is 0. */
    void updateCoefficient() noexcept;
    /** The full frame: windowed, transformed, each bin's magnitude smoothed and published. */
    void processFrame() noexcept;
    float binDb (int bin) const noexcept;

    std::atomic<double> sampleRate { 44100.0 }; // also read by the display
    double fifo[numBins] {};   // incoming samples, then the real part of the transform
    double imag[numBins] {};
    std::atomic<double> magnitudes[numBins];
    int32_t fifoIndex = 0;
    RealFft<numBins> realFft;
    double smoothed[numBins] {};
    double frameRate = 44100.0; // until prepared
    double timeMs = 500.0;
    double coefficient = 1.0;
    double decayLog = -4.605;
    double window[numBins];

    static_assert (std::atomic<double>::is_always_lock_free, "published magnitudes must be lock-free");
};
