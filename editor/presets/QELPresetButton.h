#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** One of the preset bar's six icon buttons: previous, next, save, load,
    load default and make default.

    It draws one frame of an icon strip (three frames of the same icon at
    rising opacity): the first normally, the second while the mouse is over
    it. Hovering also writes its hover text into its caption label, shows the
    label and asks the parent to lay out again; leaving or pressing hides the
    label. A press runs onClick. Message thread. */
class QELPresetButton  : public juce::Component
{
public:
    /** The button types setType accepts. */
    enum Type
    {
        previousPreset = 0,
        nextPreset = 1,
        savePreset = 2,
        loadPreset = 3,
        loadDefault = 4,
        makeDefault = 5
    };

    QELPresetButton();
    ~QELPresetButton() override;

    /** Loads the type's two icon strips and, for the types that have one,
        its hover text ("SAVE PRESET", "LOAD PRESET", "LOAD DEFAULT",
        "MAKE DEFAULT"). Any other value changes nothing. */
    void setType (int type);

    /** 1 draws the light icons (dark theme), 0 the black ones (light theme). */
    int themeIndex = 0;
    /** Shown with the hover text while hovered; not owned; null for none. */
    juce::Label* captionLabel = nullptr;
    /** Run on a press; empty ignores presses. */
    std::function<void()> onClick;

    const juce::String& getHoverText() const noexcept      { return hoverText; }
    bool isHovering() const noexcept                       { return isHovered; }
    /** [0] black icons for the light theme, [1] light ones for the dark theme. */
    const juce::Image& getStrip (int index) const          { return strips[index]; }

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

private:
    juce::Image strips[2];
    juce::String hoverText;
    bool isHovered = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QELPresetButton)
};
