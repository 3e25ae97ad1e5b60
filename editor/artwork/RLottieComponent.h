#pragma once

#include "LottieAnimation.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** Shows one LottieAnimation at a chosen frame.

    Animated controls own one as a child and set its frame from their value
    (setProgress or setFrame); nothing plays an animation over time. The
    frame image is rendered at twice the component's size and drawn at half
    size, so editor zoom levels reuse it. Not opaque; the owning controls let
    clicks pass through it. Message thread only. */
class RLottieComponent : public juce::Component,
                         public juce::Timer
{
public:
    /** The manager may be null; animations are then never parsed. */
    explicit RLottieComponent (RLottieManager* manager);
    ~RLottieComponent() override;

    /** Replaces the animation with one parsed from json, rendered at scale
        2, and shows its frame 0. */
    void setAnimation (const juce::String& json);

    /** Shows frame n when n < the animation's frame count (negative n is kept
        and drawn as frame 0); repaints either way. Ignored without an animation. */
    void setFrame (int n);

    /** Shows frame floor ((totalFrames - 1) x p), p = x, or 1 - x once
        reversed; x runs 0 .. 1. Ignored without an animation. */
    void setProgress (double x);

    /** From now on progress runs from the last frame to the first. */
    void setReversed();

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Steps to the next frame, wrapping; only runs if someone starts the timer. */
    void timerCallback() override;

    int getCurrentFrame() const noexcept                 { return currentFrame; }
    bool isReversed() const noexcept                     { return reversed; }
    /** The loaded animation; null until setAnimation. */
    const LottieAnimation* getAnimation() const noexcept { return animation.get(); }

private:
    int32_t currentFrame = 0;
    std::unique_ptr<LottieAnimation> animation;
    juce::WeakReference<RLottieManager> manager;
    bool reversed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RLottieComponent)
};
