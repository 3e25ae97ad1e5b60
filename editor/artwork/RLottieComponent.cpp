/*
 * Holds an optional LottieAnimation and a frame number. The setters only store the frame and
 * repaint; paint then hands the frame to the animation, which clamps it and rasterises only when
 * it differs from the frame the image holds. resized keeps the animation's logical size equal to
 * the component's.
 */
#include "RLottieComponent.h"

#include <cmath>
#include <limits>

RLottieComponent::RLottieComponent (RLottieManager* lottieManager)
    : manager (lottieManager)
{
    setOpaque (false);
}

RLottieComponent::~RLottieComponent() = default;

void RLottieComponent::setAnimation (const juce::String& json)
{
    animation = std::make_unique<LottieAnimation> (manager.get(), json);
    // The scale is set before resized, so the image allocated there is already twice the component
    // size.
    animation->setScale (2.0f);
    currentFrame = 0;
    resized();
    repaint();
}

void RLottieComponent::setFrame (int n)
{
    if (animation == nullptr)
        return;

    if (n < animation->getTotalFrames())
        currentFrame = n;

    repaint();
}

void RLottieComponent::setProgress (double x)
{
    if (animation == nullptr)
        return;

    const double p = reversed ? 1.0 - x : x;
    // With 60 frames and x = 0.5 this gives floor (59 x 0.5) = 29; reversed, x = 0.25 gives p =
    // 0.75 and frame 44.
    const double frame = std::floor ((animation->getTotalFrames() - 1) * p);

    // Values from outside 0 .. 1 (or not numbers at all) must not overflow
    // the conversion; paint clamps the frame to the animation anyway.
    if (std::isnan (frame))
        currentFrame = 0;
    else
        currentFrame = static_cast<int32_t> (juce::jlimit (static_cast<double> (std::numeric_limits<int32_t>::min()),
                                                           static_cast<double> (std::numeric_limits<int32_t>::max()),
                                                           frame));
    repaint();
}

void RLottieComponent::setReversed()
{
    reversed = true;
    repaint();
}

void RLottieComponent::paint (juce::Graphics& g)
{
    if (animation == nullptr)
        return;

    animation->setFrame (currentFrame);
    animation->render (g);
}

void RLottieComponent::resized()
{
    if (animation != nullptr)
        animation->setSize (getWidth(), getHeight());
}

void RLottieComponent::timerCallback()
{
    if (animation == nullptr || animation->getTotalFrames() < 1)
        return;

    // Widened to 64 bits, so incrementing the int maximum cannot overflow before the modulo.
    currentFrame = static_cast<int32_t> ((static_cast<int64_t> (currentFrame) + 1) % animation->getTotalFrames());
    repaint();
}
