#pragma once

#include "PresetManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The preset name bar: the current preset's name in upper case, centred.
    Two hidden hit areas near its left end step to the previous and the next
    preset through the library; a click anywhere else shows or hides the
    preset browser. It draws no frame and no arrows.

    The name follows the library's presetChanged; the load-default action
    shows "DEFAULT PRESET" until the library next reports a preset. The text
    colour is the component's juce::ComboBox::textColourId, which the theme
    sets. Message thread. */
class PresetCombo  : public juce::Component,
                     public PresetManager::PresetManagerListener
{
public:
    /** Registers with the library, which reports the current preset at once.
        The window is the browser whose visibility a click toggles; neither is
        owned, and both must outlive the bar. */
    PresetCombo (PresetManager& manager, juce::Component& window);
    ~PresetCombo() override;

    /** Shows "DEFAULT PRESET" (an entry without a file). */
    void showDefaultPresetName();

    const PresetInfo& getShownPreset() const noexcept          { return shownPreset; }
    /** What paint writes: the shown preset's name in upper case. */
    juce::String getDisplayText() const;
    const juce::Font& getFont() const noexcept                 { return font; }
    juce::Rectangle<int> getPreviousArrowArea() const noexcept { return previousArrowArea; }
    juce::Rectangle<int> getNextArrowArea() const noexcept     { return nextArrowArea; }

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    void presetChanged (const PresetInfo& current) override;
    void presetListChanged() override {}

private:
    PresetInfo shownPreset;
    juce::Component* presetWindow;
    PresetManager* presetManager;
    juce::Font font;
    juce::Rectangle<int> previousArrowArea, nextArrowArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetCombo)
};
