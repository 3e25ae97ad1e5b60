// The content on screen under a real pointer: mouse events go through the
// framework's hit testing from the window, so what lies on top of what
// decides who gets them. Captions and help labels only show text and let
// the pointer through to what lies under them (the reverse and freeze
// switches reach three units into their captions); the millisecond
// read-outs still take a double-click and a typed time.
#include "editor/EditorFixture.h"

#include <memory>
#include <utility>
#include <vector>

using namespace EditorTesting;

namespace
{
    using Content = ORMOTemplateEditorComponent;

    /** The content in a window of its own at scale 1, so window coordinates
        are the layout's units, and mouse events sent through that window as
        the display sends them. */
    class PointerTest  : public ContentTest
    {
    protected:
        PointerTest()
        {
            makeContent();
            // Below the windows of the screen-comparing tests (which stay
            // above y 560) and away from the display's own pointer at its centre.
            content->setTopLeftPosition (0, 620);
            content->addToDesktop (0);
            moveTo (face);
        }

        ~PointerTest() override
        {
            moveTo (face);
            content->removeFromDesktop();
        }

        /** Moves the pointer there with the buttons as given, then lets
            everything the move set off (the framework's follow-up moves
            after a component shows or hides) run. */
        void send (juce::Point<float> at, juce::ModifierKeys buttons)
        {
            clock += 10;
            content->getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, buttons,
                                                  juce::MouseInputSource::defaultPressure,
                                                  juce::MouseInputSource::defaultOrientation, clock);
            settle();
        }

        void moveTo (juce::Point<float> at)     { send (at, {}); }
        void press (juce::Point<float> at)      { send (at, juce::ModifierKeys::leftButtonModifier); }

        /** A click well apart in time from the one before, so never part of a double-click. */
        void click (juce::Point<float> at)
        {
            clock += 2000;
            press (at);
            moveTo (at);
        }

        void doubleClick (juce::Point<float> at)
        {
            clock += 2000;
            press (at);
            moveTo (at);
            press (at);
            moveTo (at);
        }

        juce::Component* underPointer() const
        {
            return juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse();
        }

        /** Runs the message loop until every message posted so far has been handled. */
        static void settle()
        {
            auto handled = std::make_shared<bool> (false);
            juce::MessageManager::callAsync ([handled] { *handled = true; });
            ASSERT_TRUE (runUntil ([handled] { return *handled; }));
        }

        /** Runs the message loop until the condition holds, for at most ten seconds. */
        template <typename Condition>
        static bool runUntil (Condition condition)
        {
            const auto end = juce::Time::getMillisecondCounter() + 10000;

            while (! condition() && juce::Time::getMillisecondCounter() < end)
                juce::MessageManager::getInstance()->runDispatchLoopUntil (5);

            return condition();
        }

        /** An empty spot of the face, below the switches. */
        static constexpr juce::Point<float> face { 370.0f, 285.0f };

        juce::int64 clock = juce::Time::currentTimeMillis();
    };

    //==========================================================================
    /** A switch whose caption covers its top three units, and a column
        inside both that no other caption reaches: the reverse caption spans
        x 347 .. 398 and the freeze caption 372 .. 423. */
    struct SwitchCase
    {
        const char* name;
        OrmoAudioToggleControl3 Content::* control;
        ORMOLabel Content::* caption;
        const char* parameterId;
        float x;
    };

    void PrintTo (const SwitchCase& c, std::ostream* os)   { *os << c.name; }

    const SwitchCase switches[] = {
        { "Reverse", &Content::reverseSwitch, &Content::reverseCaption, "reverse", 362.0f },
        { "Freeze", &Content::freezeSwitch, &Content::freezeCaption, "freeze", 405.0f },
    };

    class SwitchUnderCaption  : public PointerTest,
                                public ::testing::WithParamInterface<SwitchCase>
    {
    protected:
        ORMOLabel& caption()    { return (*content).*(GetParam().caption); }
        juce::Component& control()  { return (*content).*(GetParam().control); }
        juce::Point<float> at (float y) const  { return { GetParam().x, y }; }
    };

    /** Records each change of a component's visibility with the pointer's
        y at that moment. */
    struct VisibilityLog  : juce::ComponentListener
    {
        VisibilityLog (juce::Component& c, const float& pointerY) : component (c), y (pointerY)  { component.addComponentListener (this); }
        ~VisibilityLog() override                                           { component.removeComponentListener (this); }

        void componentVisibilityChanged (juce::Component& c) override       { changes.emplace_back (y, c.isVisible()); }

        juce::Component& component;
        const float& y;
        std::vector<std::pair<float, bool>> changes;
    };
}

TEST_P (SwitchUnderCaption, MovingThroughTheStripShowsTheCaptionOnceUntilThePointerLeaves)
{
    // The switch's top at 237, its caption's bottom at 220 + 20.
    ASSERT_EQ (control().getY(), 237);
    ASSERT_EQ (caption().getBottom(), 240);

    float y = face.y;
    VisibilityLog log (caption(), y);

    // Down from above the switch in whole units, through its top three
    // units in quarter units, on down inside it, then out below.
    std::vector<float> path;

    for (float step = 230.0f; step < 237.0f; step += 1.0f)
        path.push_back (step);

    for (float step = 237.0f; step < 240.0f; step += 0.25f)
        path.push_back (step);

    for (float step = 240.0f; step <= 246.0f; step += 1.0f)
        path.push_back (step);

    for (float step : path)
    {
        y = step;
        moveTo (at (y));
        EXPECT_EQ (underPointer(), y < 237.0f ? static_cast<juce::Component*> (content.get()) : &control()) << y;
    }

    y = face.y;
    moveTo (at (y));

    const std::vector<std::pair<float, bool>> expected { { 237.0f, true }, { face.y, false } };
    EXPECT_EQ (log.changes, expected);
}

TEST_P (SwitchUnderCaption, AClickInTheStripTogglesWithTheCaptionShownOrHidden)
{
    const juce::String id (GetParam().parameterId);

    for (bool captionShown : { true, false })
    {
        for (float y : { 237.0f, 238.0f, 239.0f })
        {
            if (captionShown)
            {
                // Hovering the switch below its caption, then up into the
                // strip, where the pointer may wobble a little until the
                // caption shows.
                moveTo (at (250.0f));

                for (float wobble = 0.0f; wobble < 0.45f && ! caption().isVisible(); wobble += 0.1f)
                    moveTo (at (y + wobble));

                ASSERT_TRUE (caption().isVisible()) << y;
            }
            else
            {
                // From the face: the press itself brings the pointer in.
                moveTo (face);
                ASSERT_FALSE (caption().isVisible()) << y;
            }

            const float expected = 1.0f - plain (id);
            click (at (y));
            ASSERT_TRUE (runUntil ([&] { return plain (id) == expected; }))
                << "caption " << (captionShown ? "shown" : "hidden") << ", y " << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Content, SwitchUnderCaption, ::testing::ValuesIn (switches),
                          [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
class LabelsUnderPointer  : public PointerTest {};

TEST_F (LabelsUnderPointer, EveryCaptionAndHelpLabelLetsThePointerThrough)
{
    // Shown, each label leaves its centre to whatever lies under it.
    juce::StringArray taken;

    for (auto* label : captionsAndHelpLabels (*content))
    {
        label->setVisible (true);

        if (dynamic_cast<ORMOLabel*> (content->getComponentAt (label->getBounds().getCentre())) != nullptr)
            taken.add (label->getText());
    }

    EXPECT_EQ (taken, juce::StringArray()) << taken.joinIntoString (", ");
}

TEST_F (LabelsUnderPointer, AMillisecondReadOutOpensItsEditorOnADoubleClickAndShowsTheFadersText)
{
    setAndUpdate ("startTimeSync", 0.0f);
    setPlain ("StartTimeMsID", 1000.0f);
    auto& readout = content->startMsReadout;
    ASSERT_TRUE (readout.isShowing());
    ASSERT_EQ (readout.getText(), "1000");

    const auto centre = readout.getBounds().getCentre().toFloat();
    doubleClick (centre);
    auto* editor = readout.getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);

    // 1500 is past the maximum the fader already sits at.
    editor->setText ("1500", false);
    editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    settle();

    EXPECT_EQ (readout.getCurrentTextEditor(), nullptr);
    EXPECT_EQ (readout.getText(), juce::String ("1000"));
    EXPECT_EQ (plain ("StartTimeMsID"), 1000.0f);
}
