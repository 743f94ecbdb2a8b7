#pragma once

// Counting clicks on the panel's logo: five clicks, each within 1.5 seconds
// of the one before, switch the picture behind the panel on or off.

#include <juce_graphics/juce_graphics.h>

namespace ulka
{
struct LogoClicks
{
    static constexpr juce::uint32 maxGapMs = 1500;
    static constexpr int clicksToToggle = 5;

    // The logo's hit box: x 22..131, y 18..47.
    static bool isOnLogo (juce::Point<int> p) noexcept { return p.x >= 22 && p.x <= 131 && p.y >= 18 && p.y <= 47; }

    // Counts a click at time t (milliseconds); true when it completes a toggle.
    bool click (juce::uint32 t) noexcept
    {
        if (t - lastClick > maxGapMs)
            count = 0;
        ++count;
        lastClick = t;
        if (count < clicksToToggle)
            return false;
        count = 0;
        return true;
    }

    int count = 0;
    juce::uint32 lastClick = 0;
};
} // namespace ulka
