#include "MixableEffectBase.h"

#include <cmath>

MixableEffectBase::MixableEffectBase()
{
    setMix (100.0);
}

void MixableEffectBase::prepare (double sampleRate, int numChannels, int blockSize)
{
    rampLength = (int32_t) std::floor (sampleRate * 0.05);
    rampSamplesLeft = 0;
    currentWet = targetWet;

    // Room for the largest block the owner will send, so that process never
    // allocates on the audio thread whatever the lengths of the blocks.
    dryBuffer.setSize (juce::jmax (0, numChannels), juce::jmax (0, blockSize));
    dryGains.resize ((size_t) juce::jmax (0, blockSize));
    wetGains.resize ((size_t) juce::jmax (0, blockSize));

    prepareEffect (sampleRate, numChannels, blockSize);
}

void MixableEffectBase::setMix (double percent)
{
    mixPercent = percent;
    const double t = (enabled ? 1.0 : 0.0) * percent / 100.0;

    if (t == targetWet)
        return;

    targetWet = t;

    if (rampLength > 0)
    {
        // A new ramp always starts from the gain reached so far and takes the full length.
        rampSamplesLeft = rampLength;
        rampIncrement = (t - currentWet) / (double) rampLength;
    }
    else
    {
        currentWet = t;
        rampSamplesLeft = 0;
    }
}

void MixableEffectBase::setFullyDryCallback (std::function<void()> callback)
{
    onFullyDry = std::move (callback);
}

void MixableEffectBase::processDry (double**, int, int)
{
}

void MixableEffectBase::process (double** channels, int numChannels, int numSamples)
{
    if (channels == nullptr || numChannels <= 0 || numSamples <= 0)
        return;

    const bool wantsDryOnly = ! enabled || (mixPercent == 0.0 && ! keepWetAtZeroMix);

    if (wantsDryOnly && currentWet == 0.0)
    {
        if (notifyWhenFullyDry && onFullyDry)
        {
            onFullyDry();
            notifyWhenFullyDry = false;
        }

        processDry (channels, numChannels, numSamples);
        return;
    }

    const bool wetOnly = (enabled ? mixPercent : 0.0) == 100.0
                         && currentWet == 1.0
                         && rampSamplesLeft <= 0;

    // Within the room made by prepare nothing is allocated. The dry copy is
    // written in full below before it is read, so its old content need not be kept.
    dryBuffer.setSize (numChannels, numSamples, false, false, true);
    dryGains.resize ((size_t) numSamples);
    wetGains.resize ((size_t) numSamples);

    for (int i = 0; i < numSamples; ++i)
    {
        double g;

        if (rampSamplesLeft > 0)
        {
            --rampSamplesLeft;

            if (rampSamplesLeft > 0)
                currentWet += rampIncrement;
            else
                currentWet = targetWet; // the last step lands exactly on the target

            g = currentWet;
        }
        else
        {
            g = targetWet;
        }

        wetGains[(size_t) i] = g;
        dryGains[(size_t) i] = 1.0 - g;
    }

    if (wetOnly)
    {
        processWet (channels, numChannels, numSamples);
        return;
    }

    for (int c = 0; c < numChannels; ++c)
        dryBuffer.copyFrom (c, 0, channels[c], numSamples);

    processWet (channels, numChannels, numSamples);
    processDry (const_cast<double**> (dryBuffer.getArrayOfWritePointers()), numChannels, numSamples);

    for (int c = 0; c < numChannels; ++c)
    {
        auto* dry = dryBuffer.getWritePointer (c);
        juce::FloatVectorOperations::multiply (channels[c], wetGains.data(), numSamples);
        juce::FloatVectorOperations::multiply (dry, dryGains.data(), numSamples);
        juce::FloatVectorOperations::add (channels[c], dry, numSamples);
    }
}
