#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

/** The built VST3 bundle, loaded through the framework's VST3 hosting the way
    framework-based hosts load it: the host's parameter objects, state calls
    and process calls all go through the plug-in's VST3 interfaces.

    Everything here runs on the test's main thread, which is the host's
    message thread. Without an open editor the plug-in serves its own
    messages on a thread of its own. */
namespace HostedPlugin
{
    /** The bundle folder ("Lumenfall.vst3") around the built module. */
    inline juce::File getBundle()
    {
        return juce::File (LUMENFALL_VST3_MODULE).getParentDirectory()   // <architecture>-linux
                                                 .getParentDirectory()   // Contents
                                                 .getParentDirectory();
    }

    /** A new instance of the effect, prepared for the rate and block size with
        its default layout (stereo in, stereo out); null when it cannot be
        loaded (the reason goes to error). */
    inline std::unique_ptr<juce::AudioPluginInstance> load (double sampleRate, int blockSize, juce::String& error)
    {
        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> types;
        format.findAllTypesForFile (types, getBundle().getFullPathName());

        if (types.isEmpty())
        {
            error = "no plug-in found in " + getBundle().getFullPathName();
            return {};
        }

        auto instance = format.createInstanceFromDescription (*types[0], sampleRate, blockSize, error);

        if (instance != nullptr)
            instance->prepareToPlay (sampleRate, blockSize);

        return instance;
    }

    /** Lets the host's message loop run for a while. */
    inline void pumpMessages (int milliseconds)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }

    /** Lets the message loop run until the condition holds, for at most
        timeoutMs (the plug-in answers from its own message thread, whenever
        that runs); returns whether it holds. */
    inline bool pumpMessagesUntil (const std::function<bool()>& condition, int timeoutMs = 10000)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

        while (! condition())
        {
            if (juce::Time::getMillisecondCounter() > end)
                return false;

            pumpMessages (10);
        }

        return true;
    }

    /** Processes numBlocks blocks of numSamples samples of quiet noise. */
    inline void processBlocks (juce::AudioPluginInstance& plugin, int numBlocks, int numSamples)
    {
        juce::AudioBuffer<float> buffer (juce::jmax (plugin.getTotalNumInputChannels(),
                                                     plugin.getTotalNumOutputChannels()), numSamples);
        juce::MidiBuffer midi;
        juce::Random random (1);

        for (int b = 0; b < numBlocks; ++b)
        {
            for (int c = 0; c < buffer.getNumChannels(); ++c)
                for (int i = 0; i < numSamples; ++i)
                    buffer.setSample (c, i, (random.nextFloat() - 0.5f) * 0.1f);

            plugin.processBlock (buffer, midi);
        }
    }

    /** The host's parameter with that name ("Power", "Freeze", ...), or null. */
    inline juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& name)
    {
        for (auto* parameter : plugin.getParameters())
            if (parameter->getName (100) == name)
                return parameter;

        return nullptr;
    }
}
