/*
 * Checks how notes reach the working pattern. With recording off, editor notes only sound. Mode 2
 * is step entry, which fills steps in order. Mode 1 is live recording, which needs the sequencer
 * running and writes to the nearest step. The bounded editor note queue is drained by the audio
 * block.
 */
#include <gtest/gtest.h>

#include "ProcessorRig.h"

using namespace ulka;
using namespace ulka::test;

namespace
{
Step& stepOf (UlkaProcessor& p, int track, int step) { return p.workingPattern.tracks[track].steps[step]; }
} // namespace

TEST (NoteRecording, WithRecordingOffEditorNotesOnlySound)
{
    ProcessorRig rig;
    // One voice starts, yet no step of track 0 gets a note trigger.
    rig.p().queueNoteOn (64, 0.8f);
    rig.block (128);
    EXPECT_EQ (rig.voices.of (VoiceCall::start).size(), 1u);
    for (int s = 0; s < kNumSteps; ++s)
        ASSERT_EQ (stepOf (rig.p(), 0, s).noteTrig, 0);
}

TEST (NoteRecording, StepEntryFillsStepsOneAfterTheOther)
{
    UlkaProcessor p;
    p.recordMode.store (2);
    p.stepEntryPosition.store (15);
    p.queueNoteOn (64, 0.5f);
    // A velocity of 0.5 is stored as 63 and 0.1 later as 12, which fits 127 times the value
    // rounded down. The entry position wraps from 15 back to 0.
    EXPECT_EQ (stepOf (p, 0, 15).noteTrig, 1);
    EXPECT_EQ (stepOf (p, 0, 15).notes[0], 64);
    EXPECT_EQ (stepOf (p, 0, 15).notes[1], -1);
    EXPECT_EQ (stepOf (p, 0, 15).velocity, 63);
    EXPECT_EQ (p.stepEntryPosition.load(), 0);

    for (const int note : { 60, 64, 67 }) // a chord goes to three steps
        p.queueNoteOn (note, 1.0f);
    EXPECT_EQ (stepOf (p, 0, 0).notes[0], 60);
    EXPECT_EQ (stepOf (p, 0, 1).notes[0], 64);
    EXPECT_EQ (stepOf (p, 0, 2).notes[0], 67);
    EXPECT_EQ (p.stepEntryPosition.load(), 3);

    // -1 wraps to step 15, where 64 already sits in slot 0, so 50 goes into slot 1.
    p.stepEntryPosition.store (-1); // taken modulo the length
    p.queueNoteOn (50, 1.0f);
    EXPECT_EQ (stepOf (p, 0, 15).notes[1], 50);
}

TEST (NoteRecording, AFifthNoteChangesOnlyTheVelocity)
{
    UlkaProcessor p;
    p.recordMode.store (2);
    auto& step = stepOf (p, 0, 0);
    step.noteTrig = 1;
    step.notes[0] = 40;
    step.notes[1] = 41;
    step.notes[2] = 42;
    step.notes[3] = 43;
    // All four note slots are taken, so note 80 is not added; only the velocity changes to 12.
    p.queueNoteOn (80, 0.1f);
    EXPECT_EQ (step.notes[0], 40);
    EXPECT_EQ (step.notes[3], 43);
    EXPECT_EQ (step.velocity, 12);

    auto& other = stepOf (p, 0, 1);
    other.noteTrig = 1;
    other.notes[0] = 41;
    p.queueNoteOn (41, 1.0f); // already there: kept once
    EXPECT_EQ (other.notes[0], 41);
    EXPECT_EQ (other.notes[1], -1);
}

TEST (NoteRecording, LiveRecordingNeedsARunningSequencerAndTakesTheNearestStep)
{
    ProcessorRig rig;
    rig.p().recordMode.store (1);
    rig.p().queueNoteOn (62, 1.0f);
    EXPECT_EQ (stepOf (rig.p(), 0, 0).noteTrig, 0);

    rig.startSequencer();
    // The position ends 1000 samples before step 3, and the note is placed on step 3, the nearer
    // step.
    rig.run (6000 * 3 - 1000, 500); // just before step 3
    rig.p().queueNoteOn (62, 1.0f);
    EXPECT_EQ (stepOf (rig.p(), 0, 3).noteTrig, 1);
    EXPECT_EQ (stepOf (rig.p(), 0, 3).notes[0], 62);
}

TEST (NoteRecording, KeyFollowStoresTheNoteUntransposed)
{
    ProcessorRig rig;
    rig.p().recordMode.store (1);
    setParameter (rig.p(), "seqOn", 1.0f);
    rig.midi.addEvent (juce::MidiMessage::noteOn (1, 62, (juce::uint8) 100), 0);
    rig.block (256); // the key joins the held keys; the sequencer starts next block
    rig.block (256);
    ASSERT_TRUE (rig.p().sequencer.isRunning());
    // The held key 62 sets a transpose of 2, so the recorded key 64 is stored as 62, while its
    // velocity of 127 is kept.
    EXPECT_EQ (rig.p().transportTranspose.load(), 2);

    rig.midi.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 127), 0);
    rig.block (256);
    EXPECT_EQ (stepOf (rig.p(), 0, 0).notes[0], 62);
    EXPECT_EQ (stepOf (rig.p(), 0, 0).velocity, 127);
}

TEST (NoteRecording, EditorVelocitiesAreClampedAndTheQueueIsBounded)
{
    ProcessorRig rig;
    // A velocity of 0 is raised to 0.01, 1.5 is cut to 1, and note 300 is stored as 127.
    rig.p().queueNoteOn (60, 0.0f);
    rig.p().queueNoteOn (300, 1.5f);
    ASSERT_EQ (rig.p().uiNoteQueue.size(), 2u);
    EXPECT_EQ (rig.p().uiNoteQueue[0].velocity, 0.01f);
    EXPECT_EQ (rig.p().uiNoteQueue[1].velocity, 1.0f);
    EXPECT_EQ (rig.p().uiNoteQueue[1].note, 127);

    const auto capacity = rig.p().uiNoteQueue.capacity();
    // 2000 note-offs stop at kUiNoteQueueCapacity without the queue's storage growing.
    for (int i = 0; i < 2000; ++i)
        rig.p().queueNoteOff (i % 128);
    EXPECT_EQ ((int) rig.p().uiNoteQueue.size(), UlkaProcessor::kUiNoteQueueCapacity);
    EXPECT_EQ (rig.p().uiNoteQueue.capacity(), capacity);
    rig.block (128);
    EXPECT_TRUE (rig.p().uiNoteQueue.empty());
    // The block drains the queue. The 127 comes from the clamped note-on for 300, not from any of
    // the note-offs.
    EXPECT_EQ (rig.p().lastPlayedNote.load(), 127);
}
