#pragma once

// Shows an alert window asynchronously; the window belongs to its own answer,
// which reads what was typed and then deletes it. Nothing outlives the answer.
//
// A window with text fields takes the keyboard in its first field, its text
// selected so that typing replaces it: when it is shown and whenever its
// window receives the focus again. Return answers with the button that has
// Return as its key, Escape with the one that has Escape.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace ulka
{
void showOwnedAlertWindow (std::unique_ptr<juce::AlertWindow> window,
                           std::function<void (int result, juce::AlertWindow& window)> answer);

// Puts the window's fields ahead of its buttons in the keyboard's order, so
// that the first text field is where the focus lands. Returns that field.
juce::TextEditor* prepareTextEntryFocus (juce::AlertWindow& window);
} // namespace ulka
