#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>

struct Lottie_Animation_S; // rlottie's opaque animation

/** The one holder of the rlottie entry points the editor calls.

    Only five functions of rlottie's C interface are used: create an
    animation from JSON text, destroy it, render one frame synchronously into
    a caller-owned ARGB buffer, and read its frame rate and frame count. The
    content component owns exactly one manager and creates it before any
    animated control; controls and animations keep weak references, which
    read null once the manager is gone.

    Everything here runs on the message thread. */
class RLottieManager
{
public:
    using Handle = Lottie_Animation_S*;
    using CreateFunction      = Handle (*) (const char* json, const char* key, const char* resourcePath);
    using DestroyFunction     = void (*) (Handle);
    using RenderFunction      = void (*) (Handle, size_t frame, uint32_t* argbPixels,
                                          size_t width, size_t height, size_t bytesPerLine);
    using FrameRateFunction   = double (*) (const Lottie_Animation_S*);
    using TotalFramesFunction = size_t (*) (const Lottie_Animation_S*);

    /** The five entry points; null until init binds them. */
    struct EntryPoints
    {
        CreateFunction create = nullptr;
        DestroyFunction destroy = nullptr;
        RenderFunction render = nullptr;
        FrameRateFunction frameRate = nullptr;
        TotalFramesFunction totalFrames = nullptr;
    };

    /** Resource path handed to rlottie with every animation. The embedded
        animations have no external assets, so it is never resolved. */
    static constexpr const char* resourcePath = "D:\\";

    /** Starts unbound with an explanatory error text, then runs init. */
    RLottieManager();
    ~RLottieManager();

    /** Binds the entry points to the rlottie functions linked into the
        program and clears the error text. Returns the error, always empty. */
    juce::String init();

    /** Parses an animation; null when it cannot be parsed or create is unbound.
        rlottie caches parsed animations under cacheKeyFor (json). */
    Handle createAnimation (const juce::String& json) const;

    /** Frames per second; 0 for a null handle or an unbound entry point. */
    double getFrameRate (Handle animation) const;

    /** Out-point minus in-point of the animation; 0 for a null handle or an
        unbound entry point. */
    size_t getTotalFrames (Handle animation) const;

    RenderFunction getRenderFunction() const noexcept        { return entryPoints.render; }

    /** Releases an animation; does nothing while destroy is unbound. */
    void destroyAnimation (Handle animation) const;

    /** Empty once init has run. */
    const juce::String& getErrorText() const noexcept         { return errorText; }

    const EntryPoints& getEntryPoints() const noexcept        { return entryPoints; }

    /** Replaces the bound entry points, for instance with wrappers that
        observe rendering. Animations copy the render entry point when they
        are created, so this affects animations created afterwards. */
    void setEntryPoints (const EntryPoints& newEntryPoints) noexcept  { entryPoints = newEntryPoints; }

    /** The key rlottie caches a parsed animation under: the decimal text of
        the framework's 32-bit hash of the JSON text (hash x 31 + code point
        over the text, as a signed number). */
    static juce::String cacheKeyFor (const juce::String& json);

private:
    juce::String errorText;
    EntryPoints entryPoints;

    JUCE_DECLARE_WEAK_REFERENCEABLE (RLottieManager)
    JUCE_DECLARE_NON_COPYABLE (RLottieManager)
};
