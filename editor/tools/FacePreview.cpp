// Renders both editor faces with every embedded picture and animated knob
// placed where the editor lays them out, into two PNG files, so the artwork
// can be judged in place:
//
//     xvfb-run -a build/editor/lumenfall_face_preview OUTPUT_FOLDER [PROGRESS]
//
// PROGRESS (0..1, default 0.65) sets the knobs; the stepped knobs and the
// switches take positions derived from it. The controls are stand-ins that
// draw the pictures as the editor's controls do; this is a viewer for the
// artwork, not the editor.
#include "RLottieComponent.h"

#include <BinaryData.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
    // Decodes an embedded picture through the image cache, so the repeated calls from paint for
    // the same data get the cached image.
    juce::Image picture (const char* data, int size)
    {
        return juce::ImageCache::getFromMemory (data, size);
    }

    // Builds a typeface from font file bytes held in memory.
    juce::Typeface::Ptr typeface (const char* data, int size)
    {
        return juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
    }

    // The strip holds frames equal frames stacked top to bottom, with frame 0 at the top. For
    // example, a 39-pixel strip with 3 frames gives 13-pixel frames, and frame 2 starts at y 26.
    // The target area is truncated to whole pixels before the frame is fitted and centred in it.
    void drawFrame (juce::Graphics& g, const juce::Image& strip, int frames, int frame, juce::Rectangle<float> area)
    {
        const int h = strip.getHeight() / frames;
        g.drawImageWithin (strip.getClippedImage ({ 0, frame * h, strip.getWidth(), h }),
                           (int) area.getX(), (int) area.getY(), (int) area.getWidth(), (int) area.getHeight(),
                           juce::RectanglePlacement::centred);
    }

    // One editor face at 770 by 302 in either theme. The animated knobs are child components, and
    // every other picture, shape and text is drawn in paint.
    class Face : public juce::Component
    {
    public:
        Face (bool darkTheme, double progress)
            : dark (darkTheme), p (progress)
        {
            setOpaque (true);
            // stepped knobs are set to a whole frame, and the others to a fraction of the
            // animation. reversed marks the tone knob.
            struct Knob { const char* json; juce::Rectangle<int> bounds; bool stepped; bool reversed; };
            const Knob knobs[] = {
                { BinaryData::Size_json, { 42, 93, 38, 38 }, true, false },
                { BinaryData::Sparkle_json, { 110, 93, 38, 38 }, false, false },
                { BinaryData::Witdh_json, { 179, 93, 38, 38 }, false, false },
                { BinaryData::Resolution_json, { 41, 211, 38, 38 }, true, false },
                { BinaryData::Modulation_json, { 110, 211, 38, 38 }, false, false },
                { BinaryData::Sides_json, { 621, 93, 38, 38 }, false, false },
                { BinaryData::Tone_json, { 552, 209, 42, 42 }, false, true },
                { BinaryData::Smoothing_json, { 621, 211, 38, 38 }, false, false },
                { BinaryData::Transients_json, { 689, 211, 38, 38 }, false, false },
            };

            // Counts the knobs so that index % 3 - 1 cycles through -1, 0 and 1.
            int index = 0;
            for (auto& k : knobs)
            {
                auto* c = lotties.add (new RLottieComponent (&manager));
                c->setAnimation (juce::String::fromUTF8 (k.json));
                if (k.reversed)
                    c->setReversed();
                // Spread the knobs a little so one picture shows several positions.
                const double x = juce::jlimit (0.0, 1.0, p + 0.12 * ((index++ % 3) - 1));
                if (k.stepped)
                    c->setFrame ((int) std::lround (x * (c->getAnimation()->getTotalFrames() - 1)));
                else
                    c->setProgress (x); // the tone knob's component runs its frames backwards
                c->setBounds (k.bounds);
                // Dark faces show the knobs at 85 % opacity and light faces at full opacity.
                c->setAlpha (dark ? 0.85f : 1.0f);
                // The snapshot needs no mouse input, so neither the knob nor its children take
                // clicks.
                c->setInterceptsMouseClicks (false, false);
                addAndMakeVisible (c);
            }
            // The snapshot in main covers the local bounds, so this size fixes the picture before
            // the ×2 scale.
            setSize (770, 302);
        }

        void paint (juce::Graphics& g) override
        {
            using namespace BinaryData;
            // Every picture here is scaled into its box and then snapshotted at twice the size, so
            // high-quality resampling is used.
            g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);

            auto face = dark ? picture (LMFL_BG_B_Small_png, LMFL_BG_B_Small_pngSize)
                             : picture (LMFL_BG_W_Small_png, LMFL_BG_W_Small_pngSize);
            g.drawImageWithin (face, 0, 0, 770, 302, juce::RectanglePlacement::centred);

            // Top bar: logos, icons, preset name.
            auto logo = dark ? picture (LMFL_OA_Logo_W_Small_png, LMFL_OA_Logo_W_Small_pngSize)
                             : picture (LMFL_OA_Logo_B_Small_png, LMFL_OA_Logo_B_Small_pngSize);
            // The logo strip has three frames, and the left copy shows the last one.
            drawFrame (g, logo, 3, 2, { 98, 6, 63, 13 });
            drawFrame (g, logo, 3, 0, { 609, 6, 63, 13 }); // as if hovered

            struct Icon { const char* b; int bs; const char* w; int ws; juce::Rectangle<float> r; int frame; };
            // Each icon names its black and light pictures, its box and which of its three frames
            // to show. Save shows frame 1 and eco shows frame 2, while the rest show frame 0.
            const Icon icons[] = {
                { LMFL_Prev_B_Small_png, LMFL_Prev_B_Small_pngSize, LMFL_Prev_W_Small_png, LMFL_Prev_W_Small_pngSize, { 487, 6, 13, 13 }, 0 },
                { LMFL_Next_B_Small_png, LMFL_Next_B_Small_pngSize, LMFL_Next_W_Small_png, LMFL_Next_W_Small_pngSize, { 499, 6, 13, 13 }, 0 },
                { LMFL_Save_B_Small_png, LMFL_Save_B_Small_pngSize, LMFL_Save_W_Small_png, LMFL_Save_W_Small_pngSize, { 520, 6, 13, 13 }, 1 },
                { LMFL_Load_B_Small_png, LMFL_Load_B_Small_pngSize, LMFL_Load_W_Small_png, LMFL_Load_W_Small_pngSize, { 235, 6, 13, 13 }, 0 },
                { LMFL_Reset_B_Small_png, LMFL_Reset_B_Small_pngSize, LMFL_Reset_W_Small_png, LMFL_Reset_W_Small_pngSize, { 744, 6, 12, 12 }, 0 },
                { LMFL_SaveInit_B_Small_png, LMFL_SaveInit_B_Small_pngSize, LMFL_SaveInit_W_Small_png, LMFL_SaveInit_W_Small_pngSize, { 729, 6, 13, 13 }, 0 },
                { LMFL_Info_B_Small_png, LMFL_Info_B_Small_pngSize, LMFL_Info_W_Small_png, LMFL_Info_W_Small_pngSize, { 699, 6, 13, 13 }, 0 },
                { LMFL_Eco_B_Small_png, LMFL_Eco_B_Small_pngSize, LMFL_Eco_W_Small_png, LMFL_Eco_W_Small_pngSize, { 714, 6, 13, 13 }, 2 },
            };
            // The dark face takes the light pictures, as QELPresetButton does for themeIndex 1.
            for (auto& i : icons)
                drawFrame (g, dark ? picture (i.w, i.ws) : picture (i.b, i.bs), 3, i.frame, i.r);

            g.setColour (dark ? juce::Colours::white : juce::Colours::black);
            // A filled 9-pixel square with rounded corners, then a thin grey outline around it.
            g.fillRoundedRectangle ({ 14, 8, 9, 9 }, 2.0f);
            g.setColour (juce::Colour (0xff808080));
            g.drawRoundedRectangle ({ 14, 8, 9, 9 }, 2.0f, 0.5f);

            g.setFont (juce::Font (galano).withHeight (11.0f));
            g.setColour (dark ? juce::Colours::white : juce::Colours::black);
            g.drawText ("CATHEDRAL OF GLASS", juce::Rectangle<float> (255, 4, 258, 17), juce::Justification::centred);
            drawFrame (g, picture (KORV_Arrow_png, KORV_Arrow_pngSize), 3, 0, { 468, 8, 9, 9 });

            // Spectrum screen.
            g.drawImage (picture (SpectrumBG_png, SpectrumBG_pngSize), { 265, 71, 240, 71 });

            // Dials: orange wedges.
            auto wedge = [&g] (float cx, float cy, float a1, float a2)
            {
                // Angles are in radians, measured clockwise from 12 o'clock. The arc has radius 17
                // and runs from a1 to a2, and the line back to the centre makes a pie slice.
                // Because the path is stroked rather than filled, only its outline shows.
                juce::Path path;
                path.addCentredArc (cx, cy, 17, 17, 0, a1, a2, true);
                path.lineTo (cx, cy);
                path.closeSubPath();
                g.setColour (juce::Colour (0xffff9f00));
                g.strokePath (path, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved));
            };
            const float pi = juce::MathConstants<float>::pi;
            // Both angles of the first dial are fixed. The arc starts at 0.3π − 0.75π = −0.45π and
            // ends at 0.75π − 0.3π = 0.45π, so it is centred on the top. The second dial starts at
            // 1.525π and ends at π − (1 − p) × 0.75π, which is 0.7375π for p 0.65.
            wedge (547 + 25, 87 + 28, (float) (0.2 * 1.5 * pi - 0.75 * pi), (float) (0.75 * pi - (1 - 0.8) * 1.5 * pi));
            wedge (683 + 25, 87 + 23, (float) (pi + (1 - 0.3) * 0.75 * pi), (float) (pi - (1 - p) * 0.75 * pi));

            // Faders: track up to the thumb, thumb clipped by the rounded groove.
            auto thumb = dark ? picture (Fader_B_png, Fader_B_pngSize) : picture (Fader_W_png, Fader_W_pngSize);
            // Each fader is drawn in its own coordinates. The saved state restores the transform
            // and clip before the next fader.
            auto fader = [&] (juce::Rectangle<float> r, double proportion, float lineOffset)
            {
                juce::Graphics::ScopedSaveState state (g);
                g.addTransform (juce::AffineTransform::translation (r.getX(), r.getY()));
                const float w = r.getWidth(), h = r.getHeight();
                // Scales the thumb to the track height while keeping its aspect ratio.
                const float tw = (float) thumb.getWidth() * h / (float) thumb.getHeight();
                // The thumb's left edge runs from 0 at proportion 0 to w − tw at proportion 1.
                const float tx = (w - tw) * (float) proportion;
                juce::Path clip;
                // The clip ends half a thumb plus one pixel before the right edge and 3 pixels
                // above the bottom. jmax keeps both sizes from going negative on a tiny box.
                clip.addRoundedRectangle (0.0f, 0.0f, juce::jmax (w - tw / 2 + 1, 0.0f), juce::jmax (h - 3, 0.0f), 5.0f);
                g.reduceClipRegion (clip);
                g.setColour (juce::Colour (0xffebebeb));
                // The track line runs from x 4.5 to 5 pixels past the thumb's left edge,
                // lineOffset above the middle.
                g.drawLine (4.5f, h / 2 - lineOffset, tx + 5, h / 2 - lineOffset, 1.0f);
                g.drawImageWithin (thumb, (int) tx, 0, (int) tw, (int) h, juce::RectanglePlacement::centred);
            };
            // The first fader sits at 60 % of p and the third runs opposite to p.
            fader ({ 262, 159, 129, 16 }, p * 0.6, 1.7f);
            fader ({ 395, 159, 129, 16 }, p, 1.7f);
            fader ({ 262, 246, 106, 16 }, 1.0 - p, 1.0f);
            fader ({ 418, 246, 106, 16 }, p, 1.0f);

            // Time-mode switches and read-outs.
            auto sync = dark ? picture (LMFL_Sync_B_png, LMFL_Sync_B_pngSize) : picture (LMFL_Sync_W_png, LMFL_Sync_W_pngSize);
            // The left switch shows frame 0 and the right one frame 2.
            drawFrame (g, sync, 3, 0, { 270, 191, 40, 17 });
            drawFrame (g, sync, 3, 2, { 459, 191, 40, 17 });
            g.setFont (juce::Font (penumbra).withHeight (7.0f));
            g.setColour (juce::Colour (0xffaeaeae));
            g.drawText ("1/4 D", juce::Rectangle<float> (326, 193, 37, 15), juce::Justification::centred);
            g.drawText ("2400 MS", juce::Rectangle<float> (407, 193, 37, 15), juce::Justification::centred);

            // Reverse (off) and freeze (on).
            auto rev = dark ? picture (LMFL_REV_B_png, LMFL_REV_B_pngSize) : picture (LMFL_REV_W_png, LMFL_REV_W_pngSize);
            auto frz = dark ? picture (LMFL_FRZ_B_png, LMFL_FRZ_B_pngSize) : picture (LMFL_FRZ_W_png, LMFL_FRZ_W_pngSize);
            // Both pictures have two frames and choose opposite frames for the same p: above 0.5,
            // reverse shows frame 1 and freeze shows frame 0.
            drawFrame (g, rev, 2, p > 0.5 ? 1 : 0, { 355, 237, 33, 33 });
            drawFrame (g, frz, 2, p > 0.5 ? 0 : 1, { 381, 237, 33, 33 });

            // Small toggles, shimmer pill and selectors.
            const juce::Colour square (dark ? 0xff808080 : 0xff0c0c0c);
            g.setColour (square);
            // Two outlined small squares, of which only the right one, at x 476, gets a filled
            // centre.
            for (float x : { 287.0f, 476.0f })
                g.drawRect (juce::Rectangle<float> (x + 0.875f, 270.875f, 6.25f, 6.25f), 0.75f);
            g.fillRect (juce::Rectangle<float> (476.5f + 1.75f, 270.5f + 1.75f, 3.5f, 3.5f));

            const juce::Colour blue (0xff329bff);
            g.setColour (blue);
            g.drawRoundedRectangle ({ 181.5f, 237.5f, 33, 9 }, 5.0f, 1.0f);
            g.setFont (juce::Font (penumbra).withHeight (6.5f));
            g.drawText ("ON", juce::Rectangle<float> (181, 237.75f, 34, 10), juce::Justification::centred);
            // Six dots in a 3 by 2 grid at 12-pixel steps. Dots 1 and 5 are filled, and every dot
            // gets an outline.
            const int selected[] = { 1, 5 };
            int index = 0;
            for (auto [x, y] : { std::pair { 182, 213 }, { 194, 213 }, { 206, 213 }, { 182, 225 }, { 194, 225 }, { 206, 225 } })
            {
                if (index == selected[0] || index == selected[1])
                    g.fillEllipse (juce::Rectangle<float> ((float) x, (float) y, 8, 8));
                g.drawEllipse (juce::Rectangle<float> ((float) x + 0.5f, (float) y + 0.5f, 7, 7), 1.0f);
                ++index;
            }

            // One caption, as shown while the sparkle knob is hovered.
            const juce::Rectangle<float> caption (104, 56, 51, 20);
            // The caption box swaps its fill and outline colours between the themes. The text is
            // fixed rather than taken from p.
            g.setColour (juce::Colour (dark ? 0xff191919 : 0xffebebeb));
            g.fillRoundedRectangle (caption, 5.0f);
            g.setColour (juce::Colour (dark ? 0xffaeaeae : 0xff0d0d0d));
            g.drawRoundedRectangle (caption.reduced (0.25f), 5.0f, 0.5f);
            g.setFont (juce::Font (penumbra).withHeight (6.0f));
            g.drawText ("63 %", caption.withTrimmedTop (1), juce::Justification::centred);
        }

    private:
        // Declared before lotties, so the manager outlives the knob components, which hold its
        // address.
        RLottieManager manager;
        bool dark;
        double p;
        juce::OwnedArray<RLottieComponent> lotties;
        // Both typefaces are built with the face, and paint only uses them.
        juce::Typeface::Ptr penumbra { typeface (BinaryData::PenumbraSansStdRegular_ttf, BinaryData::PenumbraSansStdRegular_ttfSize) };
        juce::Typeface::Ptr galano { typeface (BinaryData::GalanoGrotesqueRegular_otf, BinaryData::GalanoGrotesqueRegular_otfSize) };
    };

    // Deletes the old file first, because a JUCE FileOutputStream writes onto the end of an
    // existing file. Returns false if the file cannot be opened or the PNG cannot be written.
    bool save (const juce::Image& image, const juce::File& file)
    {
        file.deleteFile();
        juce::FileOutputStream out (file);
        return out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
    }
}

int main (int argc, char** argv)
{
    // Without an output folder it prints the usage and exits with 2.
    if (argc < 2)
    {
        std::cerr << "usage: lumenfall_face_preview OUTPUT_FOLDER [PROGRESS]\n";
        return 2;
    }

    // Images, fonts and components need the GUI initialiser, which stays alive for every snapshot
    // below.
    juce::ScopedJuceInitialiser_GUI gui;
    // The path is taken relative to the working directory, and an absolute path is used as it
    // stands.
    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    // The result is ignored, so a folder that cannot be made shows up later as a failed save.
    folder.createDirectory();
    // Text that is not a number reads as 0. Only the knob positions are clamped to 0..1, and the
    // faders and dials use the value as given.
    const double progress = argc > 2 ? juce::String (argv[2]).getDoubleValue() : 0.65;

    // Builds a fresh face for the dark theme first, then for the light one.
    for (bool dark : { true, false })
    {
        Face face (dark, progress);
        // Renders at twice the size, so each file is 1540 by 604 pixels.
        const auto image = face.createComponentSnapshot (face.getLocalBounds(), true, 2.0f);
        const auto file = folder.getChildFile (dark ? "face-dark.png" : "face-light.png");
        // The first failed write exits with 1, so the light face is not written after a dark
        // failure.
        if (! save (image, file))
        {
            std::cerr << "could not write " << file.getFullPathName() << "\n";
            return 1;
        }
        // Prints each path once its file has been written.
        std::cout << file.getFullPathName() << "\n";
    }
    return 0;
}
