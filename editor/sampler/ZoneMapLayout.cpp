/*
 * Lays out the zone map's rows below the keyboard band and turns a pointer position into a key
 * press, a zone drag or nothing. hitZoneMap calls zoneRows with the same area, count and selection
 * that drawZoneMap uses, so the row hit here is the row painted there.
 */
#include "editor/sampler/ZoneMapLayout.h"

#include <algorithm>
#include <cmath>

namespace ulka
{
namespace
{
constexpr int kKeyboardBand = 40;
} // namespace

int ZoneRows::rowAt (int py, int zoneCount) const noexcept
{
    // The rowHeight test guards the division below. A row index past the last zone gives -1.
    if (py < top || py >= top + height || rowHeight <= 0)
        return -1;
    const int row = firstRow + (py - top) / rowHeight;
    return row < zoneCount ? row : -1;
}

ZoneRows zoneRows (juce::Rectangle<int> area, int zoneCount, int selectedZone) noexcept
{
    ZoneRows rows;
    // The band shrinks in a short area, and a negative height counts as 0.
    const int band = std::min (kKeyboardBand, std::max (0, area.getHeight()));
    rows.top = area.getY() + band;
    rows.height = std::max (0, area.getHeight() - band);
    const int count = std::max (0, zoneCount);
    // The zones share the height, 9 to 18 pixels each. For example, 180 pixels over 4 zones gives
    // 45, which is held at 18, so 10 rows fit.
    rows.rowHeight = (int)clampField (rows.height / std::max (1, count), 9, 18);
    rows.visibleRows = std::max (1, rows.height / rows.rowHeight);
    if (count > rows.visibleRows)
        rows.firstRow = (int)clampField ((int64_t)selectedZone - rows.visibleRows / 2, 0, count - rows.visibleRows);
    return rows;
}

ZoneBar zoneBar (const KeyStrip& strip, const SampleZone& zone) noexcept
{
    ZoneBar bar;
    bar.left = strip.keyX (zone.loNote);
    // An inverted zone gives a negative span, which the 3-pixel floor replaces.
    bar.width = std::max (3.0f, strip.keyX (zone.hiNote) + strip.whiteWidth - bar.left);
    return bar;
}

ZoneDragMode zoneDragModeAt (const KeyStrip& strip, const SampleZone& zone, float px) noexcept
{
    const float left = strip.keyX (zone.loNote);
    const float right = strip.keyX (zone.hiNote) + strip.whiteWidth;
    const float grip = std::max (5.0f, std::min ((right - left) * 0.25f, 12.0f));
    // The root is tested first, so a root marker near an edge takes the press from that edge.
    if (std::abs (px - strip.keyX (zone.root)) <= 4.0f)
        return zoneDragRoot;
    if (px <= left + grip)
        return zoneDragLowEdge;
    if (px >= right - grip)
        return zoneDragHighEdge;
    return zoneDragMove;
}

ZoneMapHit hitZoneMap (juce::Rectangle<int> area, const std::vector<SampleZone>& zones, int selectedZone,
                       juce::Point<int> p) noexcept
{
    ZoneMapHit hit;
    const auto strip = KeyStrip::forZoneMap (area);
    hit.keyNumber = strip.keyAt ((float)p.x);
    // The strip is tested before the rows, and keyNumber is set for every kind of hit, including
    // nothing.
    if (strip.contains (p))
    {
        hit.kind = ZoneMapHit::key;
        return hit;
    }

    const int count = (int)zones.size();
    if (count == 0 || p.x < area.getX() || p.x >= area.getRight())
        return hit;

    const auto rows = zoneRows (area, count, selectedZone);
    const int row = rows.rowAt (p.y, count);
    if (row < 0)
        return hit;

    hit.kind = ZoneMapHit::zone;
    hit.zoneIndex = row;
    hit.mode = zoneDragModeAt (strip, zones[(size_t)row], (float)p.x);
    return hit;
}
} // namespace ulka
