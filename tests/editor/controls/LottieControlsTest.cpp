// Animated knobs and switches: the frame shown for a value, mouse input that
// sets the parameter (drag, click positions, wheel, double-click), and the
// hover texts.
#include "LottieSmoothSlider.h"

#include "editor/ControlTestSupport.h"
#include "SharedIds.h"

#include <BinaryData.h>

#include <gtest/gtest.h>

using namespace ControlTesting;

namespace
{
    // Decodes exactly size bytes as UTF-8, so the text ends at the given byte count rather than at
    // any terminator.
    juce::String json (const char* data, int size)
    {
        return juce::String::fromUTF8 (data, size);
    }

    // Help sentence handed to every control built by make; the hover test compares the help
    // label's text against it.
    const juce::String sparkleHelp = "EMPHASIZES HIGH FREQUENCIES IN THE REVERB REFLECTIONS";
}

/** The content's parts an animated control needs: the processor, the Lottie
    manager and a caption and a help label. */
class AnimatedControl  : public ::testing::Test
{
protected:
    // Builds any control type that takes these constructor arguments and wires it to this
    // fixture's processor state, labels and Lottie manager. It then places the control in a square
    // of size pixels at the origin. The default 38 is the size that the click-position arithmetic
    // in the switch and size tests assumes.
    template <typename Control>
    std::unique_ptr<Control> make (const juce::String& id, const juce::String& animation, int size = 38)
    {
        auto control = std::make_unique<Control> (processor.state(), id, &caption, &help, sparkleHelp,
                                                  animation, &lottieManager, &processor.manager());
        // Bounds are set before returning because the click tests derive thirds and heights from
        // the control's size; TooShortSizeControlIgnoresClicks overrides them afterwards.
        control->setBounds (0, 0, size, size);
        return control;
    }

    std::unique_ptr<LottieSmoothSlider> makeSparkle()
    {
        return make<LottieSmoothSlider> ("spark", json (BinaryData::Sparkle_json, BinaryData::Sparkle_jsonSize));
    }

    std::unique_ptr<LottieSmoothSwitch> makeResolution()
    {
        return make<LottieSmoothSwitch> ("resolution", json (BinaryData::Resolution_json, BinaryData::Resolution_jsonSize));
    }

    std::unique_ptr<SizeSlider> makeSize()
    {
        return make<SizeSlider> ("size", json (BinaryData::Size_json, BinaryData::Size_jsonSize));
    }

    // Controls keep pointers to these members. Each control is a local in the test body, so it is
    // destroyed before the fixture members it points at.
    TestProcessor processor;
    RLottieManager lottieManager;
    // Both labels are shared by whichever control a test builds; hover and value changes write
    // their text and visibility.
    ORMOLabel caption, help;
};

//==============================================================================
TEST_F (AnimatedControl, IsAVerticalDragKnobWithItsParameterIdAndAClickThroughAnimation)
{
    auto knob = makeSparkle();
    EXPECT_EQ (knob->getSliderStyle(), juce::Slider::RotaryVerticalDrag);
    EXPECT_EQ (knob->getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_EQ (knob->getMouseDragSensitivity(), 200);          // 0.8 x the framework's 250
    EXPECT_EQ (knob->getProperties()[SharedIds::componentParamId].toString(), "spark");
    EXPECT_EQ (knob->getParameterId(), "spark");

    auto& lottie = knob->getLottie();
    EXPECT_EQ (lottie.getParentComponent(), knob.get());
    EXPECT_EQ (knob->getIndexOfChildComponent (&lottie), 0);   // at the back
    EXPECT_TRUE (lottie.isVisible());
    // Both flags start true, so the checks below pass only if getInterceptsMouseClicks overwrote
    // them with false, leaving mouse input to the knob itself.
    bool clicksSelf = true, clicksChildren = true;
    lottie.getInterceptsMouseClicks (clicksSelf, clicksChildren);
    EXPECT_FALSE (clicksSelf);
    EXPECT_FALSE (clicksChildren);
    EXPECT_EQ (lottie.getBounds(), knob->getLocalBounds());
    ASSERT_NE (lottie.getAnimation(), nullptr);
    // 128 frames give indices 0..127, which is why the frame formula in the next test multiplies
    // by 127.
    EXPECT_EQ (lottie.getAnimation()->getTotalFrames(), 128);
}

TEST_F (AnimatedControl, KnobFrameIsFloorOf127TimesTheNormalisedValue)
{
    auto knob = makeSparkle();
    // Default 50 of 0..100: floor (127 x 0.5) = 63.
    EXPECT_EQ (knob->getLottie().getCurrentFrame(), 63);

    // "spark" 0..100 linear: floor (127 x v / 100).
    const std::pair<float, int> cases[] = { { 0.0f, 0 }, { 1.0f, 1 }, { 99.0f, 125 }, { 100.0f, 127 } };
    // 1 gives floor (1.27) = 1 and 99 gives floor (125.73) = 125, so the frame is truncated, not
    // rounded.
    for (auto [value, frame] : cases)
    {
        processor.set ("spark", value);
        EXPECT_EQ (knob->getLottie().getCurrentFrame(), frame) << value;
    }
}

TEST_F (AnimatedControl, SkewedRangesMoveTheFrameWithTheNormalisedValue)
{
    auto sides = make<LottieSmoothSlider> ("cleanSidesParam", json (BinaryData::Sides_json, BinaryData::Sides_jsonSize));
    // The parameter is held so normalised values can be set directly, without converting from the
    // 20..20000 Hz range.
    auto& p = processor.parameter ("cleanSidesParam");

    // 20 .. 20000 Hz logarithmic. 160 Hz: log (160 / 20) / log (1000) = 0.30103,
    // floor (127 x 0.30103) = floor (38.23) = 38; the default is 160 Hz.
    EXPECT_EQ (sides->getLottie().getCurrentFrame(), 38);

    p.setValueNotifyingHost (0.999f);   // floor (126.873) = 126, not rounded to 127
    EXPECT_EQ (sides->getLottie().getCurrentFrame(), 126);
    // A normalised 1.0 gives floor (127) = 127, the last frame.
    p.setValueNotifyingHost (1.0f);
    EXPECT_EQ (sides->getLottie().getCurrentFrame(), 127);
}

TEST_F (AnimatedControl, ReversedToneKnobRunsFromTheLastFrame)
{
    auto tone = make<LottieSmoothSlider> ("tilt_eq", json (BinaryData::Tone_json, BinaryData::Tone_jsonSize), 42);
    // updateAnimationFrame is called after setReversed so that the frame checked reflects the
    // reversed direction.
    tone->getLottie().setReversed();
    tone->updateAnimationFrame();
    // Default +15 of -100..100: p = 0.575, floor (127 x 0.425) = floor (53.975) = 53.
    EXPECT_EQ (tone->getLottie().getCurrentFrame(), 53);

    // -100 normalises to 0, so the reversed frame is floor (127 x 1) = 127; +100 normalises to 1
    // and gives floor (0) = 0.
    processor.set ("tilt_eq", -100.0f);
    EXPECT_EQ (tone->getLottie().getCurrentFrame(), 127);
    processor.set ("tilt_eq", 100.0f);
    EXPECT_EQ (tone->getLottie().getCurrentFrame(), 0);
}

TEST_F (AnimatedControl, DraggingUpTwoHundredPixelsCoversTheRangeInOneGesture)
{
    auto knob = makeSparkle();
    processor.set ("spark", 0.0f);
    // Records the host notifications sent for the parameter; a drag must open with "begin" and
    // close with "end".
    HostRecorder host (processor.parameter ("spark"));

    // 100 pixels up: half of the 0..100 range.
    drag (*knob, { 19.0f, 19.0f }, { 19.0f, -81.0f });
    EXPECT_EQ (processor.raw ("spark"), 50.0f);
    EXPECT_EQ (knob->getLottie().getCurrentFrame(), 63);
    // At least three events: the begin, one or more value changes, and the end.
    ASSERT_GE (host.events.size(), 3u);
    EXPECT_EQ (host.events.front(), "begin");
    EXPECT_EQ (host.events.back(), "end");

    // Past the range: clamped at the maximum.
    drag (*knob, { 19.0f, 19.0f }, { 19.0f, -300.0f });
    EXPECT_EQ (processor.raw ("spark"), 100.0f);
    EXPECT_EQ (knob->getLottie().getCurrentFrame(), 127);
}

TEST_F (AnimatedControl, WheelStepsAndDoubleClickResetsAsGestures)
{
    auto knob = makeSparkle();
    processor.set ("spark", 10.0f);
    HostRecorder host (processor.parameter ("spark"));

    // A wheel step moves 0.15 x deltaY of the range: 0.2 -> 3 of 0..100.
    wheel (*knob, 0.2f);
    EXPECT_EQ (processor.raw ("spark"), 13.0f);
    // A single wheel step is sent as exactly one begin/value/end gesture.
    EXPECT_EQ (host.events, (std::vector<juce::String> { "begin", "value", "end" }));

    // Double-click: the parameter's default, 50.
    host.events.clear();
    // The last argument gives a click count of 2, so the event reaches mouseDoubleClick as a real
    // double-click would.
    knob->mouseDoubleClick (mouseAt (*knob, { 19.0f, 19.0f }, { 19.0f, 19.0f }, {}, 2));
    EXPECT_EQ (processor.raw ("spark"), 50.0f);
    EXPECT_EQ (host.events, (std::vector<juce::String> { "begin", "value", "end" }));
}

TEST_F (AnimatedControl, HoverShowsTheValueTextAndInHelpModeTheHelpSentence)
{
    auto knob = makeSparkle();
    processor.set ("spark", 40.0f);
    // The labels are hidden first so that the checks prove mouseEnter made them visible.
    caption.setVisible (false);
    help.setVisible (false);

    knob->mouseEnter (mouseAt (*knob, { 5.0f, 5.0f }));
    EXPECT_TRUE (caption.isVisible());
    EXPECT_EQ (caption.getText(), "40");
    EXPECT_FALSE (help.isVisible());
    // x 50 lies outside the 38-pixel-wide knob.
    knob->mouseExit (mouseAt (*knob, { 50.0f, 5.0f }));
    EXPECT_FALSE (caption.isVisible());

    // helpMode is a public flag, so setting it takes effect on the next mouseEnter without any
    // other call.
    knob->helpMode = true;
    knob->mouseEnter (mouseAt (*knob, { 5.0f, 5.0f }));
    EXPECT_TRUE (caption.isVisible());
    EXPECT_TRUE (help.isVisible());
    EXPECT_EQ (help.getText(), sparkleHelp);
    knob->mouseExit (mouseAt (*knob, { 50.0f, 5.0f }));
    EXPECT_FALSE (caption.isVisible());
    EXPECT_FALSE (help.isVisible());

    // Value changes keep the caption current.
    processor.set ("spark", 7.0f);
    EXPECT_EQ (caption.getText(), "7");
}

TEST_F (AnimatedControl, DisabledControlShowsNoHoverTexts)
{
    auto resolution = makeResolution();
    resolution->helpMode = true;
    resolution->setEnabled (false);
    caption.setVisible (false);
    help.setVisible (false);

    resolution->mouseEnter (mouseAt (*resolution, { 5.0f, 5.0f }));
    EXPECT_FALSE (caption.isVisible());
    EXPECT_FALSE (help.isVisible());
    EXPECT_EQ (caption.getText(), "HIGH");   // the text is still brought up to date
}

//==============================================================================
TEST_F (AnimatedControl, SwitchFrameIsTheValueAndZeroWhileDisabled)
{
    auto resolution = makeResolution();
    // Three frames, one for each switch value 0..2.
    ASSERT_EQ (resolution->getLottie().getAnimation()->getTotalFrames(), 3);
    EXPECT_EQ (resolution->getLottie().getCurrentFrame(), 1);    // default "HIGH"

    processor.set ("resolution", 2.0f);
    EXPECT_EQ (resolution->getLottie().getCurrentFrame(), 2);

    // Eco mode disables the switch; the owner then runs the action once.
    resolution->setEnabled (false);
    resolution->updateAnimationFrame();
    EXPECT_EQ (resolution->getLottie().getCurrentFrame(), 0);

    // A click still selects by position, but the picture stays at frame 0.
    click (*resolution, { 30.0f, 19.0f });
    pump();
    EXPECT_EQ (processor.raw ("resolution"), 2.0f);
    click (*resolution, { 13.0f, 19.0f });
    pump();
    EXPECT_EQ (processor.raw ("resolution"), 1.0f);
    EXPECT_EQ (resolution->getLottie().getCurrentFrame(), 0);

    resolution->setEnabled (true);
    resolution->updateAnimationFrame();
    EXPECT_EQ (resolution->getLottie().getCurrentFrame(), 1);
}

TEST_F (AnimatedControl, SwitchClickSelectsTheThirdUnderTheRelease)
{
    auto resolution = makeResolution();

    // Width 38: third = 12; x < 12 -> 0, x < 24 -> 1, else 2.
    const std::pair<float, float> cases[] = { { 0.0f, 0.0f }, { 11.0f, 0.0f }, { 12.0f, 1.0f },
                                              { 23.0f, 1.0f }, { 24.0f, 2.0f }, { 37.0f, 2.0f } };
    for (auto [x, expected] : cases)
    {
        // The starting value always differs from the expected one (0 when 1 is expected, otherwise
        // 1), so a pass proves the click changed it.
        processor.set ("resolution", expected == 1.0f ? 0.0f : 1.0f);
        click (*resolution, { x, 19.0f });
        pump();
        EXPECT_EQ (processor.raw ("resolution"), expected) << x;
        // For the switch, the frame index equals the selected value.
        EXPECT_EQ (resolution->getLottie().getCurrentFrame(), (int) expected) << x;
    }
}

TEST_F (AnimatedControl, SwitchReleaseFartherThanTenPixelsIsOnlyADrag)
{
    auto resolution = makeResolution();
    processor.set ("resolution", 0.0f);

    // 11 pixels to the right: a horizontal drag, which moves nothing.
    drag (*resolution, { 2.0f, 19.0f }, { 13.0f, 19.0f });
    pump();
    EXPECT_EQ (processor.raw ("resolution"), 0.0f);

    // (20, 19) -> (12, 25): 8 across and 6 down, exactly 10 pixels: a click at x 12.
    drag (*resolution, { 20.0f, 19.0f }, { 12.0f, 25.0f });
    pump();
    EXPECT_EQ (processor.raw ("resolution"), 1.0f);
}

TEST_F (AnimatedControl, SizeClickSelectsOneOfFivePositionsByHeight)
{
    auto size = makeSize();
    ASSERT_EQ (size->getLottie().getAnimation()->getTotalFrames(), 5);

    // Height 38: h = 20, value = round ((29 - y) / 5), halves away from zero,
    // clamped to 0 .. 4.
    const std::pair<float, float> cases[] = { { 29.0f, 0.0f }, { 27.0f, 0.0f }, { 26.5f, 1.0f }, { 21.6f, 1.0f },
                                              { 21.5f, 2.0f }, { 16.5f, 3.0f }, { 11.6f, 3.0f }, { 11.5f, 4.0f },
                                              { 9.0f, 4.0f }, { 0.0f, 4.0f }, { 37.0f, 0.0f } };
    // Traced: y 21.5 gives (29 - 21.5) / 5 = 1.5, which rounds to 2, while 21.6 gives 1.48, which
    // rounds to 1. y 37 gives -1.6, rounded to -2 and clamped to 0; y 0 gives 5.8, rounded to 6
    // and clamped to 4.
    for (auto [y, expected] : cases)
    {
        // The starting value is 0 when 2 is expected and 2 otherwise, so each click must change
        // the value.
        processor.set ("size", expected == 2.0f ? 0.0f : 2.0f);
        click (*size, { 19.0f, y });
        pump();
        EXPECT_EQ (processor.raw ("size"), expected) << y;
    }
}

TEST_F (AnimatedControl, SizeFollowsHostAutomationAndItsWordsReachTheCaption)
{
    auto size = makeSize();
    // The size frame equals the value, so the default 2 shows frame 2.
    EXPECT_EQ (size->getLottie().getCurrentFrame(), 2);          // default "MEDIUM"

    processor.set ("size", 3.0f);
    EXPECT_EQ (size->getLottie().getCurrentFrame(), 3);
    // A host-side change also updates the caption text, here to the word for value 3.
    EXPECT_EQ (caption.getText(), "LARGE");
}

TEST_F (AnimatedControl, TooShortSizeControlIgnoresClicks)
{
    auto size = makeSize();
    size->setBounds (0, 0, 38, 18);    // no travel between the 9-pixel margins
    processor.set ("size", 2.0f);

    // Top edge, top margin and bottom edge: none of them changes the value.
    for (float y : { 0.0f, 9.0f, 17.0f })
    {
        click (*size, { 19.0f, y });
        pump();
        EXPECT_EQ (processor.raw ("size"), 2.0f) << y;
    }
}

TEST_F (AnimatedControl, UnknownParameterLeavesAFreeKnobAtFrameZero)
{
    // This id names no parameter in the processor state.
    auto knob = make<LottieSmoothSlider> ("no such parameter", json (BinaryData::Sparkle_json, BinaryData::Sparkle_jsonSize));
    EXPECT_EQ (knob->getLottie().getCurrentFrame(), 0);

    // The drag still moves the slider's own value, but the frame stays at 0.
    drag (*knob, { 19.0f, 19.0f }, { 19.0f, -81.0f });
    EXPECT_GT (knob->getValue(), knob->getMinimum());
    EXPECT_EQ (knob->getLottie().getCurrentFrame(), 0);
}

TEST_F (AnimatedControl, PaintsOnlyTheAnimation)
{
    auto knob = makeSparkle();
    processor.set ("spark", 100.0f);
    // Painted at scale 2, so the image is compared with the frame image rendered at twice the
    // control's size.
    const auto image = paint (*knob, 2.0f);

    // The whole picture is the animation's frame image at its 2x density.
    const auto& frame = knob->getLottie().getAnimation()->getFrameImage();
    // The sizes match only if the control paints at the frame image's density; the pixel loop then
    // needs every pixel to be equal.
    ASSERT_EQ (frame.getWidth(), image.getWidth());
    int differing = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y) != frame.getPixelAt (x, y))
                ++differing;
    EXPECT_EQ (differing, 0);
    // The last rendered frame is 127, matching the value of 100 set above.
    EXPECT_EQ (knob->getLottie().getAnimation()->getLastRenderedFrame(), 127);
}
