/*
 * Draws the current preset's name and turns clicks into preset steps or browser toggles. The name
 * comes from the library's presetChanged callback or from showDefaultPresetName, and paint only
 * renders it. resized recomputes the two invisible arrow hit areas from the component size.
 * mouseDown tests those areas with a wide margin and otherwise toggles the browser window. The
 * constructor's registration with the library is undone in the destructor.
 */
#include "PresetCombo.h"

#include <BinaryData.h>

namespace
{
    /** The area grown by half its width on every side (also vertically),
        tested with the left and top edges in and the right and bottom out. */
    bool hitsGrownArea (juce::Rectangle<int> area, juce::Point<float> p)
    {
        const auto a = area.toFloat();
        // Example: area (14, 6, 5, 7) gives e = 2.5, so x spans 11.5 to 21.5 and y spans 3.5 to
        // 15.5. The max with zero keeps each span non-negative.
        const auto e = a.getWidth() / 2.0f;
        const auto left = a.getX() - e;
        const auto top = a.getY() - e;
        const auto right = left + std::max (0.0f, a.getWidth() + 2.0f * e);
        const auto bottom = top + std::max (0.0f, a.getHeight() + 2.0f * e);

        return left <= p.x && p.x < right && top <= p.y && p.y < bottom;
    }
}

PresetCombo::PresetCombo (PresetManager& manager, juce::Component& window)
    : shownPreset (juce::File(), "NONE"),
      presetWindow (&window),
      presetManager (&manager)
{
    presetManager->addListener (this);

    auto typeface = juce::Typeface::createSystemTypefaceFor (BinaryData::GalanoGrotesqueRegular_otf,
                                                             (size_t) BinaryData::GalanoGrotesqueRegular_otfSize);
    font = juce::Font (typeface).withHeight (6.0f);

    setRepaintsOnMouseActivity (true);
}

PresetCombo::~PresetCombo()
{
    presetManager->removeListener (this);
}

void PresetCombo::presetChanged (const PresetInfo& current)
{
    shownPreset = current;
    repaint();
}

void PresetCombo::showDefaultPresetName()
{
    shownPreset = PresetInfo (juce::File(), "DEFAULT PRESET");
    repaint();
}

juce::String PresetCombo::getDisplayText() const
{
    return shownPreset.name.toString().toUpperCase();
}

void PresetCombo::mouseMove (const juce::MouseEvent&)
{
    repaint();
}

void PresetCombo::mouseDown (const juce::MouseEvent& e)
{
    const auto p = e.position;

    // Tested in this order: where the grown areas overlap, previous wins.
    if (hitsGrownArea (previousArrowArea, p))
        presetManager->selectNextPreset (false);
    else if (hitsGrownArea (nextArrowArea, p))
        presetManager->selectNextPreset (true);
    else
        presetWindow->setVisible (! presetWindow->isVisible());
}

void PresetCombo::resized()
{
    // This point height replaces the 6-unit height set in the constructor, and it is reapplied on
    // every layout.
    font = font.withPointHeight (8.0f);

    // Example: a 273 x 50 bar gives previous at (14, 15, 5, 18) and next at (32, 15, 5, 18).
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    // 14/273, 32/273 and 5/273 of the width; 0.3 and 0.36 of the height.
    previousArrowArea = { juce::roundToInt (w * 0.051282052f), juce::roundToInt (h * 0.3f),
                          juce::roundToInt (w * 0.01831502f), juce::roundToInt (h * 0.36f) };
    nextArrowArea = { juce::roundToInt (w * 0.11721612f), juce::roundToInt (h * 0.3f),
                      juce::roundToInt (w * 0.01831502f), juce::roundToInt (h * 0.36f) };
}

void PresetCombo::paint (juce::Graphics& g)
{
    g.setFont (font);
    g.setColour (findColour (juce::ComboBox::textColourId));
    // One line with a minimum horizontal scale of 1, so an over-long name is cut short rather than
    // narrowed.
    g.drawFittedText (getDisplayText(), 0, 0, getWidth(), getHeight(), juce::Justification::centred, 1, 1.0f);
}
