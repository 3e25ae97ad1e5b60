#pragma once

#include "ORMOLabel.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The horizontal faders' look: a thin light track from the left end to a
    thumb picture drawn at the fader's full height, all clipped by a rounded
    rectangle that trims the thumb's bottom 3 pixels and, at the right end,
    up to its right half. Nothing is drawn right of the thumb. */
namespace FaderDrawing
{
    /** The thumb's width at the fader's height, keeping the picture's
        proportions: 133 x 61 pictures give 34.885 at a height of 16. */
    float thumbWidth (const juce::Image& thumb, int height);

    /** Pixels of drag for the whole range: the thumb's travel, truncated, at
        least 1 so that a very narrow fader still drags. */
    int dragLength (const juce::Image& thumb, int width, int height);

    /** Draws the fader at proportion p (0 .. 1) over (0, 0, width, height):
        the track at trackY from trackStartX to the thumb's left edge + 5,
        then the picture thumb. thumbWidth comes from sizeReference. */
    void draw (juce::Graphics& g, int width, int height, double p,
               const juce::Image& thumb, const juce::Image& sizeReference,
               float trackY, float trackStartX);
}

/** A fader that paints itself: "ducker" and "dryWet". Relative drag over the
    thumb's travel (a press alone does not move it), wheel and double-click
    reset are the framework slider's. Its caption (set by the owner) shows
    the value text while hovered. */
class SmoothSlider : public juce::Slider
{
public:
    SmoothSlider (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                  ORMOLabel* helpLabel, const juce::String& helpText);
    ~SmoothSlider() override;

    /** Writes the value text of the current value into the caption. */
    void updateCaption();

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Dark theme: the Fader_B thumb; light theme: Fader_W. */
    bool darkTheme = true;
    ORMOLabel* captionLabel = nullptr;
    ORMOLabel* helpLabel = nullptr;
    juce::String helpText;
    bool helpMode = false;

private:
    juce::Image thumbImages[2];
    juce::AudioProcessorValueTreeState::SliderAttachment attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SmoothSlider)
};

/** A time fader, drawn by its look, with a linked read-out (ORMOLabel2) that
    shows its value text. Once showValueLabel has run, the read-out stays
    visible (its visibility is then the owner's); before that it shows only
    while the fader is hovered. */
class SmoothSliderDoneRight : public juce::Slider
{
public:
    class OrmoAudioLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        OrmoAudioLookAndFeel();

        /** Draws the fader from the slider's own size; the rectangle and the
            angles passed in are ignored. */
        void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPosProportional,
                               float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

        /** Dark theme: the Fader_B thumb; light theme: Fader_W. */
        bool darkTheme = true;
        juce::Image thumbImages[2];
    };

    SmoothSliderDoneRight (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                           ORMOLabel* helpLabel, const juce::String& helpText);
    ~SmoothSliderDoneRight() override;

    /** Shows the read-out for good and writes the value text into it. */
    void showValueLabel();

    /** Writes the value text of the current value into the read-out. */
    void updateValueLabel();

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void resized() override;

    OrmoAudioLookAndFeel& getLook() noexcept        { return look; }
    bool isValueLabelShown() const noexcept         { return valueLabelShown; }

    /** The read-out; set by the owner. */
    ORMOLabel2* valueLabel = nullptr;
    ORMOLabel* helpLabel = nullptr;
    juce::String helpText;
    bool helpMode = false;

private:
    bool valueLabelShown = false;
    juce::AudioProcessorValueTreeState::SliderAttachment attachment;
    OrmoAudioLookAndFeel look;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SmoothSliderDoneRight)
};
