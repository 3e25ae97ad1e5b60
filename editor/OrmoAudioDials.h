#pragma once

#include "ORMOLabel.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** What the damping and trim dials share: two parameters of the framework
    parameter state, edited at once and drawn as one orange wedge.

    A dial is a plain component, not a framework slider. It reads both
    parameters from the state whenever it paints or a gesture starts, sets
    them directly (every drag event, wheel step and double-click reset is a
    change gesture of its own) and repaints from a 16 ms timer, so host
    automation shows without a listener. The subclass picks which of the
    two parameters the mouse acts on and writes the caption text.

    Message thread; paint may also run on the OpenGL rendering thread under
    the message-thread lock. */
class OrmoAudioDial  : public juce::Component,
                       public juce::Timer
{
public:
    ~OrmoAudioDial() override;

    /** Writes the active parameter's text into the caption (no notification);
        nothing without a caption. */
    virtual void updateValueText() = 0;

    /** Updates the caption and shows it; in help mode also writes the help
        sentence into the help label and shows that. */
    void mouseEnter (const juce::MouseEvent&) override;
    /** Hides the caption, and in help mode the help label. */
    void mouseExit (const juce::MouseEvent&) override;
    /** Both parameters back to their defaults, first then second, one gesture each. */
    void mouseDoubleClick (const juce::MouseEvent&) override;
    /** Repaints the whole dial. */
    void timerCallback() override;

    /** The hover members (see HoverLabels.h): the caption that shows the
        active parameter's text and the help label that shows helpText in
        help mode; either may be null. helpMode is written by the editor's
        periodic update from "helpModeID". */
    ORMOLabel* captionLabel = nullptr;
    ORMOLabel* helpLabel = nullptr;
    juce::String helpText { "HELP TEXT" };
    bool helpMode = false;

    bool isFirstSelected() const noexcept                   { return firstSelected; }
    float getWheelAccumulator() const noexcept              { return wheelAccumulator; }
    /** The two handle points as the last paint placed them. */
    juce::Point<float> getFirstHandle() const noexcept      { return firstHandle; }
    juce::Point<float> getSecondHandle() const noexcept     { return secondHandle; }

    /** Stroke colour of the wedge. */
    static constexpr juce::uint32 wedgeColour = 0xffff9f00;
    /** Vertical drag distance, in pixels, that covers a whole range. */
    static constexpr float dragPixelsPerRange = 200.0f;
    /** Wheel movement that makes one step, and the step in normalised units. */
    static constexpr float wheelThreshold = 0.15f;
    static constexpr float wheelStep = 0.01f;

protected:
    OrmoAudioDial (juce::AudioProcessorValueTreeState& state,
                   juce::String firstParameterId,
                   juce::String secondParameterId,
                   ORMOLabel* captionLabel,
                   ORMOLabel* helpLabel,
                   juce::String helpText);

    /** The parameter's current plain value mapped to 0..1 by its own range;
        0 for a missing parameter. */
    float getNormalisedValue (const juce::String& parameterId) const;
    float getPlainValue (const juce::String& parameterId) const;

    /** Sets a normalised value as one change gesture: begin, set and notify
        the host and listeners, end. The value is held to 0..1 first. */
    void setNormalisedValue (const juce::String& parameterId, float value);

    const juce::String& getActiveParameterId() const noexcept
    {
        return firstSelected ? firstParameterId : secondParameterId;
    }

    /** Records the press: dragging from now on, and both values at this moment. */
    void beginDrag();
    /** The pointer's vertical travel since the press, the press point rounded to a pixel. */
    static float dragDistance (const juce::MouseEvent&);

    /** Runs the wheel's step rule: adds the delta to the accumulator, then
        sets the active parameter to downTarget once for every whole
        threshold below zero and to upTarget once for every whole threshold
        above it, keeping the remainder. */
    void applyWheelSteps (float deltaY, float downTarget, float upTarget);

    /** Strokes the wedge between angles a1 and a2 (clockwise from 12 o'clock)
        around the centre (7 + s/2, centreTop + t/2) and records the handle
        points half a radius out along each edge. */
    void paintWedge (juce::Graphics&, float centreTop, float a1, float a2);

    float wheelAccumulator = 0.0f;
    bool dragging = false;
    bool firstSelected = true;
    float firstStart = 0.0f;
    float secondStart = 0.0f;
    juce::Point<float> firstHandle, secondHandle;
    juce::AudioProcessorValueTreeState* parameterState;
    const juce::String firstParameterId, secondParameterId;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrmoAudioDial)
};

//==============================================================================
/** The damping dial: "loCut" (first) and "hiCut" (second). The wedge spans
    from the low-cut angle to the high-cut angle on one 270 degree scale; its
    edges are the handles and the mouse acts on the nearer one. Dragging up
    narrows the band, and the low cut always stays a tenth of the range below
    the high cut. */
class OrmoAudioFrequencyControl  : public OrmoAudioDial
{
public:
    OrmoAudioFrequencyControl (juce::AudioProcessorValueTreeState& state,
                               juce::String firstParameterId,
                               juce::String secondParameterId,
                               ORMOLabel* captionLabel,
                               ORMOLabel* helpLabel,
                               juce::String helpText);

    /** "HPF: " or "LPF: " and the active frequency in whole hertz. */
    void updateValueText() override;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;

    /** Smallest distance, in normalised units, between low and high cut. */
    static constexpr float minimumGap = 0.1f;

private:
    /** True when the point is nearer the first handle; a tie picks the second. */
    bool isNearerFirstHandle (juce::Point<float>) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrmoAudioFrequencyControl)
};

//==============================================================================
/** The trim dial: "gateThreshold" (first, the wedge's left edge) and
    "gateRelease" (second, the right edge). The wedge opens from the bottom of
    the dial; the mouse acts on the parameter of the half it is over, and
    dragging down raises either value. */
class OrmoAudioGateControl  : public OrmoAudioDial
{
public:
    OrmoAudioGateControl (juce::AudioProcessorValueTreeState& state,
                          juce::String firstParameterId,
                          juce::String secondParameterId,
                          ORMOLabel* captionLabel,
                          ORMOLabel* helpLabel,
                          juce::String helpText);

    /** "THRSH: <dB> DB" ("THRSH: OFF" at -60) or "REL: <ms> MS". */
    void updateValueText() override;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;

private:
    /** The left half (x below width / 2 in whole units) selects the threshold. */
    bool isOverLeftHalf (const juce::MouseEvent&) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrmoAudioGateControl)
};
