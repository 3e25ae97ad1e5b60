// The switch family: a release steps the value (wrapping to 0), Ctrl+Alt
// releases are ignored by most switches, captions and help texts on hover,
// and what each look draws for its value and theme.
#include "OrmoAudioToggleControls.h"
#include "SharedIds.h"

#include "editor/ControlFixture.h"

#include <BinaryData.h>

#include <functional>

using namespace ControlTesting;

namespace
{
    using Factory = std::function<std::unique_ptr<OrmoAudioToggleBase> (juce::AudioProcessorValueTreeState&,
                                                                      ORMOLabel* caption, ORMOLabel* help)>;

    /** One switch of the editor with the behaviour its class promises. */
    struct SwitchCase
    {
        // Names the generated test and is what PrintTo prints.
        const char* name;
        const char* parameterId;
        // Builds the switch from the fixture's state and labels; each factory passes only the
        // labels that switch's constructor takes.
        Factory make;
        // True when a release with both Ctrl and Alt leaves the value unchanged.
        bool ignoresCtrlAlt;
        // True when help-mode hover puts helpSentence into the help label.
        bool showsHelp;
        const char* offText;    // caption at 0; null: the switch has no caption
        const char* onText;     // caption at 1
    };

    // Lets gtest print a case by its name in failure messages instead of dumping its bytes.
    void PrintTo (const SwitchCase& c, std::ostream* os)   { *os << c.name; }

    // Passed to every switch that takes a help text and compared with the help label.
    const juce::String helpSentence { "A HELP SENTENCE" };

    // Factory for classes whose constructor takes the state, ID, caption, help label and sentence.
    template <typename Switch>
    Factory withCaptionAndHelp (const char* id)
    {
        return [id] (auto& state, ORMOLabel* caption, ORMOLabel* help)
        {
            return std::make_unique<Switch> (state, id, caption, help, helpSentence);
        };
    }

    // Drops the help label, so these switches never write help; their cases have showsHelp false.
    template <typename Switch>
    Factory withCaptionOnly (const char* id)
    {
        return [id] (auto& state, ORMOLabel* caption, ORMOLabel*) { return std::make_unique<Switch> (state, id, caption); };
    }

    // The time-mode class takes a help label but no caption, so its cases have null caption texts.
    Factory timeModeSwitch (const char* id)
    {
        return [id] (auto& state, ORMOLabel*, ORMOLabel* help)
        {
            return std::make_unique<OrmoAudioToggleControl3a> (state, id, help, helpSentence);
        };
    }

    // The ten switches of the editor with their parameters' texts.
    const SwitchCase switches[] = {
        { "shimmer", "shimmerPower", withCaptionAndHelp<OrmoAudioToggleControlOff> ("shimmerPower"), true, true, "OFF", "ON" },
        { "colour", "colorID", withCaptionOnly<OrmoAudioToggleControl2> ("colorID"), false, false, "COLOR", "COLOR" },
        { "eco", "lightModeID", withCaptionOnly<OrmoAudioToggleControl2a> ("lightModeID"), true, false, "ECO OFF", "ECO ON" },
        { "help", "helpModeID", withCaptionOnly<OrmoAudioToggleControl2b> ("helpModeID"), false, false, "HELP OFF", "HELP ON" },
        { "reverse", "reverse", withCaptionAndHelp<OrmoAudioToggleControl3> ("reverse"), true, true, "OFF", "ON" },
        { "freeze", "freeze", withCaptionAndHelp<OrmoAudioToggleControl3> ("freeze"), true, true, "OFF", "ON" },
        { "start mode", "startTimeSync", timeModeSwitch ("startTimeSync"), true, true, nullptr, nullptr },
        { "end mode", "endTimeSync", timeModeSwitch ("endTimeSync"), true, true, nullptr, nullptr },
        { "gentle", "duckerEasy", withCaptionAndHelp<OrmoAudioToggleControl4> ("duckerEasy"), true, true, "GENTLE OFF", "GENTLE ON" },
        { "wet lock", "wetLock", withCaptionAndHelp<OrmoAudioToggleControl4> ("wetLock"), true, true, "WET LOCK OFF", "WET LOCK ON" },
    };

    // Each instance builds its case's switch on the fixture's processor state. state(), setPlain,
    // plain and pump come from ProcessorTest.
    class SwitchTest  : public ProcessorTest,
                       public ::testing::WithParamInterface<SwitchCase>
    {
    protected:
        SwitchTest()
        {
            // GetParam is available in the constructor, so the switch exists before any test body
            // runs.
            toggle = GetParam().make (state(), &caption, &help);
            // At 13 x 13, (5, 5) is inside, while (40, 90) and (50, 5) are outside.
            toggle->setBounds (0, 0, 13, 13);
            // A marker text shows whether a switch without a caption ever wrote to the caption
            // label.
            caption.setText ("UNTOUCHED", juce::dontSendNotification);
            caption.setVisible (false);
            help.setVisible (false);
        }

        const juce::String id { GetParam().parameterId };
        ORMOLabel caption, help;
        // Held through the base class so every test body works for all ten switch classes.
        std::unique_ptr<OrmoAudioToggleBase> toggle;
    };

    const auto ctrlAlt = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier);

    // gtest parameter names allow only letters, digits and underscores, so "start mode" becomes
    // "start_mode".
    std::string caseName (const ::testing::TestParamInfo<SwitchCase>& info)
    {
        return juce::String (info.param.name).replaceCharacter (' ', '_').toStdString();
    }
}

//==============================================================================
TEST_P (SwitchTest, AReleaseStepsTheValueAndWrapsToZero)
{
    setPlain (id, 0.0f);
    pump();
    // ASSERT, because every later step assumes the switch starts at 0.
    ASSERT_EQ (toggle->getValue(), 0.0);

    toggle->mouseUp (mouseAt (*toggle, { 5.0f, 5.0f }));
    EXPECT_EQ (toggle->getValue(), 1.0);    // the slider holds it at once
    pump();
    EXPECT_EQ (plain (id), 1.0f);           // the parameter follows from the message loop

    // 1 + 1 = 2 is past the maximum: 0.
    toggle->mouseUp (mouseAt (*toggle, { 5.0f, 5.0f }));
    pump();
    EXPECT_EQ (plain (id), 0.0f);
}

TEST_P (SwitchTest, OnlyTheReleaseActsWhereverThePointerIs)
{
    setPlain (id, 0.0f);
    pump();
    // Marks the press and drag as made with the left button held.
    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);

    toggle->mouseDown (mouseAt (*toggle, { 5.0f, 5.0f }, { 5.0f, 5.0f }, left));
    toggle->mouseDrag (mouseAt (*toggle, { 5.0f, 90.0f }, { 5.0f, 5.0f }, left));
    // A click count of 2; none of these three events changes the value.
    toggle->mouseDoubleClick (mouseAt (*toggle, { 5.0f, 5.0f }, { 5.0f, 5.0f }, left, 2));
    pump();
    EXPECT_EQ (plain (id), 0.0f);

    // Released off the switch.
    toggle->mouseUp (mouseAt (*toggle, { 40.0f, 90.0f }, { 5.0f, 5.0f }));
    pump();
    EXPECT_EQ (plain (id), 1.0f);
}

TEST_P (SwitchTest, CtrlAltReleasesAreIgnoredExceptByTheColourAndHelpSwitches)
{
    setPlain (id, 0.0f);
    pump();

    toggle->mouseUp (mouseAt (*toggle, { 5.0f, 5.0f }, { 5.0f, 5.0f }, ctrlAlt));
    pump();
    // The colour and help switches have ignoresCtrlAlt false and step even with Ctrl and Alt held.
    EXPECT_EQ (plain (id), GetParam().ignoresCtrlAlt ? 0.0f : 1.0f);

    // Either key alone does not hold the switch.
    toggle->mouseUp (mouseAt (*toggle, { 5.0f, 5.0f }, { 5.0f, 5.0f }, juce::ModifierKeys (juce::ModifierKeys::ctrlModifier)));
    toggle->mouseUp (mouseAt (*toggle, { 5.0f, 5.0f }, { 5.0f, 5.0f }, juce::ModifierKeys (juce::ModifierKeys::altModifier)));
    pump();
    // Each single-key release steps once. Ignoring switches go 0 to 1 to 0 and the others 1 to 0
    // to 1, so both end where the first check left them.
    EXPECT_EQ (plain (id), GetParam().ignoresCtrlAlt ? 0.0f : 1.0f);
}

TEST_P (SwitchTest, ADisabledSwitchIgnoresReleasesAndHover)
{
    setPlain (id, 0.0f);
    pump();
    // Help mode is on, so the check also covers the help label staying hidden.
    toggle->helpMode = true;

    juce::Component parent;
    parent.addAndMakeVisible (*toggle);
    // The switch is disabled through its parent, yet its handlers are called directly; they must
    // do nothing.
    parent.setEnabled (false);

    toggle->mouseEnter (mouseAt (*toggle, { 5.0f, 5.0f }));
    toggle->mouseUp (mouseAt (*toggle, { 5.0f, 5.0f }));
    pump();

    EXPECT_EQ (plain (id), 0.0f);
    EXPECT_FALSE (caption.isVisible());
    EXPECT_FALSE (help.isVisible());
    // Detached before parent goes out of scope, since the fixture owns the switch and it outlives
    // parent.
    parent.removeChildComponent (toggle.get());
}

TEST_P (SwitchTest, HoverShowsTheCaptionWithItsTextAndInHelpModeTheHelpSentence)
{
    const auto& c = GetParam();

    // Both values, so the off and on texts are both checked.
    for (float value : { 0.0f, 1.0f })
    {
        setPlain (id, value);
        pump();
        toggle->helpMode = false;
        toggle->mouseEnter (mouseAt (*toggle, { 5.0f, 5.0f }));

        if (c.offText == nullptr)
        {
            EXPECT_FALSE (caption.isVisible());
            // The marker proves a switch without a caption never touched the label.
            EXPECT_EQ (caption.getText(), "UNTOUCHED");
        }
        else
        {
            EXPECT_TRUE (caption.isVisible());
            EXPECT_EQ (caption.getText(), juce::String (value == 0.0f ? c.offText : c.onText));
        }

        EXPECT_FALSE (help.isVisible());
        toggle->mouseExit (mouseAt (*toggle, { 50.0f, 5.0f }));
        EXPECT_FALSE (caption.isVisible());
    }

    toggle->helpMode = true;
    // Cleared so that switches without help leave it empty.
    help.setText ({}, juce::dontSendNotification);
    toggle->mouseEnter (mouseAt (*toggle, { 5.0f, 5.0f }));
    EXPECT_EQ (help.isVisible(), c.showsHelp);
    EXPECT_EQ (help.getText(), c.showsHelp ? helpSentence : juce::String());

    toggle->mouseExit (mouseAt (*toggle, { 50.0f, 5.0f }));
    EXPECT_FALSE (help.isVisible());
    EXPECT_FALSE (caption.isVisible());
}

TEST_P (SwitchTest, EveryValueChangeRewritesTheCaption)
{
    const auto& c = GetParam();
    setPlain (id, 0.0f);
    pump();

    // Automation, not the mouse: the attachment moves the slider, whose
    // value-change action writes the caption without showing it.
    setPlain (id, 1.0f);
    pump();

    // The attachment moves the slider to the automated value.
    EXPECT_EQ (toggle->getValue(), 1.0);
    // Switches without caption texts leave the marker in place.
    EXPECT_EQ (caption.getText(), c.onText != nullptr ? juce::String (c.onText) : juce::String ("UNTOUCHED"));
    EXPECT_FALSE (caption.isVisible());
}

// The wheel stops at the range ends, unlike a release, which wraps.
TEST_P (SwitchTest, TheWheelSwitchesOnAndOffWithoutWrapping)
{
    setPlain (id, 0.0f);
    pump();

    // A positive delta is one step up.
    toggle->mouseWheelMove (mouseAt (*toggle, { 5.0f, 5.0f }), wheelDelta (0.5f));
    pump();
    EXPECT_EQ (plain (id), 1.0f);
    toggle->mouseWheelMove (mouseAt (*toggle, { 5.0f, 5.0f }), wheelDelta (0.5f));
    pump();
    // A second step up at the maximum stays at 1.
    EXPECT_EQ (plain (id), 1.0f);
    toggle->mouseWheelMove (mouseAt (*toggle, { 5.0f, 5.0f }), wheelDelta (-0.5f));
    pump();
    EXPECT_EQ (plain (id), 0.0f);
}

TEST_P (SwitchTest, TheSwitchNamesItsParameterAndShowsTheHandCursor)
{
    EXPECT_EQ (toggle->getProperties()[SharedIds::componentParamId].toString(), id);
    EXPECT_EQ (toggle->getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
    // Range 0..1 with interval 1, which makes 1 + 1 wrap to 0 in the release test.
    EXPECT_EQ (toggle->getMinimum(), 0.0);
    EXPECT_EQ (toggle->getMaximum(), 1.0);
    EXPECT_EQ (toggle->getInterval(), 1.0);
}

// Runs every TEST_P above once for each of the ten cases, named by caseName.
INSTANTIATE_TEST_SUITE_P (EditorSwitches, SwitchTest, ::testing::ValuesIn (switches), caseName);

//==============================================================================
class ToggleLookTest  : public ProcessorTest
{
protected:
    ToggleLookTest()
    {
        caption.setVisible (false);
    }

    ORMOLabel caption, help;
};

TEST_F (ToggleLookTest, ASwitchOnAnUnknownParameterCountsUpToTenAndBack)
{
    // The parameter ID matches no parameter; the help text is empty.
    OrmoAudioToggleControl4 lost (state(), "noSuchParameter", &caption, &help, {});

    // The framework slider's own range, 0 to 10 without interval.
    EXPECT_EQ (lost.getMaximum(), 10.0);
    lost.setValue (9.0, juce::dontSendNotification);
    lost.mouseUp (mouseAt (lost, { 1.0f, 1.0f }));
    // 9 + 1 = 10 equals the maximum and is kept; the next release gives 11, which passes it and
    // wraps to 0.
    EXPECT_EQ (lost.getValue(), 10.0);
    lost.mouseUp (mouseAt (lost, { 1.0f, 1.0f }));
    EXPECT_EQ (lost.getValue(), 0.0);
}

namespace
{
    // True when at least one pixel in area exactly matches colour.
    bool containsColour (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
    {
        return countPixels (image, area, colour) > 0;
    }
}

// The icon strips are 27 x 81: frames off (0), hover (27), on (54).
TEST_F (ToggleLookTest, IconSwitchesShowTheStateFrameAndTheHoverFrameWhileHovered)
{
    // At 27 x 27, each switch shows one frame of its strip.
    OrmoAudioToggleControl2a eco (state(), "lightModeID", &caption);
    OrmoAudioToggleControl2b helpSwitch (state(), "helpModeID", &caption);
    eco.setBounds (0, 0, 27, 27);
    helpSwitch.setBounds (0, 0, 27, 27);

    // Source pictures that showsPictureAt compares with the painted switch, at a frame offset.
    const auto ecoLight = decodePicture (BinaryData::LMFL_Eco_B_Small_png, BinaryData::LMFL_Eco_B_Small_pngSize);
    const auto ecoDark = decodePicture (BinaryData::LMFL_Eco_W_Small_png, BinaryData::LMFL_Eco_W_Small_pngSize);
    const auto infoDark = decodePicture (BinaryData::LMFL_Info_W_Small_png, BinaryData::LMFL_Info_W_Small_pngSize);

    // Eco off and help on, so eco shows frame 0 and help shows frame 54.
    setPlain ("lightModeID", 0.0f);
    setPlain ("helpModeID", 1.0f);
    pump();
    // Before darkTheme is set, the eco switch draws the ecoLight picture.
    EXPECT_TRUE (showsPictureAt (paint (eco), ecoLight, 0));

    eco.look.darkTheme = true;
    helpSwitch.look.darkTheme = true;
    EXPECT_TRUE (showsPictureAt (paint (eco), ecoDark, 0));
    EXPECT_TRUE (showsPictureAt (paint (helpSwitch), infoDark, 54));

    eco.mouseEnter (mouseAt (eco, { 5.0f, 5.0f }));
    helpSwitch.mouseEnter (mouseAt (helpSwitch, { 5.0f, 5.0f }));
    // Hover sets look.hovered, which selects frame 27 whatever the value: help is on (54) but
    // draws 27 while hovered.
    EXPECT_TRUE (eco.look.hovered);
    EXPECT_TRUE (showsPictureAt (paint (eco), ecoDark, 27));
    EXPECT_TRUE (showsPictureAt (paint (helpSwitch), infoDark, 27));

    eco.mouseExit (mouseAt (eco, { 50.0f, 5.0f }));
    EXPECT_FALSE (eco.look.hovered);
    // On exit the frame goes back to the value's frame.
    EXPECT_TRUE (showsPictureAt (paint (eco), ecoDark, 0));
}

// The button pictures are 132 x 264: released above, lit below.
TEST_F (ToggleLookTest, RoundButtonsShowTheirPictureForTypeThemeAndValue)
{
    OrmoAudioToggleControl3 button (state(), "reverse", &caption, &help, {});
    // At 132 x 132, one half of the 132 x 264 picture shows.
    button.setBounds (0, 0, 132, 132);

    const auto reverseDark = decodePicture (BinaryData::LMFL_REV_B_png, BinaryData::LMFL_REV_B_pngSize);
    const auto reverseLight = decodePicture (BinaryData::LMFL_REV_W_png, BinaryData::LMFL_REV_W_pngSize);
    const auto freezeDark = decodePicture (BinaryData::LMFL_FRZ_B_png, BinaryData::LMFL_FRZ_B_pngSize);
    const auto freezeLight = decodePicture (BinaryData::LMFL_FRZ_W_png, BinaryData::LMFL_FRZ_W_pngSize);

    // Built as a freeze button in the dark theme.
    setPlain ("reverse", 0.0f);
    pump();
    EXPECT_TRUE (showsPictureAt (paint (button), freezeDark, 0));

    // setType (0) selects the reverse pictures; setType (1) goes back to freeze.
    button.setType (0);
    EXPECT_TRUE (showsPictureAt (paint (button), reverseDark, 0));
    setPlain ("reverse", 1.0f);
    pump();
    // Value 1 selects the lit lower half at offset 132.
    EXPECT_TRUE (showsPictureAt (paint (button), reverseDark, 132));

    button.look.darkTheme = false;
    // Theme and type changes show at the next paint without any value change.
    EXPECT_TRUE (showsPictureAt (paint (button), reverseLight, 132));
    button.setType (1);
    EXPECT_TRUE (showsPictureAt (paint (button), freezeLight, 132));
}

// The time mode strips are 81 x 102: framed "SYNC" (0), plain "SYNC", "MS" (68).
TEST_F (ToggleLookTest, TimeModeSwitchesShowSyncAboveOneHalfAndMsOtherwise)
{
    OrmoAudioToggleControl3a mode (state(), "endTimeSync", &help, {});
    // At 81 x 34, one third of the 102-high strip shows.
    mode.setBounds (0, 0, 81, 34);

    const auto syncDark = decodePicture (BinaryData::LMFL_Sync_B_png, BinaryData::LMFL_Sync_B_pngSize);
    const auto syncLight = decodePicture (BinaryData::LMFL_Sync_W_png, BinaryData::LMFL_Sync_W_pngSize);

    setPlain ("endTimeSync", 1.0f);
    pump();
    // Value 1 draws the framed "SYNC" frame at offset 0.
    EXPECT_TRUE (showsPictureAt (paint (mode), syncDark, 0));
    setPlain ("endTimeSync", 0.0f);
    pump();
    // Value 0 draws "MS" at offset 68.
    EXPECT_TRUE (showsPictureAt (paint (mode), syncDark, 68));
    mode.look.darkTheme = false;
    EXPECT_TRUE (showsPictureAt (paint (mode), syncLight, 68));

    // Exactly 0.5 (a slider without the parameter's interval) draws "MS".
    juce::Slider half (juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox);
    half.setRange (0.0, 1.0);
    half.setValue (0.5);
    half.setBounds (0, 0, 81, 34);
    // Reuses mode's look on a plain slider; the look is cleared before half is destroyed, so the
    // slider no longer points at it.
    half.setLookAndFeel (&mode.look);
    EXPECT_TRUE (showsPictureAt (paint (half), syncLight, 68));
    half.setLookAndFeel (nullptr);
}

TEST_F (ToggleLookTest, TheColourSwitchIsWhiteAtZeroAndBlackAtOne)
{
    OrmoAudioToggleControl2 colour (state(), "colorID", &caption);
    colour.setBounds (0, 0, 15, 15);

    // Box (3, 3, 9, 9); its middle pixel is all fill.
    setPlain ("colorID", 0.0f);
    pump();
    auto image = paint (colour);
    // At 0 the box is filled white; (1, 1) lies outside the box and stays empty.
    EXPECT_EQ (image.getPixelAt (7, 7), juce::Colour (0xffffffff));
    EXPECT_EQ (image.getPixelAt (1, 1).getAlpha(), 0);

    setPlain ("colorID", 1.0f);
    pump();
    image = paint (colour);
    EXPECT_EQ (image.getPixelAt (7, 7), juce::Colour (0xff000000));

    // Whatever the theme, hovering names it "COLOR".
    colour.mouseEnter (mouseAt (colour, { 7.0f, 7.0f }));
    EXPECT_EQ (caption.getText(), "COLOR");
}

// 8 x 8 at four pixels per unit: bw = bh = 7; the outline's 0.75-wide stroke
// covers 0.5..1.25 (pixels 2..4), the inner square 0.5 + 7 / 4 = 2.25 to
// 2.25 + 3.5 = 5.75 (pixels 9..22).
TEST_F (ToggleLookTest, SmallSquaresOutlineAlwaysAndFillWhenOn)
{
    // At 8 x 8 the square matches the geometry worked out above.
    OrmoAudioToggleControl4 square (state(), "wetLock", &caption, &help, {});
    square.setBounds (0, 0, 8, 8);

    for (bool dark : { true, false })
    {
        square.look.darkTheme = dark;
        // The outline and fill colour for each theme.
        const juce::Colour colour (dark ? 0xff808080 : 0xff0c0c0c);

        setPlain ("wetLock", 0.0f);
        pump();
        auto image = paint (square, 4.0f);
        // Pixel (3, 16) lies in stroke pixels 2..4, on the left edge at mid height.
        EXPECT_EQ (image.getPixelAt (3, 16), colour);
        // Pixel (16, 16) is in the middle of the inner square's pixels 9..22, empty at 0.
        EXPECT_EQ (image.getPixelAt (16, 16).getAlpha(), 0);

        setPlain ("wetLock", 1.0f);
        pump();
        image = paint (square, 4.0f);
        EXPECT_EQ (image.getPixelAt (3, 16), colour);
        EXPECT_EQ (image.getPixelAt (16, 16), colour);
        EXPECT_EQ (image.getPixelAt (7, 16).getAlpha(), 0);   // the gap between outline and fill
    }
}

// 34 x 10 at four pixels per unit (136 x 40); the text sits in the middle.
TEST_F (ToggleLookTest, TheShimmerPillReadsOffFilledOrOnOutlined)
{
    OrmoAudioToggleControlOff pill (state(), "shimmerPower", &caption, &help, {});
    pill.setBounds (0, 0, 34, 10);
    const juce::Colour blue (0xff329bff);
    // Pixels 40..95 across and 4..35 down, the middle of the 136 x 40 image where the text is
    // drawn.
    const juce::Rectangle<int> textArea (40, 4, 56, 32);
    const juce::Point<int> inside (16, 20);   // filled, clear of rim and text

    setPlain ("shimmerPower", 0.0f);
    pump();
    // The theme is set after the value; paint reads it at draw time.
    pill.look.darkTheme = true;
    auto image = paint (pill, 4.0f);
    EXPECT_EQ (image.getPixelAt (inside.x, inside.y), blue);
    EXPECT_TRUE (containsColour (image, textArea, juce::Colour (0xff000000)));   // black "OFF"

    pill.look.darkTheme = false;
    image = paint (pill, 4.0f);
    EXPECT_TRUE (containsColour (image, textArea, juce::Colour (0xffffffff)));   // white "OFF"

    // On: only the rim and blue "ON" letters, in either theme.
    setPlain ("shimmerPower", 1.0f);
    pump();
    for (bool dark : { true, false })
    {
        pill.look.darkTheme = dark;
        image = paint (pill, 4.0f);
        EXPECT_EQ (image.getPixelAt (inside.x, inside.y).getAlpha(), 0);
        // The "ON" letters are blue, with no black or white text pixels.
        EXPECT_TRUE (containsColour (image, textArea, blue));
        EXPECT_FALSE (containsColour (image, textArea, juce::Colour (0xff000000)));
        EXPECT_FALSE (containsColour (image, textArea, juce::Colour (0xffffffff)));
    }

    // Disabled (eco mode): the "OFF" pill whatever the value.
    pill.setEnabled (false);
    image = paint (pill, 4.0f);
    // The disabled pill is drawn filled even at value 1.
    EXPECT_EQ (image.getPixelAt (inside.x, inside.y), blue);
}
