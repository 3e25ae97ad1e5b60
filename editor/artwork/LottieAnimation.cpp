#include "LottieAnimation.h"

#include <cmath>
#include <limits>

namespace
{
    /** w x scale in single precision, rounded to the nearest integer with ties
        to even; 0 for products that are not finite or do not fit an int. */
    int pixelSize (int logical, float scale)
    {
        const float product = static_cast<float> (logical) * scale;

        if (! std::isfinite (product) || product < 0.0f
             || product >= static_cast<float> (std::numeric_limits<int>::max()))
            return 0;

        return static_cast<int> (std::nearbyint (product));
    }
}

LottieAnimation::LottieAnimation (RLottieManager* owner, const juce::String& json)
    : manager (owner)
{
    if (owner == nullptr)
        return;

    const auto& entries = owner->getEntryPoints();
    renderFunction = entries.render;

    if (entries.create == nullptr)
        return;

    animationHandle = owner->createAnimation (json);

    if (animationHandle != nullptr)
    {
        // A frame count past the int range could not be addressed anyway.
        totalFrames = static_cast<int32_t> (juce::jmin (owner->getTotalFrames (animationHandle),
                                                        static_cast<size_t> (std::numeric_limits<int32_t>::max())));
        frameRate = owner->getFrameRate (animationHandle);
    }
}

LottieAnimation::~LottieAnimation()
{
    if (auto* owner = manager.get())
        if (animationHandle != nullptr && owner->getEntryPoints().destroy != nullptr)
            owner->destroyAnimation (animationHandle);

    frameImage = {};
}

bool LottieAnimation::isValid() const noexcept
{
    return renderFunction != nullptr && animationHandle != nullptr && frameImage.isValid();
}

void LottieAnimation::setScale (float newScale)
{
    if (newScale != renderScale)
    {
        renderScale = newScale;
        setSize (width, height);
    }
}

void LottieAnimation::setFrame (int frame) noexcept
{
    currentFrame = juce::jlimit (0, totalFrames, frame);
}

void LottieAnimation::setSize (int newWidth, int newHeight)
{
    width = newWidth;
    height = newHeight;

    const int pixelWidth = pixelSize (width, renderScale);
    const int pixelHeight = pixelSize (height, renderScale);

    if (frameImage.isValid() && frameImage.getWidth() == pixelWidth && frameImage.getHeight() == pixelHeight)
        return;

    // The framework refuses zero-sized images: keep none until there is a size.
    if (pixelWidth > 0 && pixelHeight > 0)
        frameImage = juce::Image (juce::Image::ARGB, pixelWidth, pixelHeight, true, juce::SoftwareImageType());
    else
        frameImage = {};

    lastRenderedFrame = -1;
}

void LottieAnimation::render (juce::Graphics& g)
{
    if (renderFunction != nullptr && animationHandle != nullptr && frameImage.isValid()
         && static_cast<uint32_t> (currentFrame) <= static_cast<uint32_t> (totalFrames)
         && currentFrame != lastRenderedFrame)
    {
        // Software ARGB rows are exactly width x 4 bytes: rlottie writes
        // premultiplied 32-bit ARGB words straight into them.
        juce::Image::BitmapData pixels (frameImage, juce::Image::BitmapData::writeOnly);
        jassert (pixels.lineStride == frameImage.getWidth() * 4);

        renderFunction (animationHandle,
                        static_cast<size_t> (currentFrame),
                        reinterpret_cast<uint32_t*> (pixels.data),
                        static_cast<size_t> (frameImage.getWidth()),
                        static_cast<size_t> (frameImage.getHeight()),
                        static_cast<size_t> (frameImage.getWidth()) * 4);
        lastRenderedFrame = currentFrame;
    }

    if (frameImage.isValid() && ! g.isClipEmpty())
        g.drawImageTransformed (frameImage, juce::AffineTransform::scale (1.0f / renderScale));
}
