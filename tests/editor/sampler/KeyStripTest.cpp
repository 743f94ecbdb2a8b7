// The keyboard strip of the zone map and the oscillator key ranges: key
// positions and the key under a point.

#include "editor/sampler/KeyStrip.h"

#include <gtest/gtest.h>

namespace
{
using ulka::KeyStrip;

TEST (KeyStrip, GeometryFromTheArea)
{
    // 52 white keys from A0 to C8; 50 from C1 to C8.
    const auto map = KeyStrip::forZoneMap ({10, 20, 520, 200});
    EXPECT_FLOAT_EQ (map.whiteWidth, 10.0f);
    EXPECT_FLOAT_EQ (map.height, 34.0f);
    const auto osc = KeyStrip::forOscillatorRanges ({0, 0, 500, 20});
    EXPECT_FLOAT_EQ (osc.whiteWidth, 10.0f);
    EXPECT_FLOAT_EQ (osc.height, 20.0f);
    EXPECT_FLOAT_EQ (KeyStrip::forZoneMap ({0, 0, 0, 0}).whiteWidth, 0.0f);
}

TEST (KeyStrip, KeyPositions)
{
    const auto strip = KeyStrip::forZoneMap ({10, 0, 520, 100});
    const struct
    {
        int key;
        float x;
    } cases[] = {
        {21, 10.0f},   {22, 17.0f},   {23, 20.0f},  {24, 30.0f},   {25, 37.0f},
        {60, 240.0f},  {61, 247.0f},  {71, 300.0f}, {108, 520.0f}, // C8, the last key
        {20, 10.0f},   {0, 10.0f},    {-40, 10.0f},                // below the lowest: the left edge
        {109, 520.0f}, {127, 520.0f},                              // above the highest: on it
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (strip.keyX (c.key), c.x) << "key " << c.key;
}

TEST (KeyStrip, KeyUnderAPoint)
{
    const auto strip = KeyStrip::forZoneMap ({10, 0, 520, 100});
    const struct
    {
        float px;
        int key;
    } cases[] = {
        {-100.0f, 21}, {10.0f, 21},  {16.9f, 21},  {17.0f, 22},   {19.9f, 22},    {20.0f, 23},
        {240.0f, 60},  {246.0f, 60}, {247.0f, 61}, {529.0f, 108}, {5000.0f, 108},
    };
    for (const auto& c : cases)
        EXPECT_EQ (strip.keyAt (c.px), c.key) << "x " << c.px;

    // A strip with no width puts every key on its left edge: the lowest wins.
    EXPECT_EQ (KeyStrip::forZoneMap ({0, 0, 0, 50}).keyAt (0.0f), 21);
}

TEST (KeyStrip, ContainsIsHalfOpen)
{
    const auto strip = KeyStrip::forZoneMap ({10, 20, 520, 100});
    EXPECT_TRUE (strip.contains ({10, 20}));
    EXPECT_TRUE (strip.contains ({529, 53}));
    EXPECT_FALSE (strip.contains ({530, 30}));
    EXPECT_FALSE (strip.contains ({100, 54}));
    EXPECT_FALSE (strip.contains ({9, 30}));
}
} // namespace
