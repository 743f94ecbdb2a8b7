#pragma once

// Where the zone map puts things: the keyboard strip across the top, one row
// per zone below it (scrolled so that the selected zone stays in view), and
// what lies under a pointer press.

#include "editor/sampler/KeyStrip.h"
#include "editor/sampler/ZoneEdits.h"
#include "engine/sampler/SampleZone.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace ulka
{
struct ZoneRows
{
    int top = 0;         // 40 pixels below the area's top (less in a shorter area)
    int height = 0;      // the rest of the area
    int rowHeight = 9;   // 9..18
    int visibleRows = 1; // at least 1
    int firstRow = 0;    // index of the zone in the top row

    // The zone index under a vertical position, or -1 above or below the rows.
    int rowAt (int py, int zoneCount) const noexcept;
};

ZoneRows zoneRows (juce::Rectangle<int> area, int zoneCount, int selectedZone) noexcept;

// A zone's bar from the strip's position of its low key to the right edge of
// its high key, at least 3 pixels wide (an inverted zone shows as 3 pixels).
struct ZoneBar
{
    float left = 0.0f;
    float width = 3.0f;
};

ZoneBar zoneBar (const KeyStrip& strip, const SampleZone& zone) noexcept;

// Which drag a press at px on a zone's bar starts: the root within 4 pixels of
// its marker, else an edge within the grip (a quarter of the bar, 5 to 12
// pixels), else a move.
ZoneDragMode zoneDragModeAt (const KeyStrip& strip, const SampleZone& zone, float px) noexcept;

struct ZoneMapHit
{
    enum Kind
    {
        nothing,
        key,
        zone
    };

    Kind kind = nothing;
    int keyNumber = 0;                // the key under the pointer (for key and zone)
    int zoneIndex = -1;               // for zone
    ZoneDragMode mode = zoneDragNone; // for zone
};

// What a press at p on the zone map painted in `area` lands on.
ZoneMapHit hitZoneMap (juce::Rectangle<int> area, const std::vector<SampleZone>& zones, int selectedZone,
                       juce::Point<int> p) noexcept;
} // namespace ulka
