// The Lottie layer: frame choice, the frame image cache, drawing at half
// size, and harmless failure on bad input.
#include "RLottieComponent.h"

#include <BinaryData.h>

#include <gtest/gtest.h>

#include <set>

namespace
{
    /** A minimal animation: frames 0 .. frames - 1 on a size x size canvas,
        filled red over its left half. */
    juce::String testAnimation (int frames, int size = 100)
    {
        // The rectangle's position is its centre in Lottie, so it is centred at (half / 2, half)
        // with size half x size; for size 100 that spans x 0 to 50, the left half, over the full
        // height. The out-point "op" is set to frames, which is how the animation comes to report
        // exactly that many frames.
        const int half = size / 2;
        return juce::String (R"({"v":"5.8.1","fr":30,"ip":0,"op":FRAMES,"w":SIZE,"h":SIZE,"nm":"t","ddd":0,"assets":[],
            "layers":[{"ddd":0,"ind":1,"ty":4,"nm":"half","sr":1,"ao":0,"ip":0,"op":FRAMES,"st":0,"bm":0,
            "ks":{"o":{"a":0,"k":100},"r":{"a":0,"k":0},"p":{"a":0,"k":[0,0,0]},"a":{"a":0,"k":[0,0,0]},"s":{"a":0,"k":[100,100,100]}},
            "shapes":[{"ty":"gr","nm":"g","it":[
                {"ty":"rc","d":1,"nm":"r","p":{"a":0,"k":[QUARTER,HALF]},"s":{"a":0,"k":[HALF,SIZE]},"r":{"a":0,"k":0}},
                {"ty":"fl","nm":"f","c":{"a":0,"k":[1,0,0,1]},"o":{"a":0,"k":100},"r":1,"bm":0},
                {"ty":"tr","nm":"t","p":{"a":0,"k":[0,0]},"a":{"a":0,"k":[0,0]},"s":{"a":0,"k":[100,100]},"r":{"a":0,"k":0},"o":{"a":0,"k":100},"sk":{"a":0,"k":0},"sa":{"a":0,"k":0}}]}]}]})")
            .replace ("FRAMES", juce::String (frames))
            .replace ("QUARTER", juce::String (half / 2))
            .replace ("HALF", juce::String (half))
            .replace ("SIZE", juce::String (size));
    }

    /** Counts the render and destroy calls an animation makes, passing them
        on to rlottie. */
    struct CountingEntryPoints
    {
        // The manager's own entry points, copied by installOn, so the plain function pointers
        // below can forward to rlottie without any context argument.
        static inline RLottieManager::EntryPoints real;
        // Static counters shared by every test; installOn resets them, so each test reads only the
        // calls made since its own install.
        static inline int renders = 0;
        static inline int destroys = 0;

        // Counts, then forwards, so the frame image is really drawn and tests can check pixels and
        // counts together.
        static void render (RLottieManager::Handle h, size_t frame, uint32_t* pixels, size_t w, size_t ht, size_t stride)
        {
            ++renders;
            real.render (h, frame, pixels, w, ht, stride);
        }

        static void destroy (RLottieManager::Handle h)
        {
            ++destroys;
            real.destroy (h);
        }

        // Copies the real entry points before swapping any, then replaces only render and destroy;
        // create, frame rate and total frames stay the real ones. Tests install this before
        // creating the animations whose calls they count.
        static void installOn (RLottieManager& manager)
        {
            real = manager.getEntryPoints();
            renders = destroys = 0;
            auto counting = real;
            counting.render = &render;
            counting.destroy = &destroy;
            manager.setEntryPoints (counting);
        }
    };

    // Calls only the component's own paint, without children, on a fresh transparent ARGB image of
    // the component's size, so any opaque pixel comes from that paint alone.
    juce::Image paintInto (RLottieComponent& component)
    {
        juce::Image target (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
        juce::Graphics g (target);
        component.paint (g);
        return target;
    }

    // Only when every pixel has alpha 0; an image with no pixels also counts as transparent.
    bool isTransparent (const juce::Image& image)
    {
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() != 0)
                    return false;
        return true;
    }
}

// A fresh manager has all five entry points bound and no error text, and the render function it
// hands out is the bound render pointer itself.
TEST (RLottieManager, BindsTheEntryPointsAtConstruction)
{
    RLottieManager manager;
    EXPECT_TRUE (manager.getErrorText().isEmpty());
    const auto& e = manager.getEntryPoints();
    EXPECT_TRUE (e.create != nullptr && e.destroy != nullptr && e.render != nullptr
                 && e.frameRate != nullptr && e.totalFrames != nullptr);
    EXPECT_EQ (manager.getRenderFunction(), e.render);
}

// With every entry point cleared, the manager's calls return zero or null instead of failing, and
// an animation built on it has no frames and stays invalid even after it is given a size.
TEST (RLottieManager, UnboundEntryPointsGiveNoAnimation)
{
    RLottieManager manager;
    manager.setEntryPoints ({});
    EXPECT_EQ (manager.createAnimation (testAnimation (10)), nullptr);
    EXPECT_EQ (manager.getTotalFrames (nullptr), 0u);
    EXPECT_EQ (manager.getFrameRate (nullptr), 0.0);
    manager.destroyAnimation (nullptr);

    LottieAnimation animation (&manager, testAnimation (10));
    animation.setSize (10, 10);
    EXPECT_EQ (animation.getTotalFrames(), 0);
    EXPECT_EQ (animation.getFrameRate(), 0.0);
    EXPECT_FALSE (animation.isValid());
}

TEST (RLottieManager, CacheKeyIsTheSigned32BitStringHash)
{
    // hash = hash x 31 + code point from 0, wrapped to a signed 32-bit number:
    //   "abc": (97 x 31 + 98) x 31 + 99 = 96354
    //   "a\u00e9": 97 x 31 + 233 = 3240 (the code point, not the UTF-8 bytes)
    //   "Lumenfall knob": -2028061938, "{"v":"5.8.1"}": 1517590626 (Python loop, & 0xffffffff)
    EXPECT_EQ (RLottieManager::cacheKeyFor ("abc"), "96354");
    // The two UTF-8 bytes decode to the single code point 233, which is what the hash adds.
    EXPECT_EQ (RLottieManager::cacheKeyFor (juce::String::fromUTF8 ("a\xc3\xa9")), "3240");
    EXPECT_EQ (RLottieManager::cacheKeyFor ("Lumenfall knob"), "-2028061938");
    EXPECT_EQ (RLottieManager::cacheKeyFor (R"({"v":"5.8.1"})"), "1517590626");
    // With no characters the hash stays at its starting value 0.
    EXPECT_EQ (RLottieManager::cacheKeyFor (""), "0");
}

TEST (RLottieManager, TheNineKnobAnimationsHaveDistinctCacheKeys)
{
    const char* texts[] = { BinaryData::Size_json, BinaryData::Sparkle_json, BinaryData::Witdh_json,
                            BinaryData::Resolution_json, BinaryData::Modulation_json, BinaryData::Sides_json,
                            BinaryData::Tone_json, BinaryData::Smoothing_json, BinaryData::Transients_json };
    std::set<juce::String> keys;
    for (auto* text : texts)
    {
        const auto json = juce::String::fromUTF8 (text);
        // A key computed from a copy of the string equals the key of the original, so the key
        // depends only on the text.
        EXPECT_EQ (RLottieManager::cacheKeyFor (json), RLottieManager::cacheKeyFor (juce::String (json)));
        keys.insert (RLottieManager::cacheKeyFor (json));
    }
    // Nine distinct keys means no two of the embedded knob texts share a cache entry.
    EXPECT_EQ (keys.size(), 9u);
}

TEST (LottieAnimation, ReadsFramesAndRateFromTheJson)
{
    RLottieManager manager;
    LottieAnimation animation (&manager, testAnimation (128));
    EXPECT_EQ (animation.getTotalFrames(), 128);
    EXPECT_EQ (animation.getFrameRate(), 30.0);
    // Validity needs a frame image, and the image needs a non-zero size.
    EXPECT_FALSE (animation.isValid()); // no size yet, so no frame image
    animation.setSize (4, 4);
    EXPECT_TRUE (animation.isValid());
}

// The upper bound is inclusive: with 128 frames, frame 128 is kept, while 1000 becomes 128 and -1
// becomes 0.
TEST (LottieAnimation, SetFrameClampsToZeroThroughTotalFrames)
{
    RLottieManager manager;
    LottieAnimation animation (&manager, testAnimation (128));
    const std::pair<int, int> cases[] = { { -1, 0 }, { 0, 0 }, { 64, 64 }, { 127, 127 }, { 128, 128 }, { 1000, 128 } };
    for (auto [in, expected] : cases)
    {
        animation.setFrame (in);
        EXPECT_EQ (animation.getCurrentFrame(), expected) << in;
    }
}

TEST (LottieAnimation, FrameImageSizeIsTheScaledSizeRoundedTiesToEven)
{
    RLottieManager manager;
    LottieAnimation animation (&manager, testAnimation (3));
    animation.setScale (1.5f);

    // w x 1.5: 3 -> 4.5 -> 4, 5 -> 7.5 -> 8, 7 -> 10.5 -> 10, 1 -> 1.5 -> 2, 2 -> 3.
    const struct { int w, h, pw, ph; } cases[] = { { 3, 5, 4, 8 }, { 7, 1, 10, 2 }, { 2, 2, 3, 3 } };
    for (auto c : cases)
    {
        animation.setSize (c.w, c.h);
        // The frame image has the scaled pixel size, while getWidth and getHeight keep the logical
        // size given to setSize.
        EXPECT_EQ (animation.getFrameImage().getWidth(), c.pw) << c.w;
        EXPECT_EQ (animation.getFrameImage().getHeight(), c.ph) << c.h;
        EXPECT_EQ (animation.getWidth(), c.w);
        EXPECT_EQ (animation.getHeight(), c.h);
    }
}

// Rendering once leaves frame 0 recorded; repeating the same scale and size must keep that buffer
// and record, while a new pixel size must discard both.
TEST (LottieAnimation, ImageIsReallocatedOnlyWhenItsPixelSizeChanges)
{
    RLottieManager manager;
    CountingEntryPoints::installOn (manager);
    LottieAnimation animation (&manager, testAnimation (10));
    animation.setScale (2.0f);
    animation.setSize (10, 10);

    juce::Image target (juce::Image::ARGB, 10, 10, true);
    juce::Graphics g (target);
    animation.render (g);
    ASSERT_EQ (animation.getLastRenderedFrame(), 0);
    // Kept to compare buffer identity, not contents, after the calls below.
    const auto* pixels = animation.getFrameImage().getPixelData();

    animation.setScale (2.0f);   // same scale
    animation.setSize (10, 10);  // same size
    EXPECT_EQ (animation.getFrameImage().getPixelData(), pixels);
    EXPECT_EQ (animation.getLastRenderedFrame(), 0);

    animation.setScale (3.0f);   // new pixel size: a fresh, empty image
    EXPECT_NE (animation.getFrameImage().getPixelData(), pixels);
    EXPECT_EQ (animation.getFrameImage().getWidth(), 30);
    // -1 marks an image that holds no rendered frame yet, so the next render must draw again.
    EXPECT_EQ (animation.getLastRenderedFrame(), -1);
    EXPECT_TRUE (isTransparent (animation.getFrameImage()));
}

// Any zero dimension drops the frame image; rendering then leaves the target untouched and never
// reaches the render entry point.
TEST (LottieAnimation, ZeroSizeKeepsNoImageAndDrawsNothing)
{
    RLottieManager manager;
    CountingEntryPoints::installOn (manager);
    LottieAnimation animation (&manager, testAnimation (10));
    animation.setScale (2.0f);

    for (auto [w, h] : { std::pair { 0, 0 }, std::pair { 0, 10 }, std::pair { 10, 0 } })
    {
        animation.setSize (w, h);
        EXPECT_FALSE (animation.getFrameImage().isValid());
        EXPECT_FALSE (animation.isValid());

        juce::Image target (juce::Image::ARGB, 8, 8, true);
        juce::Graphics g (target);
        animation.render (g);
        EXPECT_TRUE (isTransparent (target));
    }
    EXPECT_EQ (CountingEntryPoints::renders, 0);
}

// Destroy is counted once per parsed animation; "{" yields no handle, so its destruction must not
// call the entry point at all.
TEST (LottieAnimation, IsDestroyedThroughTheManagerOnce)
{
    RLottieManager manager;
    CountingEntryPoints::installOn (manager);
    {
        LottieAnimation animation (&manager, testAnimation (10));
    }
    EXPECT_EQ (CountingEntryPoints::destroys, 1);
    {
        LottieAnimation unparsable (&manager, "{");
    }
    EXPECT_EQ (CountingEntryPoints::destroys, 1); // nothing to destroy
}

TEST (RLottieComponent, ProgressChoosesTheFloorOfTheLastFrameTimesProgress)
{
    // frame = floor ((totalFrames - 1) x p), p = x, or 1 - x when reversed:
    //   127 x 0.5 = 63.5 -> 63; 127 x 0.999 = 126.873 -> 126; 2 x 1 = 2;
    //   reversed 127 x (1 - 0.25) = 95.25 -> 95; 2 x 0.5 = 1.
    const struct { int frames; bool reversed; double x; int expected; } cases[] = {
        { 128, false, 0.0, 0 },   { 128, false, 0.5, 63 }, { 128, false, 0.999, 126 }, { 128, false, 1.0, 127 },
        { 3, false, 0.0, 0 },     { 3, false, 0.5, 1 },    { 3, false, 1.0, 2 },
        { 5, false, 0.74, 2 },    { 5, false, 0.75, 3 },
        { 128, true, 0.0, 127 },  { 128, true, 0.25, 95 }, { 128, true, 1.0, 0 },
        { 3, true, 0.0, 2 },      { 3, true, 1.0, 0 },
    };

    RLottieManager manager;
    for (auto c : cases)
    {
        // A fresh component for each case, so neither the reversal nor the frame of an earlier
        // case carries over.
        RLottieComponent component (&manager);
        component.setAnimation (testAnimation (c.frames));
        if (c.reversed)
            component.setReversed();
        component.setProgress (c.x);
        EXPECT_EQ (component.getCurrentFrame(), c.expected) << c.frames << " frames, x " << c.x;
    }
}

// The component rejects only frames at or above the count; negative frames are stored as given and
// clamped to 0 by the animation when painted.
TEST (RLottieComponent, SetFrameAcceptsOnlyFramesBelowTheCount)
{
    RLottieManager manager;
    RLottieComponent component (&manager);
    component.setAnimation (testAnimation (128));
    component.setSize (10, 10);

    component.setFrame (127);
    EXPECT_EQ (component.getCurrentFrame(), 127);
    component.setFrame (128); // unchanged
    EXPECT_EQ (component.getCurrentFrame(), 127);

    component.setFrame (-3); // kept, and drawn as frame 0
    EXPECT_EQ (component.getCurrentFrame(), -3);
    paintInto (component);
    EXPECT_EQ (component.getAnimation()->getCurrentFrame(), 0);
    EXPECT_EQ (component.getAnimation()->getLastRenderedFrame(), 0);
}

// Painting the same frame twice renders once; a new frame renders again, and a resize discards the
// image so the current frame is rendered afresh.
TEST (RLottieComponent, RendersEachFrameOnceAndAgainAfterAResize)
{
    RLottieManager manager;
    CountingEntryPoints::installOn (manager);
    RLottieComponent component (&manager);
    component.setAnimation (testAnimation (128));
    component.setSize (38, 38);

    component.setFrame (10);
    paintInto (component);
    paintInto (component);
    EXPECT_EQ (CountingEntryPoints::renders, 1);

    component.setFrame (11);
    paintInto (component);
    EXPECT_EQ (CountingEntryPoints::renders, 2);

    component.setSize (50, 50);
    EXPECT_EQ (component.getAnimation()->getLastRenderedFrame(), -1);
    // With the render scale of 2, a 50-pixel component gets a 100-pixel frame image.
    EXPECT_EQ (component.getAnimation()->getFrameImage().getWidth(), 100);
    paintInto (component);
    EXPECT_EQ (CountingEntryPoints::renders, 3);
    EXPECT_EQ (component.getAnimation()->getLastRenderedFrame(), 11);
}

TEST (RLottieComponent, DrawsATwiceSizedFrameAtHalfSize)
{
    RLottieManager manager;
    RLottieComponent component (&manager);
    component.setAnimation (testAnimation (3));
    component.setBounds (0, 0, 38, 38);

    // The component renders at twice its size: 38 x 2 = 76 pixels each way.
    EXPECT_EQ (component.getAnimation()->getRenderScale(), 2.0f);
    EXPECT_EQ (component.getAnimation()->getFrameImage().getWidth(), 76);
    EXPECT_EQ (component.getAnimation()->getFrameImage().getHeight(), 76);

    // The animation fills its left half with red: drawn at half size it covers
    // x < 19 of the 38-pixel component (drawn unscaled it would cover it all).
    const auto picture = paintInto (component);
    // Sampled in the middle of each half, away from the edge at x 19, so smoothing along that edge
    // cannot change the result.
    const auto left = picture.getPixelAt (9, 19);
    const auto right = picture.getPixelAt (28, 19);
    EXPECT_EQ (left.getAlpha(), 255);
    EXPECT_EQ (left.getRed(), 255);
    EXPECT_EQ (left.getGreen(), 0);
    EXPECT_EQ (left.getBlue(), 0);
    EXPECT_EQ (right.getAlpha(), 0);
}

TEST (RLottieComponent, InvalidJsonIsHarmless)
{
    RLottieManager manager;
    CountingEntryPoints::installOn (manager);

    for (auto* json : { "", "not json", "{", R"({"v":"5.8.1"})", R"({"layers":[}")" })
    {
        RLottieComponent component (&manager);
        component.setAnimation (json);
        component.setSize (38, 38);
        ASSERT_NE (component.getAnimation(), nullptr);
        EXPECT_EQ (component.getAnimation()->getTotalFrames(), 0) << json;
        EXPECT_FALSE (component.getAnimation()->isValid()) << json;

        component.setProgress (0.5); // floor (-1 x 0.5) = -1, drawn as frame 0
        EXPECT_EQ (component.getCurrentFrame(), -1);
        EXPECT_TRUE (isTransparent (paintInto (component)));
        // Setting a frame and stepping the timer on an unparsed animation must also make no render
        // calls, as checked after the loop.
        component.setFrame (0);
        component.timerCallback();
    }
    EXPECT_EQ (CountingEntryPoints::renders, 0);
}

// With 0 frames, progress 1.0 gives floor (-1 x 1) = -1, which painting clamps to 0; the timer
// step must also leave the animation at frame 0.
TEST (RLottieComponent, AnimationWithoutFramesIsHarmless)
{
    // Parses, but has no in- or out-point: 0 frames, frame 0 is all there is.
    RLottieManager manager;
    RLottieComponent component (&manager);
    component.setAnimation (R"({"v":"5.8.1","layers":[{"ty":4}]})");
    component.setSize (38, 38);
    EXPECT_EQ (component.getAnimation()->getTotalFrames(), 0);
    component.setProgress (1.0);
    paintInto (component);
    component.timerCallback();
    EXPECT_EQ (component.getAnimation()->getCurrentFrame(), 0);
}

// Without an animation, setFrame and setProgress are ignored, the frame stays 0, nothing is
// painted and the component is not opaque, so whatever is behind it shows through.
TEST (RLottieComponent, WithoutAnAnimationIgnoresEverything)
{
    RLottieManager manager;
    RLottieComponent component (&manager);
    component.setSize (38, 38);
    component.setFrame (3);
    component.setProgress (1.0);
    component.timerCallback();
    EXPECT_EQ (component.getCurrentFrame(), 0);
    EXPECT_EQ (component.getAnimation(), nullptr);
    EXPECT_TRUE (isTransparent (paintInto (component)));
    EXPECT_FALSE (component.isOpaque());
}

// With no manager an animation object still exists, but it parses nothing: 0 frames and a
// transparent paint.
TEST (RLottieComponent, WithoutAManagerNothingIsParsed)
{
    RLottieComponent component (nullptr);
    component.setAnimation (testAnimation (10));
    component.setSize (20, 20);
    EXPECT_EQ (component.getAnimation()->getTotalFrames(), 0);
    EXPECT_TRUE (isTransparent (paintInto (component)));
}

// Each timer step advances one frame; after the last frame of five, 4, it wraps to 0.
TEST (RLottieComponent, TimerStepsAndWrapsAroundTheFrames)
{
    RLottieManager manager;
    RLottieComponent component (&manager);
    component.setAnimation (testAnimation (5));
    component.setFrame (3);
    component.timerCallback();
    EXPECT_EQ (component.getCurrentFrame(), 4);
    component.timerCallback();
    EXPECT_EQ (component.getCurrentFrame(), 0);
}

// Progress is stored as given and clamped only when painting: 2.0 gives floor (127 x 2) = 254,
// clamped to 128, the inclusive upper bound; NaN and negative values end at 0, infinity at 128.
TEST (RLottieComponent, ProgressOutsideTheRangeIsClampedWhenDrawn)
{
    RLottieManager manager;
    RLottieComponent component (&manager);
    component.setAnimation (testAnimation (128));
    component.setSize (10, 10);

    const struct { double x; int drawn; } cases[] = {
        { 2.0, 128 }, { -1.0, 0 }, { 1.0e300, 128 }, { -1.0e300, 0 },
        { std::numeric_limits<double>::quiet_NaN(), 0 }, { std::numeric_limits<double>::infinity(), 128 },
    };
    for (auto c : cases)
    {
        component.setProgress (c.x);
        paintInto (component);
        EXPECT_EQ (component.getAnimation()->getCurrentFrame(), c.drawn) << c.x;
        EXPECT_EQ (component.getAnimation()->getLastRenderedFrame(), c.drawn) << c.x;
    }
}

// Replacing the animation destroys the old one once, restarts at frame 0 and sizes the new frame
// image from the component, 38 x 2 = 76 pixels, not from the new 60-pixel canvas.
TEST (RLottieComponent, ReplacingTheAnimationStartsAtFrameZero)
{
    RLottieManager manager;
    CountingEntryPoints::installOn (manager);
    RLottieComponent component (&manager);
    component.setSize (38, 38);
    component.setAnimation (testAnimation (128));
    component.setFrame (40);
    component.setAnimation (testAnimation (3, 60));

    EXPECT_EQ (CountingEntryPoints::destroys, 1);
    EXPECT_EQ (component.getCurrentFrame(), 0);
    EXPECT_EQ (component.getAnimation()->getTotalFrames(), 3);
    EXPECT_EQ (component.getAnimation()->getFrameImage().getWidth(), 76);
}
