/*
 * Binds rlottie's C functions into a table of pointers at construction. Each wrapper checks its
 * pointer, and the handle where one is taken, before calling through it, so an unbound table
 * yields null or zero.
 */
#include "RLottieManager.h"

#include <rlottie_capi.h>

RLottieManager::RLottieManager()
    : errorText ("This Manager is not initialised. Call init() before using it")
{
    init();
}

RLottieManager::~RLottieManager()
{
    // After this, every weak reference held by animations and components reads null, so their
    // destructors skip destroyAnimation.
    masterReference.clear();
    errorText = {};
}

juce::String RLottieManager::init()
{
    errorText = {};
    entryPoints.create = &lottie_animation_from_data;
    entryPoints.destroy = &lottie_animation_destroy;
    entryPoints.render = &lottie_animation_render;
    entryPoints.frameRate = &lottie_animation_get_framerate;
    entryPoints.totalFrames = &lottie_animation_get_totalframe;
    return {};
}

juce::String RLottieManager::cacheKeyFor (const juce::String& json)
{
    return juce::String (json.hashCode());
}

RLottieManager::Handle RLottieManager::createAnimation (const juce::String& json) const
{
    if (entryPoints.create == nullptr)
        return nullptr;

    // The key depends only on the text, so identical JSON shares one cache entry.
    return entryPoints.create (json.toRawUTF8(), cacheKeyFor (json).toRawUTF8(), resourcePath);
}

double RLottieManager::getFrameRate (Handle animation) const
{
    if (animation == nullptr || entryPoints.frameRate == nullptr)
        return 0.0;

    return entryPoints.frameRate (animation);
}

size_t RLottieManager::getTotalFrames (Handle animation) const
{
    if (animation == nullptr || entryPoints.totalFrames == nullptr)
        return 0;

    return entryPoints.totalFrames (animation);
}

void RLottieManager::destroyAnimation (Handle animation) const
{
    if (entryPoints.destroy != nullptr)
        entryPoints.destroy (animation);
}
