// The level bar: what it reads, how high it is drawn and in which colours,
// the disabled state and the linked component.
#include "OrmoAudioPeakMeterSingle.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace
{
    struct FakeLevels  : public OrmoAudioPeakMeterSingle::DataSource
    {
        float getLevel (int channel) const override
        {
            asked.push_back (channel);
            return level;
        }

        float level = 0.0f;
        mutable std::vector<int> asked;
    };

    juce::Image paintInto (OrmoAudioPeakMeterSingle& meter)
    {
        juce::Image image (juce::Image::ARGB, meter.getWidth(), meter.getHeight(), true);
        juce::Graphics g (image);
        meter.paint (g);
        return image;
    }

    /** The lowest row whose centre pixel is not fully transparent, or -1. */
    int topOfBar (const juce::Image& image)
    {
        const auto x = image.getWidth() / 2;

        for (int y = 0; y < image.getHeight(); ++y)
            if (image.getPixelAt (x, y).getAlpha() > 0)
                return y;

        return -1;
    }

    // "FFff9985", the bar's colour where it is opaque.
    const juce::Colour barColour (0xffff9985);
}

TEST (OrmoAudioPeakMeterSingle, ReadsItsOwnChannelAtEachPaint)
{
    FakeLevels source;
    OrmoAudioPeakMeterSingle meter (&source, 2);
    meter.setBounds (0, 0, 2, 274);

    source.level = 0.375f;
    juce::ignoreUnused (paintInto (meter));
    source.level = 0.75f;
    juce::ignoreUnused (paintInto (meter));

    EXPECT_EQ (source.asked, (std::vector<int> { 2, 2 }));
    EXPECT_EQ (meter.getLevel(), 0.75f);
    EXPECT_EQ (meter.getChannel(), 2);
}

TEST (OrmoAudioPeakMeterSingle, TheBarRisesFromTheBottomToTheLevel)
{
    FakeLevels source;
    OrmoAudioPeakMeterSingle meter (&source, 0);
    meter.setBounds (0, 0, 10, 200);

    struct Case { float level; int top; };

    // The bar's top edge is at (1 - level) x 200; level 0 starts at the
    // bottom edge and draws nothing.
    const Case cases[] = { { 0.0f, -1 }, { 0.25f, 150 }, { 0.5f, 100 }, { 1.0f, 0 } };

    for (const auto& c : cases)
    {
        source.level = c.level;
        EXPECT_EQ (topOfBar (paintInto (meter)), c.top) << "level " << c.level;
    }
}

TEST (OrmoAudioPeakMeterSingle, TheColourFadesInOverTheLowerHalfOfTheMeter)
{
    FakeLevels source;
    source.level = 1.0f;
    OrmoAudioPeakMeterSingle meter (&source, 1);
    meter.setBounds (0, 0, 10, 200);

    const auto image = paintInto (meter);

    // Upper half: opaque "FFff9985" (x = 5 lies inside the bar, 0.25..9.75).
    EXPECT_EQ (image.getPixelAt (5, 0), barColour);
    EXPECT_EQ (image.getPixelAt (5, 60), barColour);
    EXPECT_EQ (image.getPixelAt (5, 98), barColour);

    // Lower half: alpha falls linearly from 1 at y = 100 to 0 at y = 200;
    // at pixel row 150 (centre 150.5) it is (200 - 150.5) / 100 = 0.495, 126 of 255.
    EXPECT_NEAR (image.getPixelAt (5, 150).getAlpha(), 126, 3);
    EXPECT_NEAR (image.getPixelAt (5, 199).getAlpha(), 1, 2);
    EXPECT_LT (image.getPixelAt (5, 180).getAlpha(), image.getPixelAt (5, 120).getAlpha());

    // The colour depends on the height in the meter, not the level: a low bar
    // shows only its faint lower part.
    source.level = 0.1f;
    const auto low = paintInto (meter);
    EXPECT_EQ (low.getPixelAt (5, 150).getAlpha(), 0);
    EXPECT_EQ (low.getPixelAt (5, 190).getAlpha(), image.getPixelAt (5, 190).getAlpha());
}

TEST (OrmoAudioPeakMeterSingle, ADisabledMeterKeepsItsLevelAndDoesNotAsk)
{
    FakeLevels source;
    source.level = 0.5f;

    juce::Component parent;
    OrmoAudioPeakMeterSingle meter (&source, 3);
    parent.addAndMakeVisible (meter);
    meter.setBounds (0, 0, 10, 200);

    juce::ignoreUnused (paintInto (meter));
    ASSERT_EQ (source.asked.size(), 1u);

    source.level = 1.0f;

    for (auto* disabled : { static_cast<juce::Component*> (&meter), &parent })
    {
        disabled->setEnabled (false);
        const auto image = paintInto (meter);
        disabled->setEnabled (true);

        EXPECT_EQ (source.asked.size(), 1u);
        EXPECT_EQ (meter.getLevel(), 0.5f);
        EXPECT_EQ (topOfBar (image), 100);   // still drawn, at the kept level
    }

    parent.removeChildComponent (&meter);
}

TEST (OrmoAudioPeakMeterSingle, ALevelOutsideZeroToOneStaysInsideTheMeter)
{
    FakeLevels source;
    OrmoAudioPeakMeterSingle meter (&source, 0);
    meter.setBounds (0, 0, 10, 200);

    const std::pair<float, float> cases[] = {
        { std::numeric_limits<float>::quiet_NaN(), 0.0f },
        { std::numeric_limits<float>::infinity(), 0.0f },
        { 1.5f, 1.0f },
        { -0.5f, 0.0f },
    };

    for (const auto& [given, shown] : cases)
    {
        source.level = given;
        juce::ignoreUnused (paintInto (meter));
        EXPECT_EQ (meter.getLevel(), shown) << given;
    }
}

TEST (OrmoAudioPeakMeterSingle, HoveringShowsAndHidesTheLinkedComponent)
{
    FakeLevels source;
    OrmoAudioPeakMeterSingle meter (&source, 0);
    meter.setBounds (0, 0, 2, 274);

    auto mouse = juce::Desktop::getInstance().getMainMouseSource();
    const juce::MouseEvent event (mouse, {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &meter, &meter,
                                  juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(), 0, false);

    // Nothing linked (the editor's case): enter and exit do nothing.
    meter.mouseEnter (event);
    meter.mouseExit (event);

    juce::Component linked;
    meter.linkedComponent = &linked;

    meter.mouseEnter (event);
    EXPECT_TRUE (linked.isVisible());
    meter.mouseExit (event);
    EXPECT_FALSE (linked.isVisible());
}
