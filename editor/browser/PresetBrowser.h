#pragma once

// The preset browser: categories on the left ("All" first), the entries that
// pass the selected category and the search text on the right, and a row of
// buttons to put sounds onto a track, save, delete, reveal the folder and
// close. A click loads an entry (with the morph), or puts its sound onto the
// current track while the track toggle is on. The browser follows the preset
// manager's change messages and refers to the manager without owning it.
// Message thread only.

#include <functional>
#include <memory>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "instrument/PresetManager.h"

namespace ulka
{
class PresetBrowser : public juce::Component, public juce::ChangeListener, public juce::ListBoxModel
{
public:
    // The manager, and where the current track (0 to 7) is read.
    PresetBrowser (PresetManager& manager, std::function<int()> currentTrack);
    ~PresetBrowser() override;

    // Called by CLOSE and after a double-click on an entry.
    std::function<void()> onClose;

    // Rebuilds the categories and the shown entries and renames the toggle.
    void refresh();

    // The selected category's name ("All" for everything).
    juce::String getSelectedCategory() const;
    // What the search field holds.
    juce::String getSearchText() const { return searchEditor.getText(); }

    //==============================================================================
    // Dialogs. Each opens asynchronously and returns at once; the answer
    // finishes the work. The answer does nothing once the browser is gone.
    void showSavePresetDialog (bool emptyName);
    void showSaveSoundDialog();
    void confirmDelete();

    // What a name dialog asks: its title, the name it starts with, the
    // categories it offers and the one selected (empty selects the first).
    struct NameDialog
    {
        juce::String title;
        juce::String name;
        juce::StringArray categories;
        juce::String category;
    };
    // The answer of a name dialog: 1 Save, 0 Cancel or dismissed, with the
    // name and the category as they stood.
    using NameAnswer = std::function<void (int result, const juce::String& name, const juce::String& category)>;

    // The work done on an answer. The track of a sound and the file of a
    // delete are the ones taken when the box opened.
    void savePresetFromDialog (int result, const juce::String& name, const juce::String& category);
    void saveSoundFromDialog (int result, const juce::String& name, const juce::String& category, int track);
    // Deletes the user file that the question named, wherever a rescan moved its entry.
    void deleteFromDialog (int result, const juce::File& file);

    // How the boxes are shown. The defaults open the framework's asynchronous
    // boxes (runNameDialogBox, a native OK/Cancel box and a native message
    // box); tests put their own here and answer directly. Each answer acts at
    // most once and does nothing once the browser is gone.
    std::function<void (const NameDialog& dialog, NameAnswer answer)> runNameDialog;
    std::function<void (const juce::MessageBoxOptions& options, std::function<void (int)> answer)> runOkCancelBox;
    std::function<void (const juce::MessageBoxOptions& options)> runMessageBox;

    // The default name dialog: a juce::AlertWindow on the heap with the
    // editor "name", the combo box "cat" and the buttons Save (Return) and
    // Cancel (Escape), entered modally with the keyboard in the name field;
    // its answer deletes it.
    static std::unique_ptr<juce::AlertWindow> makeNameDialogWindow (const NameDialog& dialog);
    static void runNameDialogBox (const NameDialog& dialog, NameAnswer answer);

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    // The category list's model.
    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected) override;
    void selectedRowsChanged (int lastRowSelected) override;

    // The entry list's model.
    class PresetModel : public juce::ListBoxModel
    {
    public:
        explicit PresetModel (PresetBrowser& owner)
            : browser (&owner)
        {
        }
        int getNumRows() override;
        void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected) override;
        void listBoxItemClicked (int row, const juce::MouseEvent& e) override;
        void listBoxItemDoubleClicked (int row, const juce::MouseEvent& e) override;

    private:
        PresetBrowser* browser;
    };

    // The shown entries' indices into the manager's list, in list order.
    const std::vector<int>& getFilteredIndices() const noexcept { return filtered; }
    const juce::StringArray& getCategoryNames() const noexcept { return categories; }
    juce::Rectangle<int> getCategoryListBounds() const noexcept { return categoryListBounds; }

    // The children, public for the editor's keyboard focus and for tests.
    juce::TextButton toTrackButton{"TO TRK 1"};
    juce::TextButton saveSoundButton{"SAVE SOUND"};
    juce::TextEditor searchEditor;
    PresetModel presetModel{*this};
    juce::ListBox categoryList;
    juce::ListBox presetList;
    juce::TextButton saveButton{"SAVE"}, saveAsButton{"SAVE AS"}, deleteButton{"DELETE"}, revealButton{"REVEAL"},
        closeButton{"CLOSE"};

private:
    int currentTrackIndex() const;
    void loadRow (int row);
    void showSaveFailed (const juce::String& message);

    PresetManager& manager;
    std::function<int()> currentTrack;
    juce::StringArray categories;
    // The selected category by name, so it stays put when a rescan moves rows.
    juce::String selectedCategory{"All"};
    bool selectingCategory = false;
    std::vector<int> filtered;
    juce::Rectangle<int> categoryListBounds;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBrowser)
};
} // namespace ulka
