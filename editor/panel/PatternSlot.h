#pragma once

#include <juce_core/juce_core.h>

namespace ulka
{
// The name of a pattern slot: bank letter and number, "A01" .. "H16". The slot
// is clamped to 0..127.
juce::String formatPatternSlot (int slot);
} // namespace ulka
