#pragma once

// Whether the keyboard's focus lies in a text field, where letters are typed
// text and must not act as held panel keys.

#include <juce_gui_basics/juce_gui_basics.h>

namespace ulka
{
inline bool isTypingIntoText (const juce::Component* focused) noexcept
{
    return dynamic_cast<const juce::TextEditor*> (focused) != nullptr;
}
} // namespace ulka
