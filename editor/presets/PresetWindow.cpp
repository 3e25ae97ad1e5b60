/*
 * Builds the preset browser from two list boxes, one driven by a category model and one by a
 * preset model, both reading from the shared preset manager. Picking a category row rebuilds the
 * preset model's list and reselects the current preset if it belongs there. Clicking a preset row
 * loads it through the manager, whose change callback then brings both lists back in step through
 * presetChanged. The window and both models each register with the manager and unregister in their
 * destructors. Row colours are pushed from the window into both models.
 */
#include "PresetWindow.h"

#include "SharedIds.h"

#include <algorithm>

namespace
{
    /** The first preset whose file is the given one (paths compared without
        regard to case), or -1. */
    int indexOfFile (const juce::Array<PresetInfo>& presets, const juce::File& file)
    {
        const auto path = file.getFullPathName();

        // Linear scan; when two entries share a path, the first one wins.
        for (int i = 0; i < presets.size(); ++i)
            if (presets.getReference (i).file.getFullPathName().equalsIgnoreCase (path))
                return i;

        return -1;
    }
}

//==============================================================================
PresetWindow::PresetModel::PresetListComp::PresetListComp (PresetManager& manager, const PresetInfo& presetToShow)
    : preset (presetToShow), presetManager (&manager)
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

PresetWindow::PresetModel::PresetListComp::~PresetListComp() = default;

void PresetWindow::PresetModel::PresetListComp::setColours (juce::Colour normal, juce::Colour selected)
{
    rowTextColour = normal;
    selectedRowTextColour = selected;
    repaint();
}

void PresetWindow::PresetModel::PresetListComp::setSelected (bool shouldBeSelected)
{
    isSelected = shouldBeSelected;
    repaint();
}

void PresetWindow::PresetModel::PresetListComp::setPreset (const PresetInfo& newPreset)
{
    // Only stores the preset. refreshComponentForRow then calls setSelected and setColours, and
    // both of those repaint.
    preset = newPreset;
}

void PresetWindow::PresetModel::PresetListComp::mouseDown (const juce::MouseEvent&)
{
    // The load announces the new current preset, and the list refreshes its
    // rows in answer: this row may be given another preset, or be deleted,
    // before the load returns. So load a copy, and touch nothing afterwards.
    const auto toLoad = preset;
    presetManager->loadPreset (toLoad);
}

void PresetWindow::PresetModel::PresetListComp::resized()
{
    // The font size is reapplied on every resize.
    font = font.withPointHeight (6.0f);
}

void PresetWindow::PresetModel::PresetListComp::paint (juce::Graphics& g)
{
    g.setFont (font);
    g.setColour (isSelected ? selectedRowTextColour : rowTextColour);
    // A fixed 200-unit text box whatever the row's width; the row clips it.
    g.drawFittedText (preset.name.toString().toUpperCase(), 10, 0, 200, getHeight(),
                      juce::Justification::centredLeft, 1);
}

//==============================================================================
PresetWindow::PresetModel::PresetModel (PresetManager& manager)
    : category (manager.getCurrentPreset().category),
      presetManager (&manager),
      presets (manager.getPresetsInCategory (category))
{
    presetManager->addListener (this);
}

PresetWindow::PresetModel::~PresetModel()
{
    presetManager->removeListener (this);
}

void PresetWindow::PresetModel::setCategory (const juce::Identifier& newCategory)
{
    category = newCategory;
    // Replaces the whole list. The list box only shows it after updateContent, which
    // selectedRowsChanged and presetChanged both call after this.
    presets = presetManager->getPresetsInCategory (category);
}

void PresetWindow::PresetModel::setColours (juce::Colour normal, juce::Colour selected)
{
    rowTextColour = normal;
    selectedRowTextColour = selected;
}

int PresetWindow::PresetModel::getNumRows()
{
    return presets.size();
}

juce::Component* PresetWindow::PresetModel::refreshComponentForRow (int row, bool isRowSelected, juce::Component* existing)
{
    // A negative row or one past the end gets no component, and any old one is destroyed; the list
    // box owns whatever is returned.
    if (! juce::isPositiveAndBelow (row, presets.size()))
    {
        delete existing;
        return nullptr;
    }

    // An existing row is reused only if it is a PresetListComp; any other component is deleted and
    // replaced.
    auto* rowComp = dynamic_cast<PresetListComp*> (existing);

    if (rowComp == nullptr)
    {
        delete existing;
        rowComp = new PresetListComp (*presetManager, presets.getReference (row));
    }
    else
    {
        rowComp->setPreset (presets.getReference (row));
    }

    // Selection and colours are set on every refresh, so a reused row never keeps another row's
    // state.
    rowComp->setSelected (isRowSelected);
    rowComp->setColours (rowTextColour, selectedRowTextColour);
    return rowComp;
}

//==============================================================================
PresetWindow::CategoryModel::CategoryModel (PresetManager& manager, juce::ListBox& presetListToFill)
    : presetList (&presetListToFill), presetManager (&manager)
{
    presetManager->addListener (this);
    // The cached names are refreshed only here and in presetListChanged. The window's
    // presetChanged reads a fresh sorted copy without storing it.
    categories = updateCategories();
}

PresetWindow::CategoryModel::~CategoryModel()
{
    presetManager->removeListener (this);
}

void PresetWindow::CategoryModel::sortCategoryNames (juce::StringArray& names)
{
    // stable_sort keeps the manager's order for categories that the comparison treats as equal.
    std::stable_sort (names.begin(), names.end(), [] (const juce::String& a, const juce::String& b)
    {
        return PresetManager::compareCategories (identifierFor (a), identifierFor (b));
    });
}

juce::StringArray PresetWindow::CategoryModel::updateCategories() const
{
    auto names = presetManager->getCategoryNames();

    // Fewer than two names come back in the manager's order.
    if (names.size() >= 2)
        sortCategoryNames (names);

    return names;
}

void PresetWindow::CategoryModel::setColours (juce::Colour normal, juce::Colour selected)
{
    rowTextColour = normal;
    selectedRowTextColour = selected;
}

juce::String PresetWindow::CategoryModel::getRowText (int row) const
{
    // Rows out of range, including the blank extra row, give empty text; e.g. category "bass"
    // shows as "- BASS".
    return juce::isPositiveAndBelow (row, categories.size()) ? "- " + categories[row].toUpperCase()
                                                             : juce::String();
}

int PresetWindow::CategoryModel::getNumRows()
{
    // One blank row after the names.
    return presetManager->getNumCategories() + 1;
}

void PresetWindow::CategoryModel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool isSelected)
{
    g.setFont (font);
    g.setColour (isSelected ? selectedRowTextColour : rowTextColour);

    // The text starts 5 pixels in and takes the remaining width, never negative.
    g.drawFittedText (getRowText (row), 5, 0, juce::roundToInt ((float) std::max (0, width - 5)), juce::roundToInt ((float) height),
                      juce::Justification::centredLeft, 1, 1.0f);
}

void PresetWindow::CategoryModel::selectedRowsChanged (int lastRowSelected)
{
    const auto name = categories[lastRowSelected];   // empty outside the array
    const auto chosen = identifierFor (name);

    // Only a PresetModel is given the new category; updateContent still runs for any model.
    if (auto* model = dynamic_cast<PresetModel*> (presetList->getModel()))
        model->setCategory (chosen);

    presetList->updateContent();

    // The current preset is reselected only when the chosen category can hold it: either the all
    // category or the preset's own category.
    const auto& current = presetManager->getCurrentPreset();

    if (chosen == SharedIds::all || chosen == current.category)
    {
        // The search runs over the same query the model just made, so the index matches the rows
        // it now shows.
        const auto index = indexOfFile (presetManager->getPresetsInCategory (chosen), current.file);

        if (index >= 0)
        {
            presetList->selectRow (index);
            return;
        }
    }

    // Otherwise no row in the preset list stays highlighted.
    presetList->deselectAllRows();
}

juce::MouseCursor PresetWindow::CategoryModel::getMouseCursorForRow (int)
{
    return juce::MouseCursor::PointingHandCursor;
}

void PresetWindow::CategoryModel::presetListChanged()
{
    // Only the cached names change here; the window's own presetListChanged refreshes the list
    // boxes.
    categories = updateCategories();
}

//==============================================================================
void PresetWindow::ScrollbarLnf::drawScrollbar (juce::Graphics& g, juce::ScrollBar& scrollBar, int x, int y, int width, int height,
                                                bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                                                bool isMouseOver, bool)
{
    // The thumb is built from the position reported along the scrollbar's axis; no track or
    // buttons are drawn.
    const auto thumb = isScrollbarVertical ? juce::Rectangle<int> (x, thumbStartPosition, width, thumbSize)
                                           : juce::Rectangle<int> (thumbStartPosition, y, thumbSize, height);

    auto colour = scrollBar.findColour (juce::ScrollBar::thumbColourId);

    if (isMouseOver)
    {
        // Each channel a fifth of the way to white.
        const auto lighten = [] (juce::uint8 v) { return (juce::uint8) (int) (255.0f - (float) (255 - v) * 0.8f); };
        // Example: a channel of 195 becomes 255 - 60 * 0.8 = 207. Alpha is kept.
        colour = juce::Colour (lighten (colour.getRed()), lighten (colour.getGreen()), lighten (colour.getBlue()), colour.getAlpha());
    }

    // The thumb is inset 3 pixels and rounded by half its width, so a vertical thumb becomes a
    // pill; e.g. a 10-wide thumb becomes 4 wide with radius 2.
    const auto pill = thumb.reduced (3).toFloat();
    g.setColour (colour);
    g.fillRoundedRectangle (pill, pill.getWidth() * 0.5f);
}

//==============================================================================
PresetWindow::PresetWindow (PresetManager& manager)
    : presetManager (&manager),
      presetModel (manager),
      presetList ("Plugin Box", &presetModel),
      categoryModel (manager, presetList),
      categoryList ("Category Box", &categoryModel),
      backgroundColour (juce::Colour::fromString ("ffe6e6e6")),
      lineColour (juce::Colour::fromString ("ff6d6d6d")),
      rowTextColour (0x00000000),
      selectedRowTextColour (0x00000000)
{
    // Both lists get a fully transparent background, so the window's rounded fill shows through.
    for (auto* list : { &categoryList, &presetList })
    {
        addAndMakeVisible (list);
        list->setColour (juce::ListBox::backgroundColourId, juce::Colour (0x00ffffff));
    }

    for (auto* list : { &categoryList, &presetList })
    {
        auto& bar = list->getVerticalScrollBar();
        bar.setColour (juce::ScrollBar::thumbColourId, juce::Colour::fromString ("ffc4c4c4"));
        // Both scrollbars share the window's single ScrollbarLnf member.
        bar.setLookAndFeel (&scrollbarLnf);
    }

    presetManager->addListener (this);

    for (auto* list : { &categoryList, &presetList })
    {
        list->updateContent();
        list->repaint();
    }

    // The first sync runs the same path as a library notification: it selects the current preset's
    // category and row.
    presetChanged (presetManager->getCurrentPreset());
}

PresetWindow::~PresetWindow()
{
    presetManager->removeListener (this);

    // The look goes before the lists that use it.
    categoryList.getVerticalScrollBar().setLookAndFeel (nullptr);
    presetList.getVerticalScrollBar().setLookAndFeel (nullptr);
}

void PresetWindow::setBackgroundColour (juce::Colour c)
{
    backgroundColour = c;
    repaint();
}

void PresetWindow::setLineColour (juce::Colour c)
{
    lineColour = c;
    // The line colour also becomes both scrollbar thumb colours, replacing the one set in the
    // constructor.
    categoryList.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, c);
    presetList.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, c);
    repaint();
}

void PresetWindow::setRowTextColour (juce::Colour c)
{
    rowTextColour = c;
    propagateRowColours();
}

void PresetWindow::setSelectedRowTextColour (juce::Colour c)
{
    selectedRowTextColour = c;
    propagateRowColours();
}

void PresetWindow::propagateRowColours()
{
    presetModel.setColours (rowTextColour, selectedRowTextColour);
    categoryModel.setColours (rowTextColour, selectedRowTextColour);
    // Only the preset list is rebuilt, because its row components hold colours. Category rows read
    // the model's colours when they paint, so the repaint is enough.
    presetList.updateContent();
    repaint();
}

//==============================================================================
void PresetWindow::resized()
{
    // The lists sit side by side below a thin top strip, with the category list on the left.
    categoryList.setBoundsRelative (0.0f, 0.039106146f, 0.38701624f, 0.9608939f);
    // Fifteen rows fit in each list; e.g. a 300-high list gets 20-high rows, and the max keeps at
    // least 1 at tiny sizes.
    categoryList.setRowHeight (std::max (1, categoryList.getHeight() / 15));
    // The category font is taken from the window's font at each layout.
    categoryModel.font = font.withPointHeight (6.0f);

    presetList.setBoundsRelative (0.38701624f, 0.039106146f, 0.61048687f, 0.9608939f);
    // Both lists are equally tall, so their rows are too.
    presetList.setRowHeight (std::max (1, categoryList.getHeight() / 15));
}

void PresetWindow::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    g.setColour (backgroundColour);
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 5.0f);

    g.setColour (lineColour);
    // The outline is inset half a pixel so the 0.5-wide line stays inside the bounds. It uses the
    // same 5-pixel corners as the fill.
    g.drawRoundedRectangle (0.25f, 0.25f, std::max (0.0f, w - 0.5f), std::max (0.0f, h - 0.5f), 5.0f, 0.5f);

    // The divider sits on the category list's right edge, where the preset list begins.
    const auto divider = (float) categoryList.getRight();
    g.drawLine (divider, 0.5f, divider, h - 0.5f, 0.5f);
}

//==============================================================================
void PresetWindow::presetChanged (const PresetInfo& current)
{
    // names is a fresh sorted copy. The selected row below is still read from the model's cached
    // categories.
    const auto names = categoryModel.updateCategories();
    auto list = presetManager->getPresetsInCategory (current.category);
    auto target = names[0];   // empty when there are none

    // An out-of-range row, including -1 when nothing is selected, reads as an empty name.
    const auto selectedName = categoryModel.getCategories()[categoryList.getSelectedRow()];

    // Unless the all category is showing, move to the current preset's category, matching names
    // without regard to case.
    if (selectedName != SharedIds::all.toString())
    {
        const auto currentCategory = current.category.toString();

        for (int i = 0; i < names.size(); ++i)
        {
            if (names[i].equalsIgnoreCase (currentCategory))
            {
                // A match beyond the category list's row count falls back to the first row.
                if (i < categoryModel.getNumRows())
                {
                    categoryList.selectRow (i);
                    target = names[i];
                }
                else
                {
                    categoryList.selectRow (0);
                }
            }
        }
    }
    else
    {
        // While all is selected the window stays on it and searches every preset for the current
        // one.
        target = SharedIds::all.toString();
        list = presetManager->getPresetsInCategory (SharedIds::all);
    }

    categoryList.updateContent();

    // The preset model follows target, which stays the first name when no category matched.
    presetModel.setCategory (identifierFor (target));
    presetList.updateContent();

    // The search runs over list, which holds either every preset or the current category's
    // presets.
    const auto index = indexOfFile (list, current.file);

    if (index >= 0)
    {
        presetList.selectRow (index);
        return;
    }

    // Not in the library: back to the first category, nothing highlighted.
    categoryList.selectRow (0);
    presetList.deselectAllRows();
    categoryList.selectRow (0);
    categoryList.repaint();
}

void PresetWindow::presetListChanged()
{
    // Both lists rebuild their rows and repaint. The category model refreshes its cached names in
    // its own presetListChanged.
    categoryList.updateContent();
    categoryList.repaint();
    presetList.updateContent();
    presetList.repaint();
}
