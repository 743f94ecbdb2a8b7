// The dialogs that ask for text take the keyboard in their first field: the
// focus that their window receives goes on to that field, not to a button, its
// text is selected then so that typing replaces it, and Tab reaches the other
// fields before the buttons.

#include "EditorTestSupport.h"

#include "editor/browser/OwnedAlertWindow.h"
#include "editor/browser/PresetBrowser.h"
#include "editor/window/UlkaEditor.h"

#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace
{
struct DialogCase
{
    const char* what;
    std::function<std::unique_ptr<juce::AlertWindow>()> make;
    const char* field;
    juce::String text;
    int otherFields;
};

ulka::PresetBrowser::NameDialog nameDialog (const juce::String& title, const juce::String& name,
                                            const juce::String& category)
{
    ulka::PresetBrowser::NameDialog dialog;
    dialog.title = title;
    dialog.name = name;
    dialog.categories = {"Bass", "Pads", "Sounds"};
    dialog.category = category;
    return dialog;
}

const std::vector<DialogCase>& dialogCases()
{
    static const std::vector<DialogCase> cases = {
        {"SAVE with the current name",
         [] { return ulka::PresetBrowser::makeNameDialogWindow (nameDialog ("Save preset", "Init", {})); }, "name",
         "Init", 1},
        {"SAVE AS", [] { return ulka::PresetBrowser::makeNameDialogWindow (nameDialog ("Save preset", {}, {})); },
         "name", "", 1},
        {"SAVE SOUND",
         []
         { return ulka::PresetBrowser::makeNameDialogWindow (nameDialog ("Save the sound of track 1", {}, "Sounds")); },
         "name", "", 1},
        {"value entry",
         [] {
             return UlkaEditor::makeValueEntryWindow ({"LEVEL", "0.0 dB"});
         },
         "v", "0.0 dB", 0},
    };
    return cases;
}
} // namespace

TEST (DialogKeyboard, TheFocusOfTheWindowGoesToTheFirstFieldWithItsTextSelected)
{
    for (const auto& c : dialogCases())
    {
        SCOPED_TRACE (c.what);
        auto window = c.make();
        auto* field = window->getTextEditor (c.field);
        ASSERT_NE (field, nullptr);
        EXPECT_EQ (ulka::prepareTextEntryFocus (*window), field);

        // What the window hands the keyboard to when its peer receives the
        // focus, and where Tab goes from there: fields first, then buttons.
        const auto traverser = window->createKeyboardFocusTraverser();
        EXPECT_EQ (traverser->getDefaultComponent (window.get()), field);
        const auto order = traverser->getAllComponents (window.get());
        ASSERT_GE (order.size(), (size_t)(3 + c.otherFields));
        EXPECT_EQ (order.front(), field);
        for (int i = 1; i <= c.otherFields; ++i)
            EXPECT_NE (dynamic_cast<juce::ComboBox*> (order[(size_t)i]), nullptr) << "field " << i;
        for (size_t i = (size_t)(1 + c.otherFields); i < order.size(); ++i)
            EXPECT_NE (dynamic_cast<juce::Button*> (order[i]), nullptr) << "buttons come last";

        // The field receives the focus: its whole text is selected and what
        // is typed replaces it.
        field->focusGained (juce::Component::focusChangedDirectly);
        EXPECT_EQ (field->getHighlightedText(), c.text);
        field->insertTextAtCaret ("My Bass");
        EXPECT_EQ (field->getText(), "My Bass");
    }
}
