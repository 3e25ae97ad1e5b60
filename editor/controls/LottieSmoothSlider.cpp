/*
 * Implements the animated controls: a slider base whose own drawing is empty while an
 * RLottieComponent child shows the frame for the value, a continuous knob that maps the normalised
 * value to animation progress, a stepped switch that maps the plain value to a frame index, and a
 * room-size switch that picks its step from the click height. Every value change reaches the
 * picture through onValueChange, which calls updateAnimationFrame. Parameter values are read from
 * the ParameterManager rather than from the slider, and they read 0 when the manager is null.
 * Switch clicks set the value asynchronously, so the frame catches up on a later message.
 */
#include "LottieSmoothSlider.h"

#include "HoverLabels.h"
#include "SharedIds.h"

#include <algorithm>
#include <cmath>

LottieControl::LottieControl (juce::AudioProcessorValueTreeState& state, const juce::String& id,
                              ORMOLabel* caption, ORMOLabel* help, const juce::String& helpSentence,
                              const juce::String& animationJson, RLottieManager* manager,
                              ParameterManager* parameters)
    : captionLabel (caption),
      helpLabel (help),
      helpText (helpSentence),
      attachment (state, id, *this),
      parameterId (id),
      parameterManager (parameters),
      lottie (manager)
{
    // The look is a member; the destructor removes it before the member is destroyed.
    setLookAndFeel (&look);
    setSliderStyle (juce::Slider::RotaryVerticalDrag);
    setTextBoxStyle (juce::Slider::NoTextBox, true, getTextBoxWidth(), getTextBoxHeight());
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    // Integer truncation of 80 percent: the framework default of 250 pixels becomes 200.
    setMouseDragSensitivity ((int) ((float) getMouseDragSensitivity() * 0.8f));
    // The attachment has already set the initial value by now, so that value triggers nothing;
    // each derived constructor shows its first frame itself.
    onValueChange = [this] { updateAnimationFrame(); };
    getProperties().set (SharedIds::componentParamId, parameterId);

    lottie.setVisible (true);
    addAndMakeVisible (lottie);
    lottie.setAnimation (animationJson);
    // Sent to the back, so other children draw above the animation.
    lottie.toBack();
    // The child takes no clicks, so every press and drag reaches the slider.
    lottie.setInterceptsMouseClicks (false, false);
}

LottieControl::~LottieControl()
{
    // Cleared so that no value change after this point calls updateAnimationFrame, which is pure
    // here once the derived part is gone.
    onValueChange = nullptr;

    // Only clears the look if it is still ours, so a look set by another owner stays in place.
    if (&getLookAndFeel() == &look)
        setLookAndFeel (nullptr);
}

float LottieControl::getNormalisedParameterValue() const
{
    return parameterManager != nullptr ? parameterManager->getNormalisedValue (parameterId) : 0.0f;
}

float LottieControl::getPlainParameterValue() const
{
    return parameterManager != nullptr ? parameterManager->getRawValue (parameterId) : 0.0f;
}

void LottieControl::showFrame (int frame)
{
    // Out-of-range frames are ignored: in a 3-frame animation, frame 3 draws nothing and leaves
    // the last frame in place.
    if (const auto* animation = lottie.getAnimation(); animation != nullptr && frame < animation->getTotalFrames())
    {
        lottie.setFrame (frame);
        lottie.repaint();
    }
}

void LottieControl::mouseEnter (const juce::MouseEvent& e)
{
    juce::Slider::mouseEnter (e);
    // Runs before the enabled check, so a disabled switch still falls back to frame 0 on hover.
    updateAnimationFrame();

    // A disabled control shows no labels.
    if (! isEnabled())
        return;

    HoverLabels::show (captionLabel);

    if (helpMode)
        HoverLabels::showHelp (helpLabel, helpText);
}

void LottieControl::mouseExit (const juce::MouseEvent& e)
{
    juce::Slider::mouseExit (e);

    if (! isEnabled())
        return;

    HoverLabels::hide (captionLabel);

    if (helpMode)
        HoverLabels::hide (helpLabel);
}

void LottieControl::resized()
{
    juce::Slider::resized();
    // std::max keeps the child's size from going negative.
    lottie.setBounds (0, 0, std::max (getWidth(), 0), std::max (getHeight(), 0));
}

//==============================================================================
LottieSmoothSlider::LottieSmoothSlider (juce::AudioProcessorValueTreeState& state, const juce::String& id,
                                        ORMOLabel* caption, ORMOLabel* help, const juce::String& helpSentence,
                                        const juce::String& animationJson, RLottieManager* manager,
                                        ParameterManager* parameters)
    : LottieControl (state, id, caption, help, helpSentence, animationJson, manager, parameters)
{
    lottie.setProgress ((double) getNormalisedParameterValue());
    lottie.repaint();
}

void LottieSmoothSlider::updateAnimationFrame()
{
    // The caption takes the slider's own value, while the picture takes the manager's normalised
    // value.
    HoverLabels::writeValueText (captionLabel, *this, getValue());
    lottie.setProgress ((double) getNormalisedParameterValue());
    lottie.repaint();
}

//==============================================================================
LottieSmoothSwitch::LottieSmoothSwitch (juce::AudioProcessorValueTreeState& state, const juce::String& id,
                                        ORMOLabel* caption, ORMOLabel* help, const juce::String& helpSentence,
                                        const juce::String& animationJson, RLottieManager* manager,
                                        ParameterManager* parameters)
    : LottieControl (state, id, caption, help, helpSentence, animationJson, manager, parameters)
{
    const auto value = isEnabled() ? getPlainParameterValue() : 0.0f;
    // Rounds to the nearest step: a plain value of 1.6 shows frame 2.
    showFrame (juce::roundToInt (value));
    // showFrame repaints only when it changes the frame; this repaint also covers the skipped
    // case.
    lottie.repaint();
}

void LottieSmoothSwitch::updateAnimationFrame()
{
    HoverLabels::writeValueText (captionLabel, *this, getValue());

    // A disabled switch (resolution in eco mode) shows its first frame.
    const auto value = isEnabled() ? getPlainParameterValue() : 0.0f;
    showFrame (juce::roundToInt (value));
    lottie.repaint();
}

void LottieSmoothSwitch::mouseDown (const juce::MouseEvent& e)
{
    juce::Slider::mouseDown (e);
}

void LottieSmoothSwitch::mouseDrag (const juce::MouseEvent& e)
{
    // While disabled, a drag leaves the value alone; only the click in mouseUp can change it.
    if (isEnabled())
        juce::Slider::mouseDrag (e);
}

bool LottieSmoothSwitch::isClick (const juce::MouseEvent& e)
{
    // The distance is a whole number of pixels, and exactly 10 still counts as a click.
    return e.getDistanceFromDragStart() <= 10;
}

void LottieSmoothSwitch::mouseUp (const juce::MouseEvent& e)
{
    // The base handler runs first, which ends any drag gesture before the click is read.
    juce::Slider::mouseUp (e);

    if (! isClick (e))
        return;

    // Left, middle or right third; deliberately regardless of the enabled state.
    const int third = getWidth() / 3;
    const int x = e.x;
    // Width 90 gives thirds of 30: x 29 selects 0, x 30 selects 1, x 60 selects 2; below width 3
    // the third is 0 and every click selects 2.
    const double value = x < third ? 0.0 : (x < 2 * third ? 1.0 : 2.0);
    setValue (value, juce::sendNotificationAsync);
}

//==============================================================================
void SizeSlider::mouseUp (const juce::MouseEvent& e)
{
    juce::Slider::mouseUp (e);

    if (! isClick (e))
        return;

    // The travel is the height less 9 pixels at each end, never negative.
    const int h = std::max (0, getHeight() - 18);
    // Height 118 gives h 100 and a step of 25 pixels: y 9 gives 4, y 59 gives 2 and y 109 gives 0;
    // clicks in the margins round to 4 or 0.
    const float position = ((float) (h + 9) - e.position.y) / ((float) h * 0.25f);

    // A control 18 pixels high or less has no travel; a click on it selects nothing.
    if (! std::isfinite (position))
        return;

    // The slider holds the rounded value to its range and sends the change later.
    setValue ((double) std::round (position), juce::sendNotificationAsync);
}
