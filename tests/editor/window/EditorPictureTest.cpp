// What the whole editor looks like: its four looks (two themes, power on and
// off) against committed reference pictures, and the editor on screen, where
// the display shows the same picture whether OpenGL or the software renderer
// draws it. The references are rewritten by scripts/update-editor-pictures
// when the look changes on purpose.
#include "editor/EditorFixture.h"
#include "editor/EditorSnapshots.h"
#include "support/ScreenCapture.h"

#include <BinaryData.h>

using namespace EditorTesting;

namespace
{
    /** Pixels of two images that differ by more than tolerance in any channel,
        and the mean of the largest channel difference over all pixels. */
    struct Difference
    {
        int differing = 0;
        double mean = 0.0;
    };

    Difference compare (const juce::Image& a, const juce::Image& b, int tolerance)
    {
        Difference d;
        double sum = 0.0;

        for (int y = 0; y < a.getHeight(); ++y)
        {
            for (int x = 0; x < a.getWidth(); ++x)
            {
                const int distance = colourDistance (a.getPixelAt (x, y), b.getPixelAt (x, y));
                sum += distance;

                if (distance > tolerance)
                    ++d.differing;
            }
        }

        d.mean = sum / (double) (a.getWidth() * a.getHeight());
        return d;
    }

    class EditorPicture  : public ::testing::TestWithParam<EditorSnapshots::Look>
    {
    protected:
        EditorPicture()     { ORMOTemplateAudioProcessorEditor::install(); }

        TestProcessor testProcessor;
    };

    /** The picture without anything drawn over the face. */
    juce::Image faceAlone (int theme, int width, int height)
    {
        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (image);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        const auto face = theme == 0 ? decodePicture (BinaryData::LMFL_BG_B_Small_png, BinaryData::LMFL_BG_B_Small_pngSize)
                                     : decodePicture (BinaryData::LMFL_BG_W_Small_png, BinaryData::LMFL_BG_W_Small_pngSize);
        g.drawImageWithin (face, 0, 0, width, height, juce::RectanglePlacement::centred);
        return image;
    }
}

TEST_P (EditorPicture, MatchesItsReferencePicture)
{
    const auto& look = GetParam();
    const auto image = EditorSnapshots::render (*testProcessor.processor, look);
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getWidth(), 970);
    EXPECT_EQ (image.getHeight(), 380);

    const auto referenceFile = EditorSnapshots::referenceFile (juce::File (LUMENFALL_EDITOR_PICTURES), look);
    const auto reference = juce::ImageFileFormat::loadFrom (referenceFile);
    const auto actualFile = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String (look.name) + "-actual.png");

    if (! reference.isValid() || reference.getBounds() != image.getBounds())
    {
        ControlTesting::savePng (image, actualFile);
        FAIL() << "no usable reference " << referenceFile.getFullPathName()
               << "; this run's picture is " << actualFile.getFullPathName();
    }

    // Small differences in anti-aliasing and image resampling are allowed.
    const auto d = compare (image, reference, 24);
    const int allowed = image.getWidth() * image.getHeight() / 500;   // 0.2 %

    if (d.differing > allowed || d.mean > 1.0)
        ControlTesting::savePng (image, actualFile);

    EXPECT_LE (d.differing, allowed) << "see " << actualFile.getFullPathName();
    EXPECT_LE (d.mean, 1.0) << "see " << actualFile.getFullPathName();
}

TEST_P (EditorPicture, ShowsTheFaceOfItsThemeOrTheOverlay)
{
    // Power on: most of the window is the theme's face (the controls cover
    // the rest). Power off: the overlay covers the face.
    const auto& look = GetParam();
    const auto image = EditorSnapshots::render (*testProcessor.processor, look);
    const auto face = faceAlone ((int) look.theme, image.getWidth(), image.getHeight());
    const auto otherFace = faceAlone (1 - (int) look.theme, image.getWidth(), image.getHeight());

    const auto d = compare (image, face, 8);
    const int pixels = image.getWidth() * image.getHeight();

    if (look.power > 0.5f)
    {
        EXPECT_LT (d.differing, pixels / 3);
        EXPECT_GT (compare (image, otherFace, 8).differing, pixels / 2);
    }
    else
    {
        EXPECT_GT (d.differing, pixels / 2);
    }
}

INSTANTIATE_TEST_SUITE_P (Looks, EditorPicture, ::testing::ValuesIn (EditorSnapshots::looks),
                          [] (const auto& info)
                          {
                              return juce::String (info.param.name).retainCharacters ("abcdefghijklmnopqrstuvwxyz").toStdString();
                          });

//==============================================================================
// Also run on a display without GLX (see tests/CMakeLists.txt).
class EditorOnScreen  : public EditorTest {};

TEST_F (EditorOnScreen, TheWindowShowsTheEditorWithOrWithoutOpenGL)
{
    auto& e = openEditor();
    e.setTopLeftPosition (40, 40);
    e.addToDesktop (0);
    e.setVisible (true);

    // OpenGL exactly when the display offers it; software otherwise.
    EXPECT_EQ (e.isOpenGLAttached(), ScreenCapture::displayOffersGlx());

    // What the software renderer makes of the same content.
    juce::Image expected (juce::Image::ARGB, e.getWidth(), e.getHeight(), true);
    {
        juce::Graphics g (expected);
        g.addTransform (e.getContent().getTransform());
        e.getContent().paintEntireComponent (g, true);
    }

    const auto area = e.getScreenBounds();
    const int total = area.getWidth() * area.getHeight();

    const auto countMatching = [&]
    {
        const auto pixels = ScreenCapture::grab (area.getX(), area.getY(), area.getWidth(), area.getHeight());
        int matching = 0;

        if (pixels.size() == (size_t) total)
            for (int y = 0; y < area.getHeight(); ++y)
                for (int x = 0; x < area.getWidth(); ++x)
                    if (colourDistance (juce::Colour (pixels[(size_t) (y * area.getWidth() + x)]), expected.getPixelAt (x, y)) <= 24)
                        ++matching;

        return matching;
    };

    // The window is drawn once the message loop (and the OpenGL thread)
    // has had its turn; wait for that, for at most ten seconds.
    int matching = 0;

    for (int attempt = 0; attempt < 100 && matching <= total * 9 / 10; ++attempt)
    {
        pump (100);
        matching = countMatching();
    }

    EXPECT_GT (matching, total * 9 / 10);

    // It survives a resize and a theme change on screen, and closes.
    e.setSize (1274, 500);
    setPlain ("colorID", 0.0f);
    e.timerCallback();
    pump (100);
    EXPECT_EQ (e.getHeight(), 500);

    e.removeFromDesktop();
    closeEditor();
}
