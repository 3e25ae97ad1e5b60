#pragma once

#include "ORMOLabel.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <utility>

/** What the damping and trim dials share: two parameters of the framework
    parameter state, edited at once and drawn as one orange wedge.

    A dial is a plain component, not a framework slider. It reads both
    parameters from the state whenever it paints or a gesture starts, sets
    them directly (every drag event, wheel step and double-click reset is a
    change gesture of its own) and repaints from a 16 ms timer, so host
    automation shows without a listener. The handlers here run the steps both
    dials share; each dial supplies which parameter the pointer picks, the
    drag and wheel targets, its caption text and its wedge's angles.

    Message thread; paint may also run on the OpenGL rendering thread under
    the message-thread lock. */
class OrmoAudioDial  : public juce::Component,
                       public juce::Timer
{
public:
    /** Stores the arguments (the state must outlive the dial; the labels may
        be null), starts the repaint timer and sets the pointing-hand cursor.
        The dials inherit this constructor. */
    OrmoAudioDial (juce::AudioProcessorValueTreeState& state,
                   juce::String firstParameterId,
                   juce::String secondParameterId,
                   ORMOLabel* captionLabel,
                   ORMOLabel* helpLabel,
                   juce::String helpText);
    ~OrmoAudioDial() override;

    /** Writes the active parameter's text into the caption (no notification);
        nothing without a caption. */
    virtual void updateValueText() = 0;

    /** Updates the caption and shows it; in help mode also writes the help
        sentence into the help label and shows that. */
    void mouseEnter (const juce::MouseEvent&) override;
    /** Hides the caption, and in help mode the help label. */
    void mouseExit (const juce::MouseEvent&) override;
    /** Picks the active parameter under the pointer and records both values
        as the start of a drag. */
    void mouseDown (const juce::MouseEvent&) override;
    /** After a press: sets the active parameter from the vertical travel
        since the press (200 pixels cover a range). */
    void mouseDrag (const juce::MouseEvent&) override;
    /** Both parameters back to their defaults, first then second, one
        gesture each; then updates the caption, as drags and wheel steps do. */
    void mouseDoubleClick (const juce::MouseEvent&) override;
    /** Picks the active parameter under the pointer, then steps it once for
        every 0.15 of accumulated wheel movement; acts even while disabled. */
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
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
    /** Whether the pointer of this event picks the first parameter. */
    virtual bool selectsFirst (const juce::MouseEvent&) const = 0;

    /** The active parameter's new normalised value for a drag of travel
        (pixels since the press / 200), from the values at the press. */
    virtual float dragTarget (float travel) const = 0;

    /** The active parameter's targets for one wheel step down and up, from
        the current values. */
    virtual std::pair<float, float> wheelTargets() const = 0;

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
    edges are the handles and the pointer acts on the nearer one (a tie picks
    the high cut). Dragging up narrows the band, and the low cut stays a
    tenth of the range below the high cut. A press names the dragged
    parameter in "COMPONENT_PARAM_ID". */
class OrmoAudioFrequencyControl  : public OrmoAudioDial
{
public:
    using OrmoAudioDial::OrmoAudioDial;

    /** "HPF: " or "LPF: " and the active frequency in whole hertz. */
    void updateValueText() override;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    /** Smallest distance, in normalised units, between low and high cut. */
    static constexpr float minimumGap = 0.1f;

private:
    bool selectsFirst (const juce::MouseEvent&) const override;
    float dragTarget (float travel) const override;
    std::pair<float, float> wheelTargets() const override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrmoAudioFrequencyControl)
};

//==============================================================================
/** The trim dial: "gateThreshold" (first, the wedge's left edge) and
    "gateRelease" (second, the right edge). The wedge opens from the bottom of
    the dial; the pointer acts on the parameter of the half it is over (x
    below width / 2 in whole units: the threshold), and dragging down raises
    either value. Hovering names that parameter in "COMPONENT_PARAM_ID". */
class OrmoAudioGateControl  : public OrmoAudioDial
{
public:
    using OrmoAudioDial::OrmoAudioDial;

    /** "THRSH: <dB> DB" ("THRSH: OFF" at -60) or "REL: <ms> MS". */
    void updateValueText() override;

    void mouseMove (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    bool selectsFirst (const juce::MouseEvent&) const override;
    float dragTarget (float travel) const override;
    std::pair<float, float> wheelTargets() const override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrmoAudioGateControl)
};
