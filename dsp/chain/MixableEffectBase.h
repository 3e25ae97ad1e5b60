#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <functional>
#include <vector>

/** An effect with a sample-accurate, linearly ramped crossfade between its
    unprocessed (dry) and processed (wet) signal.

    The wet gain moves linearly over floor(0.05 x sample rate) samples towards
    enabled x mix / 100. While the effect is fully dry only processDry runs;
    while it is fully wet only processWet runs; otherwise both run and the
    output is wet x g + dry x (1 - g) per sample.

    Owners hold the concrete effect by value: the destructor is protected so
    that nothing deletes an effect through this base. */
class MixableEffectBase
{
public:
    MixableEffectBase();

    /** Sets the ramp length for the new sample rate, completes a running ramp,
        makes room for blocks of up to numChannels x blockSize (process then
        never allocates for them) and prepares the concrete effect. */
    void prepare (double sampleRate, int numChannels, int blockSize);

    /** Sets the mix in percent (0..100) and starts a ramp towards
        enabled x percent / 100, unless that is already the target. */
    void setMix (double percent);

    /** Processes a block of non-interleaved channels in place. Allocates only
        for a block larger than prepare made room for. */
    void process (double** channels, int numChannels, int numSamples);

    /** Installs the callback that runs once the fade has reached fully dry
        while notifyWhenFullyDry is set. */
    void setFullyDryCallback (std::function<void()> callback);

    /** Wet gain reached so far (0..1). */
    double getCurrentWet() const noexcept      { return currentWet; }
    /** Wet gain the ramp is heading for. */
    double getTargetWet() const noexcept       { return targetWet; }
    /** Ramp length in samples (0 until prepared). */
    int getRampLength() const noexcept         { return rampLength; }
    /** Samples left in the running ramp. */
    int getRampSamplesLeft() const noexcept    { return rampSamplesLeft; }
    /** The last mix set, in percent. */
    double getMixPercent() const noexcept      { return mixPercent; }

    virtual void prepareEffect (double sampleRate, int numChannels, int blockSize) = 0;
    virtual void processWet (double** channels, int numChannels, int numSamples) = 0;
    virtual void processDry (double** channels, int numChannels, int numSamples);

    std::function<void()> onFullyDry;
    /** Arms onFullyDry; process clears it after the callback has run. */
    bool notifyWhenFullyDry = false;
    /** When true, a mix of 0 % still runs processWet so that its state keeps evolving. */
    bool keepWetAtZeroMix = false;

protected:
    ~MixableEffectBase() = default;
    MixableEffectBase (const MixableEffectBase&) = default;
    MixableEffectBase& operator= (const MixableEffectBase&) = default;

public:
    /** The effect is on; the wet target is enabled x mix. Owners set it, then call setMix (getMixPercent()). */
    bool enabled = true;

private:
    juce::AudioBuffer<double> dryBuffer;
    double mixPercent = 100.0;
    double currentWet = 1.0;
    double targetWet = 1.0;
    int32_t rampSamplesLeft = 0;
    double rampIncrement = 0.0;
    int32_t rampLength = 0;
    std::vector<double> dryGains;
    std::vector<double> wetGains;
};
