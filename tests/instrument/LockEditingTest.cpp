/*
 * Exercises step lock editing on the processor. Holding a step with beginStepLockEdit loads that
 * step's locks into the live parameters. While the step is held, changes to lockable parameters
 * are recorded into it. endStepLockEdit puts back the values the track had. Further tests cover
 * live recording into the playing step, the per-step lock mask, and keeping the track sound free
 * of held values. The stepOf helper reaches straight into the working pattern, so tests can seed
 * locks and inspect them without going through the processor.
 */
#include <gtest/gtest.h>

#include "ProcessorRig.h"
#include "core/ParameterIndex.h"

using namespace ulka;
using namespace ulka::test;

namespace
{
// Raw parameter index used for the resonance lock; the test reads the same parameter back by its
// id "fARes".
constexpr int fARes = 55;

// Returns a reference, so writes through it change the processor's pattern directly.
Step& stepOf (UlkaProcessor& p, int track, int step) { return p.workingPattern.tracks[track].steps[step]; }
} // namespace

TEST (LockEditing, HoldingAStepShowsItsLocksAndReleasingRestores)
{
    UlkaProcessor p;
    const float cutoff = parameterValue (p, "fACutoff");
    const float res = parameterValue (p, "fARes");
    stepOf (p, 0, 4).setLock (param::fACutoff, 2000.0f);
    stepOf (p, 0, 4).setLock (fARes, 70.0f);

    // Holding the step must push both stored locks into the parameters, which the next four checks
    // read back.
    p.beginStepLockEdit (4);
    EXPECT_EQ (p.heldStep.load(), 4);
    EXPECT_TRUE (p.lockEditActive.load());
    EXPECT_NEAR (parameterValue (p, "fACutoff"), 2000.0f, 1.0f);
    EXPECT_NEAR (parameterValue (p, "fARes"), 70.0f, 0.01f);
    // The stored locks take the values the parameters really hold.
    EXPECT_EQ (stepOf (p, 0, 4).lockValue[0], parameterValue (p, "fACutoff"));
    EXPECT_EQ (stepOf (p, 0, 4).lockCount, 2);

    p.endStepLockEdit();
    EXPECT_EQ (p.heldStep.load(), -1);
    EXPECT_FALSE (p.lockEditActive.load());
    // Exact equality: ending the hold must return the very value the parameter held before, not an
    // approximation.
    EXPECT_EQ (parameterValue (p, "fACutoff"), cutoff);
    EXPECT_EQ (parameterValue (p, "fARes"), res);
    EXPECT_EQ (stepOf (p, 0, 4).lockCount, 2); // restoring records nothing
}

TEST (LockEditing, OnlyLockableParametersAreRecorded)
{
    UlkaProcessor p;
    p.beginStepLockEdit (2);
    // Volume is not lockable: the change goes through, but the held step gets no lock and stays a
    // plain step.
    setParameter (p, "volume", -3.0f);
    EXPECT_EQ (stepOf (p, 0, 2).lockCount, 0);
    EXPECT_EQ (stepOf (p, 0, 2).lockTrig, 0);

    setParameter (p, "fACutoff", 1234.0f);
    ASSERT_EQ (stepOf (p, 0, 2).lockCount, 1);
    EXPECT_EQ (stepOf (p, 0, 2).lockParam[0], param::fACutoff);
    EXPECT_EQ (stepOf (p, 0, 2).lockTrig, 1); // an empty step becomes a lock trigger
    // A second change to an already locked parameter rewrites its slot, so the count stays at one
    // and the value follows the newest change.
    setParameter (p, "fACutoff", 800.0f);
    EXPECT_EQ (stepOf (p, 0, 2).lockCount, 1);
    EXPECT_NEAR (stepOf (p, 0, 2).lockValue[0], 800.0f, 1.0f);
    p.endStepLockEdit();
}

TEST (LockEditing, AFullStepRefusesANewParameterButUpdatesAnOldOne)
{
    UlkaProcessor p;
    auto& step = stepOf (p, 0, 0);
    for (int i = 0; i < kMaxLocks; ++i)
        step.setLock (i, 0.0f); // parameters 0..47
    p.beginStepLockEdit (0);
    // Every slot is already taken, so the new parameter is refused: the count stays at kMaxLocks
    // and no slot holds the cutoff.
    setParameter (p, "fACutoff", 1500.0f); // index 54: a 49th parameter
    EXPECT_EQ (step.lockCount, kMaxLocks);
    EXPECT_EQ (step.findLock (param::fACutoff), -1);
    p.endStepLockEdit();
}

TEST (LockEditing, LiveRecordWritesIntoThePlayingStep)
{
    ProcessorRig rig;
    // Record mode 1 is live recording; with the sequencer stopped, a parameter change must record
    // nothing.
    rig.p().recordMode.store (1);
    setParameter (rig.p(), "fACutoff", 1500.0f);
    EXPECT_EQ (stepOf (rig.p(), 0, 0).lockCount, 0); // stopped: nothing

    rig.startSequencer();
    rig.run (6000 * 2 + 100, 512); // playing step 2
    ASSERT_EQ (rig.p().selectedTrackStep.load(), 2);
    // While playing, the change lands on the step the sequencer is on (step 2), and step 1 stays
    // untouched.
    setParameter (rig.p(), "fACutoff", 3000.0f);
    EXPECT_EQ (stepOf (rig.p(), 0, 2).findLock (param::fACutoff), 0);
    EXPECT_EQ (stepOf (rig.p(), 0, 2).lockTrig, 1);
    EXPECT_EQ (stepOf (rig.p(), 0, 1).lockCount, 0);
}

TEST (LockEditing, RemovingALockFromTheHeldStepRestoresTheParameter)
{
    UlkaProcessor p;
    const float cutoff = parameterValue (p, "fACutoff");
    stepOf (p, 0, 6).setLock (param::fACutoff, 2500.0f);
    p.beginStepLockEdit (6);
    // Removing a lock from the step being held also puts the parameter back to its track value
    // right away.
    p.removeStepLock (6, param::fACutoff);
    EXPECT_EQ (stepOf (p, 0, 6).lockCount, 0);
    EXPECT_EQ (parameterValue (p, "fACutoff"), cutoff);
    // Step 300 is out of range and parameter 9999 is outside the table; neither call changes the
    // step or fails.
    p.removeStepLock (300, param::fACutoff); // ignored
    p.removeStepLock (6, 9999);               // ignored
    p.endStepLockEdit();
}

TEST (LockEditing, HoldingAnotherStepEndsTheFirstHold)
{
    UlkaProcessor p;
    const float cutoff = parameterValue (p, "fACutoff");
    stepOf (p, 0, 7).setLock (param::fACutoff, 3000.0f);
    stepOf (p, 0, 3).setLock (fARes, 50.0f);
    p.beginStepLockEdit (7);
    // Starting a second hold first ends the one on step 7, restoring its cutoff before step 3's
    // resonance lock is loaded.
    p.beginStepLockEdit (3);
    EXPECT_EQ (p.heldStep.load(), 3);
    EXPECT_EQ (parameterValue (p, "fACutoff"), cutoff);
    EXPECT_NEAR (parameterValue (p, "fARes"), 50.0f, 0.01f);
    EXPECT_EQ (stepOf (p, 0, 3).findLock (param::fACutoff), -1); // step 7's lock did not leak
    p.endStepLockEdit();
    // Steps -1 and 128 are out of range: no hold starts, and heldStep stays -1.
    p.beginStepLockEdit (-1);
    p.beginStepLockEdit (128);
    EXPECT_EQ (p.heldStep.load(), -1);
}

TEST (LockEditing, MaskFollowsTheSelectedTrack)
{
    UlkaProcessor p;
    bool mask[kNumParameters];
    p.getStepLockMask (1, mask);
    for (bool b : mask)
        EXPECT_FALSE (b);

    stepOf (p, 2, 1).setLock (param::fACutoff, 100.0f);
    auto& bad = stepOf (p, 2, 1);
    // Slot 1 points outside the parameter table and must be skipped, not written into the mask.
    bad.lockParam[1] = 900; // an index outside the table is skipped
    bad.lockCount = 1000;   // a count beyond the arrays reads as 48
    // The mask follows the selected track, so selecting track 2 makes step 1's locks show up.
    setParameter (p, "seqTrack", 2.0f);
    p.getStepLockMask (1, mask);
    EXPECT_TRUE (mask[param::fACutoff]);
    int set = 0;
    for (bool b : mask)
        set += b ? 1 : 0;
    EXPECT_EQ (set, 2); // the cutoff and parameter 0 from the zeroed slots
    // Out-of-range steps give an all-false mask, clearing the two entries set by the previous
    // call.
    p.getStepLockMask (-1, mask);
    p.getStepLockMask (500, mask);
    for (bool b : mask)
        EXPECT_FALSE (b);
}

TEST (LockEditing, TheHeldSoundNeverLeaksIntoTheTrackSound)
{
    ProcessorRig rig;
    const float cutoff = parameterValue (rig.p(), "fACutoff");
    stepOf (rig.p(), 0, 0).setLock (param::fACutoff, 4000.0f);
    rig.p().beginStepLockEdit (0);
    rig.block (256);
    // This change is recorded as a lock on the held step; the track's stored cutoff must keep its
    // original value both during the hold and after it ends.
    setParameter (rig.p(), "fACutoff", 5000.0f);
    rig.block (256);
    EXPECT_EQ (rig.p().trackSoundValues[0].values[param::fACutoff], cutoff);
    rig.p().endStepLockEdit();
    rig.block (256);
    EXPECT_EQ (rig.p().trackSoundValues[0].values[param::fACutoff], cutoff);
}
