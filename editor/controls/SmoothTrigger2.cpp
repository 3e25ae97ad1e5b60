/*
 * A slider drawn as one round choice selector: the attachment keeps its value in step with the
 * choice parameter, and every value change rewrites the caption. The owner sets the flags and
 * calls updateState to enable or grey it, and paint fills the dot from the enabled state and the
 * rounded value. Only mouseUp writes the parameter, and it then turns the power parameter on if
 * that is off.
 */
#include "SmoothTrigger2.h"

#include "HoverLabels.h"
#include "SharedIds.h"

#include <algorithm>

SmoothTrigger2::SmoothTrigger2 (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                                const juce::String& powerId, float value,
                                ORMOLabel* caption, ORMOLabel* help, const juce::String& helpSentence)
    : captionLabel (caption),
      helpLabel (help),
      helpText (helpSentence),
      triggerValue (value),
      powerParameterId (powerId),
      parameterState (&state),
      attachment (state, parameterId, *this)
{
    // No value box: it would have no room on the 8 x 8 selector anyway.
    setTextBoxStyle (juce::Slider::NoTextBox, true, getTextBoxWidth(), getTextBoxHeight());
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    getProperties().set (SharedIds::componentParamId, parameterId);
    onValueChange = [this] { updateCaption(); };
}

SmoothTrigger2::~SmoothTrigger2()
{
    // Cleared before the attachment member is destroyed, so a late value change no longer reaches
    // updateCaption.
    onValueChange = nullptr;
}

void SmoothTrigger2::updateState()
{
    if (shimmerOn && ! ecoOn)
    {
        setEnabled (true);
        setAlpha (darkTheme ? 0.85f : 1.0f);
    }
    else
    {
        setEnabled (false);
        setAlpha (0.5f);
    }

    repaint();
}

void SmoothTrigger2::updateCaption()
{
    // Passes triggerValue, not getValue, so each selector of a row shows its own choice's text.
    HoverLabels::writeValueText (captionLabel, *this, (double) triggerValue);
}

void SmoothTrigger2::mouseEnter (const juce::MouseEvent& e)
{
    juce::Slider::mouseEnter (e);
    updateCaption();

    if (! ecoOn)
        HoverLabels::show (captionLabel);

    if (helpMode)
        HoverLabels::showHelp (helpLabel, helpText);
}

void SmoothTrigger2::mouseExit (const juce::MouseEvent& e)
{
    juce::Slider::mouseExit (e);

    if (! ecoOn)
        HoverLabels::hide (captionLabel);

    if (helpMode)
        HoverLabels::hide (helpLabel);
}

void SmoothTrigger2::mouseUp (const juce::MouseEvent& e)
{
    if (e.mods.isCtrlDown() && e.mods.isAltDown())
        return;

    // A press that leaves the selector before it is released selects nothing.
    if (e.x < 0 || e.y < 0 || e.x >= getWidth() || e.y >= getHeight())
        return;

    if (ecoOn)
        return;

    setValue ((double) triggerValue, juce::sendNotificationAsync);

    // Below 0.5 the power parameter counts as off; an unknown id yields null and skips the switch.
    if (auto* power = parameterState->getParameter (powerParameterId); power != nullptr && power->getValue() < 0.5f)
    {
        power->beginChangeGesture();
        power->setValueNotifyingHost (1.0f);
        power->endChangeGesture();
    }
}

void SmoothTrigger2::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    g.setColour (juce::Colour (0xff329bff));

    // roundToInt lets a value such as 1.9999 still match selector 2; a disabled selector shows
    // only its ring.
    if ((float) juce::roundToInt (getValue()) == triggerValue && isEnabled())
        g.fillEllipse (0.0f, 0.0f, w, h);

    g.drawEllipse (0.5f, 0.5f, std::max (w - 1.0f, 0.0f), std::max (h - 1.0f, 0.0f), 1.0f);
}
