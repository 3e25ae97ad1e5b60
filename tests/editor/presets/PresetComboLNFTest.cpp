// The preset bar's look for combo boxes, popup menus and labels: its
// colours, fonts and sizes, and what its drawing operations put where.
#include "PresetComboLNF.h"

#include <BinaryData.h>

#include <gtest/gtest.h>

namespace
{
    // Each test draws into a fresh ARGB image cleared to transparent, so any pixel with alpha
    // above zero came from the drawing call being tested.
    juce::Image blank (int w, int h)     { return juce::Image (juce::Image::ARGB, w, h, true); }

    // Stops at the first pixel with any alpha at all; an image with zero width or height counts as
    // empty.
    bool isEmpty (const juce::Image& image)
    {
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() != 0)
                    return false;

        return true;
    }

    /** The bounding box of the pixels that are not transparent. */
    juce::Rectangle<int> inkBounds (const juce::Image& image)
    {
        // Starts empty so that the first pixel found sets the box, and each later one widens it by
        // union; the threshold of 40 leaves out faint antialiased edges, so the box covers only
        // the solid ink.
        juce::Rectangle<int> box;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() > 40)
                    box = box.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : box.getUnion ({ x, y, 1, 1 });

        // Stays empty when no pixel passes the threshold, which the arrow test rejects with
        // ASSERT_FALSE before it reads any coordinates.
        return box;
    }
}

TEST (PresetComboLNF, StartsWithTheMenuColoursAndTheArrowStrip)
{
    PresetComboLNF look;

    EXPECT_EQ (look.findColour (juce::PopupMenu::backgroundColourId), juce::Colour (0xffe0e6e6));
    EXPECT_EQ (look.findColour (juce::PopupMenu::headerTextColourId), juce::Colour (0xff191919));
    // The highlight background has zero alpha by default, so a highlighted row fills nothing
    // visible unless a colour is set, as the highlight test does.
    EXPECT_EQ (look.findColour (juce::PopupMenu::highlightedBackgroundColourId), juce::Colour (0x00191919));

    ASSERT_TRUE (look.getArrowImage().isValid());
    EXPECT_EQ (look.getArrowImage().getWidth(), 28);
    EXPECT_EQ (look.getArrowImage().getHeight(), 84);

    // The expected font is built from the same embedded font data, so comparing typeface names
    // checks that the look uses that font.
    const auto typeface = juce::Typeface::createSystemTypefaceFor (BinaryData::GalanoGrotesqueRegular_otf,
                                                                   (size_t) BinaryData::GalanoGrotesqueRegular_otfSize);
    EXPECT_EQ (look.getFont().getTypefaceName(), juce::Font (typeface).getTypefaceName());
    // This base height is 8, while the combo box and popup menu fonts below are 14.5.
    EXPECT_FLOAT_EQ (look.getFont().getHeight(), 8.0f);
}

TEST (PresetComboLNF, ComboBoxesShowOnlyTheirTextInALargerFont)
{
    PresetComboLNF look;
    juce::ComboBox box;
    box.setSize (258, 17);
    juce::Label label;

    EXPECT_FLOAT_EQ (look.getComboBoxFont (box).getHeight(), 14.5f);
    EXPECT_FLOAT_EQ (look.getPopupMenuFont().getHeight(), 14.5f);

    // The label gets the whole box moved down one pixel: 258 by 17 at y 1, which runs one pixel
    // past the box's bottom.
    look.positionComboBoxText (box, label);
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (0, 1, 258, 17));
    EXPECT_FLOAT_EQ (label.getFont().getHeight(), 14.5f);

    auto image = blank (258, 17);
    {
        juce::Graphics g (image);
        // Draws with the button at x 230 and 28 wide; the image stays blank, so the box paints
        // neither a background nor an arrow, and its text comes only from the label.
        look.drawComboBox (g, 258, 17, true, 230, 0, 28, 17, box);
    }
    EXPECT_TRUE (isEmpty (image));
}

TEST (PresetComboLNF, MenusHaveNoBorderAndItemsAsWideAsTheirText)
{
    PresetComboLNF look;
    EXPECT_EQ (look.getPopupMenuBorderSize(), 0);

    int width = 0, height = 0;
    // The width is the text width at 14.5, rounded up; the standard height of 23 is passed
    // straight through.
    look.getIdealPopupMenuItemSize ("BIG HALL", false, 23, width, height);
    EXPECT_EQ (width, (int) std::ceil (look.getFont().withHeight (14.5f).getStringWidthFloat ("BIG HALL")));
    EXPECT_GT (width, 20);
    EXPECT_EQ (height, 23);

    // Separators too: the text's width (none) and the standard height.
    look.getIdealPopupMenuItemSize ({}, true, 23, width, height);
    EXPECT_EQ (width, 0);
    EXPECT_EQ (height, 23);
}

TEST (PresetComboLNF, TheMenuBackgroundIsFlat)
{
    PresetComboLNF look;
    // Sets an opaque colour so that every pixel of the fill can be compared exactly.
    look.setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xff202020));

    auto image = blank (40, 30);
    {
        juce::Graphics g (image);
        look.drawPopupMenuBackground (g, 40, 30);
    }

    // Both corners at x 39 are checked, so the fill reaches every edge with no border or rounded
    // corners.
    for (auto p : { juce::Point<int> (0, 0), { 20, 15 }, { 39, 29 }, { 39, 0 } })
        EXPECT_EQ (image.getPixelAt (p.x, p.y), juce::Colour (0xff202020)) << p.toString();
}

TEST (PresetComboLNF, AHighlightedItemFillsItsRowAndUsesTheHighlightedTextColour)
{
    PresetComboLNF look;
    look.setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xff00ff00));
    look.setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xffff0000));
    look.setColour (juce::PopupMenu::textColourId, juce::Colour (0xff0000ff));

    const auto draw = [&look] (bool highlighted, bool active)
    {
        auto image = blank (120, 20);
        juce::Graphics g (image);
        const juce::Colour ignored (0xffffff00);   // the caller's text colour is not used
        // The item is not a separator or ticked and has no submenu, shortcut or icon; only the
        // active and highlighted flags change between calls.
        look.drawPopupMenuItem (g, { 0, 0, 120, 20 }, false, active, highlighted, false, false,
                                "HALL", {}, nullptr, &ignored);
        return image;
    };

    const auto highlighted = draw (true, true);
    // The row less one pixel all round is filled.
    EXPECT_EQ (highlighted.getPixelAt (0, 0).getAlpha(), 0);
    EXPECT_EQ (highlighted.getPixelAt (1, 1), juce::Colour (0xff00ff00));
    EXPECT_EQ (highlighted.getPixelAt (118, 18), juce::Colour (0xff00ff00));

    // Text pixels: red when highlighted, blue otherwise, never the caller's yellow.
    const auto countWhere = [] (const juce::Image& image, auto test)
    {
        // Counts the pixels that pass the given test; the tests below use loose thresholds so that
        // antialiased text edges do not matter.
        int n = 0;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                n += test (image.getPixelAt (x, y)) ? 1 : 0;

        return n;
    };

    EXPECT_GT (countWhere (highlighted, [] (juce::Colour c) { return c.getRed() > 200 && c.getGreen() < 100; }), 5);

    const auto plain = draw (false, true);
    // Without the highlight, the inset fill is not drawn either.
    EXPECT_EQ (plain.getPixelAt (1, 1).getAlpha(), 0);
    EXPECT_GT (countWhere (plain, [] (juce::Colour c) { return c.getAlpha() > 200 && c.getBlue() > 200 && c.getRed() < 50; }), 5);
    // Any pixel with both red and green above 100 would be yellowish, so zero such pixels means
    // the caller's colour was never used.
    EXPECT_EQ (countWhere (plain, [] (juce::Colour c) { return c.getAlpha() > 0 && c.getRed() > 100 && c.getGreen() > 100; }), 0);
}

TEST (PresetComboLNF, SeparatorsAreAFaintLineAcrossTheMiddle)
{
    PresetComboLNF look;
    look.setColour (juce::PopupMenu::textColourId, juce::Colour (0xffffffff));

    auto image = blank (100, 10);
    {
        juce::Graphics g (image);
        look.drawPopupMenuItem (g, { 0, 0, 100, 10 }, true, true, false, false, false, {}, {}, nullptr, nullptr);
    }

    // Reduced by 5 on the left and right; round (10 x 0.5 - 0.5) = 4 (half to even) rows
    // removed from the top; one row at alpha 0x4c.
    EXPECT_EQ (image.getPixelAt (50, 4), juce::Colour (0x4cffffff));
    // The 5-pixel inset on the left still keeps x 5 inside the line, while x 4 falls outside it.
    EXPECT_EQ (image.getPixelAt (5, 4), juce::Colour (0x4cffffff));
    EXPECT_EQ (image.getPixelAt (4, 4).getAlpha(), 0);
    // On the right, the inset ends the line at x 94, so x 95 is clear.
    EXPECT_EQ (image.getPixelAt (95, 4).getAlpha(), 0);
    // The rows above and below are clear, so the line is exactly one row thick.
    EXPECT_EQ (image.getPixelAt (50, 3).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (50, 5).getAlpha(), 0);
}

TEST (PresetComboLNF, ScrollArrowsAreHalfSizeChevronsAtTheRightEnd)
{
    PresetComboLNF look;
    look.setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0x00000000));   // only the chevron shows

    const auto draw = [&look] (bool up)
    {
        auto image = blank (160, 20);
        juce::Graphics g (image);
        look.drawPopupMenuUpDownArrow (g, 160, 20, up);
        return image;
    };

    // Frame 0 (grey 0xd4d4d4) at half size, 14 x 14, with its origin at
    // x = 160 - 14 - 2 = 144; y 0 for the up arrow, 20 - 14 = 6 for the down arrow.
    const auto up = inkBounds (draw (true));
    const auto down = inkBounds (draw (false));

    ASSERT_FALSE (up.isEmpty());
    ASSERT_FALSE (down.isEmpty());
    // x 144 plus the 14-pixel frame gives the right limit of 158; the down arrow's top is at least
    // 20 minus 14.
    EXPECT_GE (up.getX(), 144);
    EXPECT_LE (up.getRight(), 158);
    EXPECT_LE (up.getBottom(), 14);
    EXPECT_GE (down.getY(), 6);

    // Turned a quarter each way: a chevron pointing up is wider than tall.
    EXPECT_GT (up.getWidth(), up.getHeight());
    EXPECT_GT (down.getWidth(), down.getHeight());
}

TEST (PresetComboLNF, LabelsTakeTheLooksOwnTextColour)
{
    PresetComboLNF look;
    // The look's label colour is red, and the label's own colour, set below, is blue, so the
    // colour of the drawn pixels shows which one the look reads.
    look.setColour (juce::Label::textColourId, juce::Colour (0xffff0000));

    juce::Label label ({}, "PRESET");
    label.setColour (juce::Label::textColourId, juce::Colour (0xff0000ff));   // not used
    label.setLookAndFeel (&look);
    label.setBounds (0, 0, 100, 20);

    auto image = blank (100, 20);
    {
        juce::Graphics g (image);
        look.drawLabel (g, label);
    }

    int red = 0, blue = 0;

    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 100; ++x)
        {
            const auto c = image.getPixelAt (x, y);
            // The alpha threshold of 100 skips faint edge pixels, so only clearly red or clearly
            // blue ink is counted.
            red += (c.getAlpha() > 100 && c.getRed() > 200 && c.getBlue() < 50) ? 1 : 0;
            blue += (c.getAlpha() > 100 && c.getBlue() > 200 && c.getRed() < 50) ? 1 : 0;
        }

    EXPECT_GT (red, 10);
    EXPECT_EQ (blue, 0);
    // Clears the label's pointer to the local look once the drawing is done.
    label.setLookAndFeel (nullptr);
}
