/*
 * Checks the Step, Track and PatternSlot records at the byte level: their field offsets, their
 * default bytes and the defaults of a new pattern slot. It also covers the track helpers that
 * clamp length and scale, and the lock list on a step, which can append, replace, refuse and
 * remove. It checks that corrupt lock counts stay inside the arrays and that steps in the older
 * 304 and 308 layouts are upgraded.
 */
#include <cstddef>
#include <cstring>

#include <gtest/gtest.h>

#include "core/SequencerRecords.h"

using namespace ulka;

// These offsets pin the layout the stored bytes rely on, so moving, resizing or reordering a field
// fails here first.
TEST (SequencerRecords, StepLayoutMatchesTheStoredBytes)
{
    EXPECT_EQ (offsetof (Step, noteTrig), 0u);
    EXPECT_EQ (offsetof (Step, lockTrig), 1u);
    EXPECT_EQ (offsetof (Step, notes), 2u);
    EXPECT_EQ (offsetof (Step, velocity), 6u);
    EXPECT_EQ (offsetof (Step, accent), 7u);
    EXPECT_EQ (offsetof (Step, slide), 8u);
    EXPECT_EQ (offsetof (Step, probability), 9u);
    EXPECT_EQ (offsetof (Step, condition), 10u);
    EXPECT_EQ (offsetof (Step, microTiming), 11u);
    EXPECT_EQ (offsetof (Step, retrigRate), 12u);
    EXPECT_EQ (offsetof (Step, retrigCount), 13u);
    EXPECT_EQ (offsetof (Step, retrigVelocityStep), 14u);
    EXPECT_EQ (offsetof (Step, spare), 15u);
    EXPECT_EQ (offsetof (Step, length), 16u);
    EXPECT_EQ (offsetof (Step, lockCount), 20u);
    EXPECT_EQ (offsetof (Step, lockParam), 24u);
    EXPECT_EQ (offsetof (Step, lockValue), 120u);

    EXPECT_EQ (offsetof (Track, length), 39936u);
    EXPECT_EQ (offsetof (Track, scale), 39940u);
    EXPECT_EQ (offsetof (Track, active), 39944u);
    EXPECT_EQ (offsetof (PatternSlot, sounds), 319584u);
}

TEST (SequencerRecords, DefaultStepBytes)
{
    const Step step;
    const auto* bytes = reinterpret_cast<const unsigned char*> (&step);
    // Read against the offsets above: first note 60, the other three note slots 0xff, velocity
    // 100, probability 100, and every other head byte zero.
    const unsigned char head[16] = { 0, 0, 60, 0xff, 0xff, 0xff, 100, 0, 0, 100, 0, 0, 0, 0, 0, 0 };
    EXPECT_EQ (std::memcmp (bytes, head, sizeof (head)), 0);

    float length = 0;
    std::memcpy (&length, bytes + 16, 4);
    EXPECT_EQ (length, 1.0f);
    // From lockCount onward the default step is all zero, the lock arrays included.
    for (std::size_t i = 20; i < sizeof (Step); ++i)
        ASSERT_EQ (bytes[i], 0) << "byte " << i;
}

TEST (SequencerRecords, NewSlotHoldsDefaultTracksAndZeroSounds)
{
    const auto slot = createPatternSlot();
    const Track defaultTrack;
    for (const auto& track : slot->pattern.tracks)
    {
        EXPECT_EQ (std::memcmp (track.steps, defaultTrack.steps, sizeof (track.steps)), 0);
        EXPECT_EQ (track.length, 16);
        EXPECT_EQ (track.scale, 1);
        EXPECT_EQ (track.active, 1);
        // Zeroed padding keeps the slot's bytes the same for equal contents, so byte comparisons
        // and stored data stay stable.
        EXPECT_EQ (track.padding[0] | track.padding[1] | track.padding[2], 0);
    }
    for (const auto& sound : slot->sounds)
        for (float v : sound.values)
            ASSERT_EQ (v, 0.0f);
}

TEST (SequencerRecords, TrackLengthAndScaleAreClampedByReaders)
{
    struct Case
    {
        int length, scale, clampedLength, stepsPerBeat;
    };
    // Traced: lengths 0 and -3 read as 1, 500 reads as 128. A scale of -5 or 0 gives 2 steps a
    // beat, 1 gives 4, and 2 or 7 give 8.
    const Case cases[] = { { 0, -5, 1, 2 }, { -3, 0, 1, 2 }, { 16, 1, 16, 4 }, { 128, 2, 128, 8 }, { 500, 7, 128, 8 } };
    for (const auto& c : cases)
    {
        Track track;
        track.length = c.length;
        track.scale = c.scale;
        EXPECT_EQ (track.clampedLength(), c.clampedLength) << c.length;
        EXPECT_EQ (track.stepsPerBeat(), c.stepsPerBeat) << c.scale;
    }
}

TEST (SequencerRecords, SetLockAppendsReplacesAndRefusesTheFortyNinth)
{
    Step step;
    // Distinct parameters 0 to kMaxLocks-1 each append a pair until the list is full.
    for (int i = 0; i < kMaxLocks; ++i)
        ASSERT_TRUE (step.setLock (i, (float) i));
    EXPECT_EQ (step.lockCount, kMaxLocks);

    EXPECT_TRUE (step.setLock (10, 99.0f)); // already locked: replaced even when full
    EXPECT_EQ (step.lockValue[10], 99.0f);
    EXPECT_EQ (step.lockCount, kMaxLocks);

    // The copy shows that a refused set changes no byte of the step, the count included.
    const Step before = step;
    EXPECT_FALSE (step.setLock (100, 1.0f));
    EXPECT_EQ (std::memcmp (&before, &step, sizeof (Step)), 0);
}

TEST (SequencerRecords, RemoveLockKeepsTheOrderOfTheRest)
{
    Step step;
    step.setLock (5, 1.0f);
    step.setLock (7, 2.0f);
    step.setLock (9, 3.0f);
    // Removing the middle pair shifts the later pair down by one, so parameter 9 and its value 3.0
    // move to index 1.
    EXPECT_TRUE (step.removeLock (7));
    EXPECT_FALSE (step.removeLock (7));
    ASSERT_EQ (step.lockCount, 2);
    EXPECT_EQ (step.lockParam[0], 5);
    EXPECT_EQ (step.lockParam[1], 9);
    EXPECT_EQ (step.lockValue[1], 3.0f);
}

TEST (SequencerRecords, CorruptLockCountsNeverReachPastTheArrays)
{
    Step step;
    // validLockCount caps a count of 1000 at kMaxLocks, so findLock searches and setLock refuses
    // within the arrays. A count of -7 reads as 0, and the next set writes index 0 and repairs the
    // count to 1.
    step.lockCount = 1000;
    EXPECT_EQ (step.validLockCount(), kMaxLocks);
    EXPECT_EQ (step.findLock (12345), -1);
    EXPECT_FALSE (step.setLock (12345, 1.0f)); // full: no write past the end
    step.lockCount = -7;
    EXPECT_EQ (step.validLockCount(), 0);
    EXPECT_TRUE (step.setLock (3, 1.0f));
    EXPECT_EQ (step.lockCount, 1);
}

TEST (SequencerRecords, UpgradesFromOlderStepLayouts)
{
    Step304 old304 {};
    // These eight bytes fill noteTrig, lockTrig, the four notes, velocity and accent, as in the
    // current layout's first eight bytes.
    const unsigned char head[8] = { 1, 1, 62, 64, 0xff, 0xff, 90, 1 };
    std::memcpy (old304.head, head, 8);
    old304.length = 2.5f;
    old304.lockCount = 2;
    old304.lockParam[0] = 54;
    old304.lockValue[0] = 500.0f;
    old304.lockParam[47] = 3;
    old304.lockValue[47] = 7.0f;

    Step fromOld;
    // Setting slide first shows that the upgrade writes the field rather than leaving the target's
    // value.
    fromOld.slide = 1; // the 304 layout had no slide: it is switched off
    upgradeStepFrom304 (old304, fromOld);
    EXPECT_EQ (fromOld.noteTrig, 1);
    EXPECT_EQ (fromOld.notes[1], 64);
    EXPECT_EQ (fromOld.velocity, 90);
    EXPECT_EQ (fromOld.accent, 1);
    EXPECT_EQ (fromOld.slide, 0);
    // Fields the old layout lacks come back as step defaults: probability 100, with condition,
    // micro-timing and retrigger at 0.
    EXPECT_EQ (fromOld.probability, 100);
    EXPECT_EQ (fromOld.condition, 0);
    EXPECT_EQ (fromOld.microTiming, 0);
    EXPECT_EQ (fromOld.retrigRate, 0);
    EXPECT_EQ (fromOld.length, 2.5f);
    EXPECT_EQ (fromOld.lockCount, 2);
    EXPECT_EQ (fromOld.lockParam[0], 54);
    EXPECT_EQ (fromOld.lockValue[47], 7.0f); // all 48 pairs are copied

    Step308 old308 {};
    std::memcpy (old308.head, head, 8);
    old308.slide = 1;
    old308.length = 0.5f;
    Step from308;
    upgradeStepFrom308 (old308, from308);
    EXPECT_EQ (from308.slide, 1);
    EXPECT_EQ (from308.length, 0.5f);
    EXPECT_EQ (from308.probability, 100);
    EXPECT_EQ (from308.retrigCount, 0);
}
