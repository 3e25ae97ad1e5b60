// The horizontal faders: relative drag over the thumb's travel, wheel and
// double-click, hover texts and read-outs, and what they draw where.
#include "SmoothSlider.h"

#include "editor/ControlTestSupport.h"
#include "SharedIds.h"

#include <BinaryData.h>

#include <gtest/gtest.h>

using namespace ControlTesting;

namespace
{
    // Expected in the help label after hovering the ducker in help mode, compared as the whole
    // string.
    const juce::String duckHelp = "DUCKS THE REVERB WHEN THE DRY SIGNAL IS PLAYING";
    const juce::String startHelp = "SETS THE REVERB START / PRE-DELAY TIME";
    // Exact colour of track pixels, so every point sampled as track must lie inside the one-unit
    // band where no edge blending occurs.
    const juce::Colour track { 0xffebebeb };

    // Loads the same dark or light thumb picture the sliders draw, so painted pixels can be
    // compared with their source.
    juce::Image thumbPicture (bool dark)
    {
        return dark ? juce::ImageCache::getFromMemory (BinaryData::Fader_B_png, BinaryData::Fader_B_pngSize)
                    : juce::ImageCache::getFromMemory (BinaryData::Fader_W_png, BinaryData::Fader_W_pngSize);
    }

    // Averages red, green and blue into 0..255 and ignores alpha; (255, 0, 0) gives 85. Used with
    // a tolerance because the scaled thumb never matches its picture exactly.
    int brightness (juce::Colour c)
    {
        return ((int) c.getRed() + (int) c.getGreen() + (int) c.getBlue()) / 3;
    }
}

// Both fader classes share one processor state and one help label. The ducker gets the caption
// label and the time fader gets the read-out, so hover tests can tell which label each fader
// writes.
class Faders  : public ::testing::Test
{
protected:
    // Widths 106 and 129 at height 16 fix the drag travels of 71 and 94. The labels start hidden
    // so that visibility checks see only what the faders change.
    Faders()
    {
        ducker.setBounds (0, 0, 106, 16);
        ducker.captionLabel = &caption;
        startMs.setBounds (0, 0, 129, 16);
        startMs.valueLabel = &readout;
        caption.setVisible (false);
        help.setVisible (false);
        readout.setVisible (false);
    }

    // Declared before the sliders so its state exists when they attach to it; members are
    // destroyed in reverse order, so it also outlives them.
    TestProcessor processor;
    ORMOLabel caption, help;
    // The last argument is the sentence shown in help mode.
    SmoothSlider ducker { processor.state(), "ducker", &help, duckHelp };
    SmoothSliderDoneRight startMs { processor.state(), "StartTimeMsID", &help, startHelp };
    // Declared after startMs, so the fader it points to is already built.
    ORMOLabel2 readout { &startMs };
};

TEST_F (Faders, AreRelativeDragFadersWithoutTextBoxes)
{
    EXPECT_EQ (ducker.getSliderStyle(), juce::Slider::LinearHorizontal);
    EXPECT_EQ (startMs.getSliderStyle(), juce::Slider::RotaryHorizontalDrag);
    // The casts put both classes in one list through the common juce::Slider interface.
    for (juce::Slider* s : { (juce::Slider*) &ducker, (juce::Slider*) &startMs })
    {
        EXPECT_EQ (s->getTextBoxPosition(), juce::Slider::NoTextBox);
        EXPECT_FALSE (s->getSliderSnapsToMousePosition());
        EXPECT_EQ (s->getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
    }
    // The componentParamId property holds the parameter ID given to the constructor.
    EXPECT_EQ (ducker.getProperties()[SharedIds::componentParamId].toString(), "ducker");
    EXPECT_EQ (startMs.getProperties()[SharedIds::componentParamId].toString(), "StartTimeMsID");
    // The time fader draws through its own look object, which also keeps its theme flag.
    EXPECT_EQ (&startMs.getLookAndFeel(), &startMs.getLook());
    EXPECT_TRUE (ducker.darkTheme);
    EXPECT_TRUE (startMs.getLook().darkTheme);
}

TEST_F (Faders, DragLengthIsTheThumbsTravel)
{
    // Thumb 133 x 61 at height 16: 133 x 16 / 61 = 34.885 wide.
    // 106 - 34.885 = 71.1 -> 71; 129 - 34.885 = 94.1 -> 94.
    EXPECT_EQ (ducker.getMouseDragSensitivity(), 71);
    // 129 - 34.885 = 94.1, truncated to 94.
    EXPECT_EQ (startMs.getMouseDragSensitivity(), 94);

    // Narrower than the thumb: still at least one pixel of travel.
    ducker.setBounds (0, 0, 20, 16);
    EXPECT_EQ (ducker.getMouseDragSensitivity(), 1);
}

TEST_F (Faders, PressAloneKeepsTheValueAndDraggingTheTravelCoversTheRange)
{
    // Starting at the minimum means a drag of exactly the 71-pixel travel must land on the
    // maximum.
    processor.set ("ducker", 0.0f);
    // Records the gesture notifications the host receives for this parameter, in order.
    HostRecorder host (processor.parameter ("ducker"));

    // A press and release far right of the thumb: relative drag means the value does not jump to
    // the pointer.
    click (ducker, { 90.0f, 8.0f });
    EXPECT_EQ (processor.raw ("ducker"), 0.0f);

    // 71 pixels to the right is the whole drag sensitivity, so 0 moves across the full range to
    // 100.
    drag (ducker, { 10.0f, 8.0f }, { 81.0f, 8.0f });
    EXPECT_EQ (processor.raw ("ducker"), 100.0f);
    // The whole drag reaches the host as one gesture framed by begin and end.
    EXPECT_EQ (host.events.front(), "begin");
    EXPECT_EQ (host.events.back(), "end");

    // 35 pixels left: 100 - 100 x 35 / 71 = 50.70 -> 51.
    drag (ducker, { 50.0f, 8.0f }, { 15.0f, 8.0f });
    EXPECT_EQ (processor.raw ("ducker"), 51.0f);
}

TEST_F (Faders, TimeFaderDragsOverItsSkewedTravel)
{
    // Start at the minimum so the drag alone decides the value.
    processor.set ("StartTimeMsID", 0.0f);

    // 47 of 94 pixels: half travel, which the skew puts at 250 ms.
    drag (startMs, { 10.0f, 8.0f }, { 57.0f, 8.0f });
    EXPECT_EQ (processor.raw ("StartTimeMsID"), 250.0f);
    // 190 pixels is more than the 94-pixel travel; the value stops at the 1000 maximum.
    drag (startMs, { 10.0f, 8.0f }, { 200.0f, 8.0f });
    EXPECT_EQ (processor.raw ("StartTimeMsID"), 1000.0f);
}

TEST_F (Faders, WheelStepsAndDoubleClickReturnsToTheDefault)
{
    // Set before mix is built, so the slider starts at 20 through its attachment.
    processor.set ("dryWet", 20.0f);
    // Empty help text, since help mode is not used here.
    SmoothSlider mix { processor.state(), "dryWet", &help, {} };
    mix.setBounds (0, 0, 106, 16);

    wheel (mix, 0.2f);    // 0.15 x 0.2 of 0..100 = 3
    EXPECT_EQ (processor.raw ("dryWet"), 23.0f);
    // The last argument of mouseAt is the click count. A double-click returns to the parameter's
    // default, which the check below expects to be 50.
    mix.mouseDoubleClick (mouseAt (mix, { 5.0f, 5.0f }, { 5.0f, 5.0f }, {}, 2));
    EXPECT_EQ (processor.raw ("dryWet"), 50.0f);
}

//==============================================================================
TEST_F (Faders, HoverShowsAndHidesTheCaptionWithTheValueText)
{
    processor.set ("ducker", 40.0f);
    ducker.mouseEnter (mouseAt (ducker, { 5.0f, 5.0f }));
    EXPECT_TRUE (caption.isVisible());
    // The caption shows the plain value text, with no unit.
    EXPECT_EQ (caption.getText(), "40");
    // Outside help mode, hover leaves the help label hidden.
    EXPECT_FALSE (help.isVisible());
    ducker.mouseExit (mouseAt (ducker, { 150.0f, 5.0f }));
    EXPECT_FALSE (caption.isVisible());

    // The caption is hidden after the exit, but a value change still rewrites its text, so it is
    // current at the next hover.
    processor.set ("ducker", 41.0f);
    EXPECT_EQ (caption.getText(), "41");
}

TEST_F (Faders, HelpTextOnlyInHelpModeAndWhileEnabled)
{
    // Help mode sends the hover to the help label instead.
    ducker.helpMode = true;
    ducker.mouseEnter (mouseAt (ducker, { 5.0f, 5.0f }));
    EXPECT_TRUE (help.isVisible());
    EXPECT_EQ (help.getText(), duckHelp);
    ducker.mouseExit (mouseAt (ducker, { 150.0f, 5.0f }));
    EXPECT_FALSE (help.isVisible());

    // Cleared so the next check can tell whether the disabled fader wrote anything.
    help.setText ({}, juce::dontSendNotification);
    ducker.setEnabled (false);
    ducker.mouseEnter (mouseAt (ducker, { 5.0f, 5.0f }));
    EXPECT_FALSE (help.isVisible());
    EXPECT_TRUE (help.getText().isEmpty());

    // The other fader class follows the same help-mode rule.
    startMs.helpMode = true;
    startMs.mouseEnter (mouseAt (startMs, { 5.0f, 5.0f }));
    EXPECT_TRUE (help.isVisible());
    EXPECT_EQ (help.getText(), startHelp);
    startMs.mouseExit (mouseAt (startMs, { 150.0f, 5.0f }));
    EXPECT_FALSE (help.isVisible());
}

TEST_F (Faders, ReadoutShowsOnHoverUntilShownForGood)
{
    processor.set ("StartTimeMsID", 123.0f);
    startMs.mouseEnter (mouseAt (startMs, { 5.0f, 5.0f }));
    // While hovered, the time fader shows its read-out.
    EXPECT_TRUE (readout.isVisible());
    EXPECT_EQ (readout.getText(), "123");
    startMs.mouseExit (mouseAt (startMs, { 150.0f, 5.0f }));
    EXPECT_FALSE (readout.isVisible());

    // After showValueLabel the read-out stays visible, and a hover exit no longer hides it.
    startMs.showValueLabel();
    EXPECT_TRUE (startMs.isValueLabelShown());
    EXPECT_TRUE (readout.isVisible());
    startMs.mouseEnter (mouseAt (startMs, { 5.0f, 5.0f }));
    startMs.mouseExit (mouseAt (startMs, { 150.0f, 5.0f }));
    EXPECT_TRUE (readout.isVisible());

    // Every value change writes the read-out, also from the host.
    processor.set ("StartTimeMsID", 480.0f);
    EXPECT_EQ (readout.getText(), "480");
}

TEST_F (Faders, TypedReadoutEntryReachesTheParameterAndComesBackAsText)
{
    startMs.showValueLabel();
    // The editor opens in place on the read-out; hideEditor (false) commits the typed text rather
    // than discarding it.
    readout.showEditor();
    ASSERT_NE (readout.getCurrentTextEditor(), nullptr);
    readout.getCurrentTextEditor()->setText ("640", false);
    readout.hideEditor (false);
    // The committed text reaches the parameter through the message loop.
    pump();
    EXPECT_EQ (processor.raw ("StartTimeMsID"), 640.0f);
    // The read-out is then rewritten from the parameter's own value text.
    EXPECT_EQ (readout.getText(), "640");
}

//==============================================================================
class FaderPicture  : public Faders
{
protected:
    // Painted at 4 pixels per unit.
    static constexpr float scale = 4.0f;
    // Scaled to 16 units high at its 133 x 61 aspect ratio.
    static constexpr float thumbW = 133.0f * 16.0f / 61.0f;   // 34.885

    // Maps a point in component units to a pixel of the image painted at scale 4, truncating;
    // (4.25, 7) reads pixel (17, 28).
    static juce::Colour at (const juce::Image& image, float x, float y)
    {
        return image.getPixelAt ((int) (x * scale), (int) (y * scale));
    }
};

TEST_F (FaderPicture, TrackRunsFromTheLeftEndToTheThumb)
{
    processor.set ("ducker", 50.0f);
    // Paints the fader into an image at 4 pixels per unit.
    const auto image = paint (ducker, scale);

    // Track at y = 16 / 2 - 1 = 7 (6.5 .. 7.5), from x 4.5 to the thumb,
    // whose left edge is at (106 - 34.885) x 0.5 = 35.56.
    EXPECT_EQ (at (image, 4.25f, 7.0f).getAlpha(), 0);
    // 4.5 maps to pixel 18, the first pixel of the track; 4.25 maps to pixel 17, which stays
    // transparent.
    EXPECT_EQ (at (image, 4.5f, 7.0f), track);
    EXPECT_EQ (at (image, 20.0f, 7.0f), track);
    EXPECT_EQ (at (image, 34.0f, 7.0f), track);
    // y 5 and y 9 lie outside the 6.5..7.5 band, so the track is one unit high.
    EXPECT_EQ (at (image, 20.0f, 5.0f).getAlpha(), 0);
    EXPECT_EQ (at (image, 20.0f, 9.0f).getAlpha(), 0);

    // Nothing to the right of the thumb (35.56 + 34.885 = 70.4).
    for (float x : { 72.0f, 85.0f, 100.0f })
        for (float y : { 2.0f, 7.0f, 11.0f })
            EXPECT_EQ (at (image, x, y).getAlpha(), 0) << x << "," << y;

    // The thumb's body; its bottom 3 units are clipped away.
    EXPECT_EQ (at (image, 45.0f, 7.0f).getAlpha(), 255);
    // y 13.5 falls in the clipped bottom 3 units, 13 to 16.
    EXPECT_EQ (at (image, 45.0f, 13.5f).getAlpha(), 0);
}

TEST_F (FaderPicture, ThumbAtTheEndsAndTheClip)
{
    processor.set ("ducker", 0.0f);
    auto image = paint (ducker, scale);
    // At the minimum the thumb starts at x 0 (its rounded end is transparent
    // in the corner, opaque a little further in).
    EXPECT_EQ (at (image, 10.0f, 7.0f).getAlpha(), 255);
    // x 36 is past the thumb's right edge at 34.885, and at the minimum the track has no length,
    // so the pixel is empty.
    EXPECT_EQ (at (image, 36.0f, 7.0f).getAlpha(), 0);

    processor.set ("ducker", 100.0f);
    image = paint (ducker, scale);
    // At the maximum the thumb starts at 71.1, but the clip ends at
    // 106 - 34.885 / 2 + 1 = 89.56: only its left half and a unit show.
    EXPECT_EQ (at (image, 80.0f, 7.0f).getAlpha(), 255);
    // 89 is just inside the clip end at 89.56; 90 is beyond it.
    EXPECT_EQ (at (image, 89.0f, 7.0f).getAlpha(), 255);
    EXPECT_EQ (at (image, 90.0f, 7.0f).getAlpha(), 0);
    EXPECT_EQ (at (image, 100.0f, 7.0f).getAlpha(), 0);
    // The track is covered by the thumb from 71.1 on.
    EXPECT_EQ (at (image, 60.0f, 7.0f), track);
}

TEST_F (FaderPicture, ThumbPictureFollowsTheTheme)
{
    processor.set ("ducker", 50.0f);
    processor.set ("StartTimeMsID", 250.0f);    // half travel of the skewed range

    // A point of the thumb's body a quarter in from its left edge, above the
    // track, compared with the same point of each picture.
    const float bodyX = (106.0f - thumbW) * 0.5f + thumbW * 0.25f;
    // Samples each picture a quarter across and a quarter down. This is the same relative point as
    // bodyX at y 4 (16 / 4) in the painted fader.
    const auto darkPicture = thumbPicture (true).getPixelAt (133 / 4, 61 / 4);
    const auto lightPicture = thumbPicture (false).getPixelAt (133 / 4, 61 / 4);
    // Without this gap in brightness between the two pictures, the theme checks below could not
    // tell them apart.
    ASSERT_GT (std::abs (brightness (darkPicture) - brightness (lightPicture)), 100);

    for (bool dark : { true, false })
    {
        // The ducker holds the theme flag itself; the time fader holds it in its look.
        ducker.darkTheme = dark;
        const auto expected = brightness (dark ? darkPicture : lightPicture);
        // The tolerance of 12 absorbs resampling from the 133 x 61 picture.
        EXPECT_NEAR (brightness (at (paint (ducker, scale), bodyX, 4.0f)), expected, 12) << dark;

        startMs.getLook().darkTheme = dark;
        // The same quarter-in point on the 129-wide fader, whose thumb is at half travel.
        const float lookX = (129.0f - thumbW) * 0.5f + thumbW * 0.25f;
        EXPECT_NEAR (brightness (at (paint (startMs, scale), lookX, 4.0f)), expected, 12) << dark;
    }
}

TEST_F (FaderPicture, LookDrawsItsTrackHigherAndFromFourPointSevenFive)
{
    // 250 puts the skewed thumb at half travel, as TimeFaderDragsOverItsSkewedTravel showed.
    processor.set ("StartTimeMsID", 250.0f);
    const auto image = paint (startMs, scale);

    // Track at y = 8 - 1.7 = 6.3 (5.8 .. 6.8), from x 4.75 to the thumb at
    // (129 - 34.885) x 0.5 = 47.06.
    EXPECT_EQ (at (image, 20.0f, 6.3f), track);
    // 46 is just left of the thumb edge at 47.06.
    EXPECT_EQ (at (image, 46.0f, 6.3f), track);
    // 7.2 is below the 5.8..6.8 band.
    EXPECT_EQ (at (image, 20.0f, 7.2f).getAlpha(), 0);
    // 4.5 is before this look's 4.75 start, while the ducker's track already begins there.
    EXPECT_EQ (at (image, 4.5f, 6.3f).getAlpha(), 0);
    EXPECT_EQ (at (image, 4.75f, 6.3f), track);
    EXPECT_EQ (at (image, 100.0f, 6.3f).getAlpha(), 0);
}
