#pragma once

// The mouse cursor over the zone map: the pointing hand over the keyboard
// strip along its top, the left-right arrows over the zone rows below it.

#include <juce_gui_basics/juce_gui_basics.h>

namespace ulka
{
// `area` is the zone map as last painted; the strip is its top 34 pixels (all
// of a shorter area).
inline juce::MouseCursor::StandardCursorType zoneMapCursorAt (juce::Rectangle<int> area, juce::Point<int> p)
{
    const auto strip = area.withHeight (juce::jmin (area.getHeight(), 34));
    return strip.contains (p) ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::LeftRightResizeCursor;
}
} // namespace ulka
