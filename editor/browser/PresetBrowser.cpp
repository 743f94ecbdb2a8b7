// The preset browser's lists, buttons, painting and layout.

#include "editor/browser/PresetBrowser.h"

#include "editor/look/Fonts.h"
#include "editor/look/Palette.h"
#include "editor/browser/PresetBrowserRules.h"

namespace ulka
{
namespace
{
// The colour of the search field's empty-text hint and of the tag at the right of each entry row.
const juce::Colour kFaintText{0xff606060};
// Tracks run 0 to 7; currentTrackIndex clamps whatever the track source returns into this range.
constexpr int kTrackCount = 8;

void styleButton (juce::TextButton& button)
{
    button.setColour (juce::TextButton::buttonColourId, Palette::background);
    button.setColour (juce::TextButton::textColourOffId, Palette::textWhite);
}

// The outline is inset by half a pixel so that the 1-pixel stroke lies inside the bounds and is
// not clipped at the edge.
void drawPanel (juce::Graphics& g, juce::Rectangle<float> bounds)
{
    g.setColour (withAlphaByte (Palette::background, 0xf7));
    g.fillRoundedRectangle (bounds, 10.0f);
    g.setColour (Palette::outline);
    g.drawRoundedRectangle (bounds.reduced (0.5f), 10.0f, 1.0f);
}
} // namespace

// The three box runners get working defaults first, and tests may replace them afterwards. The
// browser listens to the manager from here until the destructor. The final refresh fills both
// lists and names the toggle before the first paint.
PresetBrowser::PresetBrowser (PresetManager& m, std::function<int()> trackSource)
    : manager (m)
    , currentTrack (std::move (trackSource))
{
    runNameDialog = runNameDialogBox;
    // This adapts to the native OK/Cancel box, which answers 1 for OK and 0 for Cancel. Only the
    // icon, title, message and associated component of the options are passed on.
    runOkCancelBox = [] (const juce::MessageBoxOptions& options, std::function<void (int)> answer)
    {
        juce::NativeMessageBox::showOkCancelBox (options.getIconType(), options.getTitle(), options.getMessage(),
                                                 options.getAssociatedComponent(),
                                                 juce::ModalCallbackFunction::create (std::move (answer)));
    };
    // Shown without a callback, because a failed-save notice needs no answer.
    runMessageBox = [] (const juce::MessageBoxOptions& options)
    { juce::NativeMessageBox::showAsync (options, static_cast<juce::ModalComponentManager::Callback*> (nullptr)); };

    manager.addChangeListener (this);

    searchEditor.setTextToShowWhenEmpty ("SEARCH", kFaintText);
    searchEditor.setFont (monoFont (9.5f, 0.2f));
    searchEditor.setColour (juce::TextEditor::backgroundColourId, Palette::background);
    searchEditor.setColour (juce::TextEditor::outlineColourId, Palette::outline);
    searchEditor.setColour (juce::TextEditor::focusedOutlineColourId, Palette::accent);
    searchEditor.setColour (juce::TextEditor::textColourId, Palette::textWhite);
    // Every keystroke filters the entries again through refresh.
    searchEditor.onTextChange = [this] { refresh(); };

    categoryList.setModel (this);
    categoryList.setRowHeight (22);
    categoryList.setColour (juce::ListBox::backgroundColourId, Palette::transparent);
    // Entry rows are painted and clicked through presetModel, which reaches filtered and the
    // manager through this browser.
    presetList.setModel (&presetModel);
    presetList.setRowHeight (24);
    presetList.setColour (juce::ListBox::backgroundColourId, Palette::transparent);

    for (auto* button :
         {&toTrackButton, &saveSoundButton, &saveButton, &saveAsButton, &deleteButton, &revealButton, &closeButton})
        styleButton (*button);
    // The toggle keeps its own on/off state. While it is on, loadRow puts an entry's sound onto
    // the current track instead of loading the preset, and its text turns to the accent colour.
    toTrackButton.setClickingTogglesState (true);
    toTrackButton.setColour (juce::TextButton::textColourOnId, Palette::accent);
    toTrackButton.setColour (juce::TextButton::buttonOnColourId, Palette::background);

    // Refreshing on each click lets the label pick up the track number as it stands now.
    toTrackButton.onClick = [this] { refresh(); };
    saveSoundButton.onClick = [this] { showSaveSoundDialog(); };
    saveButton.onClick = [this] { showSavePresetDialog (false); };
    saveAsButton.onClick = [this] { showSavePresetDialog (true); };
    deleteButton.onClick = [this] { confirmDelete(); };
    revealButton.onClick = [this] { manager.getUserFolder().revealToUser(); };
    closeButton.onClick = [this]
    {
        if (onClose)
            onClose();
    };

    for (auto* child : std::initializer_list<juce::Component*>{&toTrackButton, &saveSoundButton, &searchEditor,
                                                               &categoryList, &presetList, &saveButton, &saveAsButton,
                                                               &deleteButton, &revealButton, &closeButton})
        addAndMakeVisible (child);

    refresh();
}

// Stops the manager's change messages first, then detaches both models. The list boxes are members
// that are destroyed only after this body, and categoryList's model is this browser.
PresetBrowser::~PresetBrowser()
{
    manager.removeChangeListener (this);
    categoryList.setModel (nullptr);
    presetList.setModel (nullptr);
}

int PresetBrowser::currentTrackIndex() const
{
    // A missing track source counts as track 0. Example: a source returning 9 gives 7, and the
    // toggle then reads "TO TRK 8".
    return juce::jlimit (0, kTrackCount - 1, currentTrack ? currentTrack() : 0);
}

void PresetBrowser::refresh()
{
    toTrackButton.setButtonText ("TO TRK " + juce::String (currentTrackIndex() + 1));

    categories = manager.getCategories();
    // Row 0 is always "All", so each manager category sits one row lower here than in the
    // manager's list.
    categories.insert (0, "All");

    // The category stays selected by its name; when it is gone, "All" is.
    const int row = categoryRowFor (categories, selectedCategory);
    // The name is written back as well, so a category that disappeared in a rescan becomes "All"
    // and the entries are filtered by "All". Example: if "Bass" was at row 2 and is then removed,
    // categoryRowFor gives row 0.
    selectedCategory = categories[row];
    filtered = manager.getFilteredIndices (selectedCategory, searchEditor.getText());

    {
        // The list reports its own selection changes here; they are ours.
        const juce::ScopedValueSetter<bool> quiet (selectingCategory, true);
        categoryList.updateContent();
        // The row is selected only when it differs, so a list already on the right row gets no
        // extra selection notice.
        if (categoryList.getSelectedRow() != row)
            categoryList.selectRow (row);
    }
    presetList.updateContent();
    presetList.repaint();
    repaint();
}

juce::String PresetBrowser::getSelectedCategory() const
{
    // With categories filled, the result is the list's own entry for the stored name, or "All"
    // when that name is gone.
    if (categories.isEmpty())
        return "All";
    return categories[categoryRowFor (categories, selectedCategory)];
}

void PresetBrowser::changeListenerCallback (juce::ChangeBroadcaster*)
{
    refresh();
}

//==============================================================================
int PresetBrowser::getNumRows()
{
    // The count includes the "All" row.
    return categories.size();
}

void PresetBrowser::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    // Rows past the end of the list are left blank.
    if (row < 0 || row >= categories.size())
        return;
    if (selected)
    {
        g.setColour (Palette::background);
        g.fillRoundedRectangle (1.0f, 1.0f, (float)(width - 2), (float)(height - 2), 3.0f);
    }
    g.setFont (monoFont (9.5f, 0.2f));
    g.setColour (selected ? Palette::accent : Palette::textMuted);
    // Names are shown in upper case with 8 pixels of padding on each side.
    g.drawText (categories[row].toUpperCase(), 8, 0, width - 16, height, juce::Justification::centredLeft, false);
}

void PresetBrowser::selectedRowsChanged (int lastRowSelected)
{
    if (selectingCategory)
        return;
    // A cleared selection (-1) or an out-of-range row falls back to "All"; refresh then filters by
    // the stored name.
    selectedCategory =
        juce::isPositiveAndBelow (lastRowSelected, categories.size()) ? categories[lastRowSelected] : "All";
    refresh();
}

//==============================================================================
int PresetBrowser::PresetModel::getNumRows()
{
    // One row for each entry that passed both the category and the search.
    return (int)browser->filtered.size();
}

void PresetBrowser::PresetModel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    if (!juce::isPositiveAndBelow (row, (int)browser->filtered.size()))
        return;
    // Rows map to manager indices through filtered. The second check skips an index that the
    // manager's current list no longer reaches.
    const int index = browser->filtered[(size_t)row];
    const auto& entries = browser->manager.getEntries();
    if (!juce::isPositiveAndBelow (index, (int)entries.size()))
        return;
    const auto& entry = entries[(size_t)index];
    const bool current = index == browser->manager.getCurrentIndex();

    if (selected)
    {
        g.setColour (Palette::background);
        g.fillRoundedRectangle (1.0f, 1.0f, (float)(width - 2), (float)(height - 2), 3.0f);
    }
    if (current)
    {
        g.setColour (Palette::accent);
        // A 4 by 4 square, 2 pixels in from the left and centred vertically, marks the loaded
        // entry.
        g.fillRect (2, height / 2 - 2, 4, 4);
    }

    g.setFont (sansFont (12.0f, 400));
    g.setColour (current ? Palette::accent : Palette::textWhite);
    g.drawText (entry.name, 14, 0, width - 90, height, juce::Justification::centredLeft, false);

    g.setFont (monoFont (8.5f, 0.2f));
    g.setColour (kFaintText);
    // Example: in a 400-pixel row the tag is right-aligned within x 316 to 392.
    g.drawText (presetTag (entry), width - 84, 0, 76, height, juce::Justification::centredRight, true);
}

void PresetBrowser::PresetModel::listBoxItemClicked (int row, const juce::MouseEvent&)
{
    browser->loadRow (row);
}

void PresetBrowser::PresetModel::listBoxItemDoubleClicked (int row, const juce::MouseEvent&)
{
    // The entry is loaded before onClose runs.
    browser->loadRow (row);
    if (browser->onClose)
        browser->onClose();
}

void PresetBrowser::loadRow (int row)
{
    if (!juce::isPositiveAndBelow (row, (int)filtered.size()))
        return;
    const int index = filtered[(size_t)row];
    // The toggle's state and the current track are both read at the moment of the click.
    if (toTrackButton.getToggleState())
        manager.loadSoundToTrack (index, currentTrackIndex());
    else
        manager.loadPreset (index);
}

//==============================================================================
void PresetBrowser::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    drawPanel (g, bounds);

    // The band is 16 pixels in from each side and 12 from the top, at most 14 high. Both sizes
    // clamp at 0, so a tiny browser gets an empty band rather than a negative one.
    const juce::Rectangle<int> titleBand (16, 12, juce::jmax (0, getWidth() - 32),
                                          juce::jmax (0, juce::jmin (14, getHeight() - 24)));
    g.setFont (monoFont (11.0f, 0.2f));
    g.setColour (Palette::accent);
    g.drawText ("PRESETS", titleBand, juce::Justification::topLeft, true);

    g.setFont (monoFont (8.5f, 0.2f));
    g.setColour (Palette::textMuted);
    // The count covers all of the manager's entries, not just the filtered ones.
    g.drawText (juce::String ((int)manager.getEntries().size()) + " TOTAL", titleBand, juce::Justification::topRight,
                true);

    // Zero height means resized has not laid the list out yet, or there was no room for it.
    if (categoryListBounds.getHeight() > 0)
    {
        g.setColour (Palette::outline);
        // The 1-pixel separator sits 8 pixels right of the category list, in the middle of the
        // 17-pixel gap that resized leaves.
        g.fillRect (categoryListBounds.getRight() + 8, categoryListBounds.getY(), 1, categoryListBounds.getHeight());
    }
}

void PresetBrowser::resized()
{
    // Each cut below takes at most what is left, so a small browser shrinks the later pieces to
    // zero rather than below it.
    auto area = getLocalBounds().reduced (16);
    area.setSize (juce::jmax (0, area.getWidth()), juce::jmax (0, area.getHeight()));

    // The top 24 pixels stay free for the title that paint draws.
    area.removeFromTop (juce::jmin (24, area.getHeight()));
    searchEditor.setBounds (area.removeFromTop (juce::jmin (24, area.getHeight())));
    area.removeFromTop (juce::jmin (10, area.getHeight()));

    // Example: a 600 by 400 browser gives a 568 by 368 area. After the title (24), search (24) and
    // gap (10), 310 pixels remain; the buttons (30) and gap (10) leave 270 for the lists. The
    // categories take 128 of the width, the gap 17 and the entries 423.
    const auto buttonRow = area.removeFromBottom (juce::jmin (30, area.getHeight()));
    area.removeFromBottom (juce::jmin (10, area.getHeight()));

    categoryListBounds = area.removeFromLeft (juce::jmin (128, area.getWidth()));
    categoryList.setBounds (categoryListBounds);
    area.removeFromLeft (juce::jmin (17, area.getWidth()));
    presetList.setBounds (area);

    const auto row = layoutPresetButtonRow (buttonRow);
    juce::Component* const buttons[] = {&toTrackButton, &saveSoundButton, &saveButton, &saveAsButton,
                                        &deleteButton,  &revealButton,    &closeButton};
    // layoutPresetButtonRow returns seven rectangles in the same order as this array.
    for (size_t i = 0; i < row.size(); ++i)
        buttons[i]->setBounds (row[i]);
}
} // namespace ulka
