/*
 * Draws horizontal faders as a track line and a thumb image scaled to the fader height. Two
 * sliders share this drawing: one paints directly from its linear range position, and the other
 * goes through a rotary look that receives the slider's own proportional position. Both keep a
 * hover value caption and an optional help label current, refreshing the caption through
 * onValueChange. On each resize, both set the drag sensitivity to the thumb's free travel, so the
 * drag distance matches what is drawn.
 */
#include "SmoothSlider.h"

#include "HoverLabels.h"
#include "SharedIds.h"

#include <BinaryData.h>

#include <algorithm>

namespace
{
    juce::Image loadThumb (bool dark)
    {
        // ImageCache returns a cached image for repeated loads of the same resource, so each fader
        // does not decode its own copy.
        return dark ? juce::ImageCache::getFromMemory (BinaryData::Fader_B_png, BinaryData::Fader_B_pngSize)
                    : juce::ImageCache::getFromMemory (BinaryData::Fader_W_png, BinaryData::Fader_W_pngSize);
    }

    /** Read-only, no text box, pointing hand, relative drag, parameter id property. */
    void setUpFader (juce::Slider& slider, const juce::String& parameterId)
    {
        // The second argument makes the text box read-only; with NoTextBox it is not shown at all.
        slider.setTextBoxStyle (juce::Slider::NoTextBox, true, slider.getTextBoxWidth(), slider.getTextBoxHeight());
        slider.setMouseCursor (juce::MouseCursor::PointingHandCursor);
        // With snapping off, a click does not jump the value to the pointer; a drag moves it
        // relative to where it was.
        slider.setSliderSnapsToMousePosition (false);
        slider.getProperties().set (SharedIds::componentParamId, parameterId);
    }
}

//==============================================================================
float FaderDrawing::thumbWidth (const juce::Image& thumb, int height)
{
    // An empty or zero-height image yields width 0 instead of dividing by zero.
    if (thumb.getHeight() <= 0)
        return 0.0f;

    // Scales the image width by the ratio of fader height to image height; for example a 20×40
    // thumb on a 20-pixel fader is 10 wide.
    return (float) thumb.getWidth() * ((float) height / (float) thumb.getHeight());
}

int FaderDrawing::dragLength (const juce::Image& thumb, int width, int height)
{
    // The travel left once the thumb is placed; a 110-wide fader with a 10-wide thumb gives 100,
    // and the result is never below 1.
    return std::max (1, (int) ((float) width - thumbWidth (thumb, height)));
}

void FaderDrawing::draw (juce::Graphics& g, int width, int height, double p,
                         const juce::Image& thumb, const juce::Image& sizeReference,
                         float trackY, float trackStartX)
{
    const auto w = (float) width;
    const auto h = (float) height;
    // Geometry always comes from the reference image, so both themes place and size the thumb the
    // same way.
    const float thumbW = thumbWidth (sizeReference, height);
    // Same example with p = 0.5: thumbX = (110 − 10) × 0.5 = 50.
    const auto thumbX = (float) ((double) (w - thumbW) * p);

    juce::Path clip;
    // Clips everything drawn after it to a rounded area that stops a pixel past the thumb's centre
    // at its rightmost position and 3 pixels above the bottom.
    clip.addRoundedRectangle (0.0f, 0.0f, std::max (w - thumbW / 2.0f + 1.0f, 0.0f), std::max (h - 3.0f, 0.0f), 5.0f);
    g.reduceClipRegion (clip);

    g.setColour (juce::Colour (0xffebebeb));
    // The track runs from the fixed start to 5 pixels into the thumb, so only the part left of the
    // thumb is drawn.
    g.drawLine (trackStartX, trackY, thumbX + 5.0f, trackY, 1.0f);

    // The thumb at the fader's full height, its proportions kept.
    g.drawImageWithin (thumb, (int) thumbX, 0, (int) thumbW, height, juce::RectanglePlacement::centred);
}

//==============================================================================
SmoothSlider::SmoothSlider (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                            ORMOLabel* help, const juce::String& helpSentence)
    : helpLabel (help),
      helpText (helpSentence),
      thumbImages { loadThumb (true), loadThumb (false) },
      attachment (state, parameterId, *this)
{
    setUpFader (*this, parameterId);
    // The look-free fader refreshes its caption label on every value change, including ones from
    // the parameter.
    onValueChange = [this] { updateCaption(); };
}

SmoothSlider::~SmoothSlider()
{
    // Clears the callback first, so a notification during teardown cannot reach a half-destroyed
    // object.
    onValueChange = nullptr;
}

void SmoothSlider::updateCaption()
{
    HoverLabels::writeValueText (captionLabel, *this, getValue());
}

void SmoothSlider::mouseEnter (const juce::MouseEvent& e)
{
    juce::Slider::mouseEnter (e);

    // The caption is shown and refreshed only when a label has been set.
    if (captionLabel != nullptr)
    {
        HoverLabels::show (captionLabel);
        updateCaption();
    }

    if (isEnabled() && helpMode)
        HoverLabels::showHelp (helpLabel, helpText);
}

void SmoothSlider::mouseExit (const juce::MouseEvent& e)
{
    juce::Slider::mouseExit (e);
    HoverLabels::hide (captionLabel);

    if (isEnabled() && helpMode)
        HoverLabels::hide (helpLabel);
}

void SmoothSlider::paint (juce::Graphics& g)
{
    // Position is linear in the range, ignoring any skew. Example: range −60..0 with value −15
    // gives p = 0.75; a range with no span gives p = 0.
    const double start = getMinimum();
    const double span = std::max (getMaximum(), start) - start;
    const double p = span > 0.0 ? (getValue() - start) / span : 0.0;

    // Index 0 holds the dark-theme thumb and index 1 the light one.
    FaderDrawing::draw (g, getWidth(), getHeight(), p, thumbImages[darkTheme ? 0 : 1], thumbImages[0],
                        (float) getHeight() / 2.0f - 1.0f, 4.5f);
}

void SmoothSlider::resized()
{
    // Skips a zero width, where there is no travel to measure; the base resize still runs
    // afterwards.
    if (getWidth() > 0)
        setMouseDragSensitivity (FaderDrawing::dragLength (thumbImages[0], getWidth(), getHeight()));

    juce::Slider::resized();
}

//==============================================================================
SmoothSliderDoneRight::OrmoAudioLookAndFeel::OrmoAudioLookAndFeel()
    : thumbImages { loadThumb (true), loadThumb (false) }
{
}

void SmoothSliderDoneRight::OrmoAudioLookAndFeel::drawRotarySlider (juce::Graphics& g, int, int, int, int,
                                                                    float sliderPosProportional, float, float,
                                                                    juce::Slider& slider)
{
    const int height = slider.getHeight();
    // Uses the position the slider computes itself, so any skew in the slider's range mapping is
    // applied here.
    FaderDrawing::draw (g, slider.getWidth(), height, (double) sliderPosProportional,
                        thumbImages[darkTheme ? 0 : 1], thumbImages[0],
                        (float) height / 2.0f - 1.7f, 4.75f);
}

SmoothSliderDoneRight::SmoothSliderDoneRight (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                                              ORMOLabel* help, const juce::String& helpSentence)
    : helpLabel (help),
      helpText (helpSentence),
      attachment (state, parameterId, *this)
{
    setLookAndFeel (&look);
    // Horizontal rotary drag lets a sideways drag move the value, and resized sets how many pixels
    // cover the whole range.
    setSliderStyle (juce::Slider::RotaryHorizontalDrag);
    setUpFader (*this, parameterId);
    onValueChange = [this] { updateValueLabel(); };
}

SmoothSliderDoneRight::~SmoothSliderDoneRight()
{
    onValueChange = nullptr;

    // Removes the look only if it is still installed, leaving any look set from outside untouched.
    if (&getLookAndFeel() == &look)
        setLookAndFeel (nullptr);
}

void SmoothSliderDoneRight::updateValueLabel()
{
    HoverLabels::writeValueText (valueLabel, *this, getValue());
}

void SmoothSliderDoneRight::showValueLabel()
{
    // Once set, the flag keeps mouseExit from hiding the value label.
    valueLabelShown = true;
    HoverLabels::show (valueLabel);
    updateValueLabel();
}

void SmoothSliderDoneRight::mouseEnter (const juce::MouseEvent& e)
{
    juce::Slider::mouseEnter (e);

    if (valueLabel != nullptr)
    {
        if (! valueLabelShown)
            HoverLabels::show (valueLabel);

        updateValueLabel();
    }

    if (isEnabled() && helpMode)
        HoverLabels::showHelp (helpLabel, helpText);
}

void SmoothSliderDoneRight::mouseExit (const juce::MouseEvent& e)
{
    juce::Slider::mouseExit (e);

    // A label shown through showValueLabel stays visible after the pointer leaves.
    if (! valueLabelShown)
        HoverLabels::hide (valueLabel);

    if (isEnabled() && helpMode)
        HoverLabels::hide (helpLabel);
}

void SmoothSliderDoneRight::resized()
{
    if (getWidth() > 0)
        setMouseDragSensitivity (FaderDrawing::dragLength (look.thumbImages[0], getWidth(), getHeight()));

    juce::Slider::resized();
}
