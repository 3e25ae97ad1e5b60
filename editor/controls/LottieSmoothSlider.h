#pragma once

#include "ORMOLabel.h"
#include "ParameterManager.h"
#include "RLottieComponent.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** What the animated knobs and switches share: a framework slider attached to
    its parameter, drawing nothing itself (its look's rotary drawing is empty)
    while an RLottieComponent child, behind every mouse event, shows the frame
    that the parameter's value selects. Vertical drag, 200 pixels for the
    whole range; double-click resets to the parameter's default and the wheel
    steps the value (both the framework slider's). On hover the caption label
    shows the value text and, in help mode, the help label the help sentence
    (HoverLabels.h).

    The frame follows every value change (mouse, host automation, preset
    loads) through the slider's value-change action, updateAnimationFrame,
    which the owner may also run directly: the tone knob after
    getLottie().setReversed(), the resolution switch after its enabled state
    changes.

    Message thread only. */
class LottieControl : public juce::Slider
{
public:
    /** The controls' look: it draws nothing, the animation is the picture. */
    class OrmoAudioLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        void drawRotarySlider (juce::Graphics&, int, int, int, int, float, float, float, juce::Slider&) override {}
    };

    ~LottieControl() override;

    /** Writes the value text into the caption and moves the animation to the
        frame for the parameter's current value. */
    virtual void updateAnimationFrame() = 0;

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void resized() override;

    RLottieComponent& getLottie() noexcept              { return lottie; }
    const juce::String& getParameterId() const noexcept { return parameterId; }

    ORMOLabel* captionLabel = nullptr;
    ORMOLabel* helpLabel = nullptr;
    juce::String helpText;
    /** Help mode is on; the periodic update writes it. */
    bool helpMode = false;

protected:
    /** Attaches to parameterId in state (nothing is attached when state has
        no such parameter) and loads animationJson into the child. The derived
        class shows the first frame. */
    LottieControl (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                   ORMOLabel* captionLabel, ORMOLabel* helpLabel, const juce::String& helpText,
                   const juce::String& animationJson, RLottieManager* manager,
                   ParameterManager* parameterManager);

    /** The parameter's normalised or plain value; 0 when it is missing. */
    float getNormalisedParameterValue() const;
    float getPlainParameterValue() const;

    /** Shows frame when an animation is loaded and has more frames than that. */
    void showFrame (int frame);

    OrmoAudioLookAndFeel look;
    juce::AudioProcessorValueTreeState::SliderAttachment attachment;
    juce::String parameterId;
    ParameterManager* parameterManager = nullptr;
    RLottieComponent lottie;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LottieControl)
};

/** A continuous knob: frame floor ((totalFrames - 1) x p), p the parameter's
    normalised value, so skewed ranges move the picture evenly with the
    knob's travel. */
class LottieSmoothSlider : public LottieControl
{
public:
    LottieSmoothSlider (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                        ORMOLabel* captionLabel, ORMOLabel* helpLabel, const juce::String& helpText,
                        const juce::String& animationJson, RLottieManager* manager,
                        ParameterManager* parameterManager);

    void updateAnimationFrame() override;
};

/** A stepped switch with one animation frame per step: the frame is the
    parameter's plain value (frame 0 while disabled). A click (press and
    release within 10 pixels) on the left, middle or right third selects 0, 1
    or 2, also while disabled; it drags only while enabled. */
class LottieSmoothSwitch : public LottieControl
{
public:
    LottieSmoothSwitch (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                        ORMOLabel* captionLabel, ORMOLabel* helpLabel, const juce::String& helpText,
                        const juce::String& animationJson, RLottieManager* manager,
                        ParameterManager* parameterManager);

    void updateAnimationFrame() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

protected:
    /** The rounded distance from press to release is short enough for a click. */
    static bool isClick (const juce::MouseEvent& e);
};

/** The room-size switch: a click selects one of five positions by its
    height, 4 at the top and 0 at the bottom, over the control's height less
    9 pixels at each end. */
class SizeSlider : public LottieSmoothSwitch
{
public:
    using LottieSmoothSwitch::LottieSmoothSwitch;

    void mouseUp (const juce::MouseEvent& e) override;
};
