/*
 * Tests how the processor keeps a bank of pattern slots and per-track sounds. Selecting a pattern
 * while stopped switches at once, but while running it only queues, and selecting the current
 * pattern cancels the queue. On a switch the working pattern and the track sounds are saved into
 * the old slot. Selecting or copying onto the edited track pushes that track's sound to the knobs,
 * and each audio block captures the knobs back into the edited track unless a pushed sound is
 * still pending.
 */
#include <gtest/gtest.h>

#include "ProcessorRig.h"
#include "core/ParameterIndex.h"

using namespace ulka;
using namespace ulka::test;

// Slot 20 is empty, so the switch gives a fresh default pattern while the knobs keep their sound
// and no push is queued.
TEST (PatternBank, SelectingAnEmptySlotWhileStoppedSwitchesAtOnce)
{
    UlkaProcessor p;
    setParameter (p, "fACutoff", 900.0f);
    p.workingPattern.tracks[0].steps[3].noteTrig = 1;
    const float cutoff = parameterValue (p, "fACutoff");

    // The sequencer is stopped here, so the switch happens inside this call instead of being
    // queued.
    p.selectPattern (20);
    EXPECT_EQ (p.currentPattern.load(), 20);
    EXPECT_EQ (p.queuedPattern.load(), -1);
    ASSERT_NE (p.patternBank[20], nullptr);
    EXPECT_EQ (p.workingPattern.tracks[0].steps[3].noteTrig, 0); // eight default tracks
    EXPECT_EQ (parameterValue (p, "fACutoff"), cutoff);          // the same sound stays on the knobs
    EXPECT_EQ (p.trackSoundValues[0].values[param::fACutoff], cutoff);
    EXPECT_EQ (p.patternBank[0]->pattern.tracks[0].steps[3].noteTrig, 1); // the old pattern was stored
    EXPECT_EQ (p.patternBank[0]->sounds[0].values[param::fACutoff], cutoff);
    EXPECT_FALSE (p.soundPushPending.load());
}

// Shows that a queued switch can be withdrawn by asking again for the pattern that is already
// playing.
TEST (PatternBank, SelectingTheCurrentPatternCancelsTheQueue)
{
    ProcessorRig rig;
    rig.startSequencer();
    rig.block (512);
    ASSERT_TRUE (rig.p().sequencer.isRunning());
    // The sequencer is running, so the request is only queued for later.
    rig.p().selectPattern (3);
    EXPECT_EQ (rig.p().queuedPattern.load(), 3);
    rig.p().selectPattern (0);
    EXPECT_EQ (rig.p().queuedPattern.load(), -1);
    // Runs well past the point where a queued switch would land, to show that the cancelled
    // request never takes effect.
    rig.run (96000 + 1000, 512);
    EXPECT_EQ (rig.p().currentPattern.load(), 0);
}

// A queued slot that was never filled is dropped without a switch. Once the queue is cleared, -1,
// 128 and the current slot 0 each return -1.
TEST (PatternBank, SwitchesToMissingSlotsOnlyCancel)
{
    UlkaProcessor p;
    p.queuedPattern.store (9);
    EXPECT_EQ (p.switchToPattern (9), 9); // slot 9 does not exist
    EXPECT_EQ (p.currentPattern.load(), 0);
    EXPECT_EQ (p.queuedPattern.load(), -1);
    EXPECT_EQ (p.switchToPattern (-1), -1);
    EXPECT_EQ (p.switchToPattern (128), -1);
    EXPECT_EQ (p.switchToPattern (0), -1);
}

// Only slot 0 exists at start. Selecting slot 1 creates it, and indices outside the bank are
// reported as absent.
TEST (PatternBank, HasPattern)
{
    UlkaProcessor p;
    EXPECT_TRUE (p.hasPattern (0));
    EXPECT_FALSE (p.hasPattern (1));
    EXPECT_FALSE (p.hasPattern (128));
    EXPECT_FALSE (p.hasPattern (-1));
    p.selectPattern (1);
    EXPECT_TRUE (p.hasPattern (1));
    EXPECT_TRUE (p.hasPattern (0));
}

// Even after moving to slot 5, clearing stores the working pattern, with its trig on track 1 step
// 2, as slot 0 and empties every other slot.
TEST (PatternBank, ClearingTheBankKeepsTheWorkingPatternAsSlotZero)
{
    UlkaProcessor p;
    p.selectPattern (5);
    p.workingPattern.tracks[1].steps[2].noteTrig = 1;
    p.clearAllPatterns();
    EXPECT_EQ (p.currentPattern.load(), 0);
    EXPECT_EQ (p.queuedPattern.load(), -1);
    ASSERT_NE (p.patternBank[0], nullptr);
    for (int i = 1; i < kNumPatternSlots; ++i)
        ASSERT_EQ (p.patternBank[(size_t) i], nullptr);
    EXPECT_EQ (p.patternBank[0]->pattern.tracks[1].steps[2].noteTrig, 1);
}

// Selecting a track stores the knobs into the previous edited track (0) and loads the new track's
// per-track values. Instrument-wide values such as volume stay on the knobs.
TEST (PatternBank, SelectingATrackCapturesTheOldAndShowsTheNewSound)
{
    UlkaProcessor p;
    {
        // trackSoundValues is written under soundsLock, as in the other tests that touch it
        // directly.
        const juce::SpinLock::ScopedLockType lock (p.soundsLock);
        p.trackSoundValues[1].values[param::fACutoff] = 5000.0f;
        p.trackSoundValues[1].values[param::volume] = 3.0f; // instrument-wide: never pushed
    }
    setParameter (p, "fACutoff", 700.0f);
    const float moved = parameterValue (p, "fACutoff");
    const float volume = parameterValue (p, "volume");

    p.selectTrack (1);
    EXPECT_EQ (p.editedTrack.load(), 1);
    EXPECT_EQ (p.trackSoundValues[0].values[param::fACutoff], moved);
    // The tolerance allows for the parameter's own rounding of 5000 when it is written back.
    EXPECT_NEAR (parameterValue (p, "fACutoff"), 5000.0f, 1.0f);
    EXPECT_EQ (parameterValue (p, "volume"), volume);
    EXPECT_EQ (parameterValue (p, "seqTrack"), 1.0f);

    setParameter (p, "seqTrack", 4.0f);
    p.selectTrack (1); // the same track: only "seqTrack" follows
    EXPECT_EQ (parameterValue (p, "seqTrack"), 1.0f);
    EXPECT_EQ (p.editedTrack.load(), 1);

    // Indices beyond the last track clamp to 7.
    p.selectTrack (42); // clamped
    EXPECT_EQ (p.editedTrack.load(), 7);
}

// Copying onto the edited track has to refresh the knobs as well, because otherwise the next block
// would capture the old knobs over the copy.
TEST (PatternBank, CopyingOntoTheEditedTrackShowsTheCopiedSound)
{
    UlkaProcessor p;
    p.selectTrack (5);
    {
        const juce::SpinLock::ScopedLockType lock (p.soundsLock);
        p.trackSoundValues[2].values[param::fACutoff] = 3000.0f;
    }
    p.copyTrackSound (2, 5);
    EXPECT_EQ (p.editedTrack.load(), 5);
    EXPECT_EQ (p.trackSoundValues[5].values[param::fACutoff], 3000.0f);
    EXPECT_NEAR (parameterValue (p, "fACutoff"), 3000.0f, 1.0f);

    p.copyTrackSound (3, 3); // nothing
    // The source -4 clamps to track 0 and the target 99 clamps to track 7.
    p.copyTrackSound (-4, 99); // clamped: track 0 onto track 7
    EXPECT_EQ (p.trackSoundValues[7].values[param::fACutoff], p.trackSoundValues[0].values[param::fACutoff]);
}

// Each processed block writes the knob values into the edited track's row, skipping
// instrument-wide parameters.
TEST (PatternBank, EachBlockCapturesTheKnobsIntoTheEditedTrack)
{
    ProcessorRig rig;
    setParameter (rig.p(), "fACutoff", 2500.0f);
    const float value = parameterValue (rig.p(), "fACutoff");
    setParameter (rig.p(), "volume", 0.0f);
    rig.block (64);
    EXPECT_EQ (rig.p().trackSoundValues[0].values[param::fACutoff], value);
    EXPECT_NE (rig.p().trackSoundValues[0].values[param::volume], 0.0f); // instrument-wide: not captured

    // While a pushed sound is pending the knobs still show the old pattern.
    rig.p().soundPushPending.store (true);
    setParameter (rig.p(), "fACutoff", 400.0f);
    // While soundPushPending is set the capture is skipped, so the 400 on the knob does not reach
    // track 0.
    rig.block (64);
    EXPECT_EQ (rig.p().trackSoundValues[0].values[param::fACutoff], value);
}

// A queued switch only marks a sound push as pending. The knobs change when
// pushTrackSoundToParameters runs, and that call clears the flag.
TEST (PatternBank, APushAfterASwitchBringsTheNewSound)
{
    UlkaProcessor p;
    p.selectPattern (1);
    setParameter (p, "fACutoff", 6000.0f); // pattern 1's track 1 gets this sound
    p.selectPattern (0);
    const float before = parameterValue (p, "fACutoff");
    EXPECT_NE (before, 6000.0f);
    p.queuedPattern.store (1);
    // Storing the queue first makes this behave like a switch that a running sequencer reaches.
    p.switchToPattern (1);
    EXPECT_TRUE (p.soundPushPending.load());
    p.pushTrackSoundToParameters();
    EXPECT_FALSE (p.soundPushPending.load());
    EXPECT_NEAR (parameterValue (p, "fACutoff"), 6000.0f, 1.0f);
}
