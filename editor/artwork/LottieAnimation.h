#pragma once

#include "RLottieManager.h"

#include <juce_graphics/juce_graphics.h>

/** One parsed Lottie animation with a cached frame image.

    The image is renderScale times the logical size and is rasterised only
    when the frame to show differs from the frame it already holds, so plain
    repaints (hover, captions, theme changes) reuse it. Drawing scales it back
    down by 1 / renderScale at the origin. Owned by its RLottieComponent;
    message thread only. */
class LottieAnimation
{
public:
    /** Parses json through the manager's create entry point (nothing is
        parsed when the manager is null or unbound) and copies its render
        entry point. A JSON text rlottie cannot parse leaves a null handle and
        0 frames: the animation then draws nothing. */
    LottieAnimation (RLottieManager* manager, const juce::String& json);

    /** Destroys the rlottie handle through the manager, if it is still alive. */
    ~LottieAnimation();

    /** Render function, handle and frame image are all present. */
    bool isValid() const noexcept;

    /** Sets the pixel density of the frame image and resizes it when the
        density changes. */
    void setScale (float newScale);

    /** Chooses the frame to show, clamped to 0 .. totalFrames (inclusive). */
    void setFrame (int frame) noexcept;

    int getTotalFrames() const noexcept                 { return totalFrames; }

    /** Sets the logical size. The frame image becomes round (w x renderScale)
        by round (h x renderScale) pixels (single precision, ties to even);
        it is re-allocated, transparent and holding no frame, only when that
        pixel size changes, and is null while either side is 0. */
    void setSize (int newWidth, int newHeight);

    /** Rasterises the current frame if the image does not hold it yet, then
        draws the image at 1 / renderScale unless the clip is empty. */
    void render (juce::Graphics& g);

    int getWidth() const noexcept                       { return width; }
    int getHeight() const noexcept                      { return height; }
    float getRenderScale() const noexcept               { return renderScale; }
    int getCurrentFrame() const noexcept                { return currentFrame; }
    /** Frame the image holds; -1 when it holds none. */
    int getLastRenderedFrame() const noexcept           { return lastRenderedFrame; }
    /** From the animation's JSON; kept for reference, frames follow values. */
    double getFrameRate() const noexcept                { return frameRate; }
    const juce::Image& getFrameImage() const noexcept   { return frameImage; }

private:
    int32_t width = 0;
    int32_t height = 0;
    float renderScale = 1.0f;
    int32_t lastRenderedFrame = -1;
    int32_t currentFrame = 0;
    int32_t totalFrames = 0;
    double frameRate = 0.0;
    RLottieManager::RenderFunction renderFunction = nullptr;
    juce::Image frameImage;
    RLottieManager::Handle animationHandle = nullptr;
    juce::WeakReference<RLottieManager> manager;

    JUCE_DECLARE_NON_COPYABLE (LottieAnimation)
};
