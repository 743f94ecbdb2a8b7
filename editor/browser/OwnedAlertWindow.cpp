#include "editor/browser/OwnedAlertWindow.h"

namespace ulka
{
juce::TextEditor* prepareTextEntryFocus (juce::AlertWindow& window)
{
    // The framework puts every button first in the focus order, so a window
    // that receives the focus hands it to its first button and typed letters
    // go nowhere. Fields get the same explicit order; ties go top to bottom,
    // and the fields sit above the buttons.
    juce::TextEditor* first = nullptr;
    for (auto* child : window.getChildren())
    {
        auto* field = dynamic_cast<juce::TextEditor*> (child);
        if (field != nullptr || dynamic_cast<juce::ComboBox*> (child) != nullptr)
            child->setExplicitFocusOrder (1);
        // The framework's text fields select their whole text when focused.
        if (field != nullptr && (first == nullptr || field->getY() < first->getY()))
            first = field;
    }
    return first;
}

void showOwnedAlertWindow (std::unique_ptr<juce::AlertWindow> window,
                           std::function<void (int result, juce::AlertWindow& window)> answer)
{
    auto* shown = window.get();
    juce::Component::SafePointer<juce::TextEditor> field (prepareTextEntryFocus (*shown));
    auto holder = std::make_shared<std::unique_ptr<juce::AlertWindow>> (std::move (window));
    shown->enterModalState (true,
                            juce::ModalCallbackFunction::create (
                                [holder, answer = std::move (answer)] (int result)
                                {
                                    const std::unique_ptr<juce::AlertWindow> owned (std::move (*holder));
                                    if (owned != nullptr && answer)
                                        answer (result, *owned);
                                }),
                            false);
    // Where the platform gives the new window the focus only later, its focus
    // arrives at the window and goes on to its first field from there.
    if (field != nullptr && !field->hasKeyboardFocus (false))
        field->grabKeyboardFocus();
}
} // namespace ulka
