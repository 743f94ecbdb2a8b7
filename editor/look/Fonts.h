#pragma once

// The editor's two font makers: IBM Plex Sans for menus and typed values, IBM
// Plex Mono for every caption, label and value on the panel. The faces ship
// inside the program, so the panel looks the same whether or not the system
// has them installed.

#include <juce_graphics/juce_graphics.h>

namespace ulka
{
// IBM Plex Sans at the given height: SemiBold from weight 600, Light up to
// weight 300, Regular in between.
juce::Font sansFont (float height, int weight);

// IBM Plex Mono at the given height, with tracking as the font's extra
// kerning factor (extra space between letters as a proportion of the height).
juce::Font monoFont (float height, float tracking);
} // namespace ulka
