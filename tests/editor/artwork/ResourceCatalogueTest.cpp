// The embedded resource catalogue: every picture, animation and font the
// editor draws, with the sizes, frame layouts, variants and lengths its
// users rely on.
#include "RLottieManager.h"

#include <BinaryData.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <rlottie_capi.h>

#include <gtest/gtest.h>

#include <set>

namespace
{
    // One row of the picture table; the tests read every field, so a new picture needs its decoded
    // size and frame count as well as its name.
    struct Picture
    {
        const char* name;
        const char* data;
        int size;
        // Pixel size after decoding, checked exactly; for a strip the height covers all frames,
        // e.g. 81 = 3 × 27.
        int width, height;
        int frames; // stacked vertically, equal heights
    };

// Expands to the first three initialisers of a row (the stringised id, the data pointer and the
// size), so each table row lists only the fields after size; an id that BinaryData lacks fails to
// compile.
#define LUMENFALL_RES(id) #id, BinaryData::id, BinaryData::id##Size

    // Later tests pick rows by index (0 to 3 and 23 to 30), so inserting or reordering rows
    // changes which pictures those tests examine.
    const Picture pictures[] = {
        { LUMENFALL_RES (LMFL_BG_B_Small_png), 1876, 736, 1 },
        { LUMENFALL_RES (LMFL_BG_W_Small_png), 1876, 736, 1 },
        { LUMENFALL_RES (LMFL_Bypass_B_png), 3080, 1208, 1 },
        { LUMENFALL_RES (LMFL_Bypass_W_png), 3080, 1208, 1 },
        { LUMENFALL_RES (SpectrumBG_png), 964, 284, 1 },
        { LUMENFALL_RES (LMFL_OA_Logo_B_Small_png), 126, 81, 3 },
        { LUMENFALL_RES (LMFL_OA_Logo_W_Small_png), 126, 81, 3 },
        { LUMENFALL_RES (LMFL_Prev_B_Small_png), 27, 81, 3 },
        { LUMENFALL_RES (LMFL_Prev_W_Small_png), 27, 81, 3 },
        { LUMENFALL_RES (LMFL_Next_B_Small_png), 27, 81, 3 },
        { LUMENFALL_RES (LMFL_Next_W_Small_png), 27, 81, 3 },
        { LUMENFALL_RES (LMFL_Save_B_Small_png), 27, 81, 3 },
        { LUMENFALL_RES (LMFL_Save_W_Small_png), 27, 81, 3 },
        { LUMENFALL_RES (LMFL_Load_B_Small_png), 27, 81, 3 },
        { LUMENFALL_RES (LMFL_Load_W_Small_png), 27, 81, 3 },
        { LUMENFALL_RES (LMFL_Reset_B_Small_png), 27, 81, 3 },
        { LUMENFALL_RES (LMFL_Reset_W_Small_png), 27, 81, 3 },
        { LUMENFALL_RES (LMFL_SaveInit_B_Small_png), 27, 81, 3 },
        { LUMENFALL_RES (LMFL_SaveInit_W_Small_png), 27, 81, 3 },
        { LUMENFALL_RES (LMFL_Eco_B_Small_png), 27, 81, 3 },
        { LUMENFALL_RES (LMFL_Eco_W_Small_png), 27, 81, 3 },
        { LUMENFALL_RES (LMFL_Info_B_Small_png), 27, 81, 3 },
        { LUMENFALL_RES (LMFL_Info_W_Small_png), 27, 81, 3 },
        { LUMENFALL_RES (LMFL_REV_B_png), 132, 264, 2 },
        { LUMENFALL_RES (LMFL_REV_W_png), 132, 264, 2 },
        { LUMENFALL_RES (LMFL_FRZ_B_png), 132, 264, 2 },
        { LUMENFALL_RES (LMFL_FRZ_W_png), 132, 264, 2 },
        { LUMENFALL_RES (LMFL_Sync_B_png), 81, 102, 3 },
        { LUMENFALL_RES (LMFL_Sync_W_png), 81, 102, 3 },
        { LUMENFALL_RES (Fader_B_png), 133, 61, 1 },
        { LUMENFALL_RES (Fader_W_png), 133, 61, 1 },
        // Loaded by the power-off mask and the preset box.
        { LUMENFALL_RES (maskW_png), 3080, 1208, 1 },
        { LUMENFALL_RES (KORV_Arrow_png), 28, 84, 3 },
    };

    // One Lottie animation row; name, data and size come from the same macro as the pictures.
    struct Animation
    {
        const char* name;
        const char* data;
        int size;
        // Side of the square canvas: the animation test compares both the width and the height
        // that rlottie reports against this one value.
        int canvas;
        // Total frame count the manager must report, e.g. 128 for most knobs, 5 for Size and 3 for
        // Resolution.
        int frames;
    };

    const Animation animations[] = {
        { LUMENFALL_RES (Size_json), 152, 5 },
        { LUMENFALL_RES (Sparkle_json), 152, 128 },
        { LUMENFALL_RES (Witdh_json), 152, 128 },
        { LUMENFALL_RES (Resolution_json), 152, 3 },
        { LUMENFALL_RES (Modulation_json), 152, 128 },
        { LUMENFALL_RES (Sides_json), 152, 128 },
        { LUMENFALL_RES (Tone_json), 152, 128 },
        { LUMENFALL_RES (Smoothing_json), 144, 128 },
        { LUMENFALL_RES (Transients_json), 152, 128 },
    };

    // The outline flavour a font's first four bytes must announce; the font test maps each flavour
    // to its expected sfnt tag.
    enum class Outlines { trueType, cff };

    struct FontResource
    {
        const char* name;
        const char* data;
        int size;
        Outlines outlines;
    };

    const FontResource fonts[] = {
        { LUMENFALL_RES (PenumbraSansStdRegular_ttf), Outlines::trueType },
        { LUMENFALL_RES (GalanoGrotesqueRegular_otf), Outlines::cff },
        { LUMENFALL_RES (Futura_Medium_ttf), Outlines::trueType },
    };

#undef LUMENFALL_RES

    // Decodes through ImageCache instead of decoding afresh, so repeated loads of one row come
    // from the cache, which the cache test relies on.
    juce::Image load (const Picture& p)
    {
        return juce::ImageCache::getFromMemory (p.data, p.size);
    }

    /** Largest alpha, and mean brightness of the visible pixels, of one frame. */
    struct FrameStats { int maxAlpha = 0; double meanBrightness = 0.0; };

    // Scans every pixel of area, keeping the largest alpha and an alpha-weighted mean brightness;
    // e.g. brightness 1 at alpha 0.5 plus brightness 0 at alpha 1 gives 0.5 / 1.5 ≈ 0.33, so faint
    // pixels count little.
    FrameStats statsOf (const juce::Image& image, juce::Rectangle<int> area)
    {
        FrameStats s;
        double weight = 0.0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto c = image.getPixelAt (x, y);
                s.maxAlpha = std::max (s.maxAlpha, (int) c.getAlpha());
                s.meanBrightness += c.getBrightness() * c.getFloatAlpha();
                weight += c.getFloatAlpha();
            }

        // A fully transparent area has zero weight and reports brightness 0 instead of dividing by
        // zero.
        s.meanBrightness = weight > 0.0 ? s.meanBrightness / weight : 0.0;
        return s;
    }

    // Counts a picture as dark artwork when its name contains "_B_", as LMFL_Sync_B_png and
    // Fader_B_png do; maskW_png and SpectrumBG_png count as light.
    bool isB (const char* name)     { return juce::String (name).contains ("_B_"); }
}

// Gathers the names from all three tables and compares them as sets with BinaryData's list, so an
// embedded resource with no row, or a row with no resource, fails.
TEST (ResourceCatalogue, HoldsExactlyTheListedResources)
{
    std::set<juce::String> listed;
    for (auto& p : pictures)    listed.insert (p.name);
    for (auto& a : animations)  listed.insert (a.name);
    for (auto& f : fonts)       listed.insert (f.name);

    std::set<juce::String> embedded;
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
        embedded.insert (BinaryData::namedResourceList[i]);

    EXPECT_EQ (embedded, listed);
}

// For each resource, reads the byte just past its stated size and expects a zero; the animation
// test needs this terminator to read its JSON as a C string.
TEST (ResourceCatalogue, EveryArrayIsFollowedByAZeroByte)
{
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        // Starts invalid, so a lookup that leaves size untouched fails the ASSERT_GT below.
        int size = -1;
        const char* data = BinaryData::getNamedResource (BinaryData::namedResourceList[i], size);
        ASSERT_NE (data, nullptr) << BinaryData::namedResourceList[i];
        ASSERT_GT (size, 0) << BinaryData::namedResourceList[i];
        // data[size] lies past the counted bytes; the two asserts above stop the test before it
        // could read through a null pointer or an empty resource.
        EXPECT_EQ (data[size], 0) << BinaryData::namedResourceList[i];
    }
}

// The decoded size must match the row, and the height must split evenly into frames: 264 / 2 =
// 132, 102 / 3 = 34, 84 / 3 = 28.
TEST (ResourceCatalogue, PicturesDecodeToTheirSizes)
{
    for (auto& p : pictures)
    {
        const auto image = load (p);
        ASSERT_TRUE (image.isValid()) << p.name;
        EXPECT_EQ (image.getWidth(), p.width) << p.name;
        EXPECT_EQ (image.getHeight(), p.height) << p.name;
        EXPECT_EQ (image.getHeight() % p.frames, 0) << p.name;
    }
}

// Loads each picture twice and compares raw pixel-data pointers, so it passes only when both
// images share one pixel buffer, not when two decodes merely look alike.
TEST (ResourceCatalogue, SecondLoadOfAPictureReturnsTheCachedImage)
{
    for (auto& p : pictures)
    {
        const auto first = load (p);
        const auto second = juce::ImageCache::getFromMemory (p.data, p.size);
        EXPECT_EQ (first.getPixelData(), second.getPixelData()) << p.name;
    }
}

TEST (ResourceCatalogue, StripsRiseInOpacityAndFollowTheirVariant)
{
    // Icon and logo strips: three frames of one artwork at rising opacity;
    // B is black artwork (for the light face), W light artwork (for the dark face).
    for (auto& p : pictures)
    {
        const juce::String name (p.name);
        // Keeps the logo and icon strips (names ending in _Small_png) and skips the two small face
        // backgrounds, which have a single frame.
        if (! (name.endsWith ("_Small_png") && ! name.startsWith ("LMFL_BG")))
            continue;

        const auto image = load (p);
        // Every selected strip is 81 high, so each of its three stacked frames is 27 pixels high
        // and is measured on its own.
        const int frameHeight = image.getHeight() / 3;
        FrameStats frames[3];
        for (int f = 0; f < 3; ++f)
            frames[f] = statsOf (image, { 0, f * frameHeight, image.getWidth(), frameHeight });

        // Peak alpha must rise strictly from frame 0 to frame 2, and the last frame must reach at
        // least 250.
        EXPECT_LT (frames[0].maxAlpha, frames[1].maxAlpha) << p.name;
        EXPECT_LT (frames[1].maxAlpha, frames[2].maxAlpha) << p.name;
        EXPECT_GE (frames[2].maxAlpha, 250) << p.name;

        // Brightness is averaged over visible pixels only, so the transparent surround does not
        // pull it towards zero.
        if (isB (p.name))
            EXPECT_LT (frames[2].meanBrightness, 0.1) << p.name;
        else
            EXPECT_GT (frames[2].meanBrightness, 0.6) << p.name;
    }
}

TEST (ResourceCatalogue, DarkVariantsOfFacesAndSwitchesAreDarker)
{
    // Each pair is (B picture, W picture) by table index: faces 0 and 1, overlays 2 and 3,
    // switches and fader thumb 23 to 30.
    const std::pair<const Picture*, const Picture*> pairs[] = {
        { &pictures[0], &pictures[1] },   // faces
        { &pictures[2], &pictures[3] },   // overlays
        { &pictures[23], &pictures[24] }, // reverse
        { &pictures[25], &pictures[26] }, // freeze
        { &pictures[27], &pictures[28] }, // sync
        { &pictures[29], &pictures[30] }, // fader thumb
    };

    for (auto [dark, light] : pairs)
    {
        // Stops the test if the table order no longer gives a B then a W picture, instead of
        // comparing the wrong pictures.
        ASSERT_TRUE (isB (dark->name) && ! isB (light->name));
        const auto d = load (*dark), l = load (*light);
        // The whole-image, alpha-weighted brightness of the B picture must be more than 0.3 below
        // that of the W picture.
        EXPECT_LT (statsOf (d, d.getBounds()).meanBrightness + 0.3, statsOf (l, l.getBounds()).meanBrightness)
            << dark->name << " / " << light->name;
    }
}

TEST (ResourceCatalogue, OverlaysAreTranslucentVeils)
{
    // Black at alpha 217 and white at alpha 224, so the face stays faintly visible.
    const auto dark = load (pictures[2]).getPixelAt (3, 3);
    const auto light = load (pictures[3]).getPixelAt (3, 3);
    EXPECT_EQ (dark.getAlpha(), 217);
    EXPECT_EQ (dark.getBrightness(), 0.0f);
    EXPECT_EQ (light.getAlpha(), 224);
    EXPECT_GT (light.getBrightness(), 0.98f); // white, give or take premultiplied rounding
}

TEST (ResourceCatalogue, LampsLightUpPinkForReverseAndCyanForFreeze)
{
    // Frame 0 (upper half) off, frame 1 (lower half) on; the lamp sits at the
    // centre, its white-hot core aside: sample its rim, 7 pixels right of it.
    for (int i = 23; i <= 26; ++i)
    {
        // Switch pictures are 132 × 264, two frames 132 high; (73, 66) is the frame centre (66,
        // 66) moved 7 pixels right, and adding 132 gives the same spot in frame 1.
        const auto image = load (pictures[i]);
        const auto off = image.getPixelAt (73, 66);
        const auto on = image.getPixelAt (73, 132 + 66);
        // The lit frame must be more saturated than the unlit one at that spot, in both variants.
        EXPECT_GT (on.getSaturation(), off.getSaturation()) << pictures[i].name;

        // Reverse must look pink (red above 200, blue above green) and freeze cyan (blue above
        // 200, green above red).
        const bool reverse = juce::String (pictures[i].name).contains ("REV");
        if (reverse)
            EXPECT_TRUE (on.getRed() > 200 && on.getBlue() > on.getGreen()) << pictures[i].name;
        else
            EXPECT_TRUE (on.getBlue() > 200 && on.getGreen() > on.getRed()) << pictures[i].name;
    }
}

TEST (ResourceCatalogue, SyncSwitchPicturesAreOpaque)
{
    // Indices 27 and 28 are the B and W sync pictures.
    for (int i = 27; i <= 28; ++i)
    {
        const auto image = load (pictures[i]);
        EXPECT_EQ (statsOf (image, image.getBounds()).maxAlpha, 255);
        // Samples every seventh row and every fifth column; ASSERT_EQ ends the test at the first
        // translucent sample and reports its position.
        for (int y = 0; y < image.getHeight(); y += 7)
            for (int x = 0; x < image.getWidth(); x += 5)
                ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 255) << pictures[i].name << " " << x << "," << y;
    }
}

TEST (ResourceCatalogue, AnimationsAreLottieKnobsOfTheListedLength)
{
    RLottieManager manager;

    for (auto& a : animations)
    {
        // fromUTF8 without a length reads up to the first zero byte, so it depends on the
        // terminator checked earlier.
        const auto text = juce::String::fromUTF8 (a.data);
        EXPECT_EQ (text.getNumBytesAsUTF8(), (size_t) a.size) << a.name; // the text ends at the array's end

        const auto json = juce::JSON::parse (text);
        // Header checks on the Lottie JSON: the format version string, a start frame of 0, and an
        // empty asset list, so each knob needs nothing beyond its own text.
        EXPECT_EQ (json["v"].toString(), "5.8.1") << a.name;
        EXPECT_EQ ((int) json["ip"], 0) << a.name;
        EXPECT_EQ (json["assets"].size(), 0) << a.name;

        auto* handle = manager.createAnimation (text);
        // A null handle ends the test here, because the frame, rate and size checks all need a
        // handle.
        ASSERT_NE (handle, nullptr) << a.name;
        EXPECT_EQ (manager.getTotalFrames (handle), (size_t) a.frames) << a.name;
        EXPECT_EQ (manager.getFrameRate (handle), 30.0) << a.name;

        size_t w = 0, h = 0;
        // The handle goes straight to the rlottie C API, so it has to be the library's own
        // animation pointer.
        lottie_animation_get_size (handle, &w, &h);
        EXPECT_EQ (w, (size_t) a.canvas) << a.name;
        EXPECT_EQ (h, (size_t) a.canvas) << a.name;
        manager.destroyAnimation (handle);
    }
}

TEST (ResourceCatalogue, FontsLoadWithTheirOutlineFormat)
{
    for (auto& f : fonts)
    {
        // sfnt version: 0x00010000 for TrueType outlines, "OTTO" for CFF.
        const auto* bytes = reinterpret_cast<const unsigned char*> (f.data);
        // Reads the first four bytes as one big-endian integer, the sfnt version field.
        const juce::uint32 tag = juce::ByteOrder::bigEndianInt (bytes);
        EXPECT_EQ (tag, f.outlines == Outlines::trueType ? 0x00010000u : 0x4f54544fu) << f.name;

        auto typeface = juce::Typeface::createSystemTypefaceFor (f.data, (size_t) f.size);
        ASSERT_NE (typeface, nullptr) << f.name;
        EXPECT_GT (typeface->getAscent(), 0.0f) << f.name;
        EXPECT_TRUE (typeface->getName().isNotEmpty()) << f.name;

        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        // Maps "A" to exactly one glyph, whose outline must then exist and be non-empty, which
        // shows the font carries drawable outlines.
        typeface->getGlyphPositions ("A", glyphs, offsets);
        ASSERT_EQ (glyphs.size(), 1) << f.name;
        juce::Path outline;
        EXPECT_TRUE (typeface->getOutlineForGlyph (glyphs[0], outline)) << f.name;
        EXPECT_FALSE (outline.isEmpty()) << f.name;
    }
}
