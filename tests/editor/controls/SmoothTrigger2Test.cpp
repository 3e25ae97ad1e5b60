// The shimmer selectors: a click selects the selector's own value and turns
// shimmer on inside a gesture; eco mode blocks them; the dot shows the
// selection; hover writes the selector's own value text.
#include "SmoothTrigger2.h"

#include "editor/ControlTestSupport.h"
#include "SharedIds.h"

#include <gtest/gtest.h>

#include <array>

using namespace ControlTesting;

namespace
{
    // Expected in the help label after a help-mode hover.
    const juce::String shimmerHelp = "ADDS A LONGER DECAY TIME TO THE HIGH FREQUENCIES";
    // The selectors' blue, compared exactly against ring and fill pixels.
    const juce::Colour blue { 0xff329bff };
}

/** The two rows of three selectors as the editor builds them, 8 x 8 each. */
class ShimmerSelectors  : public ::testing::Test
{
protected:
    // At 8 x 8 each, painting at scale 4 gives a 32 x 32 image. The labels start hidden so checks
    // see only what the selectors do.
    ShimmerSelectors()
    {
        for (auto* s : multipliers)
            s->setBounds (0, 0, 8, 8);
        for (auto* s : frequencies)
            s->setBounds (0, 0, 8, 8);
        caption.setVisible (false);
        help.setVisible (false);
    }

    TestProcessor processor;
    ORMOLabel caption, help;
    // Each row shares one choice parameter, and the fourth argument is the value this selector
    // picks. All six name shimmerPower as the switch that a click turns on.
    SmoothTrigger2 m0 { processor.state(), "shimmerMultiplier", "shimmerPower", 0.0f, &caption, &help, shimmerHelp };
    SmoothTrigger2 m1 { processor.state(), "shimmerMultiplier", "shimmerPower", 1.0f, &caption, &help, shimmerHelp };
    SmoothTrigger2 m2 { processor.state(), "shimmerMultiplier", "shimmerPower", 2.0f, &caption, &help, shimmerHelp };
    SmoothTrigger2 f0 { processor.state(), "shimmerFreq", "shimmerPower", 0.0f, &caption, &help, shimmerHelp };
    SmoothTrigger2 f1 { processor.state(), "shimmerFreq", "shimmerPower", 1.0f, &caption, &help, shimmerHelp };
    SmoothTrigger2 f2 { processor.state(), "shimmerFreq", "shimmerPower", 2.0f, &caption, &help, shimmerHelp };
    // Lets tests loop over one row.
    std::array<SmoothTrigger2*, 3> multipliers { &m0, &m1, &m2 };
    std::array<SmoothTrigger2*, 3> frequencies { &f0, &f1, &f2 };
};

TEST_F (ShimmerSelectors, StartEnabledAndOpaqueWithTheirParameterId)
{
    for (auto* s : multipliers)
    {
        EXPECT_TRUE (s->isEnabled());
        EXPECT_EQ (s->getAlpha(), 1.0f);
        EXPECT_EQ (s->getProperties()[SharedIds::componentParamId].toString(), "shimmerMultiplier");
        EXPECT_EQ (s->getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
    }
    EXPECT_EQ (f2.getProperties()[SharedIds::componentParamId].toString(), "shimmerFreq");
}

TEST_F (ShimmerSelectors, ClickWithShimmerOffSelectsAndSwitchesShimmerOnInAGesture)
{
    // Shimmer starts off, so the click must also switch it on.
    processor.set ("shimmerPower", 0.0f);
    processor.set ("shimmerMultiplier", 0.0f);
    HostRecorder power (processor.parameter ("shimmerPower"));

    click (m1, { 4.0f, 4.0f });   // the "4x" selector
    // The parameter changes arrive through the message loop, so checks follow a pump.
    pump();
    EXPECT_EQ (processor.raw ("shimmerMultiplier"), 1.0f);
    EXPECT_EQ (processor.raw ("shimmerPower"), 1.0f);
    // Shimmer is switched on as one host gesture carrying a single value of 1.
    EXPECT_EQ (power.events, (std::vector<juce::String> { "begin", "value", "end" }));
    EXPECT_EQ (power.values, (std::vector<float> { 1.0f }));

    // With shimmer on, a click selects only.
    power.events.clear();
    // m2 is clicked while shimmer is already on.
    click (m2, { 4.0f, 4.0f });
    pump();
    EXPECT_EQ (processor.raw ("shimmerMultiplier"), 2.0f);
    // No gesture at all reaches shimmerPower when it is already on.
    EXPECT_TRUE (power.events.empty());
}

TEST_F (ShimmerSelectors, GreyedSelectorsStillTakeClicks)
{
    processor.set ("shimmerPower", 0.0f);
    for (auto* s : frequencies)
    {
        // With shimmer off, updateState disables the selector, as the table in
        // UpdateStateCombinesShimmerEcoAndTheme shows.
        s->shimmerOn = false;
        s->updateState();
    }
    ASSERT_FALSE (f2.isEnabled());

    // The mouse handlers are called directly and still act although isEnabled is false.
    click (f2, { 4.0f, 4.0f });
    pump();
    // The click both selects and turns shimmer on, as it does for an enabled selector.
    EXPECT_EQ (processor.raw ("shimmerFreq"), 2.0f);
    EXPECT_EQ (processor.raw ("shimmerPower"), 1.0f);
}

TEST_F (ShimmerSelectors, ReleasesThatSelectNothing)
{
    processor.set ("shimmerPower", 0.0f);
    // Starting at 1 means a release that wrongly selected f2's value 2 would show.
    processor.set ("shimmerFreq", 1.0f);

    struct Case { const char* what; juce::Point<float> at; juce::ModifierKeys mods; bool eco; };
    const auto ctrlAlt = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier);
    // Each case is a release that must change nothing. The pointer is outside the 8 x 8 bounds (x
    // or y of 8 is already outside), or Ctrl and Alt are held, or eco mode is on.
    const Case cases[] = { { "outside, left", { -1.0f, 4.0f }, {}, false },
                           { "outside, right", { 8.0f, 4.0f }, {}, false },
                           { "outside, below", { 4.0f, 8.0f }, {}, false },
                           { "outside, above", { 4.0f, -1.0f }, {}, false },
                           { "ctrl and alt", { 4.0f, 4.0f }, ctrlAlt, false },
                           { "eco mode", { 4.0f, 4.0f }, {}, true } };
    for (const auto& c : cases)
    {
        f2.ecoOn = c.eco;
        // The press point is always the centre; only the release point and the modifiers vary.
        f2.mouseUp (mouseAt (f2, c.at, { 4.0f, 4.0f }, c.mods));
        pump();
        EXPECT_EQ (processor.raw ("shimmerFreq"), 1.0f) << c.what;
        EXPECT_EQ (processor.raw ("shimmerPower"), 0.0f) << c.what;
    }

    // Ctrl alone does not block.
    f2.ecoOn = false;
    // Ctrl alone at (7, 7), the last inside point, still selects.
    f2.mouseUp (mouseAt (f2, { 7.0f, 7.0f }, { 4.0f, 4.0f }, juce::ModifierKeys (juce::ModifierKeys::ctrlModifier)));
    pump();
    EXPECT_EQ (processor.raw ("shimmerFreq"), 2.0f);
}

TEST_F (ShimmerSelectors, NoDragNoResetButTheWheelSteps)
{
    processor.set ("shimmerFreq", 2.0f);
    // A press and release at one point count as a click that selects 0.
    drag (f0, { 4.0f, 4.0f }, { 4.0f, 4.0f });   // press, drag, release: only the release counts
    f0.mouseDoubleClick (mouseAt (f0, { 4.0f, 4.0f }, { 4.0f, 4.0f }, {}, 2));
    pump();
    EXPECT_EQ (processor.raw ("shimmerFreq"), 0.0f);   // the click, not a reset to the default 1

    // A drag 56 units to the right must not move the value the way a slider drag would.
    f0.mouseDown (mouseAt (f0, { 4.0f, 4.0f }));
    f0.mouseDrag (mouseAt (f0, { 60.0f, 4.0f }, { 4.0f, 4.0f }));
    pump();
    EXPECT_EQ (processor.raw ("shimmerFreq"), 0.0f);

    wheel (f0, 0.2f);     // at least one step up
    EXPECT_EQ (processor.raw ("shimmerFreq"), 1.0f);
}

TEST_F (ShimmerSelectors, UpdateStateCombinesShimmerEcoAndTheme)
{
    // In these six cases the selector is enabled only with shimmer on and eco off. It is then 0.85
    // opaque in the dark theme and 1.0 in the light one; every other case is disabled at 0.5.
    struct Case { bool shimmer, eco, dark; bool enabled; float alpha; };
    const Case cases[] = { { true, false, true, true, 0.85f },  { true, false, false, true, 1.0f },
                           { false, false, true, false, 0.5f }, { false, false, false, false, 0.5f },
                           { true, true, true, false, 0.5f },   { false, true, false, false, 0.5f } };
    for (auto c : cases)
    {
        f1.shimmerOn = c.shimmer;
        f1.ecoOn = c.eco;
        f1.darkTheme = c.dark;
        f1.updateState();
        EXPECT_EQ (f1.isEnabled(), c.enabled) << c.shimmer << c.eco << c.dark;
        // The component keeps its alpha in 8 bits.
        EXPECT_NEAR (f1.getAlpha(), c.alpha, 1.0f / 255.0f) << c.shimmer << c.eco << c.dark;
    }
}

//==============================================================================
TEST_F (ShimmerSelectors, OnlyTheSelectedEnabledSelectorIsFilled)
{
    // Selects value 2, so m2 alone should be filled.
    processor.set ("shimmerMultiplier", 2.0f);

    // Painted at 4 pixels per unit: the centre is filled only for the
    // selected one; the 1-unit ring along (0.5, 0.5, 7, 7) shows on all.
    for (auto* s : multipliers)
    {
        const auto image = paint (*s, 4.0f);
        const bool selected = s == &m2;
        // Pixel (16, 16) is the centre of the 32 x 32 image.
        EXPECT_EQ (image.getPixelAt (16, 16) == blue, selected) << s->getTriggerValue();
        EXPECT_EQ (image.getPixelAt (16, 16).getAlpha(), selected ? 255 : 0) << s->getTriggerValue();
        EXPECT_EQ (image.getPixelAt (16, 2), blue) << s->getTriggerValue();   // the ring's top, 0 .. 1 unit
        // Pixel 5 is unit 1.25, just inside the ring, so the fill reaches out to the ring only
        // when selected.
        EXPECT_EQ (image.getPixelAt (16, 5).getAlpha(), selected ? 255 : 0) << s->getTriggerValue();
    }

    // Disabled (greyed): the ring only, even for the selected value (painted
    // without the component's 0.5 alpha).
    m2.shimmerOn = false;
    m2.updateState();
    juce::Image image (juce::Image::ARGB, 32, 32, true);
    {
        juce::Graphics g (image);
        // Scale 4, matching the enabled checks above.
        g.addTransform (juce::AffineTransform::scale (4.0f));
        m2.paint (g);
    }
    EXPECT_EQ (image.getPixelAt (16, 16).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (16, 2), blue);
}

TEST_F (ShimmerSelectors, HoverWritesTheSelectorsOwnValueText)
{
    processor.set ("shimmerFreq", 2.0f);

    f0.mouseEnter (mouseAt (f0, { 4.0f, 4.0f }));
    EXPECT_TRUE (caption.isVisible());
    // f0's own value gives "2khz" although the parameter is at 2: the caption names the hovered
    // selector's choice, not the current selection.
    EXPECT_EQ (caption.getText(), "2khz");
    EXPECT_FALSE (help.isVisible());
    f0.mouseExit (mouseAt (f0, { 20.0f, 4.0f }));
    EXPECT_FALSE (caption.isVisible());

    m1.mouseEnter (mouseAt (m1, { 4.0f, 4.0f }));
    // m1 on the multiplier row reads "4x".
    EXPECT_EQ (caption.getText(), "4x");
    m1.mouseExit (mouseAt (m1, { 20.0f, 4.0f }));

    // A change of the row's parameter runs every selector's action; the
    // caption then holds the text of one of the row's own values.
    processor.set ("shimmerFreq", 0.0f);
    // Any of the three texts is accepted, because which selector's action runs last is not fixed
    // here.
    EXPECT_TRUE (caption.getText() == "2khz" || caption.getText() == "4khz" || caption.getText() == "8khz");
}

TEST_F (ShimmerSelectors, EcoModeHidesTheCaptionButHelpModeStillShowsHelp)
{
    for (bool helpMode : { false, true })
    {
        // Eco mode must block the caption on hover in both help modes.
        f1.ecoOn = true;
        f1.helpMode = helpMode;
        // Reset on each pass so the checks see only this hover.
        caption.setVisible (false);
        help.setVisible (false);

        f1.mouseEnter (mouseAt (f1, { 4.0f, 4.0f }));
        EXPECT_FALSE (caption.isVisible()) << helpMode;
        EXPECT_EQ (help.isVisible(), helpMode);
        if (helpMode)
        {
            EXPECT_EQ (help.getText(), shimmerHelp);
        }

        f1.mouseExit (mouseAt (f1, { 20.0f, 4.0f }));
        // The exit hides help in either mode.
        EXPECT_FALSE (help.isVisible());
    }
}
