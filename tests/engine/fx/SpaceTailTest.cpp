/*
 * Checks `SpaceTail`, which keeps the space processor running after its last use. `process`
 * returns whether it processed the block. A block in use starts a twelve-second countdown in
 * `remainingSamples`, and later blocks count it down. When the countdown ends, the processor is
 * reset and answers like a freshly prepared one. A rate of zero does not start the countdown, and
 * `clear` zeroes it.
 */
#include "SpaceRig.h"

#include "engine/fx/SpaceTail.h"

#include <gtest/gtest.h>

namespace
{
using namespace ulka::test;

constexpr int kBlock = 512;

TEST (SpaceTail, UnusedEffectLeavesTheBlockUntouched)
{
    ulka::SpaceProcessor space;
    space.prepare (kSpaceRate);
    ulka::SpaceTail tail;
    StereoBuffer io (kBlock);
    fillNoise (io.left, 0, kBlock, 0.5f, 5u);
    fillNoise (io.right, 0, kBlock, 0.5f, 6u);
    const auto in = io;
    auto p = silentSpace();
    // Never used and not in use now: `process` returns false and the block stays bit for bit
    // unchanged.
    EXPECT_FALSE (tail.process (space, io.left.data(), io.right.data(), kBlock, p, false, kSpaceRate));
    EXPECT_EQ (io.left, in.left);
    EXPECT_EQ (io.right, in.right);
}

TEST (SpaceTail, RunsTwelveSecondsAfterTheLastUseThenResets)
{
    ulka::SpaceProcessor space;
    space.prepare (kSpaceRate);
    ulka::SpaceTail tail;
    auto p = silentSpace();
    p.level = 1.0f;
    p.wet = 50.0f;

    StereoBuffer io (kBlock);
    fillNoise (io.left, 0, kBlock, 0.5f, 7u);
    io.right = io.left;
    EXPECT_TRUE (tail.process (space, io.left.data(), io.right.data(), kBlock, p, true, kSpaceRate));
    // Twelve seconds at 48 kHz is 576000 samples; less the 512 just processed, that leaves 575488.
    EXPECT_EQ (tail.remainingSamples, 12 * 48000 - kBlock);

    int processed = 0;
    for (int block = 0; block < 2000; ++block)
    {
        StereoBuffer silence (kBlock);
        if (!tail.process (space, silence.left.data(), silence.right.data(), kBlock, p, false, kSpaceRate))
            break;
        ++processed;
    }
    // The first block already counted down one block of the twelve seconds.
    EXPECT_EQ (processed, (12 * 48000 - kBlock + kBlock - 1) / kBlock);
    EXPECT_EQ (tail.remainingSamples, 0);

    // The effect was reset when the tail ran out: it now answers like a fresh one.
    ulka::SpaceProcessor fresh;
    fresh.prepare (kSpaceRate);
    StereoBuffer a (kBlock * 8), b (kBlock * 8);
    // A lone impulse on both processors compares the reset processor's full response with a fresh
    // one.
    a.left[0] = a.right[0] = b.left[0] = b.right[0] = 0.5f;
    runSpace (space, p, a);
    runSpace (fresh, p, b);
    EXPECT_EQ (a.left, b.left);
    EXPECT_EQ (a.right, b.right);
}

TEST (SpaceTail, RateZeroNeverStartsTheTail)
{
    ulka::SpaceProcessor space;
    space.prepare (kSpaceRate);
    ulka::SpaceTail tail;
    StereoBuffer io (kBlock);
    // With a rate of zero, even a block in use returns false.
    EXPECT_FALSE (tail.process (space, io.left.data(), io.right.data(), kBlock, silentSpace(), true, 0.0));
    tail.remainingSamples = 100;
    tail.clear();
    EXPECT_EQ (tail.remainingSamples, 0);
}
} // namespace
