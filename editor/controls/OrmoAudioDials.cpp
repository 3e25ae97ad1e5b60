/*
 * Implements the two-parameter dials. The base class turns mouse gestures into normalised writes
 * on the parameter state, and each subclass decides which parameter the pointer picks, how drags
 * and wheel steps move it, what the caption says and where the wedge edges lie. A press records
 * both start values and the active parameter; drags work from those starts, while wheel steps and
 * paint read the current values. Each write is a change gesture of its own through
 * setNormalisedValue. The frequency dial picks by distance to the handle points that the last
 * paint stored, so that picking depends on paint having run.
 */
#include "OrmoAudioDials.h"

#include "HoverLabels.h"
#include "SharedIds.h"

#include <cmath>

namespace
{
    constexpr float pi = juce::MathConstants<float>::pi;

    float clampUnit (float v)
    {
        return juce::jlimit (0.0f, 1.0f, v);
    }
}

//==============================================================================
OrmoAudioDial::OrmoAudioDial (juce::AudioProcessorValueTreeState& state,
                              juce::String firstId,
                              juce::String secondId,
                              ORMOLabel* caption,
                              ORMOLabel* help,
                              juce::String sentence)
    : parameterState (&state),
      firstParameterId (std::move (firstId)),
      secondParameterId (std::move (secondId))
{
    captionLabel = caption;
    helpLabel = help;
    helpText = std::move (sentence);
    // Every 16 ms, about 60 repaints a second, whether or not anything changed.
    startTimer (16);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

OrmoAudioDial::~OrmoAudioDial()
{
    // Stops the timer, so no callback starts after destruction begins.
    stopTimer();
}

void OrmoAudioDial::timerCallback()
{
    repaint();
}

float OrmoAudioDial::getPlainValue (const juce::String& parameterId) const
{
    // A null pointer means the state has no such parameter, and the value reads 0.
    if (auto* value = parameterState->getRawParameterValue (parameterId))
        return value->load();

    return 0.0f;
}

float OrmoAudioDial::getNormalisedValue (const juce::String& parameterId) const
{
    if (auto* parameter = parameterState->getParameter (parameterId))
        return parameter->convertTo0to1 (getPlainValue (parameterId));

    return 0.0f;
}

void OrmoAudioDial::setNormalisedValue (const juce::String& parameterId, float value)
{
    auto* parameter = parameterState->getParameter (parameterId);

    // With no parameter nothing is written and no gesture is opened.
    if (parameter == nullptr)
        return;

    // The parameter would clamp an out-of-range value itself, but its
    // listeners (the host among them) would be told the unclamped one.
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (clampUnit (value));
    parameter->endChangeGesture();
}

void OrmoAudioDial::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    // Picks and records only while enabled; a disabled press leaves the earlier drag state as it
    // was.
    firstSelected = selectsFirst (e);
    dragging = true;
    firstStart = getNormalisedValue (firstParameterId);
    secondStart = getNormalisedValue (secondParameterId);
}

void OrmoAudioDial::mouseDrag (const juce::MouseEvent& e)
{
    if (! isEnabled() || ! dragging)
        return;

    // Measured from the press point rounded to a whole pixel.
    const float dy = e.position.y - (float) juce::roundToInt (e.mouseDownPosition.y);
    // Pixels down divided by 200: dragging 50 pixels down gives travel 0.25.
    setNormalisedValue (getActiveParameterId(), dragTarget (dy / dragPixelsPerRange));
    updateValueText();
}

void OrmoAudioDial::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // Picks again under the pointer at every wheel event, with no enabled check.
    firstSelected = selectsFirst (e);

    // Both targets come from the values before this event, so one event moves
    // the parameter by one step at most, however often the delta drains.
    const auto [downTarget, upTarget] = wheelTargets();
    const auto& id = getActiveParameterId();
    wheelAccumulator += wheel.deltaY;

    // deltaY -0.4 sets the down target twice and carries -0.1 into the next event; the comparisons
    // are strict, so exactly 0.15 makes no step.
    while (wheelAccumulator < -wheelThreshold)
    {
        setNormalisedValue (id, downTarget);
        wheelAccumulator += wheelThreshold;
    }

    while (wheelAccumulator > wheelThreshold)
    {
        setNormalisedValue (id, upTarget);
        wheelAccumulator -= wheelThreshold;
    }

    updateValueText();
}

void OrmoAudioDial::mouseEnter (const juce::MouseEvent&)
{
    if (! isEnabled())
        return;

    // The text is written before the caption shows, so it never appears with a stale value.
    updateValueText();
    HoverLabels::show (captionLabel);

    if (helpMode)
        HoverLabels::showHelp (helpLabel, helpText);
}

void OrmoAudioDial::mouseExit (const juce::MouseEvent&)
{
    if (! isEnabled())
        return;

    HoverLabels::hide (captionLabel);

    if (helpMode)
        HoverLabels::hide (helpLabel);
}

void OrmoAudioDial::mouseDoubleClick (const juce::MouseEvent&)
{
    if (! isEnabled())
        return;

    for (auto* id : { &firstParameterId, &secondParameterId })
        if (auto* parameter = parameterState->getParameter (*id))
            setNormalisedValue (*id, parameter->getDefaultValue());

    updateValueText();
}

void OrmoAudioDial::paintWedge (juce::Graphics& g, float centreTop, float a1, float a2)
{
    // Width less 14, with each subtraction floored at 0: width 100 gives s 86, radius 42 and
    // centre x 50.
    const int s = juce::jmax (juce::jmax (getWidth() - 8, 0) - 6, 0);
    const int t = juce::jmax (juce::jmax (getHeight() - 8, 0) - 6, 0);
    const float radius = (float) s / 2.0f - 1.0f;
    const juce::Point<float> centre (7.0f + (float) s / 2.0f, centreTop + (float) t / 2.0f);

    juce::Path wedge;
    // The arc starts a new subpath; the line to the centre and the close make a pie outline, which
    // is stroked and not filled.
    wedge.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, a1, a2, true);
    wedge.lineTo (centre);
    wedge.closeSubPath();

    // Each handle sits half a radius out along its edge, where the pointer is compared in
    // selectsFirst.
    const auto handleAt = [&] (float angle)
    {
        return juce::Point<float> (centre.x + std::sin (angle) * radius / 2.0f,
                                   centre.y - std::cos (angle) * radius / 2.0f);
    };

    firstHandle = handleAt (a1);
    secondHandle = handleAt (a2);

    g.setColour (juce::Colour (wedgeColour));
    g.strokePath (wedge, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
}

//==============================================================================
bool OrmoAudioFrequencyControl::selectsFirst (const juce::MouseEvent& e) const
{
    // The nearer handle wins; the comparison is strict, so equal distances pick the second one.
    return e.position.getDistanceFrom (secondHandle) > e.position.getDistanceFrom (firstHandle);
}

float OrmoAudioFrequencyControl::dragTarget (float travel) const
{
    if (firstSelected)
        return juce::jmin (clampUnit (firstStart - travel), secondStart - minimumGap);

    // Dragging up lowers the high cut, but never below the start low cut plus the gap.
    return juce::jmax (clampUnit (secondStart + travel), firstStart + minimumGap);
}

std::pair<float, float> OrmoAudioFrequencyControl::wheelTargets() const
{
    const float lo = getNormalisedValue (firstParameterId);
    const float hi = getNormalisedValue (secondParameterId);

    // Wheel up widens the band: the low cut falls, the high cut rises.
    if (firstSelected)
        return { juce::jmin (hi - minimumGap, lo + wheelStep), juce::jmin (hi - minimumGap, lo - wheelStep) };

    return { juce::jmax (lo + minimumGap, hi - wheelStep), juce::jmax (lo + minimumGap, hi + wheelStep) };
}

void OrmoAudioFrequencyControl::updateValueText()
{
    if (captionLabel == nullptr)
        return;

    // Adding 0.5 before truncating rounds to the nearest positive hertz: 999.6 shows 1000.
    const auto hertz = (int) (getPlainValue (getActiveParameterId()) + 0.5f);
    HoverLabels::writeText (captionLabel, (firstSelected ? "HPF: " : "LPF: ") + juce::String (hertz));
}

void OrmoAudioFrequencyControl::mouseMove (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    // Hovering re-picks and refreshes the caption, but the parameter tag is set only on a press.
    firstSelected = selectsFirst (e);
    updateValueText();
}

void OrmoAudioFrequencyControl::mouseDown (const juce::MouseEvent& e)
{
    // The base handler runs first, so the tag names the parameter it just picked.
    OrmoAudioDial::mouseDown (e);

    // Hosts asking which parameter lies under the mouse get the one being dragged.
    if (isEnabled())
        getProperties().set (SharedIds::componentParamId, getActiveParameterId());
}

void OrmoAudioFrequencyControl::paint (juce::Graphics& g)
{
    const float p1 = getNormalisedValue (firstParameterId);
    const float p2 = getNormalisedValue (secondParameterId);

    // One scale for both edges: -135 degrees at 0, +135 degrees at 1.
    const float a1 = p1 * 1.5f * pi - 0.75f * pi;
    // The same mapping as the low cut: p1 0.25 gives -67.5 degrees and p2 0.75 gives 67.5 degrees.
    const float a2 = 0.75f * pi - (1.0f - p2) * 1.5f * pi;
    paintWedge (g, 10.0f, a1, a2);
}

//==============================================================================
bool OrmoAudioGateControl::selectsFirst (const juce::MouseEvent& e) const
{
    // Integer halving: at width 101, x 50.0 already picks the release.
    return e.position.x < (float) (getWidth() / 2);
}

float OrmoAudioGateControl::dragTarget (float travel) const
{
    // Works from the value at the press, so down-drags raise either parameter by travel.
    return clampUnit ((firstSelected ? firstStart : secondStart) + travel);
}

std::pair<float, float> OrmoAudioGateControl::wheelTargets() const
{
    const float v = getNormalisedValue (getActiveParameterId());
    // One step either side of the current value, held to 0..1.
    return { clampUnit (v - wheelStep), clampUnit (v + wheelStep) };
}

void OrmoAudioGateControl::updateValueText()
{
    if (captionLabel == nullptr)
        return;

    const float value = getPlainValue (getActiveParameterId());
    juce::String text;

    if (! firstSelected)
        text = "REL: " + juce::String (value) + " MS";
    else if ((int) value == -60)
        text = "THRSH: OFF";
    else
        text = "THRSH: " + juce::String (value) + " DB";

    HoverLabels::writeText (captionLabel, text);
}

void OrmoAudioGateControl::mouseMove (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    firstSelected = selectsFirst (e);
    // Unlike the damping dial, the tag follows every hover move.
    getProperties().set (SharedIds::componentParamId, getActiveParameterId());
    updateValueText();
}

void OrmoAudioGateControl::paint (juce::Graphics& g)
{
    const float p1 = getNormalisedValue (firstParameterId);
    const float p2 = getNormalisedValue (secondParameterId);

    // Threshold from 315 degrees (0) down to 180 (1), release from 45 up to 180.
    const float a1 = pi + (1.0f - p1) * 0.75f * pi;
    // With both values at 1 the edges meet at 180 degrees, and the wedge shrinks to a single line
    // pointing down.
    const float a2 = pi - (1.0f - p2) * 0.75f * pi;
    paintWedge (g, 5.0f, a1, a2);
}
