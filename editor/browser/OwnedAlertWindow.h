#pragma once

// Shows an alert window asynchronously; the window belongs to its own answer,
// which reads what was typed and then deletes it. Nothing outlives the answer.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace ulka
{
void showOwnedAlertWindow (std::unique_ptr<juce::AlertWindow> window,
                           std::function<void (int result, juce::AlertWindow& window)> answer);
} // namespace ulka
