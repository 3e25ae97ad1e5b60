// The preset bar's icon buttons: the strips and hover texts of each type,
// the frame drawn for the theme and the hover, the caption label they show,
// and the six actions on a real processor.
#include "editor/EditorPresetSupport.h"
#include "ORMOLabel.h"
#include "ORMOTemplateAudioProcessor.h"
#include "PresetBarActions.h"
#include "PresetCombo.h"
#include "QELPresetButton.h"

#include <BinaryData.h>

namespace
{
    using EditorPresetTests::mouseAt;

    // Wraps juce::ImageCache::getFromMemory, which returns the one cached image for a given block
    // of embedded data. juce::Image's == compares the shared pixel data rather than the pixels, so
    // the strip checks below pass only when the button took its images from the same cache entry.
    juce::Image cached (const char* data, int size)     { return juce::ImageCache::getFromMemory (data, size); }

    // Renders the button's own paint() into an off-screen image the size of the button, so pixels
    // can be read back without a window or peer.
    juce::Image paintInto (QELPresetButton& button)
    {
        // The final true clears the image to fully transparent, so any pixel that paint() leaves
        // alone reads back with alpha 0; the blank-button check relies on this.
        juce::Image image (juce::Image::ARGB, button.getWidth(), button.getHeight(), true);
        juce::Graphics g (image);
        button.paint (g);
        return image;
    }

    /** A parent that counts its layouts, as the content lays out its captions. */
    struct CountingParent  : public juce::Component
    {
        // Counts every resized() call, so the tests can see when showing or hiding the caption
        // makes the parent lay out again.
        void resized() override     { ++layouts; }
        int layouts = 0;
    };

    // Rebuilds the make-default corner of the editor: a 770 x 302 parent holding the button at
    // 729, 6 and its caption at 703, 31. These are the places the content layout table gives the
    // make-default button and the save-defaults caption.
    class QELPresetButtonTest  : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            parent.setSize (770, 302);
            parent.addAndMakeVisible (button);
            // addChildComponent adds the caption without showing it, so it starts hidden, as the
            // content's captions do until something is hovered.
            parent.addChildComponent (caption);
            button.setBounds (729, 6, 13, 13);
            caption.setBounds (703, 31, 51, 20);
            caption.setText ("SAVE DEFAULTS", juce::dontSendNotification);
            // The setSize above already ran resized() once; clearing the count here means the
            // tests count only the layouts that hover and press cause.
            parent.layouts = 0;
        }

        void TearDown() override
        {
            // Detaches both children so the parent holds no pointers to them while the members are
            // destroyed in reverse order (caption, button, then parent).
            parent.removeAllChildren();
        }

        CountingParent parent;
        QELPresetButton button;
        ORMOLabel caption;   // the content's caption label
    };
}

//==============================================================================
TEST (QELPresetButtonTypes, EachTypeLoadsItsTwoStripsAndItsHoverText)
{
    // One row per button type: the embedded black and light strip data it must load and the hover
    // text it must report.
    struct Case
    {
        int type;
        const char* black; int blackSize;
        const char* light; int lightSize;
        const char* hoverText;
    };

    const Case cases[] = {
        { 0, BinaryData::LMFL_Prev_B_Small_png, BinaryData::LMFL_Prev_B_Small_pngSize,
             BinaryData::LMFL_Prev_W_Small_png, BinaryData::LMFL_Prev_W_Small_pngSize, "" },
        { 1, BinaryData::LMFL_Next_B_Small_png, BinaryData::LMFL_Next_B_Small_pngSize,
             BinaryData::LMFL_Next_W_Small_png, BinaryData::LMFL_Next_W_Small_pngSize, "" },
        { 2, BinaryData::LMFL_Save_B_Small_png, BinaryData::LMFL_Save_B_Small_pngSize,
             BinaryData::LMFL_Save_W_Small_png, BinaryData::LMFL_Save_W_Small_pngSize, "SAVE PRESET" },
        { 3, BinaryData::LMFL_Load_B_Small_png, BinaryData::LMFL_Load_B_Small_pngSize,
             BinaryData::LMFL_Load_W_Small_png, BinaryData::LMFL_Load_W_Small_pngSize, "LOAD PRESET" },
        { 4, BinaryData::LMFL_Reset_B_Small_png, BinaryData::LMFL_Reset_B_Small_pngSize,
             BinaryData::LMFL_Reset_W_Small_png, BinaryData::LMFL_Reset_W_Small_pngSize, "LOAD DEFAULT" },
        { 5, BinaryData::LMFL_SaveInit_B_Small_png, BinaryData::LMFL_SaveInit_B_Small_pngSize,
             BinaryData::LMFL_SaveInit_W_Small_png, BinaryData::LMFL_SaveInit_W_Small_pngSize, "MAKE DEFAULT" },
    };

    // A fresh button for each row, so nothing set by one type can leak into the next.
    for (const auto& c : cases)
    {
        QELPresetButton button;
        button.setType (c.type);

        // The very images of the cache: decoded once, shared with every user.
        EXPECT_TRUE (button.getStrip (0) == cached (c.black, c.blackSize)) << "type " << c.type;
        // Strip 1 is the light theme's image, strip 0 the black one; themeIndex picks between them
        // when drawing.
        EXPECT_TRUE (button.getStrip (1) == cached (c.light, c.lightSize)) << "type " << c.type;
        // Every strip is 27 wide and 81 tall, three 27-pixel frames stacked vertically; the
        // drawing check below reads frame 0 at row 0 and frame 1 at row 27.
        EXPECT_EQ (button.getStrip (0).getBounds(), juce::Rectangle<int> (0, 0, 27, 81));
        EXPECT_EQ (button.getHoverText(), juce::String (c.hoverText)) << "type " << c.type;
        // A new button starts on theme 0, so the black strip is drawn until the theme changes.
        EXPECT_EQ (button.themeIndex, 0);
        EXPECT_EQ (button.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
    }
}

TEST (QELPresetButtonTypes, AnUnknownTypeLeavesTheButtonBlank)
{
    // Values on both sides of the valid 0..5 range, plus one far outside, must all fall through to
    // "no type".
    for (auto type : { -1, 6, 100 })
    {
        QELPresetButton button;
        button.setType (type);
        button.setSize (13, 13);

        EXPECT_FALSE (button.getStrip (0).isValid());
        EXPECT_FALSE (button.getStrip (1).isValid());
        EXPECT_TRUE (button.getHoverText().isEmpty());

        // Even with a size set, paint() must draw nothing when there is no strip to draw from.
        const auto image = paintInto (button);

        // ASSERT stops at the first inked pixel instead of reporting up to 169 separate failures
        // for one type.
        for (int y = 0; y < 13; ++y)
            for (int x = 0; x < 13; ++x)
                ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0) << type;
    }
}

TEST (QELPresetButtonTypes, DrawsTheThemesStripFrameZeroOrFrameOneWhileHovered)
{
    QELPresetButton button;
    button.setType (QELPresetButton::savePreset);
    button.setSize (27, 27);   // the strips' own frame size: drawn pixel for pixel

    const auto black = cached (BinaryData::LMFL_Save_B_Small_png, BinaryData::LMFL_Save_B_Small_pngSize);
    const auto light = cached (BinaryData::LMFL_Save_W_Small_png, BinaryData::LMFL_Save_W_Small_pngSize);
    const auto event = mouseAt (button);

    struct Case { int themeIndex; bool hovered; const juce::Image* strip; int row; };
    // The theme selects the strip, and hover selects the frame: row 0 is frame 0, row 27 is frame
    // 1.
    const Case cases[] = { { 0, false, &black, 0 }, { 0, true, &black, 27 }, { 1, false, &light, 0 }, { 1, true, &light, 27 } };

    for (const auto& c : cases)
    {
        button.themeIndex = c.themeIndex;
        // Calling mouseEnter or mouseExit directly sets the hover state. The exit in the unhovered
        // rows also clears the hover left by the row before.
        c.hovered ? button.mouseEnter (event) : button.mouseExit (event);
        const auto image = paintInto (button);

        int inked = 0;

        for (int y = 0; y < 27; ++y)
            for (int x = 0; x < 27; ++x)
            {
                // The expected pixel is read from the chosen frame by offsetting y by that frame's
                // first row. At 27 x 27 the button draws the frame without scaling, so an exact
                // ARGB match is possible.
                const auto expected = c.strip->getPixelAt (x, y + c.row);
                ASSERT_EQ (image.getPixelAt (x, y).getARGB(), expected.getARGB())
                    << "theme " << c.themeIndex << (c.hovered ? " hovered" : "") << " at " << x << ", " << y;
                // Counts the frame's non-transparent pixels, so a frame that happened to be empty
                // could not pass the pixel match on its own.
                inked += expected.getAlpha() > 0 ? 1 : 0;
            }

        // At least a handful of inked pixels shows a real icon was compared, not two blank images.
        EXPECT_GT (inked, 10);
    }

    // The frames differ (rising opacity), so the hover shows.
    EXPECT_NE (black.getPixelAt (13, 13).getAlpha() + black.getPixelAt (8, 13).getAlpha(),
               black.getPixelAt (13, 40).getAlpha() + black.getPixelAt (8, 40).getAlpha());
}

//==============================================================================
TEST_F (QELPresetButtonTest, HoveringShowsTheHoverTextInTheCaptionUntilLeftOrPressed)
{
    // The make-default type, whose hover text differs from the "SAVE DEFAULTS" the caption was
    // built with.
    button.setType (QELPresetButton::makeDefault);
    // Giving the button a caption label is what makes hovering write to and show it; the next test
    // shows that without one nothing outside the icon changes.
    button.captionLabel = &caption;
    int clicks = 0;
    button.onClick = [&clicks] { ++clicks; };

    // Hovering does three things: it writes the hover text into the label, makes the label
    // visible, and lays the parent out once.
    button.mouseEnter (mouseAt (button));
    EXPECT_TRUE (button.isHovering());
    EXPECT_EQ (caption.getText(), "MAKE DEFAULT");   // in the label made with "SAVE DEFAULTS"
    EXPECT_TRUE (caption.isVisible());
    EXPECT_EQ (parent.layouts, 1);

    // The caption's box with the text on the editor face, under the button.
    const auto shown = parent.createComponentSnapshot ({ 703, 31, 51, 20 });
    EXPECT_EQ (shown.getPixelAt (3, 10), juce::Colour (0xff191919));   // the dark theme's box

    button.mouseExit (mouseAt (button));
    EXPECT_FALSE (button.isHovering());
    EXPECT_FALSE (caption.isVisible());
    // Leaving hides the caption and triggers one more parent layout, so the count goes from 1 to
    // 2.
    EXPECT_EQ (parent.layouts, 2);

    // Re-entering shows the caption again and lays out a third time, so the 3 checked below
    // includes no layout from the press.
    button.mouseEnter (mouseAt (button));
    // mouseDown runs onClick exactly once and hides the caption.
    button.mouseDown (mouseAt (button));
    EXPECT_EQ (clicks, 1);
    EXPECT_FALSE (caption.isVisible());
    EXPECT_EQ (parent.layouts, 3);   // a press hides without a new layout
}

TEST_F (QELPresetButtonTest, WithoutACaptionOnlyTheIconReacts)
{
    // The arrows have no caption label.
    button.setType (QELPresetButton::previousPreset);

    // Hover state is still tracked when there is no caption label to show.
    button.mouseEnter (mouseAt (button));
    EXPECT_TRUE (button.isHovering());
    button.mouseDown (mouseAt (button));   // no action set: ignored
    button.mouseExit (mouseAt (button));

    EXPECT_FALSE (button.isHovering());
    // With no captionLabel the parent is never laid out and the fixture's caption keeps both its
    // text and its hidden state.
    EXPECT_EQ (parent.layouts, 0);
    EXPECT_FALSE (caption.isVisible());
    EXPECT_EQ (caption.getText(), "SAVE DEFAULTS");
}

//==============================================================================
namespace
{
    /** A real processor on a fresh storage root with three presets saved
        from its own state: Factory Presets A, B; User C. */
    class PresetBarActionsTest  : public ::testing::Test
    {
    protected:
        // Each test gets its own temporary storage root, so preset files never touch a shared
        // folder. The scripted chooser replaces the file dialog, so save and load record their
        // requests and wait for an answer the test supplies.
        void SetUp() override
        {
            root = createUniqueTemporaryFolder ("editor test");
            processor = std::make_unique<ORMOTemplateAudioProcessor> (root);
            manager().setChooserLauncher (chooser.launcher());

            // The processor's current state is captured once and written to all three files, so
            // the presets differ only in folder and name.
            juce::MemoryBlock state;
            processor->getStateInformation (state);

            for (auto path : { "Factory Presets/A.ormo", "Factory Presets/B.ormo", "User/C.ormo" })
            {
                auto file = processor->getPresetsFolder().getChildFile (path);
                // Creates the Factory Presets and User folders the first time a file in them is
                // written.
                ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
                ASSERT_TRUE (file.replaceWithData (state.getData(), state.getSize()));
            }

            // The library is rescanned after the files exist, and posted messages are delivered
            // before the combo is built on top of the manager.
            manager().refresh();
            PresetTests::deliverPostedMessages();

            combo = std::make_unique<PresetCombo> (manager(), browser);
        }

        // The combo goes first because it holds a reference to the manager the processor owns.
        // Messages are flushed before the storage root is deleted.
        void TearDown() override
        {
            combo.reset();
            processor.reset();
            PresetTests::deliverPostedMessages();
            root.deleteRecursively();
        }

        PresetManager& manager()                { return processor->getPresetManager(); }
        juce::File preset (const char* path)    { return processor->getPresetsFolder().getChildFile (path); }
        juce::String currentName()              { return manager().getCurrentPreset().name.toString(); }

        // Builds the action for a button type and runs it at once. A null action fails the test
        // here instead of crashing on the call.
        void run (int type)
        {
            const auto action = PresetBarActions::make (type, *processor, *combo);
            ASSERT_TRUE (action != nullptr) << type;
            action();
        }

        float dryWet()                          { return processor->getParameterManager().getRawValue ("dryWet"); }

        juce::File root;
        std::unique_ptr<ORMOTemplateAudioProcessor> processor;
        PresetTests::ScriptedChooser chooser;
        juce::Component browser;
        std::unique_ptr<PresetCombo> combo;
    };
}

// The library order is A, B, C, so stepping forward from B lands on C.
TEST_F (PresetBarActionsTest, TheArrowsStepThroughTheLibrary)
{
    ASSERT_TRUE (manager().loadPreset (PresetInfo (preset ("Factory Presets/B.ormo"), "Factory Presets")));

    run (QELPresetButton::nextPreset);
    EXPECT_EQ (currentName(), "C");
    EXPECT_EQ (combo->getDisplayText(), "C");

    run (QELPresetButton::previousPreset);
    // Two steps back from C pass B and end on A.
    run (QELPresetButton::previousPreset);
    EXPECT_EQ (currentName(), "A");

    // Wired to a button as the content does it: a press steps.
    QELPresetButton previous;
    previous.setType (QELPresetButton::previousPreset);
    // The same action wired to onClick, so the press below goes through the button's mouseDown as
    // in the editor.
    previous.onClick = PresetBarActions::make (QELPresetButton::previousPreset, *processor, *combo);
    previous.mouseDown (mouseAt (previous));
    EXPECT_EQ (currentName(), "C");   // wrapped from the very first to the very last
    EXPECT_EQ (combo->getDisplayText(), "C");
}

TEST_F (PresetBarActionsTest, SaveAsksForAFileAndSavesToIt)
{
    // Saving only raises a request; no file is written until the chooser answers it.
    run (QELPresetButton::savePreset);

    ASSERT_EQ (chooser.requests.size(), 1u);
    EXPECT_TRUE (chooser.requests[0].forSaving);
    EXPECT_EQ (chooser.requests[0].title, "Choose output file location...");
    EXPECT_FALSE (preset ("User/Saved.ormo").exists());

    // The answer carries the chosen file. Once messages are delivered, the file exists and becomes
    // the current preset, named after the file without its extension.
    chooser.answer (preset ("User/Saved.ormo"));
    PresetTests::deliverPostedMessages();

    EXPECT_TRUE (preset ("User/Saved.ormo").existsAsFile());
    EXPECT_EQ (currentName(), "Saved");
    // The combo shows the name in capitals, so "Saved" reads "SAVED".
    EXPECT_EQ (combo->getDisplayText(), "SAVED");
}

TEST_F (PresetBarActionsTest, LoadAsksForAFileAndLoadsIt)
{
    // Loading also goes through the chooser, but as an open request (forSaving false) with its own
    // title.
    run (QELPresetButton::loadPreset);

    ASSERT_EQ (chooser.requests.size(), 1u);
    EXPECT_FALSE (chooser.requests[0].forSaving);
    EXPECT_EQ (chooser.requests[0].title, "Choose preset...");

    chooser.answer (preset ("Factory Presets/B.ormo"));
    PresetTests::deliverPostedMessages();

    // Comparing the current preset's file rather than its name ties the load to the exact file the
    // chooser returned.
    EXPECT_EQ (manager().getCurrentPreset().file, preset ("Factory Presets/B.ormo"));
    EXPECT_EQ (combo->getDisplayText(), "B");
}

TEST_F (PresetBarActionsTest, MakeDefaultStoresTheStateThatLoadDefaultBringsBack)
{
    // The value 30 is in place when make default runs, so it is the value the default state
    // stores.
    processor->getParameterManager().setParameterValue ("dryWet", 30.0f);
    run (QELPresetButton::makeDefault);

    // The live value is moved to 80 and another preset is loaded, so the 30 read at the end has to
    // come back through load default.
    processor->getParameterManager().setParameterValue ("dryWet", 80.0f);
    ASSERT_TRUE (manager().loadPreset (PresetInfo (preset ("User/C.ormo"), "User")));
    ASSERT_EQ (combo->getDisplayText(), "C");

    run (QELPresetButton::loadDefault);

    EXPECT_FLOAT_EQ (dryWet(), 30.0f);
    EXPECT_EQ (combo->getDisplayText(), "DEFAULT PRESET");
}

TEST_F (PresetBarActionsTest, OtherTypesHaveNoAction)
{
    for (auto type : { -1, 6 })
        EXPECT_TRUE (PresetBarActions::make (type, *processor, *combo) == nullptr) << type;
}
