// The preset browser's dialogs: saving a preset or a track's sound under a
// typed name and category, confirming a delete, and reporting a failed save.
// Every answer finds the browser through a safe pointer and does nothing once
// the browser is gone; the values it acts on are taken when the box opens.

#include "editor/browser/PresetBrowser.h"

#include "editor/browser/OwnedAlertWindow.h"

#include <memory>
#include <utility>

#include "editor/browser/PresetBrowserRules.h"

namespace ulka
{
namespace
{
// Wraps work on the browser into an answer that runs at most once and only
// while the browser exists.
template <typename Answer, typename Work> Answer guardedAnswer (PresetBrowser& browser, Work work)
{
    // The pointer becomes null when the browser is deleted, so a box that outlives the browser
    // answers into nothing.
    juce::Component::SafePointer<PresetBrowser> safe (&browser);
    // Every copy of the returned answer shares this flag, so a copied std::function still acts
    // only once.
    auto answered = std::make_shared<bool> (false);
    return [safe, answered, work] (auto&&... args)
    {
        // exchange returns the old value: the first call sees false and goes on, and any later
        // call sees true and returns.
        if (std::exchange (*answered, true))
            return;
        // The answer's arguments are passed on after the browser, matching the work's signature.
        if (auto* b = safe.getComponent())
            work (*b, args...);
    };
}
} // namespace

// The result codes 1 for Save and 0 for Cancel are what the FromDialog methods test. The names
// "name" and "cat" are how runNameDialogBox finds the fields again.
std::unique_ptr<juce::AlertWindow> PresetBrowser::makeNameDialogWindow (const NameDialog& dialog)
{
    auto window = std::make_unique<juce::AlertWindow> (dialog.title, juce::String(), juce::MessageBoxIconType::NoIcon);
    window->addTextEditor ("name", dialog.name, "Name");
    window->addComboBox ("cat", dialog.categories, "Category");
    // An empty category leaves the combo box as addComboBox set it up.
    if (dialog.category.isNotEmpty())
        window->getComboBoxComponent ("cat")->setText (dialog.category, juce::dontSendNotification);
    window->addButton ("Save", 1, juce::KeyPress (juce::KeyPress::returnKey));
    window->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));
    return window;
}

void PresetBrowser::runNameDialogBox (const NameDialog& dialog, NameAnswer answer)
{
    // The fields are read inside the owned window's answer, while the window still exists; a
    // missing field answers with an empty string.
    showOwnedAlertWindow (makeNameDialogWindow (dialog),
                          [answer] (int result, juce::AlertWindow& shown)
                          {
                              auto* nameEditor = shown.getTextEditor ("name");
                              auto* combo = shown.getComboBoxComponent ("cat");
                              answer (result, nameEditor != nullptr ? nameEditor->getText() : juce::String(),
                                      combo != nullptr ? combo->getText() : juce::String());
                          });
}

void PresetBrowser::showSavePresetDialog (bool emptyName)
{
    NameDialog dialog;
    dialog.title = "Save preset";
    // SAVE AS starts with an empty name, and SAVE with the current preset's name.
    dialog.name = emptyName ? juce::String() : manager.getCurrentPresetName();
    dialog.categories = manager.getCategories();
    runNameDialog (dialog, guardedAnswer<NameAnswer> (*this, [] (PresetBrowser& browser, int result,
                                                                 const juce::String& name, const juce::String& category)
                                                      { browser.savePresetFromDialog (result, name, category); }));
}

void PresetBrowser::savePresetFromDialog (int result, const juce::String& name, const juce::String& category)
{
    // Only Save (1) saves; Cancel or a dismissed box does nothing.
    if (result != 1)
        return;
    const auto saved = manager.savePreset (name, category);
    if (saved.failed())
        showSaveFailed (saved.getErrorMessage());
}

void PresetBrowser::showSaveSoundDialog()
{
    // The track is taken now and carried in the answer, so switching tracks while the box is open
    // still saves the track named in the title. Example: index 2 gives the title "Save the sound
    // of track 3".
    const int track = currentTrackIndex();
    NameDialog dialog;
    dialog.title = "Save the sound of track " + juce::String (track + 1);
    // "Sounds" is offered and preselected even when the manager has no such category yet.
    dialog.categories = soundSaveCategories (manager.getCategories());
    dialog.category = "Sounds";
    runNameDialog (dialog,
                   guardedAnswer<NameAnswer> (*this, [track] (PresetBrowser& browser, int result,
                                                              const juce::String& name, const juce::String& category)
                                              { browser.saveSoundFromDialog (result, name, category, track); }));
}

void PresetBrowser::saveSoundFromDialog (int result, const juce::String& name, const juce::String& category, int track)
{
    if (result != 1)
        return;
    const auto saved = manager.saveSound (track, name, category);
    if (saved.failed())
        showSaveFailed (saved.getErrorMessage());
}

void PresetBrowser::showSaveFailed (const juce::String& message)
{
    // With no runner set, the failure message is dropped.
    if (runMessageBox)
        runMessageBox (juce::MessageBoxOptions()
                           .withIconType (juce::MessageBoxIconType::InfoIcon)
                           .withTitle ("Save failed")
                           .withMessage (message));
}

void PresetBrowser::confirmDelete()
{
    // No selection gives -1 and returns; a factory entry also returns below, so it is never
    // offered for deletion.
    const int row = presetList.getSelectedRow();
    if (!juce::isPositiveAndBelow (row, (int)filtered.size()))
        return;
    const int index = filtered[(size_t)row];
    const auto& entries = manager.getEntries();
    if (!juce::isPositiveAndBelow (index, (int)entries.size()) || entries[(size_t)index].isFactory)
        return;

    // The answer deletes the file that the question names, not whatever entry
    // sits at this index by then.
    const auto file = entries[(size_t)index].file;
    const auto options = juce::MessageBoxOptions()
                             .withIconType (juce::MessageBoxIconType::QuestionIcon)
                             .withTitle ("Delete preset")
                             .withMessage (deleteQuestion (entries[(size_t)index].name))
                             .withButton ("OK")
                             .withButton ("Cancel");
    // OK answers 1 and runs the delete; any other result leaves the file alone.
    runOkCancelBox (options,
                    guardedAnswer<std::function<void (int)>> (*this, [file] (PresetBrowser& browser, int result)
                                                              { browser.deleteFromDialog (result, file); }));
}

void PresetBrowser::deleteFromDialog (int result, const juce::File& file)
{
    if (result != 1)
        return;
    // The entry is found again by its file in the manager's current list; when no user entry holds
    // the file any more, nothing is deleted.
    const int index = findUserEntry (manager.getEntries(), file);
    if (index >= 0)
        manager.deletePreset (index);
}
} // namespace ulka
