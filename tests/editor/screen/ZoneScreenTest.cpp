// The sampler sub-pages' cells: the source page and the two zone map pages,
// with empty lists, selections past the end and zones read unchecked from files.

#include "editor/screen/ZoneScreen.h"

#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace
{
using ulka::SampleZone;

// Builds a zone with only its key range and root set; every other field keeps its default.
ulka::SampleZone zone (int lo, int hi, int root)
{
    SampleZone z;
    z.loNote = lo;
    z.hiNote = hi;
    z.root = root;
    return z;
}

// One cell's caption, value, inactive flag and bar (< 0: none).
struct CellExpectation
{
    int cell;
    const char* caption;
    const char* value;
    bool inactive;
    float bar;
};

// Checks only the listed cells; on these pages no cell is locked or dimmed, and a cell without a
// bar reports position 0.
void expectCells (const ulka::ScreenCells& cells, const std::vector<CellExpectation>& expected)
{
    for (const auto& e : expected)
    {
        SCOPED_TRACE (e.cell);
        const auto& cell = cells[(size_t)e.cell];
        EXPECT_EQ (cell.caption, juce::String (e.caption));
        EXPECT_EQ (cell.valueText, juce::String (e.value));
        EXPECT_EQ (cell.inactive, e.inactive);
        EXPECT_EQ (cell.hasBar, e.bar >= 0.0f);
        EXPECT_NEAR (cell.barPosition, e.bar >= 0.0f ? e.bar : 0.0f, 1.0e-5f);
        EXPECT_FALSE (cell.locked || cell.dimmed);
    }
}

// Selection 7 with two zones shows the second zone as 2/2. Root 62 reads D3. The {24, 40} slicing
// settings appear as SLICES 24 and BASE E1, with 36 as C1. 441 frames at 44100 reads 10 ms. None
// of the eight cells has a bar.
TEST (ZoneScreen, SourcePageWithAZone)
{
    std::vector<SampleZone> zones{zone (0, 127, 60), zone (0, 127, 62)};
    zones[1].loop = 1;
    zones[1].crossfade = 441;
    const ulka::ScreenCells cells = ulka::sourcePageCells (zones, 7, {24, 40}, 44100.0);
    expectCells (cells, {{0, "ROOT", "D3", false, -1.0f},
                         {1, "LOOP", "fwd", false, -1.0f},
                         {2, "XFADE", "10 ms", false, -1.0f},
                         {3, "ZONE", "2/2", false, -1.0f},
                         {4, "SLICES", "24", false, -1.0f},
                         {5, "BASE", "E1", false, -1.0f},
                         {6, "REPL ALL", "press", false, -1.0f},
                         {7, "SLICE", "press", false, -1.0f}});
}

// With no zones the zone cells read -- or none and go inactive, while SLICES and BASE still show
// the slicing settings.
TEST (ZoneScreen, SourcePageWithoutZones)
{
    const ulka::ScreenCells cells = ulka::sourcePageCells ({}, 3, {16, 36}, 44100.0);
    expectCells (cells, {{0, "ROOT", "--", true, -1.0f},
                         {1, "LOOP", "--", true, -1.0f},
                         {2, "XFADE", "--", true, -1.0f},
                         {3, "ZONE", "none", true, -1.0f},
                         {4, "SLICES", "16", false, -1.0f},
                         {5, "BASE", "C1", false, -1.0f}});
}

// 0 reads off and 1 reads fwd; 2, negative values and values above 2 all read ping.
TEST (ZoneScreen, LoopModeTexts)
{
    const std::pair<int, const char*> cases[] = {{0, "off"}, {1, "fwd"}, {2, "ping"}, {-4, "ping"}, {99, "ping"}};
    for (const auto& [mode, text] : cases)
    {
        std::vector<SampleZone> zones{zone (0, 127, 60)};
        zones[0].loop = mode;
        EXPECT_EQ (ulka::sourcePageCells (zones, 0, {}, 0.0)[1].valueText, juce::String (text)) << mode;
    }
}

// Frames become whole milliseconds, truncated: 479 at 48000 is 9 ms, and INT32_MAX at 44100 is
// 48695774 ms. A rate of 0, below 0 or NaN gives the 44100 result. A tiny positive rate still
// yields a finite whole number.
TEST (ZoneScreen, CrossfadeTextsAndTheSampleRateFallback)
{
    struct Case
    {
        int64_t frames;
        double rate;
        const char* text;
    };
    const Case cases[] = {
        {441, 44100.0, "10 ms"},
        {441, 0.0, "10 ms"},
        {441, -1.0, "10 ms"},
        {441, std::numeric_limits<double>::quiet_NaN(), "10 ms"},
        {480, 48000.0, "10 ms"},
        {479, 48000.0, "9 ms"},
        {0, 0.0, "0 ms"},
        {std::numeric_limits<int32_t>::max(), 44100.0, "48695774 ms"},
        {1000, 1.0e-300, "9000000000000000000 ms"},
    };
    for (const auto& c : cases)
        EXPECT_EQ (ulka::crossfadeText (c.frames, c.rate), juce::String (c.text)) << c.frames << " at " << c.rate;
}

// Pan reads as a percentage after L or R; values near 0, such as 0.015 and -0.02, and NaN read C.
TEST (ZoneScreen, PanTexts)
{
    const std::pair<float, const char*> cases[] = {
        {0.015f, "C"},    {0.0f, "C"},     {-0.02f, "C"},    {0.5f, "R 50"},
        {-0.25f, "L 25"}, {1.0f, "R 100"}, {-1.0f, "L 100"}, {std::numeric_limits<float>::quiet_NaN(), "C"},
    };
    for (const auto& [pan, text] : cases)
        EXPECT_EQ (ulka::panText (pan), juce::String (text)) << pan;
}

// ZONE's bar is index / (count - 1), so zone 2 of 3 sits at 0.5, and key bars are note / 127.
// GAIN's bar is (dB + 48) / 60, so -6 dB gives 42/60. PAN's bar is (pan + 1) / 2, so -0.5 gives
// 0.25.
TEST (ZoneScreen, KeyMapPage)
{
    std::vector<SampleZone> zones{zone (0, 127, 60), zone (36, 47, 40), zone (48, 59, 50)};
    zones[1].gain = -6.0f;
    zones[1].pan = -0.5f;
    const ulka::ScreenCells cells = ulka::zoneMapPageCells (false, zones, 1);
    expectCells (cells, {{0, "ZONE", "2/3", false, 0.5f},
                         {1, "LO", "C1", false, 36.0f / 127.0f},
                         {2, "HI", "B1", false, 47.0f / 127.0f},
                         {3, "ROOT", "E1", false, 40.0f / 127.0f},
                         {4, "GAIN", "-6.0 dB", false, 42.0f / 60.0f},
                         {5, "PAN", "L 50", false, 0.25f},
                         {6, "ADD", "press", false, -1.0f},
                         {7, "REMOVE", "press", false, -1.0f}});
}

// Selection 5 with one zone falls back to zone 1/1 with its bar at 0. TUNE's bar is (cents + 1200)
// / 2400, so -300 gives 900/2400. Cells 4, 5 and 7 are blank and inactive.
TEST (ZoneScreen, VelocityPage)
{
    std::vector<SampleZone> zones{zone (0, 127, 60)};
    zones[0].loVel = 20;
    zones[0].hiVel = 100;
    zones[0].tune = -300.0f;
    const ulka::ScreenCells cells = ulka::zoneMapPageCells (true, zones, 5);
    expectCells (cells, {{0, "ZONE", "1/1", false, 0.0f},
                         {1, "VEL LO", "20", false, 20.0f / 127.0f},
                         {2, "VEL HI", "100", false, 100.0f / 127.0f},
                         {3, "TUNE", "-300 ct", false, 900.0f / 2400.0f},
                         {4, "", "", true, -1.0f},
                         {5, "", "", true, -1.0f},
                         {6, "REPLACE", "press", false, -1.0f},
                         {7, "", "", true, -1.0f}});
}

// Without zones ADD stays pressable, while REMOVE, REPLACE and the zone fields checked go
// inactive.
TEST (ZoneScreen, ZoneMapPagesWithoutZones)
{
    expectCells (ulka::zoneMapPageCells (false, {}, 0), {{0, "ZONE", "none", true, -1.0f},
                                                         {1, "LO", "--", true, -1.0f},
                                                         {4, "GAIN", "--", true, -1.0f},
                                                         {5, "PAN", "--", true, -1.0f},
                                                         {6, "ADD", "press", false, -1.0f},
                                                         {7, "REMOVE", "--", true, -1.0f}});
    expectCells (ulka::zoneMapPageCells (true, {}, 0),
                 {{1, "VEL LO", "--", true, -1.0f}, {3, "TUNE", "--", true, -1.0f}, {6, "REPLACE", "--", true, -1.0f}});
}

// Stored values beyond the ranges still produce cells. Notes beyond 0..127 have empty text with
// bars pinned at 1 or 0. Infinite gain reads 0.0 dB at bar 0.8, and pan 40 reads R 4000 with a
// full bar. Velocities show their raw values, and a negative crossfade reads -10 ms.
TEST (ZoneScreen, UncheckedZoneFieldsShowWithoutFaults)
{
    SampleZone wild = zone (500, -20, 1000);
    wild.loVel = 300;
    wild.hiVel = -5;
    wild.gain = std::numeric_limits<float>::infinity();
    wild.tune = 1.0e30f;
    wild.pan = 40.0f;
    wild.crossfade = -441;
    std::vector<SampleZone> zones{wild};
    const auto keys = ulka::zoneMapPageCells (false, zones, 0);
    expectCells (keys, {{1, "LO", "", false, 1.0f},
                        {2, "HI", "", false, 0.0f},
                        {3, "ROOT", "", false, 1.0f},
                        {4, "GAIN", "0.0 dB", false, 0.8f},
                        {5, "PAN", "R 4000", false, 1.0f}});
    const auto velocities = ulka::zoneMapPageCells (true, zones, 0);
    expectCells (velocities, {{1, "VEL LO", "300", false, 1.0f}, {2, "VEL HI", "-5", false, 0.0f}});
    EXPECT_EQ (velocities[3].barPosition, 1.0f);
    EXPECT_EQ (ulka::sourcePageCells (zones, 0, {}, 44100.0)[2].valueText, juce::String ("-10 ms"));
}

// sourcePageZone clamps into 0..count-1 and gives 0 when there are no zones. zoneMapPageZone
// clamps the same way but returns the selection unchanged when there are none, so 5 and -4 come
// back as they are.
TEST (ZoneScreen, SelectedZonePullBack)
{
    struct Case
    {
        int selected;
        std::size_t count;
        int sourcePage;
        int zoneMap;
    };
    const Case cases[] = {
        {0, 0, 0, 0},   {5, 0, 0, 5},          {5, 3, 2, 2},
        {3, 3, 2, 2},   {1, 3, 1, 1},          {-4, 3, 0, 0},
        {-4, 0, 0, -4}, {2147483647, 1, 0, 0}, {7, std::size_t (1) << 40, 7, 7},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (ulka::sourcePageZone (c.selected, c.count), c.sourcePage) << c.selected << " of " << c.count;
        EXPECT_EQ (ulka::zoneMapPageZone (c.selected, c.count), c.zoneMap) << c.selected << " of " << c.count;
    }
}
} // namespace
