/*
 * Draws one level bar: each paint clamps the source's level for the channel into level and fills
 * from that height down with a vertical gradient, while the hover handlers only toggle the linked
 * component.
 */
#include "OrmoAudioPeakMeterSingle.h"

#include <cmath>

OrmoAudioPeakMeterSingle::OrmoAudioPeakMeterSingle (DataSource* sourceToUse, int channelToShow)
    : source (sourceToUse), channel (channelToShow)
{
}

OrmoAudioPeakMeterSingle::~OrmoAudioPeakMeterSingle() = default;

void OrmoAudioPeakMeterSingle::mouseEnter (const juce::MouseEvent&)
{
    if (linkedComponent != nullptr)
        linkedComponent->setVisible (true);
}

void OrmoAudioPeakMeterSingle::mouseExit (const juce::MouseEvent&)
{
    if (linkedComponent != nullptr)
        linkedComponent->setVisible (false);
}

void OrmoAudioPeakMeterSingle::paint (juce::Graphics& g)
{
    // A disabled meter, or one with no source, redraws its previous level.
    if (isEnabled() && source != nullptr)
    {
        const auto read = source->getLevel (channel);

        // A value caught half-written, or a source gone wrong, must not send
        // the bar out of the meter or put NaN into the geometry.
        level = std::isfinite (read) ? juce::jlimit (0.0f, 1.0f, read) : 0.0f;
    }

    const auto width = (float) getWidth();
    const auto height = (float) getHeight();

    const auto opaque = juce::Colour::fromString ("FFff9985");
    const auto barWidth = std::max (width - 0.5f, 0.0f);
    const auto centreX = barWidth * 0.5f + 0.25f;

    juce::ColourGradient fill (opaque.withAlpha (0.0f), centreX, height, opaque, centreX, 0.0f, false);
    fill.addColour (0.5, opaque);

    g.setGradientFill (fill);
    // The top sits at (1 - level) * height: level 0.25 in a 100-high meter starts at 75, and the
    // rectangle's excess below the bottom is clipped.
    g.fillRect (juce::Rectangle<float> (0.25f, (1.0f - level) * height, barWidth, height));
}
