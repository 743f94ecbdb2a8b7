// The zone map: row layout and scrolling, what a press lands on, and what the
// painter draws where (probed away from any text).

#include "EditorTestSupport.h"

#include "editor/look/Palette.h"
#include "editor/sampler/ZoneMapLayout.h"
#include "editor/sampler/ZoneMapPainter.h"

#include <climits>
#include <vector>

#include <gtest/gtest.h>

namespace
{
using ulka::Palette;
using ulka::SampleZone;
using ulka::ZoneMapHit;

// In this area a white key is 10 pixels wide: key 60 starts at 230, key 65 at
// 260, key 71 ends at 300; rows start at y 40.
const juce::Rectangle<int> kArea{0, 0, 520, 200};

// The file path is built from the name, so a case that passes an empty name still gets a path.
SampleZone zone (int lo, int hi, int root, std::string name = "z")
{
    SampleZone z;
    z.loNote = lo;
    z.hiNote = hi;
    z.root = root;
    z.name = std::move (name);
    z.file = "/samples/" + z.name + ".wav";
    return z;
}

// The expected values fit a 40-pixel key strip above the rows. Where the area is shorter than
// that, the rows get no height and the strip takes what there is. Rows share the remaining height
// but stay between 9 and 18 pixels: 30 zones in 180 pixels would be 6 each, so they are held at 9
// and 20 show. The first row centres the selection within 0..count-visible. Selection 12 gives 12
// - 10 = 2, and selection 25 gives 15, held at 10.
TEST (ZoneMapLayout, RowsAndScrolling)
{
    const struct
    {
        juce::Rectangle<int> area;
        int count, selected;
        int top, height, rowHeight, visible, first;
    } cases[] = {
        {{0, 0, 520, 200}, 1, 0, 40, 160, 18, 8, 0},
        {{0, 10, 520, 220}, 30, 25, 50, 180, 9, 20, 10}, // zones 10 to 29 show
        {{0, 10, 520, 220}, 30, 12, 50, 180, 9, 20, 2},
        {{0, 10, 520, 220}, 30, 3, 50, 180, 9, 20, 0},
        {{0, 10, 520, 220}, 30, -7, 50, 180, 9, 20, 0},    // no selection
        {{0, 10, 520, 220}, 30, 9999, 50, 180, 9, 20, 10}, // selection past the list
        {{0, 0, 520, 200}, 0, 0, 40, 160, 18, 8, 0},
        {{0, 0, 520, 100}, 4, 0, 40, 60, 15, 4, 0},
        {{0, 0, 520, 30}, 3, 2, 30, 0, 9, 1, 2}, // no room for rows: one row scrolls
        {{0, 0, 520, 0}, 3, 0, 0, 0, 9, 1, 0},
    };
    for (const auto& c : cases)
    {
        const auto rows = ulka::zoneRows (c.area, c.count, c.selected);
        // The failure message names the area, zone count and selection, since the table rows carry
        // no label.
        const auto where = c.area.toString() + " zones " + juce::String (c.count) + " sel " + juce::String (c.selected);
        EXPECT_EQ (rows.top, c.top) << where;
        EXPECT_EQ (rows.height, c.height) << where;
        EXPECT_EQ (rows.rowHeight, c.rowHeight) << where;
        EXPECT_EQ (rows.visibleRows, c.visible) << where;
        EXPECT_EQ (rows.firstRow, c.first) << where;
    }
}

// Key 60 spans x 230..239 and one zone covers keys 60..71, x 230..300, in row 0 (y 40..57). The
// reported key follows x even when nothing is hit. That is why x 520 still reports key 108
// alongside index -1 and no drag mode.
TEST (ZoneMapLayout, WhatAPressLandsOn)
{
    const std::vector<SampleZone> one{zone (60, 71, 65)};
    const std::vector<SampleZone> none;
    const struct
    {
        const char* what;
        const std::vector<SampleZone>* zones;
        juce::Point<int> p;
        ZoneMapHit::Kind kind;
        int key, index;
        ulka::ZoneDragMode mode;
    } cases[] = {
        {"a key", &one, {25, 5}, ZoneMapHit::key, 24, -1, ulka::zoneDragNone},
        {"a black key", &one, {28, 5}, ZoneMapHit::key, 25, -1, ulka::zoneDragNone},
        {"keys with no zones", &none, {235, 33}, ZoneMapHit::key, 60, -1, ulka::zoneDragNone},
        {"below the keys with no zones", &none, {235, 45}, ZoneMapHit::nothing, 60, -1, ulka::zoneDragNone},
        {"the low edge", &one, {235, 45}, ZoneMapHit::zone, 60, 0, ulka::zoneDragLowEdge},
        {"the high edge", &one, {290, 45}, ZoneMapHit::zone, 71, 0, ulka::zoneDragHighEdge},
        {"the middle", &one, {275, 45}, ZoneMapHit::zone, 67, 0, ulka::zoneDragMove},
        {"the root marker", &one, {263, 45}, ZoneMapHit::zone, 65, 0, ulka::zoneDragRoot},
        {"a row with no zone", &one, {275, 60}, ZoneMapHit::nothing, 67, -1, ulka::zoneDragNone},
        {"between keys and rows", &one, {275, 36}, ZoneMapHit::nothing, 67, -1, ulka::zoneDragNone},
        {"the bottom edge", &one, {275, 200}, ZoneMapHit::nothing, 67, -1, ulka::zoneDragNone},
        {"right of the area", &one, {520, 45}, ZoneMapHit::nothing, 108, -1, ulka::zoneDragNone},
    };
    for (const auto& c : cases)
    {
        // The selection is 0 in every case here, so row 0 shows zone 0.
        const auto hit = ulka::hitZoneMap (kArea, *c.zones, 0, c.p);
        EXPECT_EQ (hit.kind, c.kind) << c.what;
        EXPECT_EQ (hit.keyNumber, c.key) << c.what;
        EXPECT_EQ (hit.zoneIndex, c.index) << c.what;
        EXPECT_EQ (hit.mode, c.mode) << c.what;
    }
}

// When the root sits on the low key, the root marker and the low handle overlap. A press at 233
// takes the root, and one 3 pixels right, at 236, takes the edge.
TEST (ZoneMapLayout, TheRootWinsOverAnEdge)
{
    // Root on the low key: the press on the edge grabs the root.
    const std::vector<SampleZone> zones{zone (60, 71, 60)};
    EXPECT_EQ (ulka::hitZoneMap (kArea, zones, 0, {233, 45}).mode, ulka::zoneDragRoot);
    EXPECT_EQ (ulka::hitZoneMap (kArea, zones, 0, {236, 45}).mode, ulka::zoneDragLowEdge);
}

TEST (ZoneMapLayout, BrokenZonesStillGiveAMode)
{
    const std::vector<SampleZone> zones{zone (80, 40, 60), zone (-50, 500, INT_MIN), zone (INT_MAX, INT_MIN, INT_MAX)};
    // Rows are 18 pixels high from y 40, so y 45, 63 and 81 land inside rows 0, 1 and 2.
    for (int i = 0; i < 3; ++i)
    {
        const auto hit = ulka::hitZoneMap (kArea, zones, 0, {250, 40 + 18 * i + 5});
        EXPECT_EQ (hit.kind, ZoneMapHit::zone);
        EXPECT_EQ (hit.zoneIndex, i);
        EXPECT_NE (hit.mode, ulka::zoneDragNone);
    }
    // An inverted zone's bar is 3 pixels wide at its low key.
    const auto bar = ulka::zoneBar (ulka::KeyStrip::forZoneMap (kArea), zones[0]);
    // The inverted zone 80..40 is drawn as a 3-pixel stub at its low key, 80, rather than as a
    // negative width.
    EXPECT_FLOAT_EQ (bar.left, 347.0f);
    EXPECT_FLOAT_EQ (bar.width, 3.0f);
}

// With selection 25 the view starts at zone 10. The rows run from y 50 through y 229, so the top
// pixel maps to zone 10 and the bottom pixel to the 20th visible row, zone 29. With selection 0
// the same bottom pixel maps to zone 19.
TEST (ZoneMapLayout, AScrolledListMapsRowsToItsZones)
{
    std::vector<SampleZone> zones;
    for (int i = 0; i < 30; ++i)
        zones.push_back (zone (40, 80, 100));
    const juce::Rectangle<int> area{0, 10, 520, 220};
    // Selected 25: zones 10 to 29 show, 9 pixels a row from y 50.
    EXPECT_EQ (ulka::hitZoneMap (area, zones, 25, {300, 50}).zoneIndex, 10);
    EXPECT_EQ (ulka::hitZoneMap (area, zones, 25, {300, 229}).zoneIndex, 29);
    EXPECT_EQ (ulka::hitZoneMap (area, zones, 0, {300, 229}).zoneIndex, 19);
}

// Painting over a black fill means pixels the painter leaves untouched read back as kBlack.
struct ZoneMapPaint : ::testing::Test
{
    juce::Image paint (const std::vector<SampleZone>& zones, int selected, int audition = -1)
    {
        juce::Image image (juce::Image::ARGB, kArea.getWidth(), kArea.getHeight(), true);
        juce::Graphics g (image);
        g.fillAll (juce::Colours::black);
        // The audition argument marks one key as sounding; the default of -1 is used by tests that
        // mark none.
        ulka::drawZoneMap (g, kArea, zones, selected, audition);
        return image;
    }
};

const juce::Colour kBlack{0xff000000};

// Gives the colour a fill of top at the given alpha leaves over below. The expected colours of the
// translucent bars are derived this way rather than written as literals.
juce::Colour over (juce::Colour top, int alpha, juce::Colour below = kBlack)
{
    return below.overlaidWith (top.withAlpha ((juce::uint8)alpha));
}

// Key 24 lies three octaves, 210 pixels, below key 60, so it spans x 20..29. That puts x 22 on it
// and x 19 in the gap just before it.
TEST_F (ZoneMapPaint, KeysAndTheAuditionedKey)
{
    const auto image = paint ({}, 0, 24);
    EXPECT_PIXEL (image, 15, 5, juce::Colour (0xffd8dade), 2);  // B0
    EXPECT_PIXEL (image, 30, 5, juce::Colour (0xff141416), 2);  // C#1
    EXPECT_PIXEL (image, 22, 5, juce::Colour (0xffe2402f), 2);  // C1 sounding
    EXPECT_PIXEL (image, 235, 5, juce::Colour (0xffd8dade), 2); // C4
    EXPECT_PIXEL (image, 19, 5, kBlack, 2);                     // the gap after B0
    EXPECT_PIXEL (image, 250, 100, kBlack, 2);                  // no bars
}

// The two zones share their keys and differ only in row and selection. The same x positions
// therefore compare the selected drawing, with alpha 89 fill, handles and a green root marker,
// against the other drawing, with alpha 31 fill, no handles and a dim marker.
TEST_F (ZoneMapPaint, SelectedAndOtherBars)
{
    const std::vector<SampleZone> zones{zone (60, 71, 65, "pad"), zone (60, 71, 65, "hit")};
    const auto image = paint (zones, 0);
    // Selected row 0 (y 41 to 57): fill, handles, root marker.
    EXPECT_PIXEL (image, 250, 49, over (Palette::ledRed, 89), 3);
    EXPECT_PIXEL (image, 232, 49, Palette::screenText, 3);
    EXPECT_PIXEL (image, 298, 49, Palette::screenText, 3);
    EXPECT_PIXEL (image, 261, 49, Palette::ledGreen, 3);
    // Row 1 (y 59 to 75): faint fill, no handles, dim root marker.
    EXPECT_PIXEL (image, 250, 67, over (Palette::ledRed, 31), 3);
    EXPECT_PIXEL (image, 232, 67, over (Palette::ledRed, 31), 3);
    // The dim root marker is layered over the faint bar fill, so the expected colour stacks two
    // overlays.
    EXPECT_PIXEL (image, 261, 67, over (Palette::screenDim, 128, over (Palette::ledRed, 31)), 3);
    // Left of the bars there is nothing.
    EXPECT_PIXEL (image, 200, 49, kBlack, 2);
}

// Selection 1 is the zone running from -50 to 500 with an empty name. Row 1 (y 59..75) should show
// it filled from one end of the keyboard to the other.
TEST_F (ZoneMapPaint, BrokenZonesDrawWithoutFault)
{
    const std::vector<SampleZone> zones{zone (80, 40, 60), zone (-50, 500, INT_MIN, ""), zone (INT_MAX, INT_MIN, 0)};
    const auto image = paint (zones, 1);
    // The zone past both ends spans the whole keyboard.
    EXPECT_PIXEL (image, 100, 67, over (Palette::ledRed, 89), 3);
    EXPECT_PIXEL (image, 500, 67, over (Palette::ledRed, 89), 3);
}
} // namespace
