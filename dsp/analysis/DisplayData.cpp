/*
 * Feeds four level meters and a spectrum analyser from an effect's audio and answers an editor's
 * level and spectrum queries. Input samples drive meters 0 and 1, output samples drive meters 2
 * and 3, and the output's high-passed, trimmed mid feeds the analyser.
 */
#include "DisplayData.h"

#include <algorithm>
#include <cmath>

// 10^(-12 / 20) ≈ 0.251, applied to every sample before it enters the analyser.
DisplayData::DisplayData()
    : spectrumTrim (std::pow (10.0, -0.6)) // -12 dB
{
    // Built from the default low-pass, recomputing after each change.
    spectrumHighPass.setHighPassType();
    spectrumHighPass.setWidth (0.5);
    spectrumHighPass.frequency = 100.0;
    spectrumHighPass.update();
    spectrumHighPass.gainDb = 0.0;
    spectrumHighPass.update();
}

void DisplayData::prepare (double sampleRate) noexcept
{
    analyser.prepare (sampleRate);
    spectrumHighPass.setSampleRate (sampleRate);
}

void DisplayData::reset() noexcept
{
    spectrumHighPass.channel.clearState();
    analyser.reset();
}

void DisplayData::pushInput (double left, double right) noexcept
{
    meters[inputLeft].pushSample (left);
    meters[inputRight].pushSample (right);
}

void DisplayData::pushOutput (double left, double right) noexcept
{
    meters[outputLeft].pushSample (left);
    meters[outputRight].pushSample (right);

    const double mid = (left + right) * 0.5;
    // Same mid, filter and trim as pushSpectrum, one sample at a time, so both paths share the
    // high-pass state.
    analyser.pushSample (spectrumHighPass.processSample (mid) * spectrumTrim);
}

void DisplayData::pushBlock (const double* inLeft, const double* inRight, const double* outLeft, const double* outRight,
                             int numSamples) noexcept
{
    static_assert (numMeters == 4 && inputLeft == 0 && inputRight == 1 && outputLeft == 2 && outputRight == 3,
                   "the meters side by side in their own order");

    // Indices follow the enum, so meter i steps along samples[i] for the same numSamples.
    LevelMeter* const all[numMeters] { &meters[0], &meters[1], &meters[2], &meters[3] };
    const double* const samples[numMeters] { inLeft, inRight, outLeft, outRight };
    LevelMeter::pushSamples (all, samples, numSamples);
    // Only the output reaches the spectrum; the input feeds the meters alone.
    pushSpectrum (outLeft, outRight, numSamples);
}

void DisplayData::pushSpectrum (const double* left, const double* right, int numSamples) noexcept
{
    // A fixed 64-sample buffer on the stack: 150 samples reach the analyser as 64, 64 and 22.
    constexpr int stretch = 64;
    double feed[stretch];

    for (int pos = 0; pos < numSamples; pos += stretch)
    {
        const int n = std::min (stretch, numSamples - pos);

        for (int i = 0; i < n; ++i)
        {
            const double mid = (left[pos + i] + right[pos + i]) * 0.5;
            feed[i] = spectrumHighPass.processSample (mid) * spectrumTrim;
        }

        analyser.pushSamples (feed, n);
    }
}

float DisplayData::getLevel (int channel) const noexcept
{
    // Out-of-range channels read the nearest meter: 7 reads meter 3, and -1 reads meter 0.
    return meters[std::clamp (channel, 0, numMeters - 1)].getNormalisedLevel();
}

int DisplayData::getNumBins (int) const noexcept
{
    return SpectrumAnalyser::numBins;
}

int DisplayData::getSampleRate (int) const noexcept
{
    return (int) analyser.getSampleRate();
}

float DisplayData::getValueDb (int, float binPosition) const noexcept
{
    return analyser.getValueDb (binPosition);
}
