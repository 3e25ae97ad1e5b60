/*
 * Wraps a reverb engine with tempo-synced pre-delay and decay, a quality setting that picks the
 * cores' active lines with a gain makeup, a smoothed modulation depth, an optional gate and
 * smoothed wet and dry gains. Setters write the engine's parameters directly; setBpm and setSize
 * recompute pre-delay and decay through updateTimes from the bar length. processWet runs 64-sample
 * chunks through engine, makeup, trim, gate and wet gain, and hands input and output to
 * displayData before writing back; processDry only scales by the dry gain. prepareEffect passes
 * the sample rate to the engine, the display and every smoother.
 */
#include "AudioDevEffect.h"

#include "HostTempo.h"

#include <algorithm>
#include <cmath>

// Start times as fractions of a bar: 0, 1/64, 1/32, then sixteenths up to a whole bar (19 values).
const double AudioDevEffect::startTable[numStartValues] {
    0.0,          1.0 / 64.0,   1.0 / 32.0, 1.0 / 16.0,   1.0 / 8.0, 3.0 / 16.0,  1.0 / 4.0,
    5.0 / 16.0,   3.0 / 8.0,    7.0 / 16.0, 1.0 / 2.0,    9.0 / 16.0, 5.0 / 8.0,  11.0 / 16.0,
    3.0 / 4.0,    13.0 / 16.0,  7.0 / 8.0,  15.0 / 16.0,  1.0
};

// End times as fractions of a bar, from 1/16 up to 4 bars (30 values).
const double AudioDevEffect::endTable[numEndValues] {
    1.0 / 16.0,  1.0 / 8.0,  3.0 / 16.0,  1.0 / 4.0,  5.0 / 16.0,  3.0 / 8.0,  7.0 / 16.0, 1.0 / 2.0,
    9.0 / 16.0,  5.0 / 8.0,  11.0 / 16.0, 3.0 / 4.0,  13.0 / 16.0, 7.0 / 8.0,  15.0 / 16.0, 1.0,
    1.125,       1.25,       1.375,       1.5,        1.625,       1.75,       1.875,      2.0,
    2.25,        2.5,        2.75,        3.0,        3.5,         4.0
};

AudioDevEffect::AudioDevEffect()
    : outputTrim (std::pow (10.0, 0.12)) // +2.4 dB
{
    modDepthSmoother.timeMs = 50.0;
    modDepthSmoother.current = 0.0;
    modDepthSmoother.updateCoefficient();

    // setSize also calls updateTimes, so the engine gets its first pre-delay and decay here from
    // the initial bpm.
    setSize (50.0);

    modDepthSmoother.current = 0.0;
    modDepthSmoother.previous = 1.0;
    modDepthSmoother.timeMs = 50.0;
    modDepthSmoother.updateCoefficient();

    gate.setAttack (5.0);
    gate.setHold (100.0);
    gate.range = -100.0;
    gate.amount = 1.0;
}

void AudioDevEffect::reset() noexcept
{
    engine.reset();
    displayData.reset();
}

void AudioDevEffect::setGateHold (double ms) noexcept
{
    gate.setHold (ms);
}

void AudioDevEffect::setBpm (double newBpm)
{
    // The tempo is sanitised before updateTimes divides by it to get the bar length.
    bpm = sanitiseHostTempo (newBpm);
    updateTimes();
    engine.reverseBuffer.setTempo (bpm);
}

void AudioDevEffect::setSize (double newSize) noexcept
{
    // The engine is reset before the cores change size. The current decay is then applied again to
    // the resized cores.
    engine.reset();
    engine.core1.setSize (newSize);
    engine.core2.setSize (newSize);
    engine.setDecay (engine.decayMs);
    size = newSize;
    updateTimes();
}

void AudioDevEffect::setColourEqFrequency (int band, double hz) noexcept
{
    // Bands outside 0..numColourBands-1 are ignored.
    if (band < 0 || band >= ReverbEngine::numColourBands)
        return;

    engine.eqFrequency[band] = hz;
    engine.updateColourEq();
}

void AudioDevEffect::setColourEqGain (int band, double dB) noexcept
{
    if (band < 0 || band >= ReverbEngine::numColourBands)
        return;

    engine.eqGainDb[band] = dB;
    engine.updateColourEq();
}

void AudioDevEffect::setColourEqQ (int band, double width) noexcept
{
    if (band < 0 || band >= ReverbEngine::numColourBands)
        return;

    engine.eqWidth[band] = width;
    engine.updateColourEq();
}

void AudioDevEffect::setModRate (double rate) noexcept
{
    engine.core1.setModRate (rate);
    engine.core2.setModRate (rate);
}

void AudioDevEffect::updateQuality() noexcept
{
    int lines1, lines2;
    double makeup;

    // eco forces the 4-line setting whatever the resolution. A resolution outside 0..2 returns
    // before any change, so the cores and makeup stay as they were.
    if (eco || resolution == 0)
    {
        lines1 = lines2 = 4;
        makeup = std::pow (10.0, 0.0375); // +0.75 dB
    }
    else if (resolution == 1)
    {
        lines1 = lines2 = 6;
        makeup = 1.0;
    }
    else if (resolution == 2)
    {
        lines1 = 8;
        lines2 = 6;
        makeup = std::pow (10.0, 0.025); // +0.5 dB
    }
    else
    {
        return;
    }

    engine.core1.setActiveLines (lines1);
    engine.core1.updateFeedback();
    engine.core2.setActiveLines (lines2);
    engine.core2.updateFeedback();
    // Only the target is set; the makeup smoother moves the applied gain towards it.
    qualityMakeup.target = makeup;
}

void AudioDevEffect::updateTimes() noexcept
{
    // At 120 bpm a bar is 60000 / 120 x 4 = 2000 ms.
    const double bar = 60000.0 / bpm * 4.0;

    // A synced start shortens by up to 15 ms as the room grows, never below 0.
    double s = bar * startTable[std::clamp (startIndex, (int32_t) 0, (int32_t) numStartValues - 1)];
    // Size 50 gives an offset of 7.5 ms. A synced start shorter than the offset is not reduced at
    // all: at 300 bpm, 1/64 bar is 12.5 ms and stays 12.5 ms when size is 100, where the offset is
    // 15 ms.
    const double sizeOffset = size / 100.0 * 15.0;

    if (s >= sizeOffset)
        s -= sizeOffset;

    engine.preDelayMs = startSync ? s : startMs;

    // The end time counts from the effect's start, so the decay is end minus start.
    const double e = bar * endTable[std::clamp (endIndex, (int32_t) 0, (int32_t) numEndValues - 1)];
    const double start = startSync ? s : startMs;
    const double end = endSync ? e : endMs;
    // The offset-adjusted start is subtracted. At 120 bpm, a synced start of 1/16 bar at size 50
    // (117.5 ms) with an end of one bar gives a decay of 1882.5 ms.
    engine.setDecay (std::max (0.0, end - start));
}

void AudioDevEffect::prepareEffect (double newSampleRate, int, int)
{
    sampleRate = newSampleRate;
    engine.prepare (newSampleRate);
    displayData.prepare (newSampleRate);
    qualityMakeup.smoother.setSampleRate (newSampleRate);
    modDepthSmoother.setSampleRate (newSampleRate);
    gate.prepare (newSampleRate);
    dryMakeup.smoother.setSampleRate (newSampleRate);
    wetMakeup.smoother.setSampleRate (newSampleRate);
}

void AudioDevEffect::processWet (double** channels, int numChannels, int numSamples)
{
    // Null channels or an empty block leave the buffers untouched.
    if (channels == nullptr || channels[0] == nullptr || numChannels <= 0 || numSamples <= 0)
        return;

    // The reverb's filters and feedback rings must not run into denormals,
    // whoever calls: the processor sets the same mode for its blocks.
    const juce::ScopedNoDenormals noDenormals;

    double* left = channels[0];
    // With a single channel, left and right point to the same buffer.
    double* right = numChannels < 2 || channels[1] == nullptr ? channels[0] : channels[1];

    // A stretch at a time: the input stages, the engine, the output stages.
    // Each keeps its own state, so the samples meet them in the same order as
    // one sample at a time. (The copies also keep a mono block, whose left and
    // right are one channel, from being overwritten half-way.)
    static constexpr int maxChunk = 64;
    double L[maxChunk], R[maxChunk], depth[maxChunk];

    for (int pos = 0; pos < numSamples; pos += maxChunk)
    {
        const int n = std::min (maxChunk, numSamples - pos);
        bool depthMoves = false;

        for (int k = 0; k < n; ++k)
        {
            L[k] = left[pos + k];
            R[k] = right[pos + k];
        }

        // The cores are handed the depths only while they move.
        modDepthSmoother.nextValues (modDepth, depth, n);

        for (int k = 0; k < n; ++k)
        {
            // appliedModDepth holds the last depth handed to the cores. If no depth in the chunk
            // differs from it, the engine receives nullptr instead of the depth array.
            if (depth[k] != appliedModDepth)
            {
                appliedModDepth = depth[k];
                depthMoves = true;
            }
        }

        double quality[maxChunk], wet[maxChunk];
        qualityMakeup.nextGains (quality, n);
        wetMakeup.nextGains (wet, n);

        engine.processBlock (L, R, n, depthMoves ? depth : nullptr);

        for (int k = 0; k < n; ++k)
        {
            const double q = quality[k];
            // Order per sample: quality makeup and output trim, then the gate if it is on, then
            // the wet gain.
            double l = q * L[k] * outputTrim;
            double r = q * R[k] * outputTrim;

            if (gateOn)
                gate.processSample (l, r);

            const double w = wet[k];
            L[k] = w * l;
            R[k] = w * r;
        }

        // The input is still in the channels (a mono block's one channel feeds both input meters).
        displayData.pushBlock (left + pos, right + pos, L, R, n);

        for (int k = 0; k < n; ++k)
        {
            // For a mono block both writes go to the same channel, so it ends up holding R.
            left[pos + k] = L[k];
            right[pos + k] = R[k];
        }
    }
}

void AudioDevEffect::processDry (double** channels, int numChannels, int numSamples)
{
    if (channels == nullptr || channels[0] == nullptr || numChannels <= 0 || numSamples <= 0)
        return;

    double* left = channels[0];
    double* right = numChannels < 2 || channels[1] == nullptr ? channels[0] : channels[1];

    constexpr int maxChunk = 64;
    double gains[maxChunk];

    for (int pos = 0; pos < numSamples; pos += maxChunk)
    {
        const int n = std::min (maxChunk, numSamples - pos);
        dryMakeup.nextGains (gains, n);

        // Both samples are read before either is written, so a mono block, whose left and right
        // are one channel, is scaled once, not twice.
        for (int k = 0; k < n; ++k)
        {
            const double d = gains[k];
            const double l = left[pos + k];
            const double r = right[pos + k];
            left[pos + k] = d * l;
            right[pos + k] = d * r;
        }
    }
}

// The display getters forward to displayData with the channel unchanged.
float AudioDevEffect::getLevel (int channel) const
{
    return displayData.getLevel (channel);
}

int AudioDevEffect::getNumBins (int channel) const
{
    return displayData.getNumBins (channel);
}

int AudioDevEffect::getSampleRate (int channel) const
{
    return displayData.getSampleRate (channel);
}

float AudioDevEffect::getValueDb (int channel, float binPosition) const
{
    return displayData.getValueDb (channel, binPosition);
}
