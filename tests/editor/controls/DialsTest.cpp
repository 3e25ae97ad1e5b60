// The damping and trim dials: the wedge they draw, which parameter the mouse
// picks, drags, wheel steps and double-click resets as single gestures, and
// the caption and help texts.
#include "OrmoAudioDials.h"
#include "SharedIds.h"

#include "editor/ControlFixture.h"

#include <cmath>

using namespace ControlTesting;

namespace
{
    // Ids of the two frequency parameters; idFor maps the low cut to the first handle and the high
    // cut to the second.
    const juce::String loCut { "loCut" }, hiCut { "hiCut" };
    // The trim dial's first parameter is the gate threshold and its second is the release.
    const juce::String threshold { "gateThreshold" }, release { "gateRelease" };
    // Given to the frequency dial and compared with the help label's text in help mode.
    const juce::String helpSentence { "NARROWS THE FREQUENCY RESPONSE OF THE REVERB" };

    // Plain value of a normalised one: 40 x 500^x.
    double logPlain (double x)             { return 40.0 * std::pow (500.0, x); }

    // Fixture with both dials at 50 × 50 over the processor state from ProcessorTest, writing to
    // one shared caption label and one shared help label.
    class DialTest  : public ProcessorTest
    {
    protected:
        DialTest()
        {
            // 50 × 50 is the size from which the geometry comments below derive their centres and
            // radius.
            frequency.setBounds (0, 0, 50, 50);
            gate.setBounds (0, 0, 50, 50);
        }

        /** Places the handle points for the current values, as painting does. */
        void paintBoth()
        {
            // Painting places the handles, so tests call this after changing values and before
            // reading a handle or pressing on it.
            paint (frequency);
            paint (gate);
        }

        OrmoAudioDial& dialFor (bool frequencyDial)
        {
            // The cast gives both branches of the conditional the common base type.
            return frequencyDial ? static_cast<OrmoAudioDial&> (frequency) : gate;
        }

        static const juce::String& idFor (bool frequencyDial, bool first)
        {
            return frequencyDial ? (first ? loCut : hiCut) : (first ? threshold : release);
        }

        /** After painting: a whole-pixel point that picks the first or second
            parameter, on its handle (frequency) or in its half (gate). */
        juce::Point<float> pointPicking (bool frequencyDial, bool first) const
        {
            // Rounded to whole pixels because mouse events are built at that point; the dial must
            // still pick that handle from there.
            if (frequencyDial)
                return (first ? frequency.getFirstHandle() : frequency.getSecondHandle()).roundToInt().toFloat();

            // The trim dial picks by half: x 10 is left of the midline 25 and x 40 right of it.
            return { first ? 10.0f : 40.0f, 25.0f };
        }

        ORMOLabel caption, help;
        OrmoAudioFrequencyControl frequency { state(), loCut, hiCut, &caption, &help, helpSentence };
        OrmoAudioGateControl gate { state(), threshold, release, &caption, &help, "GATE HELP" };
    };
}

//==============================================================================
// Geometry for 50 x 50: s = t = 36, r = 17; centres (25, 28) and (25, 23).
// A handle lies r / 2 = 8.5 out along its edge: (cx + 8.5 sin a, cy - 8.5 cos a).
// sin / cos of 135 degrees = +-0.70710678, times 8.5 = 6.01040764.
TEST_F (DialTest, HandlesLieHalfwayAlongTheWedgeEdges)
{
    setNormalised (loCut, 0.0f);     // a1 = -135 degrees
    setNormalised (hiCut, 1.0f);     // a2 = +135 degrees
    setNormalised (threshold, 1.0f); // a1 = 180 degrees
    setNormalised (release, 0.0f);   // a2 = 45 degrees
    paintBoth();

    // Low cut at -135 degrees: sin is -0.707 and -cos is +0.707, so the handle sits at (25 - 6.01,
    // 28 + 6.01), below and left of the centre.
    EXPECT_NEAR (frequency.getFirstHandle().x, 25.0 - 6.01040764, 1.0e-4);
    EXPECT_NEAR (frequency.getFirstHandle().y, 28.0 + 6.01040764, 1.0e-4);
    EXPECT_NEAR (frequency.getSecondHandle().x, 25.0 + 6.01040764, 1.0e-4);
    EXPECT_NEAR (frequency.getSecondHandle().y, 28.0 + 6.01040764, 1.0e-4);

    // Threshold at 180 degrees: sin 0 and -cos 1, so the handle lies straight below the centre at
    // (25, 23 + 8.5).
    EXPECT_NEAR (gate.getFirstHandle().x, 25.0, 1.0e-4);
    EXPECT_NEAR (gate.getFirstHandle().y, 23.0 + 8.5, 1.0e-4);
    // Release at 45 degrees: up and to the right, at (25 + 6.01, 23 - 6.01).
    EXPECT_NEAR (gate.getSecondHandle().x, 25.0 + 6.01040764, 1.0e-4);
    EXPECT_NEAR (gate.getSecondHandle().y, 23.0 - 6.01040764, 1.0e-4);
}

TEST_F (DialTest, TheWedgeIsStrokedInOrangeAlongItsArc)
{
    // The expected stroke colour; the distance limit of 8 allows for antialiasing at the sampled
    // pixel.
    const juce::Colour orange (0xffff9f00);

    // Damping over the whole range: the arc passes 12 o'clock, at (25, 28 - 17).
    setNormalised (loCut, 0.0f);
    setNormalised (hiCut, 1.0f);
    auto image = paint (frequency);
    EXPECT_LE (colourDistance (image.getPixelAt (25, 11), orange), 8);
    EXPECT_EQ (image.getPixelAt (25, 45).getAlpha(), 0);   // below the open bottom
    // The corner at (2, 2) lies outside the wedge and stays transparent.
    EXPECT_EQ (image.getPixelAt (2, 2).getAlpha(), 0);

    // Gate off (315 degrees) to release 200 ms (about 72 degrees): the wedge
    // opens downwards through 6 o'clock at (25, 23 + 17) and leaves the top open.
    setPlain (threshold, -60.0f);
    setPlain (release, 200.0f);
    image = paint (gate);
    EXPECT_LE (colourDistance (image.getPixelAt (25, 40), orange), 8);
    // The gate wedge leaves the top open, so (25, 6) stays empty.
    EXPECT_EQ (image.getPixelAt (25, 6).getAlpha(), 0);
}

TEST_F (DialTest, PaintFollowsParameterChangesWithoutListening)
{
    setNormalised (loCut, 0.0f);
    paintBoth();
    const auto before = frequency.getFirstHandle();

    setNormalised (loCut, 0.5f);    // a1 = 0: straight up, handle (25, 28 - 8.5)
    paintBoth();

    // No listener is attached, so the handle moves only because the second paint reads the value
    // again.
    EXPECT_NE (frequency.getFirstHandle(), before);
    EXPECT_NEAR (frequency.getFirstHandle().x, 25.0, 1.0e-4);
    EXPECT_NEAR (frequency.getFirstHandle().y, 19.5, 1.0e-4);
}

//==============================================================================
TEST_F (DialTest, APressPicksTheNearerHandleAndATieTheHighCut)
{
    setNormalised (loCut, 0.0f);
    setNormalised (hiCut, 1.0f);
    paintBoth();    // handles symmetric about x = 25

    // (25, 34) is equally far from both handles, which mirror each other about x = 25; the tie
    // selects the high cut and names it.
    frequency.mouseDown (mouseAt (frequency, { 25.0f, 34.0f }));
    EXPECT_FALSE (frequency.isFirstSelected());
    EXPECT_EQ (frequency.getProperties()[SharedIds::componentParamId].toString(), hiCut);

    // x 19 lies beside the low-cut handle at about 18.99, so the low cut is picked and named.
    frequency.mouseDown (mouseAt (frequency, { 19.0f, 34.0f }));
    EXPECT_TRUE (frequency.isFirstSelected());
    EXPECT_EQ (frequency.getProperties()[SharedIds::componentParamId].toString(), loCut);
}

TEST_F (DialTest, TheFrequencyDialNamesNoParameterBeforeItsFirstPress)
{
    setNormalised (loCut, 0.0f);
    setNormalised (hiCut, 1.0f);
    paintBoth();
    // Hovering selects the nearer handle, but only a press writes the parameter id property.
    frequency.mouseMove (mouseAt (frequency, { 19.0f, 34.0f }));

    EXPECT_TRUE (frequency.isFirstSelected());
    EXPECT_FALSE (frequency.getProperties().contains (SharedIds::componentParamId));
}

TEST_F (DialTest, MovingAcrossTheMiddleOfTheTrimDialSwitchesParameterAndCaption)
{
    setPlain (threshold, -24.0f);
    setPlain (release, 350.0f);

    // x 24 is left of 50 / 2, so the threshold is selected and its value fills the caption.
    gate.mouseMove (mouseAt (gate, { 24.0f, 20.0f }));
    EXPECT_TRUE (gate.isFirstSelected());
    EXPECT_EQ (gate.getProperties()[SharedIds::componentParamId].toString(), threshold);
    EXPECT_EQ (caption.getText(), "THRSH: -24 DB");

    gate.mouseMove (mouseAt (gate, { 25.0f, 20.0f }));   // 25 is not below 50 / 2
    EXPECT_FALSE (gate.isFirstSelected());
    EXPECT_EQ (gate.getProperties()[SharedIds::componentParamId].toString(), release);
    EXPECT_EQ (caption.getText(), "REL: 350 MS");
}

//==============================================================================
// Drags: 200 pixels cover a range; dy is measured from the press.
struct DragCase
{
    const char* name;
    // True selects the frequency dial, false the trim dial.
    bool frequencyDial;
    bool first;
    float startFirst, startSecond;  // normalised values at the press
    // Vertical move from the press in pixels; positive is downwards.
    float dy;
    float expected;                 // normalised value of the dragged parameter
};

// Lets gtest print each case by its name in failure messages.
void PrintTo (const DragCase& c, std::ostream* os)   { *os << c.name; }

class DialDragTest  : public DialTest,
                      public ::testing::WithParamInterface<DragCase> {};

TEST_P (DialDragTest, ADragSetsTheActiveParameterWithinItsLimits)
{
    const auto c = GetParam();
    auto& dial = dialFor (c.frequencyDial);
    const auto& firstId = idFor (c.frequencyDial, true);
    const auto& secondId = idFor (c.frequencyDial, false);

    setNormalised (firstId, c.startFirst);
    setNormalised (secondId, c.startSecond);
    paintBoth();

    // Presses on the handle or half that selects the parameter under test, then moves straight up
    // or down by dy.
    const auto press = pointPicking (c.frequencyDial, c.first);
    dial.mouseDown (mouseAt (dial, press));
    // If the press picked the other parameter, the expectations would measure the wrong one, so
    // the test stops.
    ASSERT_EQ (dial.isFirstSelected(), c.first);
    // The second point is the press position, which the dial measures dy from.
    dial.mouseDrag (mouseAt (dial, press.translated (0.0f, c.dy), press));

    EXPECT_NEAR (normalised (c.first ? firstId : secondId), c.expected, 1.0e-5) << c.name;
    // The parameter not dragged must keep its start value: a drag changes only the selected one.
    EXPECT_NEAR (normalised (c.first ? secondId : firstId), c.first ? c.startSecond : c.startFirst, 1.0e-6) << c.name;
}

INSTANTIATE_TEST_SUITE_P (Drags, DialDragTest, ::testing::Values (
    // low cut: firstStart - dy / 200, clamped, at most secondStart - 0.1
    DragCase { "low cut up 20 px: 0.2 + 0.1", true, true, 0.2f, 0.8f, -20.0f, 0.3f },
    DragCase { "low cut down 20 px: 0.2 - 0.1", true, true, 0.2f, 0.8f, 20.0f, 0.1f },
    DragCase { "low cut up far stops 0.1 below the high cut's 0.5", true, true, 0.2f, 0.5f, -300.0f, 0.4f },
    DragCase { "low cut down far stops at 0", true, true, 0.2f, 0.8f, 300.0f, 0.0f },
    // high cut: secondStart + dy / 200, clamped, at least firstStart + 0.1
    DragCase { "high cut down 40 px: 0.5 + 0.2", true, false, 0.2f, 0.5f, 40.0f, 0.7f },
    DragCase { "high cut up far stops 0.1 above the low cut's 0.2", true, false, 0.2f, 0.5f, -300.0f, 0.3f },
    DragCase { "high cut down far stops at 1", true, false, 0.2f, 0.5f, 300.0f, 1.0f },
    // gate: start + dy / 200, clamped; threshold snaps to whole dB:
    // 0 + 50 / 200 = 0.25 -> -60 + 15 = -45 dB, normalised 0.25
    DragCase { "threshold down 50 px", false, true, 0.0f, 500.0f / 999.0f, 50.0f, 0.25f },
    DragCase { "threshold up past 0", false, true, 0.1f, 500.0f / 999.0f, -100.0f, 0.0f },
    // release 1..1000 ms step 1: 0.5 (500.5 ms, snapped to 501 -> 500 / 999)
    // + 0.2 = 0.7004 -> 1 + 699.7 = 700.7 -> 701 ms, normalised 700 / 999
    DragCase { "release down 40 px", false, false, 0.0f, 500.0f / 999.0f, 40.0f, 700.0f / 999.0f }
));

TEST_F (DialTest, EveryDragEventIsAGestureOfItsOwn)
{
    setNormalised (loCut, 0.2f);
    setNormalised (hiCut, 0.8f);
    paintBoth();
    HostRecorder low (parameter (loCut)), high (parameter (hiCut));

    // Pressing on the rounded low-cut handle selects the low cut.
    const auto press = frequency.getFirstHandle().roundToInt().toFloat();
    frequency.mouseDown (mouseAt (frequency, press));

    // dy is measured from the press, so the last event sets 0.2 + 6 / 200 = 0.23, not a sum of all
    // three moves.
    for (float dy : { -2.0f, -4.0f, -6.0f })
        frequency.mouseDrag (mouseAt (frequency, press.translated (0.0f, dy), press));

    // Three drag events, each its own gesture of three host events, give nine.
    ASSERT_EQ (low.events.size(), 9u);
    EXPECT_TRUE (areSingleChangeGestures (low.events));
    ASSERT_EQ (low.values.size(), 3u);
    EXPECT_NEAR (low.values[2], logPlain (0.23), 0.01);     // 0.2 + 6 / 200
    EXPECT_TRUE (high.events.empty());
    // logPlain (0.23) is about 167.04 Hz; adding 0.5 and truncating gives "HPF: 167".
    EXPECT_EQ (caption.getText(), "HPF: " + juce::String ((int) (logPlain (0.23) + 0.5)));
}

TEST_F (DialTest, DraggingWithoutAPressOrWhileDisabledDoesNothing)
{
    setNormalised (threshold, 0.5f);
    HostRecorder host (parameter (threshold));

    // A drag with no press before it must not change the value.
    gate.mouseDrag (mouseAt (gate, { 10.0f, 40.0f }, { 10.0f, 10.0f }));
    gate.setEnabled (false);
    // A press while disabled, so the drag after it must be ignored too.
    gate.mouseDown (mouseAt (gate, { 10.0f, 10.0f }));
    gate.mouseDrag (mouseAt (gate, { 10.0f, 40.0f }, { 10.0f, 10.0f }));

    EXPECT_TRUE (host.events.empty());
    EXPECT_FLOAT_EQ (normalised (threshold), 0.5f);
}

//==============================================================================
TEST_F (DialTest, AWheelEventMovesByOneStepHoweverLargeItsDelta)
{
    setNormalised (loCut, 0.3f);
    setNormalised (hiCut, 0.8f);
    paintBoth();
    HostRecorder low (parameter (loCut)), high (parameter (hiCut));
    // Wheel events go to the low-cut handle so that the low cut is selected.
    const auto nearLow = frequency.getFirstHandle();

    // 0.5 drains three times 0.15: the same target, 0.3 - 0.01, set three
    // times as three gestures; 0.05 stays for the next event.
    frequency.mouseWheelMove (mouseAt (frequency, nearLow), wheelDelta (0.5f));
    ASSERT_EQ (low.events.size(), 9u);
    EXPECT_TRUE (areSingleChangeGestures (low.events));
    EXPECT_NEAR (normalised (loCut), 0.29f, 1.0e-6);
    EXPECT_NEAR (frequency.getWheelAccumulator(), 0.05f, 1.0e-5);

    // 0.05 + 0.11 = 0.16 passes 0.15 once more: 0.29 - 0.01.
    frequency.mouseWheelMove (mouseAt (frequency, nearLow), wheelDelta (0.11f));
    EXPECT_NEAR (normalised (loCut), 0.28f, 1.0e-6);
    EXPECT_NEAR (frequency.getWheelAccumulator(), 0.01f, 1.0e-5);
    // One further gesture of three events raises the total from 9 to 12.
    EXPECT_EQ (low.events.size(), 12u);
    // Wheel steps on the low cut send the high cut nothing.
    EXPECT_TRUE (high.events.empty());
}

// One wheel case: the starting values, the wheel delta, which parameter the pointer picks, and
// that parameter's expected normalised value after one event.
struct WheelCase
{
    const char* name;
    bool frequencyDial;
    float startFirst, startSecond;
    // Positive is wheel up; a magnitude below 0.15 only accumulates, as the last case shows.
    float delta;
    bool first;
    float expected;
};

void PrintTo (const WheelCase& c, std::ostream* os)   { *os << c.name; }

class DialWheelTest  : public DialTest,
                       public ::testing::WithParamInterface<WheelCase> {};

TEST_P (DialWheelTest, WheelTargetsFollowTheTable)
{
    const auto c = GetParam();
    auto& dial = dialFor (c.frequencyDial);
    setNormalised (idFor (c.frequencyDial, true), c.startFirst);
    setNormalised (idFor (c.frequencyDial, false), c.startSecond);
    paintBoth();

    // One wheel event at the point that selects the parameter under test.
    dial.mouseWheelMove (mouseAt (dial, pointPicking (c.frequencyDial, c.first)), wheelDelta (c.delta));

    // Checks that the wheel acted on the parameter the pointer position picks.
    EXPECT_EQ (dial.isFirstSelected(), c.first) << c.name;
    EXPECT_NEAR (normalised (idFor (c.frequencyDial, c.first)), c.expected, 1.0e-5) << c.name;
}

INSTANTIATE_TEST_SUITE_P (Wheel, DialWheelTest, ::testing::Values (
    // frequency, low cut: down min (hi - 0.1, v + 0.01), up min (hi - 0.1, v - 0.01)
    WheelCase { "low cut, wheel down raises it", true, 0.3f, 0.8f, -0.2f, true, 0.31f },
    WheelCase { "low cut, wheel down held 0.1 below the high cut", true, 0.7f, 0.8f, -0.2f, true, 0.7f },
    WheelCase { "low cut, wheel up lowers it", true, 0.3f, 0.8f, 0.2f, true, 0.29f },
    // high cut: down max (lo + 0.1, v - 0.01), up max (lo + 0.1, v + 0.01)
    WheelCase { "high cut, wheel down lowers it", true, 0.3f, 0.8f, -0.2f, false, 0.79f },
    WheelCase { "high cut, wheel down held 0.1 above the low cut", true, 0.3f, 0.4f, -0.2f, false, 0.4f },
    WheelCase { "high cut, wheel up raises it", true, 0.3f, 0.8f, 0.2f, false, 0.81f },
    WheelCase { "high cut, wheel up at the top stays at 1", true, 0.3f, 1.0f, 0.2f, false, 1.0f },
    // gate: v -+ 0.01 clamped; the threshold snaps to whole dB:
    // -30 dB is 0.5; 0.51 -> -29.4 -> -29 dB = 31 / 60
    WheelCase { "threshold, wheel up", false, 0.5f, 0.5f, 0.2f, true, 31.0f / 60.0f },
    WheelCase { "threshold, wheel down at 0 stays", false, 0.0f, 0.5f, -0.2f, true, 0.0f },
    // release 1 ms (0) + 0.01 -> 1 + 9.99 = 10.99 -> 11 ms = 10 / 999
    WheelCase { "release, wheel up", false, 0.5f, 0.0f, 0.2f, false, 10.0f / 999.0f },
    WheelCase { "release, small delta only accumulates", false, 0.5f, 0.0f, 0.1f, false, 0.0f }
));

TEST_F (DialTest, TheWheelStillActsWhileDisabled)
{
    setNormalised (threshold, 0.5f);
    gate.setEnabled (false);

    // Aimed at the left half, so the threshold is the one stepped.
    gate.mouseWheelMove (mouseAt (gate, { 10.0f, 25.0f }), wheelDelta (-0.2f));

    // 0.5 - 0.01 = 0.49 -> -30.6 -> -31 dB = 29 / 60
    EXPECT_NEAR (normalised (threshold), 29.0f / 60.0f, 1.0e-6);
}

//==============================================================================
TEST_F (DialTest, DoubleClickRestoresBothDefaultsInTwoGestures)
{
    setPlain (loCut, 500.0f);
    setPlain (hiCut, 2000.0f);
    setPlain (threshold, -12.0f);
    setPlain (release, 900.0f);
    HostRecorder low (parameter (loCut)), high (parameter (hiCut));
    HostRecorder gateThreshold (parameter (threshold)), gateRelease (parameter (release));

    // Double-clicking anywhere on a dial resets both of that dial's parameters.
    frequency.mouseDoubleClick (mouseAt (frequency, { 25.0f, 25.0f }));
    gate.mouseDoubleClick (mouseAt (gate, { 25.0f, 25.0f }));

    // Defaults: low cut 110 Hz, high cut 15000 Hz, threshold -60 dB (shown as OFF), release 200
    // ms.
    EXPECT_NEAR (plain (loCut), 110.0f, 0.01f);
    EXPECT_NEAR (plain (hiCut), 15000.0f, 1.0f);
    EXPECT_FLOAT_EQ (plain (threshold), -60.0f);
    EXPECT_FLOAT_EQ (plain (release), 200.0f);

    // Each parameter sees exactly one begin, value, end gesture, so each dial sends two gestures.
    for (auto* recorder : { &low, &high, &gateThreshold, &gateRelease })
    {
        EXPECT_EQ (recorder->events.size(), 3u);
        EXPECT_TRUE (areSingleChangeGestures (recorder->events));
    }
}

// After a double-click the caption shows the restored value at once, as
// after a drag or a wheel step, without waiting for the pointer to move.
struct ResetTextCase
{
    const char* name;
    bool frequencyDial;
    bool first;                     // the parameter dragged and reset
    // Normalised start of the dragged parameter; the other keeps whatever value the fixture gave
    // it.
    float startNormalised;
    float dy;
    // Caption texts expected on hover, after the drag, and after the reset.
    const char* textBefore, * textAfterDrag, * textAfterReset;
};

void PrintTo (const ResetTextCase& c, std::ostream* os)   { *os << c.name; }

class DialResetTextTest  : public DialTest,
                           public ::testing::WithParamInterface<ResetTextCase> {};

TEST_P (DialResetTextTest, ADoubleClickShowsTheDefaultsTextAtOnce)
{
    const auto c = GetParam();
    auto& dial = dialFor (c.frequencyDial);
    setNormalised (idFor (c.frequencyDial, c.first), c.startNormalised);
    paintBoth();
    // Hidden first, so the last check shows that the reset itself makes the caption visible.
    caption.setVisible (false);

    auto at = pointPicking (c.frequencyDial, c.first);
    // Entering and moving select the parameter and fill the caption before the drag.
    dial.mouseEnter (mouseAt (dial, at));
    dial.mouseMove (mouseAt (dial, at));
    ASSERT_EQ (dial.isFirstSelected(), c.first);
    EXPECT_EQ (caption.getText(), juce::String (c.textBefore));

    // Drags from the handle by dy using the fixture's helper.
    drag (dial, at, at.translated (0.0f, c.dy));
    EXPECT_EQ (caption.getText(), juce::String (c.textAfterDrag));

    // The second press of a double-click, on the handle where it now lies.
    paintBoth();
    // Reads the handle position again, because the drag moved it.
    at = pointPicking (c.frequencyDial, c.first);
    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    dial.mouseDown (mouseAt (dial, at, at, left, 2));
    dial.mouseDoubleClick (mouseAt (dial, at, at, left, 2));
    // The whole second click of a double-click, with click count 2, in the order the mouse
    // delivers it.
    dial.mouseUp (mouseAt (dial, at, at, {}, 2));

    EXPECT_EQ (caption.getText(), juce::String (c.textAfterReset));
    EXPECT_TRUE (caption.isVisible());
}

INSTANTIATE_TEST_SUITE_P (Reset, DialResetTextTest, ::testing::Values (
    // Threshold from its default -60 dB (0) down 47 px: 47 / 200 = 0.235 ->
    // -60 + 14.1 = -45.9, whole dB -46; the default reads OFF.
    ResetTextCase { "trim threshold", false, true, 0.0f, 47.0f, "THRSH: OFF", "THRSH: -46 DB", "THRSH: OFF" },
    // High cut at 0.9 (40 x 500^0.9 = 10743.18 Hz) up 40 px: 0.9 - 0.2 = 0.7,
    // 40 x 500^0.7 = 3099.84 Hz; the default 15000 Hz.
    ResetTextCase { "damp high cut", true, false, 0.9f, -40.0f, "LPF: 10743", "LPF: 3100", "LPF: 15000" }
));

//==============================================================================
struct TextCase
{
    bool frequencyDial;
    bool first;
    // Plain value set on the parameter under test, in that parameter's own unit.
    float plainValue;
    const char* text;
};

void PrintTo (const TextCase& c, std::ostream* os)   { *os << c.text; }

class DialTextTest  : public DialTest,
                      public ::testing::WithParamInterface<TextCase> {};

TEST_P (DialTextTest, TheCaptionShowsTheActiveParametersText)
{
    const auto c = GetParam();
    auto& dial = dialFor (c.frequencyDial);
    setPlain (idFor (c.frequencyDial, c.first), c.plainValue);
    // Puts the other parameter at its far end (high cut at 1, low cut at 0) so its handle lies
    // away from the point that selects the parameter under test.
    setNormalised (idFor (c.frequencyDial, ! c.first), c.first ? 1.0f : 0.0f);
    paintBoth();

    // Select by moving over the handle or half, then enter.
    const auto at = pointPicking (c.frequencyDial, c.first);
    // Moves before entering: entering must show the caption for whichever parameter the move
    // selected.
    dial.mouseMove (mouseAt (dial, at));
    dial.mouseEnter (mouseAt (dial, at));

    EXPECT_EQ (caption.getText(), juce::String (c.text));
}

// Frequencies round to whole hertz by adding 0.5 and truncating, the threshold prints whole dB
// with -60 shown as OFF, and the release prints whole milliseconds.
INSTANTIATE_TEST_SUITE_P (Texts, DialTextTest, ::testing::Values (
    TextCase { true, true, 110.6f, "HPF: 111" },     // 110.6 + 0.5 truncated
    TextCase { true, true, 110.4f, "HPF: 110" },
    TextCase { true, false, 15000.0f, "LPF: 15000" },
    TextCase { true, false, 894.4f, "LPF: 894" },
    TextCase { false, true, -60.0f, "THRSH: OFF" },
    TextCase { false, true, -59.0f, "THRSH: -59 DB" },
    TextCase { false, true, -24.0f, "THRSH: -24 DB" },
    TextCase { false, true, 0.0f, "THRSH: 0 DB" },
    TextCase { false, false, 200.0f, "REL: 200 MS" },
    TextCase { false, false, 1.0f, "REL: 1 MS" }
));

//==============================================================================
TEST_F (DialTest, HoverShowsTheCaptionAndInHelpModeTheHelpSentence)
{
    caption.setVisible (false);
    help.setVisible (false);

    // Entering shows the caption only; outside help mode the help label stays hidden.
    frequency.mouseEnter (mouseAt (frequency, { 25.0f, 25.0f }));
    EXPECT_TRUE (caption.isVisible());
    EXPECT_FALSE (help.isVisible());
    frequency.mouseExit (mouseAt (frequency, { 60.0f, 25.0f }));
    EXPECT_FALSE (caption.isVisible());

    // In help mode, entering also shows the help label with the dial's sentence, and leaving hides
    // both labels.
    frequency.helpMode = true;
    frequency.mouseEnter (mouseAt (frequency, { 25.0f, 25.0f }));
    EXPECT_TRUE (caption.isVisible());
    EXPECT_TRUE (help.isVisible());
    EXPECT_EQ (help.getText(), helpSentence);

    frequency.mouseExit (mouseAt (frequency, { 60.0f, 25.0f }));
    EXPECT_FALSE (caption.isVisible());
    EXPECT_FALSE (help.isVisible());
}

TEST_F (DialTest, ADisabledDialShowsNothingAndPicksNothing)
{
    caption.setVisible (false);
    // Help mode is on, so the hidden help label shows that disabling suppresses help as well.
    gate.helpMode = true;
    gate.setEnabled (false);

    gate.mouseEnter (mouseAt (gate, { 10.0f, 25.0f }));
    gate.mouseMove (mouseAt (gate, { 10.0f, 25.0f }));

    EXPECT_FALSE (caption.isVisible());
    EXPECT_FALSE (help.isVisible());
    // A disabled dial names no parameter, even after a move.
    EXPECT_FALSE (gate.getProperties().contains (SharedIds::componentParamId));
}

TEST_F (DialTest, WithoutLabelsTheDialStillEditsItsParameters)
{
    // Built with no caption or help label and an empty help sentence.
    OrmoAudioGateControl bare (state(), threshold, release, nullptr, nullptr, {});
    bare.setBounds (0, 0, 50, 50);
    setNormalised (threshold, 0.5f);
    // Help mode with null labels: entering, dragging and leaving must still work without any label
    // to write to.
    bare.helpMode = true;

    bare.mouseEnter (mouseAt (bare, { 10.0f, 25.0f }));
    bare.mouseDown (mouseAt (bare, { 10.0f, 25.0f }));
    bare.mouseDrag (mouseAt (bare, { 10.0f, 45.0f }, { 10.0f, 25.0f }));
    bare.mouseExit (mouseAt (bare, { 60.0f, 25.0f }));

    // 0.5 + 20 / 200 = 0.6 -> -24 dB
    EXPECT_FLOAT_EQ (plain (threshold), -24.0f);
}

TEST_F (DialTest, TheDialsUseTheHandCursor)
{
    EXPECT_EQ (frequency.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
    EXPECT_EQ (gate.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
}

TEST_F (DialTest, EachDialRunsItsOwnSixteenMillisecondRepaintTimer)
{
    // Repainting from the timer is what shows host automation: nothing listens.
    EXPECT_TRUE (frequency.isTimerRunning());
    // Every 16 ms the dial repaints and reads the current values again.
    EXPECT_EQ (frequency.getTimerInterval(), 16);
    EXPECT_TRUE (gate.isTimerRunning());
    EXPECT_EQ (gate.getTimerInterval(), 16);
}
