// The content component as built: every member at its place in the 770 x 302
// frame with its caption, help text, help label and parameter; which members
// are children and in which order they are stacked; the preset bar's buttons
// and captions; a click on the face closing the browser.
#include "editor/EditorFixture.h"

#include <algorithm>
#include <functional>
#include <iterator>

using namespace EditorTesting;

namespace
{
    using Content = ORMOTemplateEditorComponent;
    using Member = std::function<juce::Component& (Content&)>;
    using Label = std::function<ORMOLabel* (Content&)>;

    // Picks which of the two help labels a control writes into when hovered in help mode.
    enum class Help { low, high };

    /** One parameter control with what the layout gives it. */
    struct ControlCase
    {
        // Printed by PrintTo and turned into the instance name by caseName.
        const char* name;
        Member control;
        // Bounds in the content's own coordinates, inside the 770 x 302 frame.
        juce::Rectangle<int> bounds;
        Label caption;                  // null: no caption of its own
        juce::Point<int> captionAt;     // captions are 51 x 20
        const char* captionText;        // the text it holds once built
        const char* helpText;
        Help helpLabel;
        const char* parameterId;        // null for the two dials, which name theirs on use
    };

    // gtest calls this to print a parameter in failure messages; only the name is printed, since
    // the std::function members have no useful text form.
    void PrintTo (const ControlCase& c, std::ostream* os)   { *os << c.name; }

    // Turns a pointer to a member into a function that finds that member in a given content, so
    // the table can be built before any content exists.
    template <typename T>
    Member member (T Content::* m)      { return [m] (Content& c) -> juce::Component& { return c.*m; }; }

    // Returns a pointer so that a row can instead hold an empty function, which compares equal to
    // nullptr, to mean "no caption".
    Label label (ORMOLabel Content::* m) { return [m] (Content& c) { return &(c.*m); }; }

    // Selects shimmer trigger i; the six triggers share one array and one caption.
    Member trigger (int i)              { return [i] (Content& c) -> juce::Component& { return c.shimmerTriggers[i]; }; }

    // The shimmer rows share one help sentence, as do each start or end pair of faders and the two
    // mode switches.
    const char* const shimmerHelp = "ADDS A LONGER DECAY TIME TO THE HIGH FREQUENCIES";
    const char* const startHelp = "SETS THE REVERB START / PRE-DELAY TIME";
    const char* const endHelp = "SETS THE REVERB DECAY TIME";
    const char* const modeHelp = "SWITCHES BETWEEN SYNC AND MS TIME MODES";

    // The layout's table of parameter controls. The resolution switch's
    // caption holds its value text ("HIGH", the default 1) instead of its
    // name: the first periodic update runs its value-change action to show
    // the frame for its enabled state, and that action writes the caption.
    const ControlCase controls[] = {
        { "size", member (&Content::sizeControl), { 42, 93, 38, 38 }, label (&Content::sizeCaption), { 36, 56 }, "SIZE",
          "CHANGES THE SIZE OF THE REVERB SPACE", Help::low, "size" },
        { "sparkle", member (&Content::sparkleControl), { 110, 93, 38, 38 }, label (&Content::sparkleCaption), { 104, 56 }, "SPARKLE",
          "EMPHASIZES HIGH FREQUENCIES IN THE REVERB REFLECTIONS", Help::low, "spark" },
        { "width", member (&Content::widthControl), { 179, 93, 38, 38 }, label (&Content::widthCaption), { 173, 56 }, "WIDTH",
          "MAKES THE REVERB SPACE GO FROM MONO TO WIDE - TO EXTRA WIDE", Help::low, "width" },
        { "resolution", member (&Content::resolutionControl), { 41, 211, 38, 38 }, label (&Content::resolutionCaption), { 36, 174 }, "HIGH",
          "SETS THE COMPLEXITY OF THE REVERB ALGORITHM", Help::low, "resolution" },
        { "modulation", member (&Content::modulationControl), { 110, 211, 38, 38 }, label (&Content::modulationCaption), { 104, 174 }, "MODULATION",
          "INTRODUCES MODULATION IN THE REVERB ALGORITHM", Help::low, "modDepth" },
        { "damp", member (&Content::dampControl), { 547, 87, 50, 50 }, label (&Content::dampCaption), { 547, 56 }, "DAMP",
          "NARROWS THE FREQUENCY RESPONSE OF THE REVERB", Help::low, nullptr },
        { "trim", member (&Content::trimControl), { 683, 87, 50, 50 }, label (&Content::trimCaption), { 683, 56 }, "TRIM",
          "PUTS A GATE AFTER THE REVERB FOR SHORT, CHOPPY REFLECTIONS", Help::low, nullptr },
        { "sides", member (&Content::sidesControl), { 621, 93, 38, 38 }, label (&Content::sidesCaption), { 615, 56 }, "SIDES",
          "FILTERS OUT STEREO CONTENT IN THE LOW FREQUENCIES", Help::low, "cleanSidesParam" },
        { "tone", member (&Content::toneControl), { 552, 209, 42, 42 }, label (&Content::toneCaption), { 547, 174 }, "TONE",
          "TILTS THE REVERB FREQUENCY BALANCE TO DARKER OR BRIGHTER", Help::low, "tilt_eq" },
        { "smoothing", member (&Content::smoothingControl), { 621, 211, 38, 38 }, label (&Content::smoothingCaption), { 615, 174 }, "SOOTHING",
          "ATTENUATES SHARP FREQUENCIES IN THE REVERB", Help::low, "filterCurve" },
        { "transients", member (&Content::transientsControl), { 689, 211, 38, 38 }, label (&Content::transientsCaption), { 683, 174 }, "TRANSIENTS",
          "SHIFTS THE EMPHASIS TO THE TRANSIENT OR SUSTAIN PART OF THE SIGNAL", Help::low, "tilt_trans" },
        { "reverse", member (&Content::reverseSwitch), { 355, 237, 33, 33 }, label (&Content::reverseCaption), { 347, 220 }, "REVERSE",
          "PLAYS THE REVERB IN REVERSE", Help::low, "reverse" },
        { "freeze", member (&Content::freezeSwitch), { 381, 237, 33, 33 }, label (&Content::freezeCaption), { 372, 220 }, "FREEZE",
          "FREEZES AND HOLDS THE REVERB", Help::low, "freeze" },
        { "gentle", member (&Content::gentleToggle), { 287, 270, 8, 8 }, label (&Content::gentleCaption), { 266, 242 }, "EASY",
          "INCREASES THE DUCKER RELEASE TIME FOR A MORE NATURAL FEEL", Help::high, "duckerEasy" },
        { "wet lock", member (&Content::wetLockToggle), { 476, 270, 8, 8 }, label (&Content::wetLockCaption), { 453, 242 }, "LOCK",
          "LOCKS THE DRY / WET BALANCE FOR EASIER PRESET BROWSING", Help::high, "wetLock" },
        { "start sync", member (&Content::startSyncFader), { 262, 159, 129, 16 }, nullptr, {}, nullptr, startHelp, Help::low, "startTimdID" },
        { "start ms", member (&Content::startMsFader), { 262, 159, 129, 16 }, nullptr, {}, nullptr, startHelp, Help::low, "StartTimeMsID" },
        { "end sync", member (&Content::endSyncFader), { 395, 159, 129, 16 }, nullptr, {}, nullptr, endHelp, Help::low, "endTimdID" },
        { "end ms", member (&Content::endMsFader), { 395, 159, 129, 16 }, nullptr, {}, nullptr, endHelp, Help::low, "EndTimeMsID" },
        { "start mode", member (&Content::startModeSwitch), { 270, 191, 40, 17 }, nullptr, {}, nullptr, modeHelp, Help::low, "startTimeSync" },
        { "end mode", member (&Content::endModeSwitch), { 459, 191, 40, 17 }, nullptr, {}, nullptr, modeHelp, Help::low, "endTimeSync" },
        { "ducker", member (&Content::duckerFader), { 262, 246, 106, 16 }, label (&Content::duckerCaption), { 281, 220 }, "DUCK",
          "DUCKS THE REVERB WHEN THE DRY SIGNAL IS PLAYING", Help::low, "ducker" },
        { "mix", member (&Content::mixFader), { 418, 246, 106, 16 }, label (&Content::mixCaption), { 437, 220 }, "MIX",
          "SETS THE GLOBAL DRY / WET BALANCE", Help::low, "dryWet" },
        { "shimmer", member (&Content::shimmerToggle), { 181, 237, 34, 10 }, label (&Content::shimmerCaption), { 174, 174 }, "SHIMMER_POWER",
          shimmerHelp, Help::low, "shimmerPower" },
        { "times2", trigger (0), { 182, 213, 8, 8 }, label (&Content::shimmerCaption), { 174, 174 }, "SHIMMER_POWER", shimmerHelp, Help::low, "shimmerMultiplier" },
        { "times4", trigger (1), { 194, 213, 8, 8 }, label (&Content::shimmerCaption), { 174, 174 }, "SHIMMER_POWER", shimmerHelp, Help::low, "shimmerMultiplier" },
        { "times6", trigger (2), { 206, 213, 8, 8 }, label (&Content::shimmerCaption), { 174, 174 }, "SHIMMER_POWER", shimmerHelp, Help::low, "shimmerMultiplier" },
        { "khz2", trigger (3), { 182, 225, 8, 8 }, label (&Content::shimmerCaption), { 174, 174 }, "SHIMMER_POWER", shimmerHelp, Help::low, "shimmerFreq" },
        { "khz4", trigger (4), { 194, 225, 8, 8 }, label (&Content::shimmerCaption), { 174, 174 }, "SHIMMER_POWER", shimmerHelp, Help::low, "shimmerFreq" },
        { "khz8", trigger (5), { 206, 225, 8, 8 }, label (&Content::shimmerCaption), { 174, 174 }, "SHIMMER_POWER", shimmerHelp, Help::low, "shimmerFreq" },
    };

    // The content is built fresh in the constructor for every parameter row. control() then
    // resolves the row's member on that content.
    class ControlLayoutTest  : public ContentTest,
                               public ::testing::WithParamInterface<ControlCase>
    {
    protected:
        ControlLayoutTest()                 { makeContent(); }

        juce::Component& control()          { return GetParam().control (*content); }
        // The row names the label that must show; otherHelp is its partner, which must stay hidden
        // during the same hover.
        ORMOLabel& expectedHelp()           { return GetParam().helpLabel == Help::low ? content->helpLabelLow : content->helpLabelHigh; }
        ORMOLabel& otherHelp()              { return GetParam().helpLabel == Help::low ? content->helpLabelHigh : content->helpLabelLow; }

        /** The pointer enters at the control's centre. */
        void enter()    { control().mouseEnter (mouseAt (control(), control().getLocalBounds().getCentre().toFloat())); }
        // Exits at -5, -5, a point outside every control, so the control treats it as a real
        // leave.
        void leave()    { control().mouseExit (mouseAt (control(), { -5.0f, -5.0f })); }
    };
}

//==============================================================================
TEST_P (ControlLayoutTest, SitsAtItsPlaceAsAChildNamingItsParameter)
{
    const auto& c = GetParam();
    EXPECT_EQ (control().getBounds(), c.bounds);
    // Being a direct child is what lets the content's hit testing reach the control.
    EXPECT_TRUE (isChildOf (control(), *content));

    // The damp and trim dials have no fixed parameter id, so the property check is skipped for
    // them.
    if (c.parameterId != nullptr)
    {
        EXPECT_EQ (control().getProperties()[SharedIds::componentParamId].toString(), c.parameterId);
    }
}

namespace
{
    /** The rows whose control has a caption of its own. */
    std::vector<ControlCase> captionedControls()
    {
        // Keeps only rows with a caption. The six shimmer triggers each point at shimmerCaption,
        // so that caption is checked several times under different names.
        std::vector<ControlCase> rows;
        std::copy_if (std::begin (controls), std::end (controls), std::back_inserter (rows),
                      [] (const ControlCase& c) { return c.caption != nullptr; });
        return rows;
    }

    // The same fixture, instantiated over the captioned rows only.
    class CaptionLayoutTest  : public ControlLayoutTest {};

    // gtest instance names may hold only letters, digits and underscores. Keeping lowercase
    // letters and digits turns "wet lock" into "wetlock" and "times2" into "times2".
    std::string caseName (const char* name)
    {
        return juce::String (name).retainCharacters ("abcdefghijklmnopqrstuvwxyz0123456789").toStdString();
    }
}

TEST_P (CaptionLayoutTest, ItsCaptionIsAHiddenCentredChildAtItsPlace)
{
    const auto& c = GetParam();
    auto* caption = c.caption (*content);
    // Every control caption is 51 x 20 at its table position.
    EXPECT_EQ (caption->getBounds(), juce::Rectangle<int> (c.captionAt.x, c.captionAt.y, 51, 20));
    EXPECT_EQ (caption->getText(), c.captionText);
    // Centred text keeps captions of any length, such as "MODULATION" or "SHIMMER_POWER", balanced
    // over the control.
    EXPECT_EQ (caption->getJustificationType(), juce::Justification (juce::Justification::centred));
    EXPECT_TRUE (isChildOf (*caption, *content));
    // Captions start hidden and appear only while something is hovered.
    EXPECT_FALSE (caption->isVisible());
}

TEST_P (ControlLayoutTest, HoveredInHelpModeItWritesItsSentenceIntoItsHelpLabel)
{
    // Help mode is switched on through its parameter and an update, the same way the editor
    // receives it.
    setAndUpdate ("helpModeID", 1.0f);

    enter();
    // In help mode the row's help label shows its sentence while the other label stays hidden.
    EXPECT_TRUE (expectedHelp().isVisible());
    EXPECT_EQ (expectedHelp().getText(), GetParam().helpText);
    EXPECT_FALSE (otherHelp().isVisible());

    // A captioned control also shows its own caption in help mode, and leaving hides both.
    if (GetParam().caption != nullptr)
    {
        EXPECT_TRUE (GetParam().caption (*content)->isVisible());
    }

    leave();
    EXPECT_FALSE (expectedHelp().isVisible());

    if (GetParam().caption != nullptr)
    {
        EXPECT_FALSE (GetParam().caption (*content)->isVisible());
    }
}

TEST_P (ControlLayoutTest, HoveredOutsideHelpModeItLeavesTheHelpLabelsAlone)
{
    // Help mode is off by default, so hovering may show a caption but must leave both help labels
    // hidden.
    enter();
    EXPECT_FALSE (content->helpLabelLow.isVisible());
    EXPECT_FALSE (content->helpLabelHigh.isVisible());
    leave();
}

// Each row runs as its own named case, such as Content/ControlLayoutTest.X/size.
INSTANTIATE_TEST_SUITE_P (Content, ControlLayoutTest, ::testing::ValuesIn (controls),
                          [] (const auto& info) { return caseName (info.param.name); });
// The caption checks run only over rows that have a caption of their own.
INSTANTIATE_TEST_SUITE_P (Content, CaptionLayoutTest, ::testing::ValuesIn (captionedControls()),
                          [] (const auto& info) { return caseName (info.param.name); });

//==============================================================================
namespace
{
    /** A member of the top bar and what the layout gives it. */
    struct TopBarCase
    {
        const char* name;
        Member control;
        juce::Rectangle<int> bounds;
        Label caption;                  // null: none
        int captionX;                   // captions are 51 x 20 at y 31
        const char* captionText;        // as built
        const char* hoverText;          // what hovering writes; null: nothing is shown
    };

    // Prints only the row name in gtest failures, for the same reason as the control rows.
    void PrintTo (const TopBarCase& c, std::ostream* os)   { *os << c.name; }

    // The preset button index matches the button type: 0 previous, 1 next, 2 save, 3 load, 4 load
    // default, 5 make default.
    Member presetButton (int i)     { return [i] (Content& c) -> juce::Component& { return c.presetButtons[i]; }; }
    Member bypassButton (int i)     { return [i] (Content& c) -> juce::Component& { return c.bypassButtons[i]; }; }
    Label bypassCaption (int i)     { return [i] (Content& c) { return &c.bypassCaptions[i]; }; }

    // The make-default button writes its own hover text into the caption that
    // was built with "SAVE DEFAULTS".
    const TopBarCase topBar[] = {
        { "previous", presetButton (0), { 487, 6, 13, 13 }, nullptr, 0, nullptr, nullptr },
        { "next", presetButton (1), { 499, 6, 13, 13 }, nullptr, 0, nullptr, nullptr },
        { "save", presetButton (2), { 520, 6, 13, 13 }, label (&Content::savePresetCaption), 500, "SAVE PRESET", "SAVE PRESET" },
        { "load", presetButton (3), { 235, 6, 13, 13 }, label (&Content::loadPresetCaption), 216, "LOAD PRESET", "LOAD PRESET" },
        { "load default", presetButton (4), { 744, 6, 12, 12 }, label (&Content::loadDefaultCaption), 703, "LOAD DEFAULT", "LOAD DEFAULT" },
        { "make default", presetButton (5), { 729, 6, 13, 13 }, label (&Content::saveDefaultsCaption), 703, "SAVE DEFAULTS", "MAKE DEFAULT" },
        { "left logo", bypassButton (0), { 98, 6, 63, 13 }, bypassCaption (0), 104, "BYPASS", "BYPASS" },
        { "right logo", bypassButton (1), { 609, 6, 63, 13 }, bypassCaption (1), 615, "BYPASS", "BYPASS" },
        { "colour", member (&Content::colourToggle), { 11, 5, 15, 15 }, label (&Content::colourCaption), 15, "COLOR", "COLOR" },
        { "eco", member (&Content::ecoToggle), { 714, 6, 13, 13 }, label (&Content::ecoCaption), 703, "ECO", "ECO OFF" },
        { "help", member (&Content::helpToggle), { 699, 6, 13, 13 }, label (&Content::helpCaption), 703, "HELP", "HELP OFF" },
    };

    class TopBarTest  : public ContentTest,
                        public ::testing::WithParamInterface<TopBarCase>
    {
    protected:
        // The content is built for every row, as in the control layout fixture.
        TopBarTest()                        { makeContent(); }
        juce::Component& control()          { return GetParam().control (*content); }
    };
}

TEST_P (TopBarTest, SitsAtItsPlaceWithItsCaptionHiddenUnderIt)
{
    const auto& c = GetParam();
    // The load-default button is 12 x 12, one pixel smaller than the 13 x 13 of its neighbours.
    EXPECT_EQ (control().getBounds(), c.bounds);
    EXPECT_TRUE (isChildOf (control(), *content));

    // The two arrows have no caption, so only their place and parentage are checked.
    if (c.caption == nullptr)
        return;

    auto* caption = c.caption (*content);
    // Every top-bar caption sits in the row at y 31, just under the 13-pixel buttons.
    EXPECT_EQ (caption->getBounds(), juce::Rectangle<int> (c.captionX, 31, 51, 20));
    EXPECT_EQ (caption->getText(), c.captionText);
    EXPECT_EQ (caption->getJustificationType(), juce::Justification (juce::Justification::centred));
    EXPECT_FALSE (caption->isVisible());
}

TEST_P (TopBarTest, HoveringShowsItsOwnCaptionOnly)
{
    const auto& c = GetParam();
    // All captions and both help labels, so a single count can show that nothing else lit up.
    const auto captions = captionsAndHelpLabels (*content);

    // The point 3, 3 is inside every top-bar member, including the 12 x 12 load-default button.
    control().mouseEnter (mouseAt (control(), { 3.0f, 3.0f }));

    if (c.caption == nullptr)
    {
        // The arrows must show nothing at all when hovered.
        EXPECT_EQ (countVisible (captions), 0);
    }
    else
    {
        EXPECT_TRUE (c.caption (*content)->isVisible());
        // The hover text may differ from the text the caption was built with: eco shows "ECO OFF",
        // help shows "HELP OFF", and make default shows "MAKE DEFAULT".
        EXPECT_EQ (c.caption (*content)->getText(), c.hoverText);
        // Exactly one visible means only this member's own caption is shown.
        EXPECT_EQ (countVisible (captions), 1);
    }

    control().mouseExit (mouseAt (control(), { -5.0f, -5.0f }));
    EXPECT_EQ (countVisible (captions), 0);
}

INSTANTIATE_TEST_SUITE_P (Content, TopBarTest, ::testing::ValuesIn (topBar),
                          [] (const auto& info) { return caseName (info.param.name); });

//==============================================================================
class ContentLayout  : public ContentTest
{
protected:
    // The content is built once per test for the layout checks below.
    ContentLayout()     { makeContent(); }
};

TEST_F (ContentLayout, DisplaysBrowserOverlayAndHelpLabelsSitAtTheirPlaces)
{
    auto& c = *content;
    EXPECT_EQ (c.presetWindow.getBounds(), juce::Rectangle<int> (252, 22, 265, 191));
    EXPECT_EQ (c.presetCombo.getBounds(), juce::Rectangle<int> (255, 4, 258, 17));
    // The bypass screen and the mask each cover the whole 770 x 302 frame.
    EXPECT_EQ (c.bypassScreen.getBounds(), juce::Rectangle<int> (0, 0, 770, 302));
    EXPECT_EQ (c.spectrum.getBounds(), juce::Rectangle<int> (265, 71, 240, 71));
    EXPECT_EQ (c.mask.getBounds(), juce::Rectangle<int> (0, 0, 770, 302));
    EXPECT_EQ (c.helpLabelLow.getBounds(), juce::Rectangle<int> (252, 270, 266, 20));
    EXPECT_EQ (c.helpLabelHigh.getBounds(), juce::Rectangle<int> (252, 213, 266, 20));
    // Both help labels are built with placeholder texts that hovering in help mode replaces.
    EXPECT_EQ (c.helpLabelLow.getText(), "HELP LO");
    EXPECT_EQ (c.helpLabelHigh.getText(), "HELP HI");
    EXPECT_TRUE (c.helpLabelLow.isHelpLabel);
    EXPECT_TRUE (c.helpLabelHigh.isHelpLabel);

    // Four 2-pixel-wide meters, two on each side (x 11 and 14, then 698 and 701), each 274 tall
    // from y 64.
    const juce::Rectangle<int> meters[] = { { 11, 64, 2, 274 }, { 14, 64, 2, 274 }, { 698, 64, 2, 274 }, { 701, 64, 2, 274 } };

    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (c.peakMeters[i].getBounds(), meters[i]);
        // Each meter reads the channel equal to its index, 0 to 3.
        EXPECT_EQ (c.peakMeters[i].getChannel(), i);
    }

    // The read-outs of each time pair share one place under the faders.
    for (auto* r : { &c.startSyncReadout, &c.startMsReadout })
        EXPECT_EQ (r->getBounds(), juce::Rectangle<int> (326, 193, 37, 15));

    // Because each pair shares one place, the two read-outs overlap exactly.
    for (auto* r : { &c.endSyncReadout, &c.endMsReadout })
        EXPECT_EQ (r->getBounds(), juce::Rectangle<int> (407, 193, 37, 15));
}

TEST_F (ContentLayout, TheMetersAndTheMaskAreLaidOutButNeverShown)
{
    auto& c = *content;

    for (auto& meter : c.peakMeters)
    {
        // The meters have bounds but no parent, so they are never on screen.
        EXPECT_EQ (meter.getParentComponent(), nullptr);
        EXPECT_FALSE (meter.isShowing());
    }

    EXPECT_EQ (c.mask.getParentComponent(), nullptr);
    // The spectrum's line colour is opaque white.
    EXPECT_EQ (c.spectrum.getLineColour(), juce::Colour (0xffffffff));
}

TEST_F (ContentLayout, TheMillisecondReadOutsTakeTypedTimesAndTheSyncOnesDoNot)
{
    auto& c = *content;
    // Only the millisecond read-outs are linked to a fader and editable on double-click; the sync
    // read-outs stay display-only.
    EXPECT_EQ (c.startMsReadout.getLinkedSlider(), &c.startMsFader);
    EXPECT_EQ (c.endMsReadout.getLinkedSlider(), &c.endMsFader);
    EXPECT_EQ (c.startSyncReadout.getLinkedSlider(), nullptr);
    EXPECT_EQ (c.endSyncReadout.getLinkedSlider(), nullptr);

    EXPECT_TRUE (c.startMsReadout.isEditableOnDoubleClick());
    EXPECT_TRUE (c.endMsReadout.isEditableOnDoubleClick());
    EXPECT_FALSE (c.startSyncReadout.isEditableOnDoubleClick());
    EXPECT_FALSE (c.endSyncReadout.isEditableOnDoubleClick());

    // Each fader writes its value text into its own read-out.
    EXPECT_EQ (c.startSyncFader.valueLabel, &c.startSyncReadout);
    EXPECT_EQ (c.endMsFader.valueLabel, &c.endMsReadout);
    // Setting the plain millisecond value writes its text into the linked read-out.
    setPlain ("EndTimeMsID", 1234.0f);
    EXPECT_EQ (c.endMsReadout.getText(), "1234");
    // The sync read-out shows the fader's value text for that step, "1/4", rather than the number.
    setPlain ("startTimdID", 6.0f);
    EXPECT_EQ (c.startSyncReadout.getText(), "1/4");
}

TEST_F (ContentLayout, ChildrenAreStackedWithTheBrowserAboveTheOverlayAndTwoCaptionsAboveIt)
{
    // JUCE keeps children back to front, so a later entry is stacked above an earlier one. The
    // list starts with the toggles, spectrum and combo at the bottom.
    auto& c = *content;
    std::vector<juce::Component*> expected {
        &c.ecoToggle, &c.helpToggle, &c.colourToggle, &c.spectrum, &c.presetCombo };

    // The six preset buttons follow in index order.
    for (auto& b : c.presetButtons)
        expected.push_back (&b);

    // The top-bar captions come before the controls but after the buttons.
    for (auto* caption : { &c.ecoCaption, &c.helpCaption, &c.colourCaption, &c.bypassCaptions[0],
                           &c.bypassCaptions[1], &c.saveDefaultsCaption, &c.loadDefaultCaption })
        expected.push_back (caption);

    // Each control is followed directly by its own caption; the two time mode switches have no
    // caption.
    const std::pair<juce::Component*, juce::Component*> controlsWithCaptions[] = {
        { &c.widthControl, &c.widthCaption }, { &c.sizeControl, &c.sizeCaption },
        { &c.sparkleControl, &c.sparkleCaption }, { &c.resolutionControl, &c.resolutionCaption },
        { &c.modulationControl, &c.modulationCaption }, { &c.dampControl, &c.dampCaption },
        { &c.trimControl, &c.trimCaption }, { &c.sidesControl, &c.sidesCaption },
        { &c.toneControl, &c.toneCaption }, { &c.smoothingControl, &c.smoothingCaption },
        { &c.transientsControl, &c.transientsCaption }, { &c.shimmerToggle, &c.shimmerCaption },
        { &c.startModeSwitch, nullptr }, { &c.endModeSwitch, nullptr },
        { &c.duckerFader, &c.duckerCaption }, { &c.mixFader, &c.mixCaption } };

    for (auto [control, caption] : controlsWithCaptions)
    {
        expected.push_back (control);

        if (caption != nullptr)
            expected.push_back (caption);
    }

    for (auto* part : std::initializer_list<juce::Component*> { &c.startSyncFader, &c.startMsFader, &c.startSyncReadout, &c.startMsReadout,
                                                                &c.endSyncFader, &c.endMsFader, &c.endSyncReadout, &c.endMsReadout })
        expected.push_back (part);

    for (auto& t : c.shimmerTriggers)
        expected.push_back (&t);

    // The browser window sits above the bypass screen, and the save and load preset captions come
    // last, above everything, so they stay readable over the open browser.
    for (auto* part : std::initializer_list<juce::Component*> { &c.reverseSwitch, &c.reverseCaption, &c.freezeSwitch, &c.freezeCaption,
                                                                &c.gentleToggle, &c.gentleCaption, &c.wetLockToggle, &c.wetLockCaption,
                                                                &c.helpLabelLow, &c.helpLabelHigh,
                                                                &c.bypassButtons[0], &c.bypassButtons[1], &c.bypassScreen,
                                                                &c.presetWindow, &c.savePresetCaption, &c.loadPresetCaption })
        expected.push_back (part);

    std::vector<juce::Component*> actual;

    for (auto* child : c.getChildren())
        actual.push_back (child);

    // The whole order is compared, so any added, removed or reordered child fails this check.
    EXPECT_EQ (actual, expected);
}

TEST_F (ContentLayout, EveryCaptionStartsHiddenAndTheBrowserClosed)
{
    EXPECT_EQ (countVisible (captionsAndHelpLabels (*content)), 0);
    EXPECT_FALSE (content->presetWindow.isVisible());
    // The content asks for keyboard focus as built.
    EXPECT_TRUE (content->getWantsKeyboardFocus());
    EXPECT_EQ (content->presetCombo.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
}

TEST_F (ContentLayout, AClickOnTheFaceClosesTheBrowserAndAClickOnAControlDoesNot)
{
    auto& c = *content;
    // The browser is opened by hand so that each click can be checked for whether it closes it.
    c.presetWindow.setVisible (true);

    // Through the framework's hit testing, as a real click arrives.
    const auto clickAt = [&c] (juce::Point<int> p)
    {
        // getComponentAt returns the deepest visible child under the point, or the content itself
        // when no child takes it.
        auto* target = c.getComponentAt (p);
        ASSERT_NE (target, nullptr);
        // The point is converted into the target's own coordinates, as a real event would carry
        // it.
        const auto local = target->getLocalPoint (&c, p).toFloat();
        target->mouseDown (mouseAt (*target, local));
    };

    clickAt ({ 61, 112 });              // the size knob
    EXPECT_TRUE (c.presetWindow.isVisible());
    clickAt ({ 129, 112 });             // the sparkle knob
    EXPECT_TRUE (c.presetWindow.isVisible());
    clickAt ({ 300, 100 });             // inside the open browser
    EXPECT_TRUE (c.presetWindow.isVisible());

    clickAt ({ 240, 40 });              // the face between the panels
    // Proves that no child, not even the full-frame overlays, takes this point, so the close comes
    // from the content's own mouseDown.
    EXPECT_EQ (c.getComponentAt (juce::Point<int> (240, 40)), &c);
    EXPECT_FALSE (c.presetWindow.isVisible());
}

TEST_F (ContentLayout, TheToneKnobRunsItsAnimationBackwards)
{
    // Frame floor (127 x (1 - p)) for p the normalised "tilt_eq" (-100..100):
    // the default 15 gives p = 0.575 and frame floor (53.975) = 53.
    EXPECT_TRUE (content->toneControl.getLottie().isReversed());
    EXPECT_EQ (content->toneControl.getLottie().getCurrentFrame(), 53);
    // The sparkle knob runs its animation forwards, in contrast to the tone knob.
    EXPECT_FALSE (content->sparkleControl.getLottie().isReversed());
}

TEST_F (ContentLayout, HoveringTheDampDialShowsItsTextAndInHelpModeTheLowerHelpLabel)
{
    auto& c = *content;
    setAndUpdate ("helpModeID", 1.0f);

    // The dial's own text for its active parameter; "hiCut" is 15000 Hz by
    // default, and a pointer nearer the high handle picks it.
    c.dampControl.mouseEnter (mouseAt (c.dampControl, { 25.0f, 25.0f }));
    EXPECT_TRUE (c.dampCaption.isVisible());
    // The damp caption stays at its table place while it shows the dial's own text.
    EXPECT_EQ (c.dampCaption.getBounds().getPosition(), juce::Point<int> (547, 56));
    // Either prefix is accepted, since which handle counts as nearer depends on where the pointer
    // sits.
    EXPECT_TRUE (c.dampCaption.getText().startsWith ("HPF: ") || c.dampCaption.getText().startsWith ("LPF: "));
    EXPECT_TRUE (c.helpLabelLow.isVisible());
    EXPECT_EQ (c.helpLabelLow.getText(), "NARROWS THE FREQUENCY RESPONSE OF THE REVERB");
}

TEST_F (ContentLayout, TheColourToggleAlwaysReadsColor)
{
    auto& c = *content;

    // Switching the theme to light and back must never change the caption's text.
    for (float theme : { 0.0f, 1.0f, 0.0f })
    {
        setAndUpdate ("colorID", theme);
        c.colourToggle.mouseEnter (mouseAt (c.colourToggle, { 5.0f, 5.0f }));
        EXPECT_EQ (c.colourCaption.getText(), "COLOR");
        c.colourToggle.mouseExit (mouseAt (c.colourToggle, { -5.0f, -5.0f }));
    }
}

TEST_F (ContentLayout, ATimeModeSwitchShowsNoCaptionAndInHelpModeOnlyTheHelpLabel)
{
    auto& c = *content;
    const auto captions = captionsAndHelpLabels (c);

    // Outside help mode a mode switch shows nothing, because it has no caption of its own.
    c.startModeSwitch.mouseEnter (mouseAt (c.startModeSwitch, { 5.0f, 5.0f }));
    EXPECT_EQ (countVisible (captions), 0);
    c.startModeSwitch.mouseExit (mouseAt (c.startModeSwitch, { -5.0f, -5.0f }));

    setAndUpdate ("helpModeID", 1.0f);
    c.endModeSwitch.mouseEnter (mouseAt (c.endModeSwitch, { 5.0f, 5.0f }));
    // In help mode the one visible label is the lower help label.
    EXPECT_EQ (countVisible (captions), 1);
    EXPECT_TRUE (c.helpLabelLow.isVisible());
}

//==============================================================================
class PresetBarTest  : public ContentTest
{
protected:
    // The chooser only records "save" or "load" and never answers. Two user presets are saved
    // before the content is built, so the content is created over a library that already holds
    // them.
    PresetBarTest()
    {
        auto& library = processor().getPresetManager();
        library.setChooserLauncher ([this] (const PresetManager::ChooserRequest& request, PresetManager::ChooserResult)
                                    {
                                        chooserRequests.push_back (request.forSaving ? "save" : "load");
                                    });

        const auto user = processor().getPresetsFolder().getChildFile ("User");
        EXPECT_TRUE (library.savePreset (user.getChildFile ("Alpha.ormo")));
        EXPECT_TRUE (library.savePreset (user.getChildFile ("Beta.ormo")));
        library.refresh();
        makeContent();
    }

    juce::String currentName()      { return processor().getPresetManager().getCurrentPreset().name.toString(); }

    // Presses at 5, 5, inside the button, which runs the button's onClick.
    void press (int button)
    {
        auto& b = content->presetButtons[button];
        b.mouseDown (mouseAt (b, { 5.0f, 5.0f }));
    }

    std::vector<juce::String> chooserRequests;
};

TEST_F (PresetBarTest, TheArrowsStepThroughTheLibrary)
{
    // The last save made "Beta" current.
    ASSERT_EQ (currentName(), "Beta");
    // With only Alpha and Beta in the library, previous from Beta gives Alpha and next brings Beta
    // back.
    press (0);
    EXPECT_EQ (currentName(), "Alpha");
    press (1);
    EXPECT_EQ (currentName(), "Beta");
    // The combo shows the current name in capitals.
    EXPECT_EQ (content->presetCombo.getDisplayText(), "BETA");
}

TEST_F (PresetBarTest, SaveAndLoadAskForAFile)
{
    // Nothing is saved or loaded; only the order of the two requests is checked.
    press (2);
    press (3);
    EXPECT_EQ (chooserRequests, (std::vector<juce::String> { "save", "load" }));
}

TEST_F (PresetBarTest, TheDefaultButtonsStoreAndApplyTheDefaultState)
{
    setPlain ("spark", 77.0f);
    // Pressing make default stores the live state, including spark at 77.
    press (5);                                      // make default: spark 77 stored
    setPlain ("spark", 10.0f);
    // Pressing load default restores the stored 77 over the 10, and the combo shows the default
    // preset's name.
    press (4);                                      // load default
    EXPECT_EQ (plain ("spark"), 77.0f);
    EXPECT_EQ (content->presetCombo.getDisplayText(), "DEFAULT PRESET");
}
