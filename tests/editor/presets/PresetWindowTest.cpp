// The preset browser on a real library: the category list and its order,
// the preset list of the selected category, the highlight that follows the
// current preset, loading by a click, the "All" row, refreshes, layout,
// colours and the scroll-bar thumb.
#include "editor/EditorPresetSupport.h"
#include "PresetWindow.h"

namespace
{
    using PresetListComp = PresetWindow::PresetModel::PresetListComp;

    class PresetWindowTest  : public EditorPresetTests::LibraryTest
    {
    protected:
        void SetUp() override
        {
            LibraryTest::SetUp();
            window = std::make_unique<PresetWindow> (*manager);
            window->setBounds (252, 22, 265, 191);   // the editor's place for it
        }

        void TearDown() override
        {
            window.reset();
            LibraryTest::TearDown();
        }

        juce::ListBox& categories()     { return window->getCategoryList(); }
        juce::ListBox& presets()        { return window->getPresetList(); }

        PresetListComp* row (int index)
        {
            return dynamic_cast<PresetListComp*> (presets().getComponentForRowNumber (index));
        }

        /** The names the preset list shows, in order. */
        juce::StringArray listedNames()
        {
            return namesOf (window->getPresetModel().getPresets());
        }

        /** A click on a preset row, as the mouse makes it. */
        void click (int index)
        {
            auto* comp = row (index);
            ASSERT_NE (comp, nullptr) << "no row " << index;
            comp->mouseDown (EditorPresetTests::mouseAt (*comp, { 20.0f, 5.0f }));
        }

        std::unique_ptr<PresetWindow> window;
    };
}

//==============================================================================
TEST_F (PresetWindowTest, ListsTheCategoriesInLibraryOrderInUpperCaseWithOneBlankRow)
{
    const auto& model = window->getCategoryModel();

    EXPECT_EQ (model.getCategories(), (juce::StringArray { "Factory Presets", "User", "Bass", "zeta" }));
    EXPECT_EQ (categories().getModel()->getNumRows(), 5);

    const char* expected[] = { "- FACTORY PRESETS", "- USER", "- BASS", "- ZETA", "" };

    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (model.getRowText (i), juce::String (expected[i])) << "row " << i;

    EXPECT_EQ (categories().getName(), "Category Box");
    EXPECT_EQ (presets().getName(), "Plugin Box");
}

TEST (PresetWindowCategoryOrder, AllThenFactoryThenUserThenTheRestByCodePoint)
{
    const std::pair<juce::StringArray, juce::StringArray> cases[] = {
        { { "zeta", "User", "Bass", "Factory Presets" }, { "Factory Presets", "User", "Bass", "zeta" } },
        // Code-point order: upper-case letters before lower-case ones.
        { { "beta", "Zeta" }, { "Zeta", "beta" } },
        { { "x", "User", "All", "Factory Presets" }, { "All", "Factory Presets", "User", "x" } },
        // The special names match exactly, case included.
        { { "user", "User", "all" }, { "User", "all", "user" } },
        { { "User" }, { "User" } },
        { {}, {} },
    };

    for (const auto& [given, expected] : cases)
    {
        auto names = given;
        PresetWindow::CategoryModel::sortCategoryNames (names);
        EXPECT_EQ (names, expected) << given.joinIntoString (", ");
    }
}

TEST_F (PresetWindowTest, StartsHiddenOnTheFirstCategoryWithNothingHighlightedForTheDefaultPreset)
{
    // The current preset is the default one (no file).
    EXPECT_FALSE (window->isVisible());
    EXPECT_EQ (categories().getSelectedRow(), 0);
    EXPECT_EQ (presets().getNumSelectedRows(), 0);
    EXPECT_EQ (window->getPresetModel().getCategory().toString(), "Factory Presets");
    EXPECT_EQ (listedNames(), (juce::StringArray { "Alpha", "Beta" }));
}

TEST_F (PresetWindowTest, OpensOnTheCurrentPresetOfALoadedState)
{
    window.reset();
    load (deep);

    window = std::make_unique<PresetWindow> (*manager);
    window->setBounds (252, 22, 265, 191);

    EXPECT_EQ (categories().getSelectedRow(), 2);
    EXPECT_EQ (listedNames(), (juce::StringArray { "Deep" }));
    EXPECT_EQ (presets().getSelectedRow(), 0);
}

TEST_F (PresetWindowTest, LaysOutTheListsSideBySideWithTwelveUnitRows)
{
    // 265 x 191: x 0 and 310/801 x 265 = 102.6 -> 103; y 7/179 x 191 = 7.5 -> 7;
    // widths 102.6 -> 103 and 489/801 x 265 = 161.8 -> 162; height 172/179 x 191 = 183.5 -> 184.
    EXPECT_EQ (categories().getBounds(), juce::Rectangle<int> (0, 7, 103, 184));
    EXPECT_EQ (presets().getBounds(), juce::Rectangle<int> (103, 7, 162, 184));
    // 184 / 15 = 12.3 -> 12.
    EXPECT_EQ (categories().getRowHeight(), 12);
    EXPECT_EQ (presets().getRowHeight(), 12);
}

//==============================================================================
TEST_F (PresetWindowTest, ClickingAPresetLoadsItThroughTheLibraryAndHighlightsIt)
{
    categories().selectRow (2);   // Bass
    EXPECT_EQ (listedNames(), (juce::StringArray { "Deep" }));
    EXPECT_EQ (presets().getNumSelectedRows(), 0);

    click (0);

    EXPECT_EQ (processor.presetLoads, 1);
    EXPECT_EQ (manager->getCurrentPreset().file, deep);
    EXPECT_EQ (presets().getSelectedRow(), 0);
    ASSERT_NE (row (0), nullptr);
    EXPECT_TRUE (row (0)->isRowSelected());
    EXPECT_EQ (categories().getSelectedRow(), 2);
}

TEST_F (PresetWindowTest, AClickedPresetInAnotherCategoryMovesTheCategoryList)
{
    load (mine);
    EXPECT_EQ (categories().getSelectedRow(), 1);   // User
    EXPECT_EQ (presets().getSelectedRow(), 0);

    categories().selectRow (0);   // Factory Presets: Alpha, Beta
    click (1);

    EXPECT_EQ (manager->getCurrentPreset().file, beta);
    EXPECT_EQ (categories().getSelectedRow(), 0);
    EXPECT_EQ (presets().getSelectedRow(), 1);
    EXPECT_FALSE (row (0)->isRowSelected());
    EXPECT_TRUE (row (1)->isRowSelected());

    // A load from elsewhere (the bar's arrows) is followed the same way.
    load (z1);
    EXPECT_EQ (categories().getSelectedRow(), 3);
    EXPECT_EQ (listedNames(), (juce::StringArray { "Z1" }));
    EXPECT_EQ (presets().getSelectedRow(), 0);
}

TEST_F (PresetWindowTest, ChoosingACategoryHighlightsTheCurrentPresetOnlyInItsOwnCategory)
{
    load (beta);

    categories().selectRow (2);   // Bass
    EXPECT_EQ (listedNames(), (juce::StringArray { "Deep" }));
    EXPECT_EQ (presets().getNumSelectedRows(), 0);

    categories().selectRow (0);   // back to Factory Presets
    EXPECT_EQ (listedNames(), (juce::StringArray { "Alpha", "Beta" }));
    EXPECT_EQ (presets().getSelectedRow(), 1);

    // The blank last row lists nothing.
    categories().selectRow (4);
    EXPECT_TRUE (listedNames().isEmpty());
    EXPECT_EQ (presets().getNumSelectedRows(), 0);
    EXPECT_EQ (row (0), nullptr);
}

TEST_F (PresetWindowTest, ACurrentPresetOutsideTheLibraryGoesBackToTheFirstCategory)
{
    load (deep);
    ASSERT_EQ (categories().getSelectedRow(), 2);

    // A file outside the presets folder whose name is in no category: the
    // library reports the default preset.
    const auto elsewhere = root.getChildFile ("Elsewhere.ormo");
    const auto blob = PresetTests::makeBlob (50.0f, 0.0f, 1.0f);
    ASSERT_TRUE (elsewhere.replaceWithData (blob.getData(), blob.getSize()));
    load (elsewhere);
    ASSERT_TRUE (manager->getCurrentPreset().file == juce::File());

    EXPECT_EQ (categories().getSelectedRow(), 0);
    EXPECT_EQ (listedNames(), (juce::StringArray { "Alpha", "Beta" }));
    EXPECT_EQ (presets().getNumSelectedRows(), 0);
}

TEST_F (PresetWindowTest, WithTheAllRowSelectedTheCurrentPresetIsHighlightedAmongAllPresets)
{
    // A subfolder named "All" is a category; its row lists every preset.
    addFile ("All/Everything.ormo");
    manager->refresh();
    PresetTests::deliverPostedMessages();

    ASSERT_EQ (window->getCategoryModel().getCategories()[0], "All");
    // Row 0 was selected before the rescan put "All" there; a selection
    // that does not change lists nothing new, so go there from another row.
    categories().selectRow (1);
    categories().selectRow (0);
    EXPECT_EQ (listedNames(), (juce::StringArray { "Alpha", "Beta", "Deep", "Everything", "Mine", "Z1" }));

    load (mine);

    EXPECT_EQ (categories().getSelectedRow(), 0);
    EXPECT_EQ (listedNames(), (juce::StringArray { "Alpha", "Beta", "Deep", "Everything", "Mine", "Z1" }));
    EXPECT_EQ (presets().getSelectedRow(), 4);

    click (2);   // Deep, from the "All" list
    EXPECT_EQ (manager->getCurrentPreset().file, deep);
    EXPECT_EQ (categories().getSelectedRow(), 0);
    EXPECT_EQ (presets().getSelectedRow(), 2);
}

TEST_F (PresetWindowTest, ListChangesRefreshTheCategoriesAndThePresetsAtTheNextSelection)
{
    categories().selectRow (2);   // Bass
    addFile ("Ambient/Pad.ormo");
    addFile ("Bass/Another.ormo");

    manager->refresh();
    PresetTests::deliverPostedMessages();

    EXPECT_EQ (window->getCategoryModel().getCategories(),
               (juce::StringArray { "Factory Presets", "User", "Ambient", "Bass", "zeta" }));
    EXPECT_EQ (categories().getModel()->getNumRows(), 6);
    // The preset list keeps what it listed until a category is chosen.
    EXPECT_EQ (listedNames(), (juce::StringArray { "Deep" }));

    categories().selectRow (3);
    EXPECT_EQ (listedNames(), (juce::StringArray { "Another", "Deep" }));
}

TEST_F (PresetWindowTest, FollowsTheLibraryUntilDestroyed)
{
    window.reset();
    load (alpha);    // nobody left listening: must not reach the destroyed panel
    EXPECT_EQ (currentName(), "Alpha");
}

//==============================================================================
TEST_F (PresetWindowTest, ColoursReachTheModelsTheRowsAndTheScrollBars)
{
    EXPECT_EQ (window->getBackgroundColour(), juce::Colour (0xffe6e6e6));
    EXPECT_EQ (window->getLineColour(), juce::Colour (0xff6d6d6d));
    EXPECT_EQ (window->getRowTextColour(), juce::Colour (0x00000000));
    EXPECT_EQ (presets().getVerticalScrollBar().findColour (juce::ScrollBar::thumbColourId), juce::Colour (0xffc4c4c4));
    EXPECT_EQ (categories().getVerticalScrollBar().findColour (juce::ScrollBar::thumbColourId), juce::Colour (0xffc4c4c4));

    // The dark theme.
    window->setLineColour (juce::Colour (0xffa2a2a2));
    window->setBackgroundColour (juce::Colour (0xff202020));
    window->setRowTextColour (juce::Colour (0xffd3d3d3));
    window->setSelectedRowTextColour (juce::Colour (0xffffffff));

    for (auto* list : { &presets(), &categories() })
        EXPECT_EQ (list->getVerticalScrollBar().findColour (juce::ScrollBar::thumbColourId), juce::Colour (0xffa2a2a2));

    EXPECT_EQ (window->getCategoryModel().getRowTextColour(), juce::Colour (0xffd3d3d3));
    EXPECT_EQ (window->getCategoryModel().getSelectedRowTextColour(), juce::Colour (0xffffffff));

    for (int i = 0; i < 2; ++i)
    {
        ASSERT_NE (row (i), nullptr);
        EXPECT_EQ (row (i)->getRowTextColour(), juce::Colour (0xffd3d3d3));
        EXPECT_EQ (row (i)->getSelectedRowTextColour(), juce::Colour (0xffffffff));
    }
}

TEST_F (PresetWindowTest, PaintsThePanelAndTheHighlightedRowInTheSelectedColour)
{
    window->setBackgroundColour (juce::Colour (0xffffffff));
    window->setLineColour (juce::Colour (0xff000000));
    window->setRowTextColour (juce::Colour (0xffff0000));
    window->setSelectedRowTextColour (juce::Colour (0xff0000ff));
    load (beta);

    window->setVisible (true);
    const auto image = window->createComponentSnapshot (window->getLocalBounds(), true, 1.0f);

    // Empty panel below the rows.
    EXPECT_EQ (image.getPixelAt (200, 150), juce::Colour (0xffffffff));
    EXPECT_EQ (image.getPixelAt (50, 170), juce::Colour (0xffffffff));

    /** Counts clearly red and clearly blue text pixels in a rectangle. */
    const auto count = [&image] (juce::Rectangle<int> area)
    {
        std::pair<int, int> redBlue;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto c = image.getPixelAt (x, y);
                redBlue.first += (c.getRed() > c.getBlue() + 60) ? 1 : 0;
                redBlue.second += (c.getBlue() > c.getRed() + 60) ? 1 : 0;
            }

        return redBlue;
    };

    // Preset rows at y 7 + 12 n of the list at x 103: Alpha (row 0) red, Beta (row 1) blue.
    const auto alphaRow = count ({ 103, 7, 162, 12 });
    const auto betaRow = count ({ 103, 19, 162, 12 });
    EXPECT_GT (alphaRow.first, 5);
    EXPECT_EQ (alphaRow.second, 0);
    EXPECT_GT (betaRow.second, 5);
    EXPECT_EQ (betaRow.first, 0);

    // Category rows: Factory Presets (selected) blue, User red.
    EXPECT_GT (count ({ 0, 7, 103, 12 }).second, 5);
    EXPECT_GT (count ({ 0, 19, 103, 12 }).first, 5);

    // The divider at x = 103 in the line colour.
    EXPECT_LT (image.getPixelAt (102, 150).getBrightness(), 0.95f);
    window->setVisible (false);
}

TEST (PresetWindowScrollbar, APillThumbThatLightensUnderTheMouse)
{
    PresetWindow::ScrollbarLnf look;
    juce::ScrollBar bar (true);
    bar.setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xff4a4a4a));

    const auto draw = [&] (bool mouseOver)
    {
        juce::Image image (juce::Image::ARGB, 10, 100, true);
        juce::Graphics g (image);
        look.drawScrollbar (g, bar, 0, 0, 10, 100, true, 10, 50, mouseOver, false);
        return image;
    };

    // Thumb (0, 10, 10, 50) reduced by 3: (3, 13, 4, 44), corners of 2.
    const auto normal = draw (false);
    EXPECT_EQ (normal.getPixelAt (5, 35), juce::Colour (0xff4a4a4a));
    EXPECT_EQ (normal.getPixelAt (1, 35).getAlpha(), 0);     // no track
    EXPECT_EQ (normal.getPixelAt (5, 11).getAlpha(), 0);
    EXPECT_EQ (normal.getPixelAt (5, 80).getAlpha(), 0);

    // 74 -> trunc (255 - 181 x 0.8) = 110 = 0x6e.
    EXPECT_EQ (draw (true).getPixelAt (5, 35), juce::Colour (0xff6e6e6e));
}
