// The tail the processor reports to hosts: hosts that honour it stop calling
// a plug-in once its input has been silent that long, so it must cover the
// longest ring any setting can give.
#include "plugin/ProcessorFixture.h"

#include <cmath>
#include <limits>

using namespace ProcessorTesting;

namespace
{
    // The longest end time is four bars ("4") at the slowest tempo the effect
    // accepts, 20 BPM, where a beat lasts 60 / 20 = 3 s: 4 x 4 x 3 = 48 s. With
    // the shimmer multiplier at "6x" the upper band rings 6 x 48 = 288 s per
    // 60 dB, so 2 x 288 = 576 s from full scale to -120 dBFS; reversed, the
    // sound comes one beat (3 s) late: 576 + 3 = 579 s.
    constexpr double expectedTailSeconds = 579.0;

    // -120 dBFS: 10^(-120 / 20).
    constexpr float minus120dB = 1.0e-6f;
}

TEST_F (ProcessorTest, ReportsTheLongestTailAnySettingGivesAndForEverWhileFrozen)
{
    auto processor = makeProcessor();

    EXPECT_DOUBLE_EQ (processor->getTailLengthSeconds(), expectedTailSeconds);

    // One value whatever the settings: the framework cannot tell a host that
    // it has changed.
    setParameter (*processor, "endTimeSync", 0.0f);
    setParameter (*processor, "EndTimeMsID", 100.0f);
    setParameter (*processor, "shimmerPower", 0.0f);
    EXPECT_DOUBLE_EQ (processor->getTailLengthSeconds(), expectedTailSeconds);

    // Freeze holds the sound for as long as it stays on; the host sees it at
    // once, without waiting for a block.
    setParameter (*processor, "freeze", 1.0f);
    EXPECT_EQ (processor->getTailLengthSeconds(), std::numeric_limits<double>::infinity());

    setParameter (*processor, "freeze", 0.0f);
    EXPECT_DOUBLE_EQ (processor->getTailLengthSeconds(), expectedTailSeconds);
}

// Renders a full-scale impulse at the settings that ring longest (measured:
// the largest room, the lowest shimmer split, no damping, full sparkle, all
// wet) and checks that after the reported tail the output stays below
// -120 dBFS. At 48 kHz this rings for about two and a half minutes.
TEST_F (ProcessorTest, AnImpulseAtTheLongestSettingsFadesBelowMinus120dBWithinTheReportedTail)
{
    constexpr double rate = 48000.0;
    constexpr int block = 4096;

    auto processor = makeProcessor (rate, block);
    FakePlayHead head;
    head.bpm = 20.0;
    processor->setPlayHead (&head);

    const std::pair<const char*, float> longest[] = {
        { "startTimeSync", 1.0f }, { "startTimdID", 0.0f },     // start "ZERO"
        { "endTimeSync", 1.0f },   { "endTimdID", 29.0f },      // end "4" bars
        { "shimmerPower", 1.0f },  { "shimmerMultiplier", 2.0f }, { "shimmerFreq", 0.0f },
        { "lightModeID", 0.0f },   { "resolution", 2.0f },      { "size", 4.0f },
        { "loCut", 40.0f },        { "hiCut", 20000.0f },       { "spark", 100.0f },
        { "dryWet", 100.0f },      { "filterCurve", 0.0f },     { "width", 100.0f },
        { "modDepth", 0.0f },      { "freeze", 0.0f },          { "gateThreshold", -60.0f },
    };

    for (const auto& [id, value] : longest)
        setParameter (*processor, id, value);

    const double tail = processor->getTailLengthSeconds();
    ASSERT_DOUBLE_EQ (tail, expectedTailSeconds);

    juce::AudioBuffer<float> buffer (2, block);
    juce::MidiBuffer midi;

    // One second for the settings to settle.
    for (int done = 0; done < (int) rate; done += block)
    {
        buffer.clear();
        processor->processBlock (buffer, midi);
    }

    const auto tailEnd = (int64_t) std::ceil (tail * rate);
    const auto renderEnd = tailEnd + (int64_t) (5.0 * rate);
    float firstSecondPeak = 0.0f, afterTailPeak = 0.0f;
    int64_t lastAbove = -1;

    for (int64_t position = 0; position < renderEnd; position += block)
    {
        buffer.clear();

        if (position == 0)
            for (int c = 0; c < 2; ++c)
                buffer.setSample (c, 0, 1.0f);

        processor->processBlock (buffer, midi);

        for (int i = 0; i < block; ++i)
        {
            const auto t = position + i;
            const float level = juce::jmax (std::abs (buffer.getSample (0, i)), std::abs (buffer.getSample (1, i)));

            if (t < (int64_t) rate)
                firstSecondPeak = juce::jmax (firstSecondPeak, level);

            if (t >= tailEnd)
                afterTailPeak = juce::jmax (afterTailPeak, level);

            if (level >= minus120dB)
                lastAbove = t;
        }
    }

    processor->setPlayHead (nullptr);

    const double measured = (double) lastAbove / rate;
    RecordProperty ("measuredSecondsAboveMinus120dB", juce::String (measured, 2).toStdString());

    EXPECT_GT (firstSecondPeak, 0.01f) << "the impulse came through";
    EXPECT_GT (measured, 60.0) << "these settings ring for minutes";
    EXPECT_LT (measured, tail);
    EXPECT_LT (afterTailPeak, minus120dB);
}
