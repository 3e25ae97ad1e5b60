// Caption, help and read-out labels: their painting in both themes and the
// read-out's typed millisecond entry.
#include "ORMOLabel.h"

#include "editor/ControlTestSupport.h"

#include <gtest/gtest.h>

using namespace ControlTesting;

namespace
{
    // Painted at 4 pixels per unit, so a unit edge falls on a pixel edge and
    // strokes of 0.5 units cover whole pixels.
    constexpr float scale = 4.0f;

    const juce::Colour darkBox { 0xff191919 }, darkInk { 0xffaeaeae };
    const juce::Colour lightBox { 0xffebebeb }, lightInk { 0xff0d0d0d };

    /** Opaque and within 3 of the expected grey: edge pixels are antialiased. */
    bool near (juce::Colour actual, juce::Colour expected)
    {
        return actual.getAlpha() == 255 && std::abs ((int) actual.getRed() - (int) expected.getRed()) <= 3
               && actual.getRed() == actual.getGreen() && actual.getGreen() == actual.getBlue();
    }

    juce::Image paintCaption (bool lightTheme, bool helpLabel, const juce::String& text = "SIZE")
    {
        ORMOLabel label;
        label.setBounds (0, 0, 51, 20);
        label.setText (text, juce::dontSendNotification);
        label.lightTheme = lightTheme;
        label.isHelpLabel = helpLabel;
        return paint (label, scale);
    }
}

TEST (ORMOLabel, StartsCentredInItsOwnFontAtHeightSix)
{
    ORMOLabel label;
    EXPECT_TRUE (label.getText().isEmpty());
    EXPECT_EQ (label.getJustificationType(), juce::Justification::centred);
    EXPECT_FLOAT_EQ (label.getFont().getHeight(), 6.0f);
    EXPECT_FLOAT_EQ (label.getBoxFont().getHeight(), 6.0f);
    EXPECT_EQ (label.findColour (juce::Label::textColourId), juce::Colour (0xff808080));
    EXPECT_EQ (label.findColour (juce::Label::backgroundColourId), juce::Colour (0xffffffff));
    EXPECT_FALSE (label.lightTheme);
    EXPECT_FALSE (label.isHelpLabel);
}

TEST (ORMOLabel, BoxOutlineAndTextFollowTheTheme)
{
    struct Case { bool light; juce::Colour box, ink; };
    for (auto c : { Case { false, darkBox, darkInk }, Case { true, lightBox, lightInk } })
    {
        const auto image = paintCaption (c.light, false);
        const int midY = 40;

        // The outline, 0.5 wide along a path 0.25 in, covers units 0 .. 0.5
        // (pixels 0, 1) on the left and 50.5 .. 51 (pixels 202, 203) on the
        // right; the box fills the rest.
        for (int x : { 0, 1, 202, 203 })
            EXPECT_TRUE (near (image.getPixelAt (x, midY), c.ink)) << c.light << " " << x;
        for (int x : { 2, 12, 201 })
            EXPECT_EQ (image.getPixelAt (x, midY), c.box) << c.light << " " << x;

        // Rounded corners (radius 5) leave the corner pixel uncovered.
        EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0) << c.light;

        // The text is drawn in the ink colour, in the middle of the box.
        EXPECT_GT (countPixels (image, { 60, 8, 84, 64 }, c.ink), 20) << c.light;
        // Nothing but box, ink and their blends: no pixel lies outside the two.
        const auto lo = std::min (c.box.getRed(), c.ink.getRed());
        const auto hi = std::max (c.box.getRed(), c.ink.getRed());
        for (int y = 8; y < 72; ++y)
            for (int x = 8; x < 196; ++x)
            {
                const auto p = image.getPixelAt (x, y);
                ASSERT_TRUE (p.getAlpha() == 255 && p.getRed() >= lo && p.getRed() <= hi) << x << "," << y;
            }
    }
}

TEST (ORMOLabel, HelpLabelsDrawTheirBoxHalfAUnitInFromTheSides)
{
    const auto caption = paintCaption (false, false);
    const auto help = paintCaption (false, true);
    const int midY = 40;

    // Box from 0.5 to 50.5 units: pixels 0, 1 and 202, 203 stay empty; the
    // outline covers 0.5 .. 1 and 50 .. 50.5 units (pixels 2, 3 and 200, 201).
    for (int x : { 0, 1, 202, 203 })
    {
        EXPECT_EQ (help.getPixelAt (x, midY).getAlpha(), 0) << x;
        EXPECT_EQ (caption.getPixelAt (x, midY).getAlpha(), 255) << x;
    }
    for (int x : { 2, 3, 200, 201 })
        EXPECT_TRUE (near (help.getPixelAt (x, midY), darkInk)) << x;
    for (int x : { 4, 199 })
        EXPECT_EQ (help.getPixelAt (x, midY), darkBox) << x;
}

//==============================================================================
TEST (ORMOLabel2, DrawsPlainTextWithoutABox)
{
    ORMOLabel2 readout;
    readout.setBounds (0, 0, 37, 15);
    readout.setText ("250", juce::dontSendNotification);
    EXPECT_FLOAT_EQ (readout.getFont().getHeight(), 7.0f);

    const auto image = paint (readout, scale);
    EXPECT_GT (countPixels (image, image.getBounds(), darkInk), 20);
    // No box: the corner stays transparent, and no pixel is another colour.
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto p = image.getPixelAt (x, y);
            // Antialiased pixels are the ink at partial alpha (rounded when unpremultiplied).
            if (p.getAlpha() >= 128)
            {
                ASSERT_TRUE (near (p.withAlpha ((juce::uint8) 255), darkInk)) << x << "," << y;
            }
        }
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
}

//==============================================================================
/** A read-out whose editor keeps the keyboard focus while typing, as on
    screen. The framework label commits every keystroke at once when its
    editor is not focused, and the virtual display has no window manager to
    give a window the focus, so the test takes that check out. */
struct FocusedReadout  : ORMOLabel2
{
    using ORMOLabel2::ORMOLabel2;
    void textEditorTextChanged (juce::TextEditor&) override {}
};

/** A millisecond read-out linked to a slider on "StartTimeMsID" (0 .. 1000 ms,
    step 1), editable by double click as the editor makes it. */
class ReadoutEntry  : public ::testing::Test
{
protected:
    ReadoutEntry()
    {
        fader.setBounds (0, 0, 129, 16);
        readout.setBounds (0, 0, 37, 15);
        readout.setEditable (false, true);
        readout.setText ("0", juce::dontSendNotification);
    }

    juce::TextEditor* openEditor()
    {
        juce::Component& asComponent = readout;
        asComponent.mouseDoubleClick (mouseAt (readout, { 10.0f, 5.0f }, { 10.0f, 5.0f }, {}, 2));
        return readout.getCurrentTextEditor();
    }

    static void type (juce::TextEditor& editor, const juce::String& keys)
    {
        for (auto c : keys)
            editor.keyPressed (juce::KeyPress ((int) c, {}, c));
    }

    void typeAndCommit (const juce::String& keys)
    {
        auto* editor = openEditor();
        ASSERT_NE (editor, nullptr);
        type (*editor, keys);
        pump();
        ASSERT_EQ (readout.getCurrentTextEditor(), editor);
        editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        pump();
    }

    TestProcessor processor;
    juce::Slider fader;
    juce::AudioProcessorValueTreeState::SliderAttachment attachment { processor.state(), "StartTimeMsID", fader };
    FocusedReadout readout { &fader };
};

TEST_F (ReadoutEntry, TypedDigitsSetTheLinkedFaderLettersAreFiltered)
{
    typeAndCommit ("12a3");
    EXPECT_EQ (readout.getCurrentTextEditor(), nullptr);
    EXPECT_EQ (readout.getText(), "123");
    EXPECT_EQ (fader.getValue(), 123.0);
    EXPECT_EQ (processor.raw ("StartTimeMsID"), 123.0f);
}

TEST_F (ReadoutEntry, NumbersPastTheRangeAndEmptyTextAreConstrained)
{
    typeAndCommit ("99999");
    EXPECT_EQ (processor.raw ("StartTimeMsID"), 1000.0f);

    // Everything selected is deleted: an empty text reads as 0, the minimum.
    auto* editor = openEditor();
    ASSERT_NE (editor, nullptr);
    editor->keyPressed (juce::KeyPress (juce::KeyPress::deleteKey));
    EXPECT_TRUE (editor->getText().isEmpty());
    editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    pump();
    EXPECT_EQ (processor.raw ("StartTimeMsID"), 0.0f);
}

TEST_F (ReadoutEntry, EscapeLeavesTheFaderWhereItWas)
{
    processor.set ("StartTimeMsID", 400.0f);
    pump();
    readout.setText ("400", juce::dontSendNotification);

    auto* editor = openEditor();
    ASSERT_NE (editor, nullptr);
    type (*editor, "77");
    pump();
    ASSERT_EQ (readout.getCurrentTextEditor(), editor);
    editor->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    pump();
    EXPECT_EQ (readout.getCurrentTextEditor(), nullptr);
    EXPECT_EQ (readout.getText(), "400");
    EXPECT_EQ (processor.raw ("StartTimeMsID"), 400.0f);
}

// However an entry ends, the read-out then shows the fader's value text, also
// when the fader keeps the value it had (a number it clamps to the end it
// already sits at, an empty entry at the minimum, Escape) and so sends no
// change. The fader here writes nothing into the read-out itself.
struct EntryEndCase
{
    const char* name;
    float startMs;
    const char* keys;           // typed over the selected text; empty: the text is deleted
    int endKey;
    const char* text;           // the read-out afterwards
    float ms;                   // "StartTimeMsID" afterwards
};

void PrintTo (const EntryEndCase& c, std::ostream* os)   { *os << c.name; }

class ReadoutEntryEnd  : public ReadoutEntry,
                         public ::testing::WithParamInterface<EntryEndCase> {};

TEST_P (ReadoutEntryEnd, TheReadoutShowsTheFadersValueTextAfterwards)
{
    const auto c = GetParam();
    processor.set ("StartTimeMsID", c.startMs);
    pump();
    readout.setText (juce::String ((int) c.startMs), juce::dontSendNotification);

    auto* editor = openEditor();
    ASSERT_NE (editor, nullptr);

    if (juce::String (c.keys).isEmpty())
        editor->keyPressed (juce::KeyPress (juce::KeyPress::deleteKey));
    else
        type (*editor, c.keys);

    pump();
    ASSERT_EQ (readout.getCurrentTextEditor(), editor);
    editor->keyPressed (juce::KeyPress (c.endKey));
    pump();

    EXPECT_EQ (readout.getCurrentTextEditor(), nullptr);
    EXPECT_EQ (readout.getText(), juce::String (c.text));
    EXPECT_EQ (processor.raw ("StartTimeMsID"), c.ms);
}

// "StartTimeMsID": 0 .. 1000 ms in whole milliseconds, written as a whole number.
INSTANTIATE_TEST_SUITE_P (Readout, ReadoutEntryEnd, ::testing::Values (
    EntryEndCase { "PastTheMaximumWhileAtIt", 1000.0f, "1500", juce::KeyPress::returnKey, "1000", 1000.0f },
    EntryEndCase { "FarPastTheMaximumWhileAtIt", 1000.0f, "2147483648", juce::KeyPress::returnKey, "1000", 1000.0f },
    EntryEndCase { "NothingAtTheMinimum", 0.0f, "", juce::KeyPress::returnKey, "0", 0.0f },
    EntryEndCase { "DigitsAndALetter", 0.0f, "12a3", juce::KeyPress::returnKey, "123", 123.0f },
    EntryEndCase { "PastTheMaximum", 400.0f, "99999", juce::KeyPress::returnKey, "1000", 1000.0f },
    EntryEndCase { "DiscardedWithEscape", 400.0f, "77", juce::KeyPress::escapeKey, "400", 400.0f }
), [] (const auto& info) { return std::string (info.param.name); });

TEST_F (ReadoutEntry, EditorIsRestyledAndHidesTheReadoutText)
{
    readout.setText ("250", juce::dontSendNotification);
    auto* editor = openEditor();
    ASSERT_NE (editor, nullptr);

    // Local bounds (0, 0, 37, 15) moved to (x - 1, y - 22, w, h + 40).
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (-1, -22, 37, 55));
    EXPECT_EQ (editor->getJustificationType(), juce::Justification::centred);
    EXPECT_FALSE (editor->getReturnKeyStartsNewLine());
    EXPECT_FLOAT_EQ (editor->getFont().getHeight(), 7.0f);
    EXPECT_EQ (editor->findColour (juce::TextEditor::textColourId), darkInk);
    EXPECT_EQ (editor->findColour (juce::TextEditor::backgroundColourId), juce::Colour (0x00ffffff));
    EXPECT_EQ (editor->findColour (juce::TextEditor::outlineColourId), juce::Colour (0x00ffffff));
    EXPECT_EQ (editor->findColour (juce::TextEditor::shadowColourId), juce::Colour (0x00ffffff));
    EXPECT_EQ (editor->findColour (juce::TextEditor::highlightColourId), juce::Colour (0x4cffffff));
    EXPECT_EQ (editor->findColour (juce::CaretComponent::caretColourId), juce::Colour (0x99ffffff));

    // Pasted text keeps only digits, with no length limit.
    editor->setText ({});
    editor->insertTextAtCaret ("1 2x34567890123");
    EXPECT_EQ (editor->getText(), "1234567890123");

    // The read-out paints nothing of its own under the open editor.
    juce::Image image (juce::Image::ARGB, 37, 15, true);
    {
        juce::Graphics g (image);
        readout.paint (g);
    }
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 37; ++x)
            ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0);

    editor->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    pump();
}
