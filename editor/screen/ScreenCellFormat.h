#pragma once

// The building blocks of the screen's cell texts: one cell written at once,
// note names, numbers with a fixed count of decimals and safe bar fills.

#include "editor/panel/Screen.h"

#include <array>
#include <cstdint>

namespace ulka
{
using ScreenCells = std::array<panel::ScreenCell, 8>;

// A cell with both texts and the flags given; locked and dimmed are false.
// Without a bar the fill is 0.
panel::ScreenCell fieldCell (const juce::String& caption, const juce::String& valueText, bool inactive,
                             double barPosition = 0.0, bool hasBar = false);

// An empty, inactive cell with the caption given.
panel::ScreenCell blankCell (const juce::String& caption = {});

// value / span as a bar fill in 0..1; 0 for anything that is not a number.
float barFill (double value, double span);

// The note's name with sharps and its octave, note 60 reading "C3"; empty
// outside 0..127.
juce::String noteNameText (int64_t note);

// The value with that many decimals; with none, the nearest whole number.
juce::String decimalText (double value, int decimals);
} // namespace ulka
