/*
 * Implements the preset bar's icon buttons from one table of embedded icon strips, indexed by
 * button type. setType copies a row's two strips, one per theme, and its hover text into the
 * button. mouseEnter and mouseExit flip the hover flag that paint reads to pick a frame, and they
 * show or hide the caption label. paint picks the strip by themeIndex and draws nothing until
 * setType has loaded one.
 */
#include "QELPresetButton.h"

#include <BinaryData.h>

namespace
{
    struct ButtonArt
    {
        const char* black;
        int blackSize;
        const char* light;
        int lightSize;
        const char* hoverText;
    };

    // Rows follow the Type values 0 to 5, since setType indexes this table directly. Previous and
    // next have no hover text.
    const ButtonArt buttonArt[] = {
        { BinaryData::LMFL_Prev_B_Small_png, BinaryData::LMFL_Prev_B_Small_pngSize,
          BinaryData::LMFL_Prev_W_Small_png, BinaryData::LMFL_Prev_W_Small_pngSize, nullptr },
        { BinaryData::LMFL_Next_B_Small_png, BinaryData::LMFL_Next_B_Small_pngSize,
          BinaryData::LMFL_Next_W_Small_png, BinaryData::LMFL_Next_W_Small_pngSize, nullptr },
        { BinaryData::LMFL_Save_B_Small_png, BinaryData::LMFL_Save_B_Small_pngSize,
          BinaryData::LMFL_Save_W_Small_png, BinaryData::LMFL_Save_W_Small_pngSize, "SAVE PRESET" },
        { BinaryData::LMFL_Load_B_Small_png, BinaryData::LMFL_Load_B_Small_pngSize,
          BinaryData::LMFL_Load_W_Small_png, BinaryData::LMFL_Load_W_Small_pngSize, "LOAD PRESET" },
        { BinaryData::LMFL_Reset_B_Small_png, BinaryData::LMFL_Reset_B_Small_pngSize,
          BinaryData::LMFL_Reset_W_Small_png, BinaryData::LMFL_Reset_W_Small_pngSize, "LOAD DEFAULT" },
        { BinaryData::LMFL_SaveInit_B_Small_png, BinaryData::LMFL_SaveInit_B_Small_pngSize,
          BinaryData::LMFL_SaveInit_W_Small_png, BinaryData::LMFL_SaveInit_W_Small_pngSize, "MAKE DEFAULT" },
    };
}

QELPresetButton::QELPresetButton()
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

QELPresetButton::~QELPresetButton() = default;

void QELPresetButton::setType (int type)
{
    // Rejects negatives and anything from 6 up, for example -1 or 6, leaving the strips and the
    // text as they were.
    if (! juce::isPositiveAndBelow (type, (int) std::size (buttonArt)))
        return;

    const auto& art = buttonArt[type];
    strips[0] = juce::ImageCache::getFromMemory (art.black, art.blackSize);
    strips[1] = juce::ImageCache::getFromMemory (art.light, art.lightSize);

    // A type without text keeps the current hoverText, which is empty on a new button.
    if (art.hoverText != nullptr)
        hoverText = art.hoverText;
}

void QELPresetButton::mouseEnter (const juce::MouseEvent&)
{
    isHovered = true;
    repaint();

    if (captionLabel != nullptr)
    {
        // dontSendNotification keeps label listeners from running on each hover.
        captionLabel->setText (hoverText, juce::dontSendNotification);
        captionLabel->setVisible (true);

        // The content lays out its caption labels again.
        if (auto* parent = getParentComponent())
            parent->resized();
    }
}

void QELPresetButton::mouseExit (const juce::MouseEvent&)
{
    isHovered = false;
    repaint();

    if (captionLabel != nullptr)
    {
        captionLabel->setVisible (false);

        if (auto* parent = getParentComponent())
            parent->resized();
    }
}

// onClick runs before the repaint. Unlike mouseExit, this leaves the hover flag set and does not
// ask the parent to lay out again.
void QELPresetButton::mouseDown (const juce::MouseEvent&)
{
    if (onClick)
        onClick();

    repaint();

    if (captionLabel != nullptr)
        captionLabel->setVisible (false);
}

void QELPresetButton::paint (juce::Graphics& g)
{
    // Any themeIndex other than 1, for example 2, draws the black strip.
    const auto& strip = strips[themeIndex == 1 ? 1 : 0];

    if (! strip.isValid())
        return;

    // Frame 1 while hovered, else frame 0; frame 2 is never drawn.
    const auto frameHeight = strip.getHeight() / 3;
    // Integer division: a 39-pixel strip gives 13-pixel frames, and a hovered button reads rows 13
    // to 25.
    const auto frame = strip.getClippedImage ({ 0, isHovered ? frameHeight : 0, strip.getWidth(), frameHeight });

    g.drawImageWithin (frame, 0, 0, getWidth(), getHeight(), juce::RectanglePlacement::centred);
}
