/*
 * Lays piano keys across a rectangle and maps between keys and x positions. Both factories go
 * through makeStrip, which fixes the key range and the height and spreads the area's width over
 * the white keys in range. keyX then places a white key by counting the white keys below it, and a
 * black key 0.7 of a white width past its lower neighbour. keyAt searches those positions for the
 * key under a pixel.
 */
#include "editor/sampler/KeyStrip.h"

#include <algorithm>

namespace ulka
{
namespace
{
KeyStrip makeStrip (juce::Rectangle<int> area, int lowest, int highest, int maxHeight)
{
    KeyStrip strip;
    strip.x = (float)area.getX();
    strip.y = (float)area.getY();
    strip.width = (float)area.getWidth();
    strip.height = (float)std::min (area.getHeight(), maxHeight);
    strip.lowestKey = lowest;
    strip.highestKey = highest;
    // highest + 1 because countWhiteKeys leaves out its upper end, and the max with 1 keeps an
    // empty range from dividing by zero. Example: keys 21..108 hold 52 white keys, so an area 520
    // wide gives each white key 10 pixels.
    strip.whiteWidth = strip.width / (float)std::max (1, KeyStrip::countWhiteKeys (lowest, highest + 1));
    return strip;
}
} // namespace

KeyStrip KeyStrip::forZoneMap (juce::Rectangle<int> area)
{
    return makeStrip (area, 21, 108, 34);
}

KeyStrip KeyStrip::forOscillatorRanges (juce::Rectangle<int> area)
{
    return makeStrip (area, 24, 108, 30);
}

bool KeyStrip::isWhite (int key) noexcept
{
    // Adding 12 before the second modulo keeps negative keys in 0..11: key -1 gives -1, then 11, a
    // white key.
    switch (((key % 12) + 12) % 12)
    {
    case 0:
    case 2:
    case 4:
    case 5:
    case 7:
    case 9:
    case 11:
        return true;
    default:
        return false;
    }
}

int KeyStrip::countWhiteKeys (int from, int to) noexcept
{
    int count = 0;
    for (int k = from; k < to; ++k)
        count += isWhite (k) ? 1 : 0;
    return count;
}

float KeyStrip::keyX (int key) const noexcept
{
    const int k = std::min (key, highestKey);
    if (k < lowestKey)
        return x;
    if (isWhite (k))
        return x + whiteWidth * (float)countWhiteKeys (lowestKey, k);
    // The key below a black key is always white, since no two black keys are neighbours, so this
    // recursion goes only one step deep.
    return keyX (k - 1) + 0.7f * whiteWidth;
}

int KeyStrip::keyAt (float px) const noexcept
{
    // Each key's position is worked out afresh, costing one countWhiteKeys per key. Only a
    // strictly larger position replaces the best, so the lower key wins any tie.
    int best = lowestKey;
    float bestX = keyX (lowestKey);
    for (int k = lowestKey + 1; k <= highestKey; ++k)
    {
        const float kx = keyX (k);
        if (kx <= px && kx > bestX)
        {
            best = k;
            bestX = kx;
        }
    }
    return best;
}

bool KeyStrip::contains (juce::Point<int> p) const noexcept
{
    const auto px = (float)p.x;
    const auto py = (float)p.y;
    return x <= px && px < x + width && y <= py && py < y + height;
}
} // namespace ulka
