/*
 * Collects samples into 1024-sample frames and, for each full frame, windows it, runs the real
 * forward transform and moves each bin's magnitude one one-pole step towards the new value. The
 * smoothed values are published through relaxed atomics that getMagnitude and getValueDb read.
 * prepare sets the frame rate and the smoothing coefficient from the sample rate. fifo holds the
 * incoming samples and then the transform's real part, and processFrame clears it together with
 * imag.
 */
#include "SpectrumAnalyser.h"

#include <algorithm>
#include <cmath>
#include <iterator>

SpectrumAnalyser::SpectrumAnalyser()
{
    for (auto& m : magnitudes)
        m.store (0.0, std::memory_order_relaxed);

    constexpr double twoPi = 6.283185307179586;
    // A periodic Hann window divides by numBins, not numBins - 1. So window[0] is 0 and
    // window[512] is (1 - cos pi) / 2 = 1.
    for (int k = 0; k < numBins; ++k)
        window[k] = (1.0 - std::cos (twoPi * (double) k / (double) numBins)) / 2.0;

    updateCoefficient();
}

void SpectrumAnalyser::prepare (double newSampleRate) noexcept
{
    sampleRate.store (newSampleRate, std::memory_order_relaxed);
    // At 44.1 kHz one frame completes every 1024 samples, which gives about 43.07 frames per
    // second.
    frameRate = newSampleRate * (1.0 / (double) numBins);
    updateCoefficient();
}

void SpectrumAnalyser::updateCoefficient() noexcept
{
    // decayLog is about ln 0.01, so after timeMs 1 % of a step remains. At 500 ms and 43.07
    // frames/s that is 21.53 frames, and the coefficient is 1 - exp (-0.2139), about 0.193.
    coefficient = timeMs == 0.0 ? 1.0 : 1.0 - std::exp (decayLog / (timeMs * 0.001 * frameRate));
}

void SpectrumAnalyser::reset() noexcept
{
    std::fill (std::begin (fifo), std::end (fifo), 0.0);
    std::fill (std::begin (imag), std::end (imag), 0.0);
    std::fill (std::begin (smoothed), std::end (smoothed), 0.0);

    for (auto& m : magnitudes)
        m.store (0.0, std::memory_order_relaxed);

    fifoIndex = 0;
}

void SpectrumAnalyser::pushSample (double x) noexcept
{
    fifo[fifoIndex] = std::isfinite (x) ? x : 0.0;

    if (++fifoIndex < numBins)
        return;

    fifoIndex = 0;
    processFrame();
}

void SpectrumAnalyser::pushSamples (const double* x, int numSamples) noexcept
{
    for (int i = 0; i < numSamples;)
    {
        // n is limited by both the input left and the room in the frame. A frame is therefore
        // processed as soon as it fills, even in the middle of a block.
        const int n = std::min (numSamples - i, numBins - fifoIndex);

        for (int j = 0; j < n; ++j)
            fifo[fifoIndex + j] = std::isfinite (x[i + j]) ? x[i + j] : 0.0;

        i += n;
        fifoIndex += n;

        if (fifoIndex == numBins)
        {
            fifoIndex = 0;
            processFrame();
        }
    }
}

void SpectrumAnalyser::processFrame() noexcept
{
    for (int k = 0; k < numBins; ++k)
        fifo[k] *= window[k];

    realFft.realForward1024 (fifo, imag);

    constexpr double smallestNormal = 2.22507e-308;

    for (int k = 0; k < numBins; ++k)
    {
        const double magnitude = std::sqrt (fifo[k] * fifo[k] + imag[k] * imag[k]);
        fifo[k] = 0.0;
        imag[k] = 0.0;

        // One-pole step: with coefficient 1 the bin jumps straight to the new magnitude.
        double s = smoothed[k] + (magnitude - smoothed[k]) * coefficient;
        if (s < smallestNormal)
            s = 0.0; // a silent bin decays to exactly 0 instead of through denormals

        smoothed[k] = s;
        magnitudes[k].store (s, std::memory_order_relaxed);
    }
}

double SpectrumAnalyser::getMagnitude (int bin) const noexcept
{
    return magnitudes[std::clamp (bin, 0, numBins - 1)].load (std::memory_order_relaxed);
}

float SpectrumAnalyser::binDb (int bin) const noexcept
{
    // There is no clamping here, so callers must pass a bin in 0..1023.
    const double m = magnitudes[bin].load (std::memory_order_relaxed);
    return (float) (m < floorAmplitude ? floorDb : 20.0 * std::log10 (m));
}

float SpectrumAnalyser::getValueDb (float binPosition) const noexcept
{
    constexpr float lastBin = (float) (numBins - 1);

    if (! (binPosition > 0.0f))
        binPosition = 0.0f;   // also NaN
    else if (binPosition > lastBin)
        binPosition = lastBin;

    // Position 3.25 reads 0.25 of the way from bin 3's dB to bin 4's. At position 1023, j stays at
    // 1023, so the result is that bin's value.
    const int i = (int) binPosition;
    const int j = std::min (i + 1, numBins - 1);
    const float dbI = binDb (i);
    const float dbJ = binDb (j);

    return (dbJ - dbI) * (binPosition - (float) i) + dbI;
}
