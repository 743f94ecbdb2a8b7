#pragma once

// A strip of piano keys laid across the top of a rectangle: white keys side by
// side, each black key drawn 0.7 of a white key to the right of the white key
// below it. Made afresh for every paint and every mouse event from the
// rectangle at hand.

#include <juce_graphics/juce_graphics.h>

namespace ulka
{
struct KeyStrip
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    int lowestKey = 21;
    int highestKey = 108;
    float whiteWidth = 1.0f;

    // Keys 21 (A0) to 108 (C8), at most 34 pixels high: the zone map's keyboard.
    static KeyStrip forZoneMap (juce::Rectangle<int> area);
    // Keys 24 (C1) to 108 (C8), at most 30 pixels high: the oscillator key ranges.
    static KeyStrip forOscillatorRanges (juce::Rectangle<int> area);

    static bool isWhite (int key) noexcept;
    // White keys from `from` up to but not including `to` (0 when to <= from).
    static int countWhiteKeys (int from, int to) noexcept;

    // Left edge of a key; keys above the highest key sit on the highest, keys
    // below the lowest at the strip's left edge.
    float keyX (int key) const noexcept;
    // The key with the largest position not right of px (the lower key on a
    // tie); the lowest key left of every key.
    int keyAt (float px) const noexcept;
    // x <= p.x < x + width and y <= p.y < y + height.
    bool contains (juce::Point<int> p) const noexcept;
};
} // namespace ulka
