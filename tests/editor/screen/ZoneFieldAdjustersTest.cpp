// The zone field adjusters and the editor's sampler settings: limits, ranges
// that cannot cross, and zones read unchecked from files (inverted or wild
// ranges, huge counts, floats that are not numbers, a sample rate of 0).

#include "editor/screen/SamplerSettingAdjusters.h"
#include "editor/screen/ZoneFieldAdjusters.h"

#include <climits>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

namespace
{
using ulka::SampleZone;

// Extreme counts that check each adjuster saturates when n is added to a stored value.
constexpr int kHuge = INT_MAX;
constexpr int kHugeDown = INT_MIN;

// One adjuster call on a zone's low, high and root, with the three values expected after it.
struct KeyCase
{
    const char* name;
    void (*adjust) (SampleZone&, int);
    int lo, hi, root;
    int n;
    int expectedLo, expectedHi, expectedRoot;
};

// Keys and velocities share their rules; each case runs on both.
const KeyCase kKeyCases[] = {
    {"low up", ulka::adjustZoneLowKey, 36, 60, 60, 4, 40, 60, 60},
    {"low cannot pass high", ulka::adjustZoneLowKey, 36, 60, 60, 50, 60, 60, 60},
    {"low stops at 0", ulka::adjustZoneLowKey, 36, 60, 60, -50, 0, 60, 60},
    {"high down", ulka::adjustZoneHighKey, 36, 60, 60, -4, 36, 56, 60},
    {"high cannot pass low", ulka::adjustZoneHighKey, 36, 60, 60, -50, 36, 36, 60},
    {"high stops at 127", ulka::adjustZoneHighKey, 36, 60, 60, 500, 36, 127, 60},
    {"low huge", ulka::adjustZoneLowKey, 36, 60, 60, kHuge, 60, 60, 60},
    {"high huge down", ulka::adjustZoneHighKey, 36, 60, 60, kHugeDown, 36, 36, 60},
    {"inverted range: low moves to high", ulka::adjustZoneLowKey, 100, 50, 60, -1, 50, 50, 60},
    {"inverted range: high moves to low", ulka::adjustZoneHighKey, 100, 50, 60, 1, 100, 100, 60},
    {"high below 0: low goes to 0", ulka::adjustZoneLowKey, 10, -20, 60, 1, 0, -20, 60},
    {"low above 127: high goes to 127", ulka::adjustZoneHighKey, 500, 50, 60, -1, 500, 127, 60},
    {"wild low comes back", ulka::adjustZoneLowKey, INT_MIN, 60, 60, kHugeDown, 0, 60, 60},
    {"wild high comes back", ulka::adjustZoneHighKey, 0, INT_MAX, 60, kHuge, 0, 127, 60},
    {"root up", ulka::adjustZoneRoot, 0, 127, 60, 7, 0, 127, 67},
    {"root stops at 127", ulka::adjustZoneRoot, 0, 127, 120, 30, 0, 127, 127},
    {"root stops at 0", ulka::adjustZoneRoot, 0, 127, 5, -30, 0, 127, 0},
    {"wild root", ulka::adjustZoneRoot, 0, 127, INT_MAX, kHuge, 0, 127, 127},
};

// Low stays within 0..high and high within low..127, so neither end can pass the other: low 36
// raised by 50 stops at 60. With an inverted stored range the adjusted end lands on the other end
// (low 100, high 50, lowered by 1, gives low 50). A partner beyond 0..127 pins the adjusted end at
// 0 or 127 instead.
TEST (ZoneFieldAdjusters, KeyRangeAndRoot)
{
    for (const auto& c : kKeyCases)
    {
        SampleZone zone;
        zone.loNote = c.lo;
        zone.hiNote = c.hi;
        zone.root = c.root;
        c.adjust (zone, c.n);
        EXPECT_EQ (zone.loNote, c.expectedLo) << c.name;
        EXPECT_EQ (zone.hiNote, c.expectedHi) << c.name;
        EXPECT_EQ (zone.root, c.expectedRoot) << c.name;
    }
}

TEST (ZoneFieldAdjusters, VelocityRangeFollowsTheKeyRules)
{
    for (const auto& c : kKeyCases)
    {
        // Zones have no velocity root, so root rows have nothing to replay.
        if (c.adjust == ulka::adjustZoneRoot)
            continue;
        SampleZone zone;
        zone.loVel = c.lo;
        zone.hiVel = c.hi;
        (c.adjust == ulka::adjustZoneLowKey ? ulka::adjustZoneLowVelocity : ulka::adjustZoneHighVelocity) (zone, c.n);
        EXPECT_EQ (zone.loVel, c.expectedLo) << c.name;
        EXPECT_EQ (zone.hiVel, c.expectedHi) << c.name;
    }
}

// Tune moves one cent a step within ±1200, gain half a dB within -48..12, and pan 0.02 within ±1.
// A NaN or infinite start counts as 0, so NaN tune raised by 3 gives 3 and -inf gain raised by 1
// gives 0.5, while a finite 1.0e30 tune lowered by 1 ends at 1200.
TEST (ZoneFieldAdjusters, FloatFields)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* name;
        void (*adjust) (SampleZone&, int);
        // A member pointer lets one table drive all three float fields.
        float SampleZone::*field;
        float start;
        int n;
        float expected;
    };
    const Case cases[] = {
        {"tune up", ulka::adjustZoneTune, &SampleZone::tune, 0.0f, 25, 25.0f},
        {"tune stops at 1200", ulka::adjustZoneTune, &SampleZone::tune, 1190.0f, 25, 1200.0f},
        {"tune stops at -1200", ulka::adjustZoneTune, &SampleZone::tune, 0.0f, kHugeDown, -1200.0f},
        {"tune not a number", ulka::adjustZoneTune, &SampleZone::tune, nan, 3, 3.0f},
        {"tune far out", ulka::adjustZoneTune, &SampleZone::tune, 1.0e30f, -1, 1200.0f},
        {"gain half a dB a step", ulka::adjustZoneGain, &SampleZone::gain, 0.0f, -3, -1.5f},
        {"gain stops at 12", ulka::adjustZoneGain, &SampleZone::gain, 11.0f, 4, 12.0f},
        {"gain stops at -48", ulka::adjustZoneGain, &SampleZone::gain, -47.0f, -4, -48.0f},
        {"gain infinite", ulka::adjustZoneGain, &SampleZone::gain, -inf, 1, 0.5f},
        {"pan two percent a step", ulka::adjustZonePan, &SampleZone::pan, 0.0f, 5, 0.1f},
        {"pan stops at 1", ulka::adjustZonePan, &SampleZone::pan, 0.99f, 5, 1.0f},
        {"pan stops at -1", ulka::adjustZonePan, &SampleZone::pan, 0.0f, kHugeDown, -1.0f},
        {"pan not a number", ulka::adjustZonePan, &SampleZone::pan, nan, -1, -0.02f},
    };
    for (const auto& c : cases)
    {
        SampleZone zone;
        zone.*c.field = c.start;
        c.adjust (zone, c.n);
        EXPECT_NEAR (zone.*c.field, c.expected, 1.0e-5f) << c.name;
    }
}

// Rows are {loop, n, expected}; the mode stays in 0..2, so 1 raised by 5 gives 2 and stored
// extremes come back to the nearer end.
TEST (ZoneFieldAdjusters, LoopMode)
{
    const int cases[][3] = {{0, 1, 1}, {1, 5, 2}, {2, 1, 2}, {2, -1, 1}, {0, -1, 0}, {INT_MAX, 1, 2}, {INT_MIN, -1, 0}};
    for (const auto& c : cases)
    {
        SampleZone zone;
        zone.loop = c[0];
        ulka::adjustZoneLoop (zone, c[1]);
        EXPECT_EQ (zone.loop, c[2]) << c[0] << " by " << c[1];
    }
}

// Each step is a millisecond of frames at the rate, and n × rate / 1000 is truncated toward zero
// before it is added. So 10 steps at 44100 add 441, while 100 lowered by one step gives 100 - 44 =
// 56. A rate of 0, below 0 or NaN gives the 44100 figures. Results stay in 0..INT_MAX, so -500
// raised by one step ends at 0.
TEST (ZoneFieldAdjusters, Crossfade)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        int32_t start;
        int n;
        double rate;
        int32_t expected;
    };
    const Case cases[] = {
        {0, 1, 44100.0, 44},
        {0, 2, 44100.0, 88},
        {0, 10, 44100.0, 441},
        {100, 1, 48000.0, 148},
        {0, 1, 0.0, 44},
        {0, 1, -96000.0, 44},
        {0, 1, nan, 44},
        {100, -1, 44100.0, 56},
        {10, -1, 44100.0, 0},
        {0, -5, 44100.0, 0},
        {-500, 1, 44100.0, 0},
        {INT_MAX, 1, 44100.0, INT_MAX},
        {0, kHuge, 44100.0, INT_MAX},
        {INT_MAX, kHugeDown, 44100.0, 0},
        {5, 1, 1.0e300, INT_MAX},
        {5, -1, 1.0e300, 0},
        {INT_MIN, kHugeDown, 1.0e300, 0},
    };
    for (const auto& c : cases)
    {
        SampleZone zone;
        zone.crossfade = c.start;
        ulka::adjustZoneCrossfade (zone, c.n, c.rate);
        EXPECT_EQ (zone.crossfade, c.expected) << c.start << " by " << c.n << " at " << c.rate;
    }
}

// zoneAt returns the zone's address for an index inside the vector and nullptr for any other
// index, including every index of an empty vector.
TEST (ZoneFieldAdjusters, ZoneAtGuardsTheIndex)
{
    std::vector<SampleZone> zones (3);
    EXPECT_EQ (ulka::zoneAt (zones, 0), &zones[0]);
    EXPECT_EQ (ulka::zoneAt (zones, 2), &zones[2]);
    EXPECT_EQ (ulka::zoneAt (zones, 3), nullptr);
    EXPECT_EQ (ulka::zoneAt (zones, -1), nullptr);
    EXPECT_EQ (ulka::zoneAt (zones, INT_MIN), nullptr);
    std::vector<SampleZone> none;
    EXPECT_EQ (ulka::zoneAt (none, 0), nullptr);
}

// The selection stays in 0..count-1 and is left alone when there are no zones (4 stays 4). Sums
// that leave int saturate, so INT_MAX - 1 moved by kHuge over a huge count gives INT_MAX.
TEST (SamplerSettingAdjusters, ZoneSelectionAndSlicing)
{
    struct Case
    {
        int selected, n;
        std::size_t count;
        int expected;
    };
    const Case cases[] = {
        {0, 1, 3, 1},
        {2, 5, 3, 2},
        {1, -5, 3, 0},
        {4, 0, 0, 4},
        {4, -1, 0, 4},
        {9, -1, 3, 2},
        {-3, 1, 3, 0},
        {0, kHuge, 3, 2},
        {kHuge, kHuge, 3, 2},
        {0, kHugeDown, 3, 0},
        {5, 1, std::size_t (1) << 40, 6},
        {INT_MAX - 1, kHuge, std::size_t (1) << 40, INT_MAX},
    };
    for (const auto& c : cases)
        EXPECT_EQ (ulka::movedZoneSelection (c.selected, c.n, c.count), c.expected)
            << c.selected << " by " << c.n << " of " << c.count;

    // Slice counts stay in 2..64, so 16 lowered by 14 gives 2.
    const int slices[][3] = {{16, 4, 20},   {16, 100, 64},     {16, -14, 2},
                             {16, -100, 2}, {2, kHugeDown, 2}, {64, kHuge, 64}};
    for (const auto& c : slices)
        EXPECT_EQ (ulka::adjustedSliceCount (c[0], c[1]), c[2]) << c[0] << " by " << c[1];

    // Slice base notes stay in 0..108, so 100 raised by 20 stops at 108.
    const int bases[][3] = {{36, 12, 48}, {100, 20, 108}, {5, -10, 0}, {36, kHuge, 108}, {36, kHugeDown, 0}};
    for (const auto& c : bases)
        EXPECT_EQ (ulka::adjustedSliceBaseNote (c[0], c[1]), c[2]) << c[0] << " by " << c[1];
}
} // namespace
