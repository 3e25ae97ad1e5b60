#pragma once

#include "ORMOTemplateAudioProcessor.h"
#include "support/UniqueTemporaryFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace ProcessorTesting
{
    /** A fresh storage root whose path holds a space, removed on destruction. */
    struct TemporaryRoot
    {
        TemporaryRoot()
            : folder (createUniqueTemporaryFolder ("processor test"))
        {
        }

        ~TemporaryRoot()    { folder.deleteRecursively(); }

        const juce::File folder;
    };

    /** A play head that reports what the test sets; no position at all when
        hasPosition is false. */
    struct FakePlayHead  : juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override
        {
            if (! hasPosition)
                return {};

            PositionInfo info;
            info.setIsPlaying (playing);

            if (bpm.has_value())
                info.setBpm (*bpm);

            return info;
        }

        bool hasPosition = true;
        bool playing = false;
        std::optional<double> bpm;
    };

    /** A processor on its own storage root, prepared for blocks of a fixed size. */
    class ProcessorTest  : public ::testing::Test
    {
    protected:
        static constexpr double sampleRate = 48000.0;
        static constexpr int blockSize = 480;
        // floor (0.05 x 48000): the power and bypass fade.
        static constexpr int fadeSamples = 2400;

        std::unique_ptr<ORMOTemplateAudioProcessor> makeProcessor (double rate = sampleRate,
                                                                   int maximumBlockSize = blockSize) const
        {
            auto processor = std::make_unique<ORMOTemplateAudioProcessor> (root.folder);
            processor->prepareToPlay (rate, maximumBlockSize);
            return processor;
        }

        /** Sets a parameter the way the editor does and lets the next block apply it. */
        static void setParameter (ORMOTemplateAudioProcessor& processor, const juce::String& id, float plainValue)
        {
            processor.getParameterManager().setParameterValue (id, plainValue);
        }

        /** Deterministic noise in -0.5..0.5, different per channel. */
        static void fillNoise (juce::AudioBuffer<float>& buffer, juce::Random& random)
        {
            for (int c = 0; c < buffer.getNumChannels(); ++c)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    buffer.setSample (c, i, random.nextFloat() - 0.5f);
        }

        static void process (ORMOTemplateAudioProcessor& processor, juce::AudioBuffer<float>& buffer)
        {
            juce::MidiBuffer midi;
            processor.processBlock (buffer, midi);
        }

        /** Runs blocks of noise through the processor. */
        static void processNoise (ORMOTemplateAudioProcessor& processor, juce::Random& random, int numBlocks = 1)
        {
            juce::AudioBuffer<float> buffer (2, blockSize);

            for (int block = 0; block < numBlocks; ++block)
            {
                fillNoise (buffer, random);
                process (processor, buffer);
            }
        }

        /** Feeds the same noise into two processors, block by block. */
        static void processSameNoise (ORMOTemplateAudioProcessor& a, ORMOTemplateAudioProcessor& b,
                                      int numBlocks, int seed)
        {
            juce::Random randomA (seed), randomB (seed);

            for (int block = 0; block < numBlocks; ++block)
            {
                juce::AudioBuffer<float> bufferA (2, blockSize), bufferB (2, blockSize);
                fillNoise (bufferA, randomA);
                fillNoise (bufferB, randomB);
                process (a, bufferA);
                process (b, bufferB);
            }
        }

        /** Runs blocks of silence through the processor. */
        static void processSilence (ORMOTemplateAudioProcessor& processor, int numSamples, int numChannels = 2)
        {
            juce::AudioBuffer<float> buffer (numChannels, blockSize);

            for (int done = 0; done < numSamples; done += blockSize)
            {
                buffer.setSize (numChannels, juce::jmin (blockSize, numSamples - done), false, false, true);
                buffer.clear();
                process (processor, buffer);
            }
        }

        static bool isSilent (const ReverseBuffer& reverseBuffer)
        {
            for (const auto* v : { &reverseBuffer.bufferLeft, &reverseBuffer.bufferRight,
                                   &reverseBuffer.savedLeft, &reverseBuffer.savedRight })
                for (double x : *v)
                    if (x != 0.0)
                        return false;

            return true;
        }

        TemporaryRoot root;
    };
}
