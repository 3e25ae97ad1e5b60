#pragma once

#include "ORMOLabel.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** One round selector of a shimmer choice row ("shimmerMultiplier" or
    "shimmerFreq"): a slider attached to the choice parameter that paints a
    dot, filled while the parameter's value is the selector's own value and
    the selector is enabled, ringed always.

    A click (a release inside the selector, not with Ctrl and Alt held)
    selects its value and, while the power parameter ("shimmerPower") is
    off, switches it on inside a change gesture of its own. It works while
    the selector is greyed (shimmer off); only eco mode blocks it. No drag, no
    double-click reset; the wheel is the framework slider's.

    The periodic update writes darkTheme, shimmerOn, ecoOn and helpMode and
    then calls updateState. Message thread. */
class SmoothTrigger2 : public juce::Slider
{
public:
    SmoothTrigger2 (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                    const juce::String& powerParameterId, float triggerValue,
                    ORMOLabel* captionLabel, ORMOLabel* helpLabel, const juce::String& helpText);
    ~SmoothTrigger2() override;

    /** Enabled at alpha 0.85 (dark theme) or 1.0 while shimmer is on and eco
        mode off; otherwise disabled at alpha 0.5. Repaints. */
    void updateState();

    /** Writes the text of the selector's own value (not the current one)
        into the caption. */
    void updateCaption();

    float getTriggerValue() const noexcept          { return triggerValue; }

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent&) override {}
    void mouseDrag (const juce::MouseEvent&) override {}
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent&) override {}
    void paint (juce::Graphics& g) override;

    bool darkTheme = false;
    ORMOLabel* captionLabel = nullptr;
    ORMOLabel* helpLabel = nullptr;
    juce::String helpText;
    /** "shimmerPower" is on. */
    bool shimmerOn = true;
    /** Eco mode is on: clicks and the caption are blocked. */
    bool ecoOn = false;
    bool helpMode = false;

private:
    float triggerValue = 0.0f;
    juce::String powerParameterId;
    juce::AudioProcessorValueTreeState* parameterState = nullptr;
    juce::AudioProcessorValueTreeState::SliderAttachment attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SmoothTrigger2)
};
