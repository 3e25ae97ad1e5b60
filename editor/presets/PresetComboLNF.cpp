/*
 * Supplies the preset bar's look: a typeface loaded from embedded font data, a chevron image, and
 * popup-menu colours set once in the constructor. Combo boxes get no drawn body, only a label that
 * fills the box and uses a 14.5-high copy of that font. Popup menus use the same size, with no
 * border and rows sized to their text, and draw their own rows, separators and scroll arrows.
 * Labels are drawn in the look's colours rather than the label's text colour, and always get an
 * outline rectangle.
 */
#include "PresetComboLNF.h"

#include <BinaryData.h>

#include <cmath>

PresetComboLNF::PresetComboLNF()
{
    // If the data gives no valid image, drawPopupMenuUpDownArrow draws only the fade and skips the
    // chevron.
    arrowImage = juce::ImageCache::getFromMemory (BinaryData::KORV_Arrow_png, BinaryData::KORV_Arrow_pngSize);

    auto typeface = juce::Typeface::createSystemTypefaceFor (BinaryData::GalanoGrotesqueRegular_otf,
                                                             (size_t) BinaryData::GalanoGrotesqueRegular_otfSize);
    // Base font. Every font this file draws with is a resized copy of it.
    font = juce::Font (typeface).withHeight (8.0f);

    setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xffe0e6e6));
    setColour (juce::PopupMenu::headerTextColourId, juce::Colour (0xff191919));
    setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0x00191919));
}

//==============================================================================
void PresetComboLNF::drawComboBox (juce::Graphics&, int, int, bool, int, int, int, int, juce::ComboBox&)
{
}

juce::Font PresetComboLNF::getComboBoxFont (juce::ComboBox&)
{
    return font.withHeight (14.5f);
}

void PresetComboLNF::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The label covers the whole box, shifted down one pixel; no room is kept for an arrow button.
    label.setBounds (0, 1, box.getWidth(), box.getHeight());
    label.setFont (getComboBoxFont (box));
}

//==============================================================================
juce::Font PresetComboLNF::getPopupMenuFont()
{
    return font.withHeight (14.5f);
}

int PresetComboLNF::getPopupMenuBorderSize()
{
    // With no border, rows start at the menu's own edge.
    return 0;
}

void PresetComboLNF::getIdealPopupMenuItemSize (const juce::String& text, bool, int standardMenuItemHeight,
                                                int& idealWidth, int& idealHeight)
{
    // The width is the rendered text width rounded up, e.g. 40.2 becomes 41. The height stays at
    // the standard item height.
    idealWidth = (int) std::ceil (getPopupMenuFont().getStringWidthFloat (text));
    idealHeight = standardMenuItemHeight;
}

void PresetComboLNF::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    const auto background = findColour (juce::PopupMenu::backgroundColourId);
    g.setColour (background);
    g.fillRect (0, 0, width, height);
    g.drawRect (0, 0, width, height, 1);
}

void PresetComboLNF::drawPopupMenuUpDownArrow (juce::Graphics& g, int width, int height, bool isScrollUpArrow)
{
    const auto background = findColour (juce::PopupMenu::backgroundColourId);
    const auto h = (float) height;

    // The fade runs from the background at mid-height to transparent at the bottom edge for the up
    // arrow, and at the top edge for the down arrow.
    g.setGradientFill (juce::ColourGradient (background, 0.0f, h * 0.5f,
                                             background.withAlpha (0.0f), 0.0f, isScrollUpArrow ? h : 0.0f,
                                             false));
    // The rightmost two pixels are left unfilled.
    g.fillRect (0, 0, width - 2, height);

    if (! arrowImage.isValid())
        return;

    const auto imageWidth = arrowImage.getWidth();
    // Only the top frame of the three stacked frames is drawn; e.g. a 28 x 84 image gives a 28 x
    // 28 frame.
    const auto frameHeight = arrowImage.getHeight() / 3;
    const auto frame = arrowImage.getClippedImage ({ 0, 0, imageWidth, frameHeight });

    // Example: width 100 with a 28-wide frame gives x = 100 - 14 - 2 = 84, so the 14-pixel
    // half-size arrow ends two pixels from the right. y is 0 for the up arrow, or height - 14 for
    // the down arrow.
    const auto x = (int) ((float) width - (float) imageWidth / 2.0f - 2.0f);
    const auto y = isScrollUpArrow ? 0 : (int) ((float) height - (float) frameHeight / 2.0f);

    // Half size, turned about the half-size frame's centre to point up or down.
    const auto angle = juce::MathConstants<float>::halfPi * (isScrollUpArrow ? -1.0f : 1.0f);
    const auto transform = juce::AffineTransform::scale (0.5f)
                               .rotated (angle, (float) imageWidth / 4.0f, (float) frameHeight / 4.0f);

    // The saved state restores the origin when the function returns.
    juce::Graphics::ScopedSaveState state (g);
    g.setOrigin (x, y);
    g.drawImageTransformed (frame, transform);
}

void PresetComboLNF::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                        bool isSeparator, bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                        const juce::String& text, const juce::String& shortcutKeyText,
                                        const juce::Drawable* icon, const juce::Colour*)
{
    if (isSeparator)
    {
        // Example: an 11-high row loses 5 rows from the top, so the 1-pixel line falls on the
        // middle row.
        auto r = area.reduced (5, 0);
        r.removeFromTop (std::min (r.getHeight(), juce::roundToInt ((float) r.getHeight() * 0.5f - 0.5f)));

        // The separator is a translucent copy of the text colour.
        g.setColour (findColour (juce::PopupMenu::textColourId).withAlpha ((juce::uint8) 0x4c));
        g.fillRect (r.removeFromTop (1));
        return;
    }

    // The look's own colours; the caller's text colour is not used.
    const auto textColour = findColour (isHighlighted ? juce::PopupMenu::highlightedTextColourId
                                                      : juce::PopupMenu::textColourId);

    auto r = area.reduced (1);

    // The sub-menu chevron below is stroked in the colour set in either branch. The item text is
    // drawn later in textColour.
    if (isActive && isHighlighted)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect (r);
        g.setColour (findColour (juce::PopupMenu::highlightedTextColourId));
    }
    else
    {
        g.setColour (textColour.withMultipliedAlpha (isActive ? 1.0f : 0.5f));
    }

    // The side padding is 5 pixels, or a twentieth of the width if that is smaller; e.g. a 60-wide
    // row loses 3 on each side.
    r.reduce (std::min (5, area.getWidth() / 20), 0);

    auto f = getPopupMenuFont();
    // The font height is capped so it fits the row with a 1.3 factor; e.g. a 15-high row, reduced
    // to 13, caps it at 10, under the 14.5 default.
    const auto maxFontHeight = (float) r.getHeight() / 1.3f;

    if (f.getHeight() > maxFontHeight)
        f.setHeight (maxFontHeight);

    g.setFont (f);

    // A slot as wide as the capped font height is always taken from the left, whether or not an
    // icon or dash is drawn, so texts line up.
    const auto iconArea = r.removeFromLeft (juce::roundToInt (maxFontHeight));

    if (icon != nullptr)
    {
        icon->drawWithin (g, iconArea.toFloat(),
                          juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);
        // With an icon, a further gap of half the font height separates it from the text.
        r.removeFromLeft (juce::roundToInt (maxFontHeight * 0.5f));
    }
    else if (isTicked)
    {
        // A dash in place of a tick.
        const auto y = (int) ((float) iconArea.getY() + (float) iconArea.getHeight() / 2.0f - 1.0f);
        // The dash covers the middle three fifths of the slot, one pixel above its centre; e.g. a
        // 10-wide slot at x = 0 runs from 2 to 7.
        const auto x = (float) iconArea.getX() + (float) iconArea.getWidth() / 5.0f;
        const auto length = std::max (0.0f, (float) iconArea.getWidth() * 3.0f / 5.0f);

        g.setColour (textColour);
        g.drawHorizontalLine (y, x, x + length - 1.0f);
    }

    if (hasSubMenu)
    {
        // The chevron is 0.6 of the uncapped font's ascent. Its width is removed from the right of
        // the text area, so the text stays clear of it.
        const auto arrowH = 0.6f * getPopupMenuFont().getAscent();
        const auto x = (float) r.removeFromRight ((int) arrowH).getX();
        const auto centreY = (float) (r.getY() + r.getHeight() / 2);

        juce::Path path;
        path.startNewSubPath (x, centreY - arrowH * 0.5f);
        path.lineTo (x + arrowH * 0.6f, centreY);
        path.lineTo (x, centreY + arrowH * 0.5f);

        g.strokePath (path, juce::PathStrokeType (2.0f));
    }

    // A 3-pixel right margin applies to both the name and the shortcut.
    r.removeFromRight (3);
    g.setColour (textColour);
    g.drawFittedText (text, r, juce::Justification::centredLeft, 1);

    if (shortcutKeyText.isNotEmpty())
    {
        auto shortcutFont = f;
        // The shortcut goes right-aligned in the same rectangle as the name, at three quarters of
        // the height and slightly narrowed.
        shortcutFont.setHeight (f.getHeight() * 0.75f);
        shortcutFont.setHorizontalScale (0.95f);
        g.setFont (shortcutFont);
        g.drawText (shortcutKeyText, r, juce::Justification::centredRight, true);
    }
}

//==============================================================================
void PresetComboLNF::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // The background uses the label's own colour; the text colour below uses the look's colour
    // instead.
    g.fillAll (label.findColour (juce::Label::backgroundColourId));

    if (! label.isBeingEdited())
    {
        const auto alpha = label.isEnabled() ? 1.0f : 0.5f;
        const auto labelFont = getLabelFont (label);

        // The look's own text colour, not the label's; highlighted under the mouse.
        g.setColour (label.isMouseOver (true) ? findColour (juce::PopupMenu::highlightedTextColourId)
                                              : findColour (juce::Label::textColourId).withMultipliedAlpha (alpha));
        g.setFont (labelFont);

        // The text area is the label bounds minus the look's border for that label.
        const auto textArea = getLabelBorderSize (label).subtractedFrom (label.getLocalBounds());

        // The line limit is how many font heights fit, at least 1; e.g. a 30-high area with a
        // 14.5-high font allows 2 lines.
        g.drawFittedText (label.getText(), textArea, label.getJustificationType(),
                          std::max (1, (int) ((float) textArea.getHeight() / labelFont.getHeight())),
                          label.getMinimumHorizontalScale());

        // This colour is for the frame drawn at the end, faded the same way as disabled text.
        g.setColour (label.findColour (juce::Label::outlineColourId).withMultipliedAlpha (alpha));
    }
    else if (label.isEnabled())
    {
        // A disabled label that is being edited gets no new colour here, so its frame is drawn in
        // the background colour from fillAll.
        g.setColour (label.findColour (juce::Label::outlineColourId));
    }

    g.drawRect (label.getLocalBounds());
}
