#pragma once

#include "PresetManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The preset browser: a rounded panel with the library's categories in a
    list on the left ("Category Box") and the presets of the selected
    category on the right ("Plugin Box"). A click on a preset loads it
    through the library; the panel never reads or writes preset files.

    It follows the library: when the current preset changes it selects that
    preset's category (unless the "All" row is selected) and highlights the
    preset; when the list of presets changes it refreshes the category names.
    A current preset that is not in the library (the default preset, a file
    from elsewhere) moves the category list to its first row and highlights
    nothing. It does so while hidden as well.

    Starts hidden; the preset name bar shows and hides it. The row text
    colours are transparent until the theme sets them. Message thread. */
class PresetWindow  : public juce::Component,
                      public PresetManager::PresetManagerListener
{
public:
    /** The preset list: the presets of one category, one row component each. */
    class PresetModel  : public juce::ListBoxModel,
                         public PresetManager::PresetManagerListener
    {
    public:
        /** One preset row: its name in upper case, in the selected colour
            while the list has the row selected. A click loads the preset;
            the list's own selection is left to the library's answer. */
        class PresetListComp  : public juce::Component
        {
        public:
            PresetListComp (PresetManager& manager, const PresetInfo& preset);
            ~PresetListComp() override;

            void setColours (juce::Colour normal, juce::Colour selected);
            void setSelected (bool shouldBeSelected);
            void setPreset (const PresetInfo& newPreset);

            bool isRowSelected() const noexcept                 { return isSelected; }
            const PresetInfo& getPreset() const noexcept        { return preset; }
            juce::Colour getRowTextColour() const noexcept      { return rowTextColour; }
            juce::Colour getSelectedRowTextColour() const noexcept { return selectedRowTextColour; }
            const juce::Font& getFont() const noexcept          { return font; }

            void mouseDown (const juce::MouseEvent& e) override;
            void paint (juce::Graphics& g) override;
            void resized() override;

        private:
            friend class PresetModel;

            bool isSelected = false;
            juce::Font font;
            PresetInfo preset;
            PresetManager* presetManager;
            juce::Colour rowTextColour, selectedRowTextColour;

            JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetListComp)
        };

        /** Lists the current preset's category; registers with the library. */
        explicit PresetModel (PresetManager& manager);
        ~PresetModel() override;

        /** Lists the category's presets in the library's order. The caller
            updates the list box. */
        void setCategory (const juce::Identifier& newCategory);
        /** Row components take the colours at their next refresh. */
        void setColours (juce::Colour normal, juce::Colour selected);

        const juce::Identifier& getCategory() const noexcept       { return category; }
        const juce::Array<PresetInfo>& getPresets() const noexcept { return presets; }

        int getNumRows() override;
        void paintListBoxItem (int, juce::Graphics&, int, int, bool) override {}
        juce::Component* refreshComponentForRow (int row, bool isRowSelected, juce::Component* existing) override;

        void presetChanged (const PresetInfo&) override {}
        void presetListChanged() override {}

    private:
        juce::Identifier category;
        PresetManager* presetManager;
        juce::Array<PresetInfo> presets;
        juce::Colour rowTextColour, selectedRowTextColour;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetModel)
    };

    /** The category list: "- " and each category name in upper case, and
        one blank row after them. Selecting a row lists its presets. */
    class CategoryModel  : public juce::ListBoxModel,
                           public PresetManager::PresetManagerListener
    {
    public:
        /** presetList is the list whose model is a PresetModel; not owned.
            Registers with the library and reads the category names. */
        CategoryModel (PresetManager& manager, juce::ListBox& presetList);
        ~CategoryModel() override;

        /** The library's category names in display order. */
        juce::StringArray updateCategories() const;

        /** "All", "Factory Presets", "User", then the rest in code-point
            order (upper case before lower case); a stable sort. */
        static void sortCategoryNames (juce::StringArray& names);

        void setColours (juce::Colour normal, juce::Colour selected);

        /** What a row shows: "- " and the category name in upper case; empty
            past the names. */
        juce::String getRowText (int row) const;

        /** Font of the rows; set by the panel's layout. */
        juce::Font font;

        const juce::StringArray& getCategories() const noexcept    { return categories; }
        juce::Colour getRowTextColour() const noexcept              { return rowTextColour; }
        juce::Colour getSelectedRowTextColour() const noexcept      { return selectedRowTextColour; }

        int getNumRows() override;
        void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool isSelected) override;
        void selectedRowsChanged (int lastRowSelected) override;
        juce::MouseCursor getMouseCursorForRow (int row) override;

        void presetChanged (const PresetInfo&) override {}
        void presetListChanged() override;

    private:
        juce::ListBox* presetList;
        PresetManager* presetManager;
        juce::StringArray categories;
        juce::Colour rowTextColour, selectedRowTextColour;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CategoryModel)
    };

    /** The lists' scroll bars: a pill-shaped thumb and no track; the thumb
        lightens while the mouse is over the bar. */
    class ScrollbarLnf  : public juce::LookAndFeel_V4
    {
    public:
        void drawScrollbar (juce::Graphics& g, juce::ScrollBar& scrollBar, int x, int y, int width, int height,
                            bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                            bool isMouseOver, bool isMouseDown) override;
    };

    /** Builds the lists on the library, registers the models and the panel
        with it and selects the current preset. The panel stays hidden. */
    explicit PresetWindow (PresetManager& manager);
    ~PresetWindow() override;

    void setBackgroundColour (juce::Colour c);
    /** The outline, the divider and both scroll-bar thumbs. */
    void setLineColour (juce::Colour c);
    void setRowTextColour (juce::Colour c);
    void setSelectedRowTextColour (juce::Colour c);

    juce::Colour getBackgroundColour() const noexcept       { return backgroundColour; }
    juce::Colour getLineColour() const noexcept             { return lineColour; }
    juce::Colour getRowTextColour() const noexcept          { return rowTextColour; }
    juce::Colour getSelectedRowTextColour() const noexcept  { return selectedRowTextColour; }

    juce::ListBox& getCategoryList() noexcept               { return categoryList; }
    juce::ListBox& getPresetList() noexcept                 { return presetList; }
    CategoryModel& getCategoryModel() noexcept              { return categoryModel; }
    PresetModel& getPresetModel() noexcept                  { return presetModel; }

    void paint (juce::Graphics& g) override;
    void resized() override;

    void presetChanged (const PresetInfo& current) override;
    void presetListChanged() override;

private:
    void propagateRowColours();

    PresetManager* presetManager;
    juce::Font font;
    PresetModel presetModel;
    juce::ListBox presetList;
    CategoryModel categoryModel;
    juce::ListBox categoryList;
    ScrollbarLnf scrollbarLnf;
    juce::Colour backgroundColour, lineColour, rowTextColour, selectedRowTextColour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetWindow)
};
