#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A look for combo boxes, popup menus and labels in the preset bar's
    typeface and colours: the combo box itself draws nothing, popup menus get
    a flat background, plain rows and a chevron for their scroll arrows, and
    labels take the look's own text colour (the highlighted one while the
    mouse is over them).

    The theme keeps its colours in step; it takes effect only for a
    component that is given it with setLookAndFeel. Message thread. */
class PresetComboLNF  : public juce::LookAndFeel_V4
{
public:
    PresetComboLNF();

    //==============================================================================
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox& box, juce::Label& label) override;

    //==============================================================================
    void drawPopupMenuBackground (juce::Graphics& g, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                            bool isSeparator, bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                            const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;
    void drawPopupMenuUpDownArrow (juce::Graphics& g, int width, int height, bool isScrollUpArrow) override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;
    int getPopupMenuBorderSize() override;

    //==============================================================================
    void drawLabel (juce::Graphics& g, juce::Label& label) override;

    /** Three 28 x 28 frames of a right-pointing chevron. */
    const juce::Image& getArrowImage() const noexcept      { return arrowImage; }
    const juce::Font& getFont() const noexcept             { return font; }

private:
    juce::Image arrowImage;
    juce::Font font;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetComboLNF)
};
