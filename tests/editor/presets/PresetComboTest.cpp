// The preset name bar on a real library: the name it shows, its hidden
// arrow areas and the browser toggle, its font and colour.
#include "editor/EditorPresetSupport.h"
#include "PresetCombo.h"

#include <BinaryData.h>

namespace
{
    class PresetComboTest  : public EditorPresetTests::LibraryTest
    {
    protected:
        void SetUp() override
        {
            LibraryTest::SetUp();
            combo = std::make_unique<PresetCombo> (*manager, browser);
            combo->setBounds (255, 4, 258, 17);   // the editor's place for it
        }

        void TearDown() override
        {
            combo.reset();
            LibraryTest::TearDown();
        }

        void clickAt (float x, float y)
        {
            combo->mouseDown (EditorPresetTests::mouseAt (*combo, { x, y }));
        }

        juce::Component browser;
        std::unique_ptr<PresetCombo> combo;
    };
}

//==============================================================================
TEST_F (PresetComboTest, ShowsTheLibrarysCurrentPresetInUpperCaseFromTheStart)
{
    // Nothing loaded: the library's entry without a file.
    EXPECT_EQ (combo->getShownPreset(), manager->getCurrentPreset());
    EXPECT_EQ (combo->getDisplayText(), "DEFAULT PRESET");

    const auto bigHall = addFile ("User/Big Hall.ormo");
    load (bigHall);
    EXPECT_EQ (combo->getDisplayText(), "BIG HALL");

    // A bar made now starts with the current entry, never the placeholder.
    PresetCombo later (*manager, browser);
    EXPECT_EQ (later.getShownPreset().file, bigHall);
    EXPECT_EQ (later.getDisplayText(), "BIG HALL");
}

TEST_F (PresetComboTest, TheLoadDefaultNameHoldsUntilTheLibraryReportsAgain)
{
    // Even with a preset of that very name in the library.
    const auto named = addFile ("User/Default Preset.ormo");
    load (named);
    ASSERT_EQ (combo->getShownPreset().file, named);

    combo->showDefaultPresetName();
    EXPECT_EQ (combo->getDisplayText(), "DEFAULT PRESET");
    EXPECT_EQ (combo->getShownPreset().file, juce::File());
    EXPECT_EQ (combo->getShownPreset().category.toString(), "DEFAULT PRESET");

    load (alpha);
    EXPECT_EQ (combo->getDisplayText(), "ALPHA");
}

TEST_F (PresetComboTest, ArrowAreasAreFractionsOfTheBar)
{
    // 258 x 17: 258 x 14/273 = 13.2 -> 13, 17 x 0.3 = 5.1 -> 5,
    // 258 x 5/273 = 4.7 -> 5, 17 x 0.36 = 6.1 -> 6, 258 x 32/273 = 30.2 -> 30.
    EXPECT_EQ (combo->getPreviousArrowArea(), juce::Rectangle<int> (13, 5, 5, 6));
    EXPECT_EQ (combo->getNextArrowArea(), juce::Rectangle<int> (30, 5, 5, 6));

    // 516 x 34: 26.46 -> 26, 10.2 -> 10, 9.45 -> 9, 12.24 -> 12, 60.48 -> 60.
    combo->setSize (516, 34);
    EXPECT_EQ (combo->getPreviousArrowArea(), juce::Rectangle<int> (26, 10, 9, 12));
    EXPECT_EQ (combo->getNextArrowArea(), juce::Rectangle<int> (60, 10, 9, 12));
}

TEST_F (PresetComboTest, ClicksStepThroughTheLibraryOrToggleTheBrowser)
{
    // The grown areas: x [10.5, 20.5) and [27.5, 37.5), y [2.5, 13.5).
    // From Beta (Factory Presets: Alpha, Beta; then User: Mine) previous is
    // Alpha and next is Mine.
    struct Case { float x, y; const char* expected; bool toggles; };

    const Case cases[] = {
        { 12.0f, 8.0f, "Alpha", false },
        { 10.5f, 2.5f, "Alpha", false },
        { 20.4f, 13.4f, "Alpha", false },
        { 30.0f, 3.0f, "Mine", false },
        { 37.4f, 8.0f, "Mine", false },
        { 10.0f, 8.0f, "Beta", true },
        { 20.6f, 8.0f, "Beta", true },
        { 12.0f, 14.0f, "Beta", true },
        { 24.0f, 8.0f, "Beta", true },
        { 37.5f, 8.0f, "Beta", true },
        { 130.0f, 8.0f, "Beta", true },
    };

    for (const auto& c : cases)
    {
        load (beta);
        const auto wasVisible = browser.isVisible();
        clickAt (c.x, c.y);

        EXPECT_EQ (currentName(), c.expected) << c.x << ", " << c.y;
        EXPECT_EQ (browser.isVisible(), c.toggles ? ! wasVisible : wasVisible) << c.x << ", " << c.y;
        EXPECT_EQ (combo->getShownPreset(), manager->getCurrentPreset());
    }
}

TEST_F (PresetComboTest, TheBrowserOpensAndClosesAndStaysOpenWhileStepping)
{
    ASSERT_FALSE (browser.isVisible());
    clickAt (130.0f, 8.0f);
    EXPECT_TRUE (browser.isVisible());

    load (beta);
    clickAt (12.0f, 8.0f);
    EXPECT_EQ (currentName(), "Alpha");
    EXPECT_TRUE (browser.isVisible());

    clickAt (200.0f, 10.0f);
    EXPECT_FALSE (browser.isVisible());
}

TEST_F (PresetComboTest, TheNameIsDrawnAtEightPointsInTheComboTextColour)
{
    const auto typeface = juce::Typeface::createSystemTypefaceFor (BinaryData::GalanoGrotesqueRegular_otf,
                                                                   (size_t) BinaryData::GalanoGrotesqueRegular_otfSize);
    const auto pointsFactor = typeface->getHeightToPointsFactor();
    EXPECT_NEAR (combo->getFont().getHeight(), 8.0f / pointsFactor, 1.0e-4f);
    EXPECT_EQ (combo->getFont().getTypefaceName(), juce::Font (typeface).getTypefaceName());

    load (alpha);
    combo->setColour (juce::ComboBox::textColourId, juce::Colour (0xffff0000));

    juce::Image image (juce::Image::ARGB, combo->getWidth(), combo->getHeight(), true);
    {
        juce::Graphics g (image);
        combo->paint (g);
    }

    // "ALPHA" centred: red pixels in the middle, nothing near the ends, no
    // other colour anywhere.
    int red = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto c = image.getPixelAt (x, y);

            if (c.getAlpha() == 0)
                continue;

            ASSERT_GT (x, 90) << y;
            ASSERT_LT (x, 168) << y;
            ASSERT_EQ (c.withAlpha ((juce::uint8) 255), juce::Colour (0xffff0000));
            ++red;
        }

    EXPECT_GT (red, 20);
}

TEST_F (PresetComboTest, StopsListeningWhenDestroyed)
{
    combo.reset();
    load (alpha);   // must not reach the destroyed bar
    EXPECT_EQ (currentName(), "Alpha");
}
