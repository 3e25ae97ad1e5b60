// The content's periodic update: what a change of power, eco mode, help
// mode, shimmer, colour theme and the two time modes does to the members,
// observed through visibility, enablement, alpha, flags and colours, and
// that an unchanged value does nothing.
#include "editor/EditorFixture.h"

using namespace EditorTesting;

namespace
{
    using Content = ORMOTemplateEditorComponent;

    // Components keep their alpha in eight bits.
    constexpr float alphaStep = 1.0f / 255.0f;

    /** The controls the theme dims and that a help-mode change reaches. */
    std::vector<juce::Component*> themeDimmed (Content& c)
    {
        // Twelve members, returned as pointers into the given content, so the list is only valid
        // while that content lives; ThemeTest checks each one's alpha against the theme's, 0.85 in
        // dark and 1.0 in light.
        return { &c.sizeControl, &c.sparkleControl, &c.widthControl, &c.resolutionControl, &c.modulationControl,
                 &c.dampControl, &c.trimControl, &c.sidesControl, &c.toneControl, &c.smoothingControl,
                 &c.transientsControl, &c.shimmerToggle };
    }

    /** The thirty help-mode flags the update writes. */
    std::vector<bool*> helpFlags (Content& c)
    {
        // Twenty-four fixed flags come first, then one per shimmer trigger, each a pointer into
        // the content that the test reads and that the update writes.
        std::vector<bool*> flags { &c.sizeControl.helpMode, &c.sparkleControl.helpMode, &c.widthControl.helpMode,
                                   &c.resolutionControl.helpMode, &c.modulationControl.helpMode, &c.dampControl.helpMode,
                                   &c.trimControl.helpMode, &c.sidesControl.helpMode, &c.toneControl.helpMode,
                                   &c.smoothingControl.helpMode, &c.transientsControl.helpMode, &c.shimmerToggle.helpMode,
                                   &c.startSyncFader.helpMode, &c.startMsFader.helpMode, &c.endSyncFader.helpMode,
                                   &c.endMsFader.helpMode, &c.duckerFader.helpMode, &c.mixFader.helpMode,
                                   &c.startModeSwitch.helpMode, &c.endModeSwitch.helpMode, &c.reverseSwitch.helpMode,
                                   &c.freezeSwitch.helpMode, &c.gentleToggle.helpMode, &c.wetLockToggle.helpMode };

        // Appended after the fixed flags so the list grows with however many triggers the content
        // holds.
        for (auto& t : c.shimmerTriggers)
            flags.push_back (&t.helpMode);

        return flags;
    }

    // Adds nothing to ContentTest; it only names the suite that the non-parameterised tests below
    // share.
    class UpdateTest  : public ContentTest {};
}

//==============================================================================
TEST_F (UpdateTest, TheFirstRunRecordsEveryValue)
{
    // Defaults: theme 1 (light), power on, shimmer on, eco off, help off,
    // both time modes 1 (sync).
    auto& c = makeContent();
    // The content's first update has already run by now, so lastApplied holds the default of every
    // watched value; theme 1 is light, as the theme table below also has it.
    EXPECT_EQ (c.lastApplied.lastColourTheme, 1);
    EXPECT_EQ (c.lastApplied.lastPowerOff, 0);
    EXPECT_EQ (c.lastApplied.lastShimmerPower, 1);
    EXPECT_EQ (c.lastApplied.lastEco, 0);
    EXPECT_EQ (c.lastApplied.lastHelp, 0);
    EXPECT_EQ (c.lastApplied.lastStartTimeMode, 1);
    EXPECT_EQ (c.lastApplied.lastEndTimeMode, 1);

    // Power is on by default, so the overlay stays hidden and the spectrum shows.
    EXPECT_FALSE (c.bypassScreen.isVisible());
    EXPECT_TRUE (c.spectrum.isVisible());
}

TEST_F (UpdateTest, PowerOffAtOpenShowsTheOverlayHidesTheSpectrumUntilPowerReturns)
{
    // Set before the content exists, so it is the first update, not a change, that has to apply
    // power off.
    setPlain ("power", 0.0f);
    auto& c = makeContent();

    EXPECT_TRUE (c.bypassScreen.isVisible());
    EXPECT_FALSE (c.spectrum.isVisible());
    // The browser is hidden as well, although nothing opened it here.
    EXPECT_FALSE (c.presetWindow.isVisible());
    EXPECT_EQ (c.lastApplied.lastPowerOff, 1);

    setAndUpdate ("power", 1.0f);
    EXPECT_FALSE (c.bypassScreen.isVisible());
    EXPECT_TRUE (c.spectrum.isVisible());
}

TEST_F (UpdateTest, SwitchingPowerOffWhileTheBrowserIsOpenClosesIt)
{
    auto& c = makeContent();
    // Opened by hand, so the power-off step has something to close.
    c.presetWindow.setVisible (true);

    setAndUpdate ("power", 0.0f);
    EXPECT_FALSE (c.presetWindow.isVisible());
    EXPECT_TRUE (c.bypassScreen.isVisible());
    EXPECT_FALSE (c.spectrum.isVisible());

    // With power on again the browser may stay open.
    setAndUpdate ("power", 1.0f);
    // Reopened after power came back; a further tick with power unchanged must leave it open, so
    // only the change to off closes the browser.
    c.presetWindow.setVisible (true);
    c.updateFromParameters();
    EXPECT_TRUE (c.presetWindow.isVisible());
}

TEST_F (UpdateTest, ALogoClickShowsTheOverlayAndAClickOnItHidesItAtTheNextTick)
{
    auto& c = makeContent();

    // The click at (20, 6) inside the second bypass button writes power at once, but the overlay
    // follows only when the update runs.
    click (c.bypassButtons[1], { 20.0f, 6.0f });
    EXPECT_EQ (plain ("power"), 0.0f);
    EXPECT_FALSE (c.bypassScreen.isVisible());         // until the next tick
    c.updateFromParameters();
    EXPECT_TRUE (c.bypassScreen.isVisible());

    // A click at (385, 150) on the overlay turns power back on; the overlay stays up until the
    // update applies the new value, and then the spectrum returns.
    click (c.bypassScreen, { 385.0f, 150.0f });
    EXPECT_EQ (plain ("power"), 1.0f);
    EXPECT_TRUE (c.bypassScreen.isVisible());
    c.updateFromParameters();
    EXPECT_FALSE (c.bypassScreen.isVisible());
    EXPECT_TRUE (c.spectrum.isVisible());
}

//==============================================================================
namespace
{
    // One theme value with the alpha it gives the dimmed controls; the instantiation below pairs
    // dark (0) with 0.85 and light (1) with 1.0.
    struct ThemeCase
    {
        float theme;
        float alpha;        // the theme's alpha for the dimmed controls
    };

    // Lets gtest name a failing case dark or light instead of printing the struct's raw bytes.
    void PrintTo (const ThemeCase& c, std::ostream* os)   { *os << (c.theme == 0.0f ? "dark" : "light"); }

    class EcoTest  : public ContentTest,
                     public ::testing::WithParamInterface<ThemeCase>
    {
    protected:
        // Checks the shimmer toggle and the resolution control: enabled must be the inverse of
        // eco, and alpha must lie within one eight-bit step of the expected value.
        void expectEcoState (bool eco, float alpha)
        {
            auto& c = *content;

            // The casts give both pointers one type, which the braced list needs to deduce its
            // element type.
            for (juce::Component* dimmed : { static_cast<juce::Component*> (&c.shimmerToggle),
                                             static_cast<juce::Component*> (&c.resolutionControl) })
            {
                EXPECT_EQ (dimmed->isEnabled(), ! eco);
                // 0.85 is stored as 217 / 255, about 0.851, so an exact comparison would fail
                // where a tolerance of 1 / 255 passes.
                EXPECT_NEAR (dimmed->getAlpha(), alpha, alphaStep);
            }
        }
    };
}

TEST_P (EcoTest, SwitchingEcoDimsAndDisablesThenRestoresFullAlpha)
{
    // Set before building, so the first update applies the theme; with eco off, the two controls
    // carry the theme's alpha.
    setPlain ("colorID", GetParam().theme);
    auto& c = makeContent();
    expectEcoState (false, GetParam().alpha);

    // The resolution default 1 shows frame 1; while disabled frame 0.
    EXPECT_EQ (c.resolutionControl.getLottie().getCurrentFrame(), 1);

    // With eco on, both controls are disabled at alpha 0.5 whatever the theme, and the resolution
    // animation drops to frame 0.
    setAndUpdate ("lightModeID", 1.0f);
    expectEcoState (true, 0.5f);
    EXPECT_EQ (c.resolutionControl.getLottie().getCurrentFrame(), 0);

    // Each shimmer selector records eco in its own ecoOn flag and is disabled and half transparent
    // as well.
    for (auto& t : c.shimmerTriggers)
    {
        EXPECT_TRUE (t.ecoOn);
        EXPECT_FALSE (t.isEnabled());
        EXPECT_NEAR (t.getAlpha(), 0.5f, alphaStep);
    }

    // Eco off writes 1.0 in either theme; the selectors combine their own flags.
    setAndUpdate ("lightModeID", 0.0f);
    expectEcoState (false, 1.0f);
    EXPECT_EQ (c.resolutionControl.getLottie().getCurrentFrame(), 1);

    // The selectors go back to the theme's alpha, 0.85 in dark, not to the flat 1.0 the two
    // controls get.
    for (auto& t : c.shimmerTriggers)
    {
        EXPECT_TRUE (t.isEnabled());
        EXPECT_NEAR (t.getAlpha(), GetParam().alpha, alphaStep);
    }
}

TEST_P (EcoTest, EcoAtOpenLeavesTheThemeAlphaOnTheDisabledControls)
{
    // The first run applies eco and then the theme; the theme's alpha is written last.
    setPlain ("colorID", GetParam().theme);
    setPlain ("lightModeID", 1.0f);
    makeContent();
    // So a control can be disabled and still show the full theme alpha: in dark, enabled is false
    // while alpha is 0.85.
    expectEcoState (true, GetParam().alpha);
}

TEST_P (EcoTest, AThemeChangeInEcoModeWritesTheThemeAlphaAgain)
{
    // Built in the opposite theme, so the later colorID change is a real change that the update
    // must apply.
    setPlain ("colorID", 1.0f - GetParam().theme);
    makeContent();

    setAndUpdate ("lightModeID", 1.0f);
    expectEcoState (true, 0.5f);

    // The theme step runs while eco is already on and writes the theme's alpha over eco's 0.5, the
    // same order as at open.
    setAndUpdate ("colorID", GetParam().theme);
    expectEcoState (true, GetParam().alpha);
}

// gtest needs a unique name made of letters, digits and underscores for each case, so the
// generator gives dark and light.
INSTANTIATE_TEST_SUITE_P (Themes, EcoTest, ::testing::Values (ThemeCase { 0.0f, 0.85f }, ThemeCase { 1.0f, 1.0f }),
                          [] (const auto& info) { return std::string (info.param.theme == 0.0f ? "dark" : "light"); });

//==============================================================================
TEST_F (UpdateTest, HelpModeChangesNothingVisibleUntilAControlIsHovered)
{
    auto& c = makeContent();

    // Every help flag starts false, since help mode is off by default.
    for (auto* flag : helpFlags (c))
        EXPECT_FALSE (*flag);

    setAndUpdate ("helpModeID", 1.0f);

    for (auto* flag : helpFlags (c))
        EXPECT_TRUE (*flag);

    // Help mode alone shows no label; a label appears only when a control is hovered.
    for (auto* label : captionsAndHelpLabels (c))
        EXPECT_FALSE (label->isVisible());

    // mouseEnter is called directly at (19, 19), without hit testing; with help on, it fills and
    // shows the lower help label.
    c.sparkleControl.mouseEnter (mouseAt (c.sparkleControl, { 19.0f, 19.0f }));
    EXPECT_TRUE (c.helpLabelLow.isVisible());
    EXPECT_EQ (c.helpLabelLow.getText(), "EMPHASIZES HIGH FREQUENCIES IN THE REVERB REFLECTIONS");
    // The exit point lies outside the control, so it counts as leaving; the later help change must
    // still clear every flag.
    c.sparkleControl.mouseExit (mouseAt (c.sparkleControl, { -5.0f, -5.0f }));

    setAndUpdate ("helpModeID", 0.0f);

    for (auto* flag : helpFlags (c))
        EXPECT_FALSE (*flag);
}

TEST_F (UpdateTest, TheGentleAndWetLockHelpGoesIntoTheUpperLabel)
{
    auto& c = makeContent();
    setAndUpdate ("helpModeID", 1.0f);

    // Wet lock's help goes to the upper label and leaves the lower one hidden, unlike the sparkle
    // control's help in the test above.
    c.wetLockToggle.mouseEnter (mouseAt (c.wetLockToggle, { 4.0f, 4.0f }));
    EXPECT_TRUE (c.helpLabelHigh.isVisible());
    EXPECT_EQ (c.helpLabelHigh.getText(), "LOCKS THE DRY / WET BALANCE FOR EASIER PRESET BROWSING");
    EXPECT_FALSE (c.helpLabelLow.isVisible());
}

TEST_F (UpdateTest, ShimmerOffGreysTheSelectorsAndOnRestoresThem)
{
    // Dark theme, so restoring shimmer must give 0.85 rather than 1.0, which tells the theme's
    // alpha apart from a flat reset.
    setPlain ("colorID", 0.0f);
    auto& c = makeContent();

    // Shimmer off clears each selector's shimmerOn flag, disables it and halves its alpha.
    setAndUpdate ("shimmerPower", 0.0f);

    for (auto& t : c.shimmerTriggers)
    {
        EXPECT_FALSE (t.shimmerOn);
        EXPECT_FALSE (t.isEnabled());
        EXPECT_NEAR (t.getAlpha(), 0.5f, alphaStep);
    }

    setAndUpdate ("shimmerPower", 1.0f);

    for (auto& t : c.shimmerTriggers)
    {
        EXPECT_TRUE (t.isEnabled());
        EXPECT_NEAR (t.getAlpha(), 0.85f, alphaStep);
    }
}

TEST_F (UpdateTest, EachTimeModeShowsItsOwnFaderAndReadOut)
{
    // Each time mode switches its own fader and read-out pair between sync and milliseconds; the
    // start and end pairs change independently.
    auto& c = makeContent();

    // Both modes start at 1 (sync).
    EXPECT_TRUE (c.startSyncFader.isVisible());
    EXPECT_TRUE (c.startSyncReadout.isVisible());
    EXPECT_FALSE (c.startMsFader.isVisible());
    EXPECT_FALSE (c.startMsReadout.isVisible());

    setAndUpdate ("startTimeSync", 0.0f);
    EXPECT_FALSE (c.startSyncFader.isVisible());
    EXPECT_FALSE (c.startSyncReadout.isVisible());
    EXPECT_TRUE (c.startMsFader.isVisible());
    EXPECT_TRUE (c.startMsReadout.isVisible());

    // The end pair is untouched.
    EXPECT_TRUE (c.endSyncFader.isVisible());
    EXPECT_TRUE (c.endSyncReadout.isVisible());
    EXPECT_FALSE (c.endMsFader.isVisible());
    EXPECT_FALSE (c.endMsReadout.isVisible());

    setAndUpdate ("endTimeSync", 0.0f);
    EXPECT_FALSE (c.endSyncFader.isVisible());
    EXPECT_TRUE (c.endMsFader.isVisible());
    EXPECT_TRUE (c.endMsReadout.isVisible());
}

//==============================================================================
namespace
{
    /** What the theme table and steps give one theme. */
    struct ThemeExpectation
    {
        // The colours are ARGB words as juce::Colour takes them; overlayPicture and buttonIcons
        // are the indices the overlay and the preset buttons must hold.
        float theme;
        bool dark;
        float alpha;
        juce::uint32 menuText, highlightedText, menuBackground, comboText;
        juce::uint32 browserLine, browserBackground, rowText, selectedRowText;
        int overlayPicture;
        juce::uint32 overlayText;
        int buttonIcons;
    };

    void PrintTo (const ThemeExpectation& c, std::ostream* os)   { *os << (c.dark ? "dark" : "light"); }

    // Two rows, dark (0) then light (1), with the values in field order.
    const ThemeExpectation themes[] = {
        { 0.0f, true, 0.85f, 0xffd3d3d3, 0xffffffff, 0xff202020, 0xffffffff,
          0xffa2a2a2, 0xff202020, 0xffd3d3d3, 0xffffffff, 0, 0xff8f8f8f, 1 },
        { 1.0f, false, 1.0f, 0xff555555, 0xff000000, 0xffe7e7e7, 0xff000000,
          0xff4a4a4a, 0xffe7e7e7, 0xff555555, 0xff000000, 1, 0xff6c6c6c, 0 },
    };

    class ThemeTest  : public ContentTest,
                       public ::testing::WithParamInterface<ThemeExpectation>
    {
    protected:
        // gtest makes GetParam available in the fixture's constructor, so every case first builds
        // in the other theme and then switches, and each check tests the change rather than the
        // first run.
        ThemeTest()
        {
            // Built in the other theme, so the change is what applies these.
            setPlain ("colorID", 1.0f - GetParam().theme);
            makeContent();
            setAndUpdate ("colorID", GetParam().theme);
        }
    };
}

TEST_P (ThemeTest, ThePresetColoursFollowTheTable)
{
    const auto& e = GetParam();
    auto& c = *content;
    auto& look = c.presetLookAndFeel;

    // Menu text and label text share one colour, and the menu background and its highlight share
    // another.
    EXPECT_EQ (look.findColour (juce::PopupMenu::textColourId), juce::Colour (e.menuText));
    EXPECT_EQ (look.findColour (juce::Label::textColourId), juce::Colour (e.menuText));
    EXPECT_EQ (look.findColour (juce::PopupMenu::highlightedTextColourId), juce::Colour (e.highlightedText));
    EXPECT_EQ (look.findColour (juce::PopupMenu::backgroundColourId), juce::Colour (e.menuBackground));
    EXPECT_EQ (look.findColour (juce::PopupMenu::highlightedBackgroundColourId), juce::Colour (e.menuBackground));
    EXPECT_EQ (c.presetCombo.findColour (juce::ComboBox::textColourId), juce::Colour (e.comboText));

    EXPECT_EQ (c.presetWindow.getLineColour(), juce::Colour (e.browserLine));
    EXPECT_EQ (c.presetWindow.getBackgroundColour(), juce::Colour (e.browserBackground));
    EXPECT_EQ (c.presetWindow.getRowTextColour(), juce::Colour (e.rowText));
    EXPECT_EQ (c.presetWindow.getSelectedRowTextColour(), juce::Colour (e.selectedRowText));

    // The overlay takes a picture index, not a colour; the cast turns 0.0 or 1.0 into the 0 or 1
    // that getAppliedTheme reports.
    EXPECT_EQ (c.bypassScreen.themeIndex, e.overlayPicture);
    EXPECT_EQ (c.bypassScreen.textColour, juce::Colour (e.overlayText));
    EXPECT_EQ (c.getAppliedTheme(), (int) e.theme);
}

TEST_P (ThemeTest, ControlsLooksAndLabelsTakeTheTheme)
{
    const auto& e = GetParam();
    auto& c = *content;

    // With eco off, every dimmed control carries the theme's alpha.
    for (auto* dimmed : themeDimmed (c))
        EXPECT_NEAR (dimmed->getAlpha(), e.alpha, alphaStep);

    for (auto& b : c.bypassButtons)
        EXPECT_EQ (b.darkTheme, e.dark);

    for (auto& t : c.shimmerTriggers)
    {
        EXPECT_EQ (t.darkTheme, e.dark);
        EXPECT_NEAR (t.getAlpha(), e.alpha, alphaStep);
    }

    // Fifteen darkTheme flags, read through look, getLook() or directly depending on the member's
    // type; every one must agree with the theme.
    for (bool flag : { c.reverseSwitch.look.darkTheme, c.freezeSwitch.look.darkTheme, c.gentleToggle.look.darkTheme,
                       c.wetLockToggle.look.darkTheme, c.duckerFader.darkTheme, c.mixFader.darkTheme,
                       c.startSyncFader.getLook().darkTheme, c.startMsFader.getLook().darkTheme,
                       c.endSyncFader.getLook().darkTheme, c.endMsFader.getLook().darkTheme,
                       c.startModeSwitch.look.darkTheme, c.endModeSwitch.look.darkTheme,
                       c.shimmerToggle.look.darkTheme, c.ecoToggle.look.darkTheme, c.helpToggle.look.darkTheme })
        EXPECT_EQ (flag, e.dark);

    // The preset buttons hold an icon index: 1 in dark and 0 in light, per the table.
    for (auto& b : c.presetButtons)
        EXPECT_EQ (b.themeIndex, e.buttonIcons);

    // Labels store the opposite sense, lightTheme, so they are compared with the negation of dark.
    for (auto* label : captionsAndHelpLabels (c))
        EXPECT_EQ (label->lightTheme, ! e.dark);
}

INSTANTIATE_TEST_SUITE_P (Themes, ThemeTest, ::testing::ValuesIn (themes),
                          [] (const auto& info) { return std::string (info.param.dark ? "dark" : "light"); });

//==============================================================================
TEST_F (UpdateTest, AValueThatReturnsWithinOneTickChangesNothing)
{
    auto& c = makeContent();

    // Marks that only a step applying its value would overwrite.
    c.sizeControl.setAlpha (0.25f);
    // Each mark is a value that no update step writes in this state, so any mark that survives
    // shows its step did not run.
    c.helpLabelLow.lightTheme = false;
    c.presetButtons[0].themeIndex = 7;
    c.startMsFader.setVisible (true);
    c.shimmerTriggers[0].ecoOn = true;
    c.bypassScreen.setVisible (true);

    // Each value is flipped and flipped back before the tick, so at the tick it equals its
    // recorded value even though it changed twice in between.
    for (const char* id : { "colorID", "startTimeSync", "lightModeID", "power" })
    {
        const float before = plain (id);
        setPlain (id, 1.0f - before);
        setPlain (id, before);
    }

    // A single tick; the two changes made between ticks must leave no trace.
    c.updateFromParameters();

    EXPECT_NEAR (c.sizeControl.getAlpha(), 0.25f, alphaStep);
    EXPECT_FALSE (c.helpLabelLow.lightTheme);
    EXPECT_EQ (c.presetButtons[0].themeIndex, 7);
    EXPECT_TRUE (c.startMsFader.isVisible());
    EXPECT_TRUE (c.shimmerTriggers[0].ecoOn);
    EXPECT_TRUE (c.bypassScreen.isVisible());
}

TEST_F (UpdateTest, AMissedPowerChangeIsTakenFromTheOverlaysOwnReading)
{
    // The overlay is shown or hidden by power's value at the tick, so an
    // overlay hidden by hand while power is off comes back on the next change.
    setPlain ("power", 0.0f);
    auto& c = makeContent();
    // Hidden by hand while power is still off and the recorded value still says off.
    c.bypassScreen.setVisible (false);

    // Power on hides the overlay, which matches what it already is.
    setAndUpdate ("power", 1.0f);
    EXPECT_FALSE (c.bypassScreen.isVisible());
    // Power off again: the update sets visibility from the value, so the overlay returns despite
    // having been hidden by hand.
    setAndUpdate ("power", 0.0f);
    EXPECT_TRUE (c.bypassScreen.isVisible());
}
