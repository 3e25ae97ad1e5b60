// The power-off overlay, the logo buttons that switch power off, and the
// click-through mask: what a click does to "power", what the host is told,
// and what each draws.
#include "BypassOverlay.h"
#include "SharedIds.h"

#include "editor/ControlFixture.h"

#include <BinaryData.h>

using namespace ControlTesting;

namespace
{
    const auto anyModifiers = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier
                                                  | juce::ModifierKeys::shiftModifier);

    /** The releases a user can make: each button, with and without modifiers. */
    const juce::ModifierKeys releases[] = {
        juce::ModifierKeys(),
        juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier),
        juce::ModifierKeys (juce::ModifierKeys::middleButtonModifier),
        anyModifiers,
    };

    class BypassTest  : public ProcessorTest
    {
    protected:
        BypassTest()
        {
            screen.setBounds (0, 0, 770, 302);
            logo.setBounds (0, 0, 63, 13);
        }

        BypassScreen screen { &testProcessor.manager(), "power",
                              decodePicture (BinaryData::LMFL_Bypass_B_png, BinaryData::LMFL_Bypass_B_pngSize),
                              decodePicture (BinaryData::LMFL_Bypass_W_png, BinaryData::LMFL_Bypass_W_pngSize) };
        OpenBypass logo { &testProcessor.manager(), "power" };
    };

    /** One value change and no gesture: what ParameterManager::setParameterValue sends. */
    bool isOneBareChange (const std::vector<juce::String>& events)
    {
        return events == std::vector<juce::String> { "value" };
    }
}

//==============================================================================
TEST_F (BypassTest, AnyReleaseOnTheOverlaySwitchesPowerOnWithoutAGesture)
{
    const juce::Point<float> spots[] = { { 1.0f, 1.0f }, { 385.0f, 151.0f }, { 769.0f, 301.0f }, { 120.0f, 280.0f } };
    int spot = 0;

    for (auto mods : releases)
    {
        setPlain ("power", 0.0f);
        HostRecorder host (parameter ("power"));

        const auto at = spots[spot++ % 4];
        screen.mouseUp (mouseAt (screen, at, at, mods));

        EXPECT_EQ (plain ("power"), 1.0f);
        EXPECT_TRUE (isOneBareChange (host.events));
    }
}

TEST_F (BypassTest, AnyReleaseOnALogoSwitchesPowerOffWithoutAGesture)
{
    for (auto mods : releases)
    {
        setPlain ("power", 1.0f);
        HostRecorder host (parameter ("power"));

        logo.mouseUp (mouseAt (logo, { 30.0f, 6.0f }, { 30.0f, 6.0f }, mods));

        EXPECT_EQ (plain ("power"), 0.0f);
        EXPECT_TRUE (isOneBareChange (host.events));
    }
}

TEST_F (BypassTest, APressDragOrDoubleClickAloneChangesNothing)
{
    setPlain ("power", 1.0f);
    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);

    logo.mouseDown (mouseAt (logo, { 30.0f, 6.0f }, { 30.0f, 6.0f }, left));
    logo.mouseDrag (mouseAt (logo, { 50.0f, 6.0f }, { 30.0f, 6.0f }, left));
    logo.mouseDoubleClick (mouseAt (logo, { 30.0f, 6.0f }, { 30.0f, 6.0f }, left, 2));
    screen.mouseDown (mouseAt (screen, { 30.0f, 6.0f }, { 30.0f, 6.0f }, left));

    EXPECT_EQ (plain ("power"), 1.0f);
}

TEST_F (BypassTest, BothNamePowerAsTheirParameter)
{
    EXPECT_EQ (screen.getProperties()[SharedIds::componentParamId].toString(), "power");
    EXPECT_EQ (logo.getProperties()[SharedIds::componentParamId].toString(), "power");
    EXPECT_EQ (logo.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
}

TEST_F (BypassTest, TheLogoShowsItsCaptionWhileHovered)
{
    ORMOLabel caption;
    caption.setVisible (false);

    logo.mouseEnter (mouseAt (logo, { 5.0f, 5.0f }));    // no caption yet: nothing to show
    logo.mouseExit (mouseAt (logo, { 80.0f, 5.0f }));

    logo.captionLabel = &caption;
    logo.mouseEnter (mouseAt (logo, { 5.0f, 5.0f }));
    EXPECT_TRUE (caption.isVisible());
    logo.mouseExit (mouseAt (logo, { 80.0f, 5.0f }));
    EXPECT_FALSE (caption.isVisible());
}

// Logo strips: 126 x 81, three frames of 126 x 27; frame 2 (offset 54) normally,
// frame 0 while hovered. Drawn 1:1 at 126 x 27.
TEST_F (BypassTest, TheLogoIsStrongAndFadesWhileHoveredInTheThemesArtwork)
{
    logo.setBounds (0, 0, 126, 27);
    const auto black = decodePicture (BinaryData::LMFL_OA_Logo_B_Small_png, BinaryData::LMFL_OA_Logo_B_Small_pngSize);
    const auto white = decodePicture (BinaryData::LMFL_OA_Logo_W_Small_png, BinaryData::LMFL_OA_Logo_W_Small_pngSize);

    EXPECT_TRUE (showsPictureAt (paint (logo), black, 54));     // light theme: black artwork
    logo.darkTheme = true;
    EXPECT_TRUE (showsPictureAt (paint (logo), white, 54));

    logo.mouseEnter (mouseAt (logo, { 5.0f, 5.0f }));
    EXPECT_TRUE (showsPictureAt (paint (logo), white, 0));
    logo.mouseExit (mouseAt (logo, { 200.0f, 5.0f }));
    EXPECT_TRUE (showsPictureAt (paint (logo), white, 54));
}

// The overlay pictures are 3080 x 1208, four pixels per unit: painted at
// scale 4 they land 1:1 on the image.
TEST_F (BypassTest, TheOverlayShowsThePictureOfItsThemeWithTheVersionBelowTheMessage)
{
    struct ThemeCase { int index; const char* data; int size; juce::uint32 text; };
    const ThemeCase themes[] = {
        { 0, BinaryData::LMFL_Bypass_B_png, BinaryData::LMFL_Bypass_B_pngSize, 0xff8f8f8f },
        { 1, BinaryData::LMFL_Bypass_W_png, BinaryData::LMFL_Bypass_W_pngSize, 0xff6c6c6c },
    };

    EXPECT_EQ (BypassScreen::getVersionText(), "v1.0.0");

    for (auto& t : themes)
    {
        screen.themeIndex = t.index;
        screen.textColour = juce::Colour (t.text);
        const auto image = paint (screen, 4.0f);
        const auto source = decodePicture (t.data, t.size);

        // Away from the version text the overlay is the picture itself.
        const juce::Rectangle<int> topBand (0, 0, 3080, 600);
        EXPECT_TRUE (showsPictureAt (image.getClippedImage (topBand), source, 0)) << t.index;

        // The version text: centred 37 units below the middle, (385, 188) in
        // units, (1540, 752) in pixels; its fully covered pixels have its colour.
        int count = 0;
        juce::int64 sumX = 0, sumY = 0;
        for (int y = 600; y < 1208; ++y)
            for (int x = 0; x < 3080; ++x)
                if (image.getPixelAt (x, y) == juce::Colour (t.text))
                {
                    ++count;
                    sumX += x;
                    sumY += y;
                }

        ASSERT_GT (count, 0) << t.index;
        EXPECT_NEAR ((double) sumX / count, 1540.0, 12.0) << t.index;
        EXPECT_NEAR ((double) sumY / count, 752.0, 12.0) << t.index;
    }
}

//==============================================================================
TEST (MaskComponentTest, TheMaskLetsClicksThroughAndDrawsItsPicture)
{
    juce::Component parent, below;
    MaskComponent mask;
    parent.setBounds (0, 0, 770, 302);
    below.setBounds (0, 0, 770, 302);
    mask.setBounds (0, 0, 770, 302);
    parent.addAndMakeVisible (below);
    parent.addAndMakeVisible (mask);
    parent.setVisible (true);

    // A click anywhere goes to the component below the mask.
    EXPECT_EQ (parent.getComponentAt (330, 160), &below);
    EXPECT_EQ (parent.getComponentAt (10, 10), &below);

    const auto image = paint (mask, 4.0f);
    EXPECT_TRUE (showsPictureAt (image, decodePicture (BinaryData::maskW_png, BinaryData::maskW_pngSize), 0));
    parent.removeAllChildren();
}
