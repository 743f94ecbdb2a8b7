// Edits of a zone's keys from the zone map and the key cells, including zone
// records that arrive inverted or out of range from host states and presets.

#include "editor/sampler/ZoneEdits.h"

#include <climits>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

namespace
{
using ulka::SampleZone;
using ulka::ZoneDragEdit;

// Builds a zone with only its three keys set; every other field keeps the SampleZone defaults.
SampleZone zoneWithKeys (int lo, int hi, int root)
{
    SampleZone z;
    z.loNote = lo;
    z.hiNote = hi;
    z.root = root;
    return z;
}

struct Keys
{
    int lo, hi, root;
};

// Passing the case label to each check names the failing row when one table entry goes wrong.
void expectKeys (const SampleZone& z, Keys k, const char* what)
{
    EXPECT_EQ (z.loNote, k.lo) << what;
    EXPECT_EQ (z.hiNote, k.hi) << what;
    EXPECT_EQ (z.root, k.root) << what;
}

TEST (ZoneDragEdit, EveryModeKeepsTheZoneOnTheKeyboard)
{
    const struct
    {
        const char* what;
        Keys zone;
        // Mode numbers used below: 1 drags the low edge, 2 the high edge, 3 moves the whole zone
        // by the distance, 4 sets the root, and 0 leaves the zone alone. The three start keys are
        // read only by mode 3.
        ZoneDragEdit edit; // mode, key, distance, start lo, start hi, start root
        Keys expected;
    } cases[] = {
        {"low edge inside", {40, 60, 50}, {1, 45, 0, 0, 0, 0}, {45, 60, 50}},
        {"low edge stops at the high key", {40, 60, 50}, {1, 70, 0, 0, 0, 0}, {60, 60, 50}},
        {"low edge below 0", {40, 60, 50}, {1, -3, 0, 0, 0, 0}, {0, 60, 50}},
        {"low edge under a negative high key", {40, -5, 50}, {1, 50, 0, 0, 0, 0}, {0, -5, 50}},
        {"low edge under a high key past 127", {40, 500, 50}, {1, 100, 0, 0, 0, 0}, {100, 500, 50}},
        {"high edge inside", {40, 60, 50}, {2, 70, 0, 0, 0, 0}, {40, 70, 50}},
        {"high edge stops at the low key", {40, 60, 50}, {2, 30, 0, 0, 0, 0}, {40, 40, 50}},
        {"high edge past 127", {40, 60, 50}, {2, 200, 0, 0, 0, 0}, {40, 127, 50}},
        {"high edge over a low key past 127", {150, 160, 50}, {2, 50, 0, 0, 0, 0}, {150, 127, 50}},
        {"high edge over a negative low key", {-20, 60, 50}, {2, 10, 0, 0, 0, 0}, {-20, 10, 50}},
        {"move right stops at 127", {100, 120, 110}, {3, 0, 20, 100, 120, 110}, {107, 127, 117}},
        {"move left stops at 0", {100, 120, 110}, {3, 0, -200, 100, 120, 110}, {0, 20, 10}},
        {"move an inverted zone", {80, 40, 60}, {3, 0, 5, 80, 40, 60}, {85, 85, 65}},
        {"move a zone wider than the keyboard", {0, 0, 0}, {3, 0, 9, INT_MIN, INT_MAX, 60}, {0, 127, 127}},
        {"move with a root far below", {10, 20, 0}, {3, 0, 0, 10, 20, INT_MIN}, {10, 20, 0}},
        {"root", {40, 60, 50}, {4, 72, 0, 0, 0, 0}, {40, 60, 72}},
        {"root past 127", {40, 60, 50}, {4, 300, 0, 0, 0, 0}, {40, 60, 127}},
        {"no drag", {40, 60, 50}, {0, 72, 5, 0, 0, 0}, {40, 60, 50}},
    };
    // Each case starts from a fresh zone, so no edit sees the result of the one before.
    for (const auto& c : cases)
    {
        auto z = zoneWithKeys (c.zone.lo, c.zone.hi, c.zone.root);
        // The edit is a const function object applied to the zone in place. In the "wider than the
        // keyboard" case the zone's own keys (0, 0, 0) are ignored in favour of the start keys.
        c.edit (z);
        expectKeys (z, c.expected, c.what);
    }
}

// With a zone selected, all three keys go one above its high key, held to 0..127, and key tracking
// plays no part: 60 gives 61, and INT_MAX gives 127 without wrapping. With no selection the result
// depends only on key tracking: 36 for all keys when off, and the whole keyboard rooted at 60 when
// on.
TEST (AddedZoneKeys, ClimbFromTheSelectedZone)
{
    const struct
    {
        const char* what;
        bool selected;
        int hi;
        bool keyTrack;
        ulka::ZoneKeys expected;
    } cases[] = {
        {"above the selected zone", true, 60, false, {61, 61, 61}},
        {"a selected zone at the top stays on 127", true, 127, false, {127, 127, 127}},
        {"a high key past 127", true, 400, true, {127, 127, 127}},
        {"the largest high key does not wrap", true, INT_MAX, false, {127, 127, 127}},
        {"a negative high key", true, -9, false, {0, 0, 0}},
        {"none selected, key tracking off", false, 0, false, {36, 36, 36}},
        {"none selected, key tracking on", false, 0, true, {0, 127, 60}},
    };
    for (const auto& c : cases)
    {
        const auto selected = zoneWithKeys (0, c.hi, 60);
        // A null pointer stands for "no zone selected"; the zone built above is then unused.
        const auto keys = ulka::keysForAddedZone (c.selected ? &selected : nullptr, c.keyTrack);
        EXPECT_EQ (keys.lo, c.expected.lo) << c.what;
        EXPECT_EQ (keys.hi, c.expected.hi) << c.what;
        EXPECT_EQ (keys.root, c.expected.root) << c.what;
    }
}

// Indices are held to 0..count-1, and any count of zero or below gives 0. INT_MAX of INT_MAX
// yields INT_MAX - 1 without overflow.
TEST (ZoneIndex, ClampedToTheList)
{
    const struct
    {
        int index, count, expected;
    } cases[] = {{0, 0, 0}, {5, 0, 0}, {-1, 0, 0}, {5, 3, 2}, {-4, 3, 0}, {1, 3, 1}, {INT_MAX, INT_MAX, INT_MAX - 1},
                 {3, -2, 0}};
    for (const auto& c : cases)
        EXPECT_EQ (ulka::clampZoneIndex (c.index, c.count), c.expected) << c.index << " of " << c.count;
}
} // namespace
