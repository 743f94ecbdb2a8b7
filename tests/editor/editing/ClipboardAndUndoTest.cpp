/*
 * Exercises the clipboard edits, zone removal and the random run against a processor, each
 * followed by ulka::undo with its one-level UndoRecord. Each test snapshots the state it expects
 * back, edits through the edit functions, then compares the restored pattern, track or step byte
 * for byte with memcmp, so any field an edit or undo leaves out shows as a mismatch. A record
 * holds only the latest undoable edit, and several tests check that edits which do nothing, or are
 * not undoable, leave it as it was. Writes to workingPattern and trackSoundValues take tracksLock
 * or soundsLock.
 */
#include <gtest/gtest.h>

#include "core/ParameterIndex.h"
#include "instrument/ProcessorRig.h"
#include "editor/editing/ClipboardEdits.h"
#include "editor/sampler/ZoneEdits.h"
#include "editor/editing/PatternRandomiser.h"
#include "editor/editing/UndoOperations.h"

#include <cstring>

using namespace ulka;
using namespace ulka::test;

namespace
{
// Raw byte comparison, which only means something for types whose whole state is stored inline;
// Pattern, Track and Step are compared this way here.
bool sameBytes (const void* a, const void* b, size_t size)
{
    return std::memcmp (a, b, size) == 0;
}

bool samePattern (const Pattern& a, const Pattern& b)
{
    return sameBytes (&a, &b, sizeof (Pattern));
}

// A pattern whose steps all differ, with locks, so any lost byte shows.
void fillPattern (UlkaProcessor& p)
{
    const juce::SpinLock::ScopedLockType lock (p.tracksLock);
    for (int t = 0; t < kNumTracks; ++t)
    {
        auto& track = p.workingPattern.tracks[t];
        // Each track gets its own length, 8 + t, so a track copied onto another changes even its
        // length.
        track.length = 8 + t;
        // Only every third step is filled (0, 3, 6, ...), so the steps between stay default and a
        // paste onto one of them is visible; notes vary too, e.g. track 2, step 45 gets 30 + 2 + 5
        // = 37.
        for (int s = 0; s < kNumSteps; s += 3)
        {
            auto& step = track.steps[s];
            step.noteTrig = (std::uint8_t) (s % 2);
            step.lockTrig = 1;
            step.notes[0] = (std::int8_t) (30 + t + s % 40);
            step.velocity = (std::uint8_t) (1 + s);
            // Two locks per filled step, one varying with the step and one with the track, so a
            // lost or swapped lock breaks the comparison.
            step.setLock (54, 100.0f + (float)s);
            step.setLock (3, (float)t);
        }
    }
}

SampleZone zoneNamed (const char* name)
{
    SampleZone zone;
    zone.file = std::string ("/nowhere/") + name + ".wav";
    zone.name = name;
    return zone;
}
} // namespace

TEST (ClipboardAndUndo, ClearTrackThenUndoRestoresEveryStepWithItsLocks)
{
    UlkaProcessor p;
    fillPattern (p);
    // Full copy taken before the edit; the undo must reproduce it exactly.
    const Pattern before = p.workingPattern;
    UndoRecord undo;

    clearTrack (p, undo, 3);
    for (const auto& step : p.workingPattern.tracks[3].steps)
        EXPECT_TRUE (step.noteTrig == 0 && step.lockTrig == 0 && step.lockCount == 0);
    // fillPattern gave step 3 of track 3 velocity 1 + 3 = 4; clearTrack leaves it, since it resets
    // only trigs and locks.
    EXPECT_EQ (p.workingPattern.tracks[3].steps[3].velocity,
               before.tracks[3].steps[3].velocity); // only trigs and locks
    EXPECT_EQ (undo.menuText(), "Undo clear track");

    // Qualified because the local UndoRecord named undo hides the function.
    const auto result = ulka::undo (p, undo);
    EXPECT_EQ (result.restored, UndoRecord::oneTrack);
    EXPECT_EQ (result.statusText, "undone: clear track");
    EXPECT_TRUE (samePattern (p.workingPattern, before));
    // The undo uses the record up, so a second call restores nothing and gives an empty status.
    EXPECT_FALSE (undo.canUndo());
    EXPECT_EQ (ulka::undo (p, undo).restored, UndoRecord::nothing); // nothing left, no message
    EXPECT_TRUE (ulka::undo (p, undo).statusText.isEmpty());
}

TEST (ClipboardAndUndo, StepAndTrackPastesCopyEveryByte)
{
    UlkaProcessor p;
    fillPattern (p);
    EditClipboard clipboard;
    UndoRecord undo;

    // With an empty clipboard both pastes fail, and the failed track paste leaves no undo record.
    EXPECT_FALSE (pasteStep (p, clipboard, 0, 0)); // nothing copied
    EXPECT_FALSE (pasteTrack (p, clipboard, undo, 0));
    EXPECT_FALSE (undo.canUndo());

    // Step 128 is out of range: the copy fails and the clipboard stays without a step.
    EXPECT_FALSE (copyStep (p, clipboard, 1, 128));
    EXPECT_FALSE (clipboard.hasStep);
    ASSERT_TRUE (copyStep (p, clipboard, 1, 6));
    // Step 100 was left empty by fillPattern, since 100 is not a multiple of 3, so the pasted copy
    // of track 1, step 6 is visible there.
    ASSERT_TRUE (pasteStep (p, clipboard, 6, 100)); // any step of any track
    EXPECT_TRUE (
        sameBytes (&p.workingPattern.tracks[6].steps[100], &p.workingPattern.tracks[1].steps[6], sizeof (Step)));
    EXPECT_FALSE (undo.canUndo()); // a step paste is not undoable

    copyTrack (p, clipboard, 2);
    // Kept to check that undoing the paste brings track 5 back as it was.
    const Track overwritten = p.workingPattern.tracks[5];
    ASSERT_TRUE (pasteTrack (p, clipboard, undo, 5));
    EXPECT_TRUE (sameBytes (&p.workingPattern.tracks[5], &p.workingPattern.tracks[2], sizeof (Track)));
    // The record's description is upper case while the status text below is lower case.
    EXPECT_EQ (undo.description, "PASTE TRACK");
    EXPECT_EQ (ulka::undo (p, undo).statusText, "undone: paste track");
    EXPECT_TRUE (sameBytes (&p.workingPattern.tracks[5], &overwritten, sizeof (Track)));
}

TEST (ClipboardAndUndo, TrackEditsEndTheLockEdit)
{
    UlkaProcessor p;
    EditClipboard clipboard;
    UndoRecord undo;
    copyTrack (p, clipboard, 0);

    // Run in this order, so the undo at the end has the clear of track 0 to restore.
    const std::function<void()> edits[] = {
        [&] { pasteTrack (p, clipboard, undo, 0); },
        [&] { clearTrack (p, undo, 0); },
        [&] { ulka::undo (p, undo); },
    };
    for (const auto& edit : edits)
    {
        // Each edit starts with step 4 held for a lock edit and must end it, leaving heldStep at
        // -1.
        p.beginStepLockEdit (4);
        ASSERT_EQ (p.heldStep.load(), 4);
        edit();
        EXPECT_EQ (p.heldStep.load(), -1);
    }
}

TEST (ClipboardAndUndo, OneLevelPastingASoundAfterATrackUndoesOnlyTheSound)
{
    // ProcessorRig lets the test run audio blocks between edits, so the knob values and
    // trackSoundValues are checked after the audio side has seen them.
    ProcessorRig rig;
    auto& p = rig.p();
    fillPattern (p);
    EditClipboard clipboard;
    UndoRecord undo;

    copyTrack (p, clipboard, 0);
    // The track paste makes the first undo record; the sound paste below replaces it.
    pasteTrack (p, clipboard, undo, 4);
    const Pattern pasted = p.workingPattern;

    setParameter (p, "fACutoff", 900.0f); // track 0 is edited
    // The value the parameter holds after being set is the cutoff the undo must return to.
    const float oldCutoff = parameterValue (p, "fACutoff");
    rig.block (64);
    {
        const juce::SpinLock::ScopedLockType lock (p.soundsLock);
        // Track 6's stored sound is changed directly under soundsLock, giving a cutoff distinct
        // from track 0's to copy.
        p.trackSoundValues[6].values[param::fACutoff] = 6000.0f;
    }
    copySoundOfTrack (clipboard, 6);
    // Track indexes appear 1-based in the message: index 6 is track 7 and index 0 is track 1.
    EXPECT_EQ (pasteSoundOntoTrack (p, clipboard, undo, 0), "pasted the sound of track 7 onto track 1");
    rig.block (64);
    EXPECT_NEAR (parameterValue (p, "fACutoff"), 6000.0f, 1.0f);

    // With one level only the sound paste can be undone, so the earlier track paste stays in the
    // pattern.
    const auto result = ulka::undo (p, undo);
    EXPECT_EQ (result.restored, UndoRecord::oneSound);
    EXPECT_EQ (result.statusText, "undone: paste sound");
    EXPECT_TRUE (samePattern (p.workingPattern, pasted)); // the track paste stays

    // The knobs show the restored sound, and the audio thread's capture keeps it.
    rig.block (64);
    rig.block (64);
    // After two blocks the knob and track 0's stored sound both hold the old cutoff, while the
    // source track 6 keeps 6000.
    EXPECT_NEAR (parameterValue (p, "fACutoff"), oldCutoff, 1.0f);
    EXPECT_NEAR (p.trackSoundValues[0].values[param::fACutoff], oldCutoff, 1.0f);
    EXPECT_NEAR (p.trackSoundValues[6].values[param::fACutoff], 6000.0f, 1.0f);
}

TEST (ClipboardAndUndo, SoundPasteOntoAnotherTrackAndBack)
{
    UlkaProcessor p;
    // Track 1 is neither source nor target, so the editedTrack checks show that neither the paste
    // nor its undo switches the edited track.
    p.selectTrack (1);
    {
        const juce::SpinLock::ScopedLockType lock (p.soundsLock);
        p.trackSoundValues[3].values[param::fACutoff] = 4000.0f;
        p.trackSoundValues[5].values[param::fACutoff] = 250.0f;
    }
    EditClipboard clipboard;
    UndoRecord undo;
    copySoundOfTrack (clipboard, 3);
    pasteSoundOntoTrack (p, clipboard, undo, 5);
    EXPECT_EQ (p.trackSoundValues[5].values[param::fACutoff], 4000.0f);
    EXPECT_EQ (p.editedTrack.load(), 1);
    ulka::undo (p, undo);
    EXPECT_EQ (p.trackSoundValues[5].values[param::fACutoff], 250.0f);
    EXPECT_EQ (p.editedTrack.load(), 1);
}

TEST (ClipboardAndUndo, SoundPastesThatDoNothingLeaveTheUndoAlone)
{
    UlkaProcessor p;
    EditClipboard clipboard;
    UndoRecord undo;
    // Leaves a clear-track record that the two empty sound pastes must not replace.
    clearTrack (p, undo, 2);

    EXPECT_TRUE (pasteSoundOntoTrack (p, clipboard, undo, 1).isEmpty()); // nothing copied
    copySoundOfTrack (clipboard, 4);
    // Pasting track 4's sound onto track 4 counts as no paste and returns an empty message.
    EXPECT_TRUE (pasteSoundOntoTrack (p, clipboard, undo, 4).isEmpty()); // onto its own track
    EXPECT_EQ (undo.kind, UndoRecord::oneTrack);
    EXPECT_EQ (undo.description, "CLEAR TRACK");
}

TEST (ClipboardAndUndo, RecordsWithATrackOutOfRangeStay)
{
    UlkaProcessor p;
    const Pattern before = p.workingPattern;
    // Hand-built records: track 8 is past the last of the eight tracks, sound track -1 is below
    // the first, and the allTracks record is made without saveUndoPattern.
    struct Case
    {
        int kind, track, soundTrack;
    };
    for (const auto c :
         {Case{UndoRecord::oneTrack, 8, 0}, Case{UndoRecord::oneSound, 0, -1}, Case{UndoRecord::allTracks, 0, 0}})
    {
        UndoRecord undo;
        undo.kind = c.kind;
        undo.track = c.track;
        undo.soundTrack = c.soundTrack;
        undo.description = "X";
        EXPECT_EQ (ulka::undo (p, undo).restored, UndoRecord::nothing);
        // A refused undo keeps the record's kind, and the pattern stays as it was.
        EXPECT_EQ (undo.kind, c.kind);
    }
    EXPECT_TRUE (samePattern (p.workingPattern, before));
}

TEST (ClipboardAndUndo, RemovingAZoneIsUndoableAndAMissingZoneChangesNothing)
{
    UlkaProcessor p;
    p.sampleMap.zones = {zoneNamed ("kick"), zoneNamed ("snare")};
    // Pushes both zones to the sample engine, whose zone count is checked after the undo.
    p.syncSampleEngine();
    UndoRecord undo;
    clearTrack (p, undo, 0);

    // Index 2 is one past the last of two zones, -1 below the first, 99 far out; none removes a
    // zone or replaces the clear-track record.
    for (const int missing : {2, -1, 99})
    {
        EXPECT_FALSE (removeZoneWithUndo (p, undo, missing));
        EXPECT_EQ (p.sampleMap.zones.size(), 2u);
        EXPECT_EQ (undo.kind, UndoRecord::oneTrack) << missing; // the earlier undo survives
    }

    ASSERT_TRUE (removeZoneWithUndo (p, undo, 0));
    ASSERT_EQ (p.sampleMap.zones.size(), 1u);
    EXPECT_EQ (p.sampleMap.zones[0].name, "snare");
    EXPECT_EQ (undo.menuText(), "Undo remove zone");
    ASSERT_TRUE (removeZoneWithUndo (p, undo, 0));
    EXPECT_TRUE (p.sampleMap.zones.empty());
    // An empty list clamps a selection to index 0.
    EXPECT_EQ (clampZoneIndex (0, 0), 0);

    // The failed removal on the empty list keeps the record, so the second removal can still be
    // undone.
    EXPECT_FALSE (removeZoneWithUndo (p, undo, 0)); // the list is empty: the zone can still come back
    // The record holds the list as it was before the second removal, just snare, so kick does not
    // come back; the sample engine ends with that one zone too.
    const auto result = ulka::undo (p, undo);
    EXPECT_EQ (result.restored, UndoRecord::zoneList);
    EXPECT_EQ (result.statusText, "undone: remove zone");
    ASSERT_EQ (p.sampleMap.zones.size(), 1u);
    EXPECT_EQ (p.sampleMap.zones[0].name, "snare");
    EXPECT_EQ (p.sampleEngine.getNumZones(), 1);
}

TEST (ClipboardAndUndo, ZoneSelectionClamp)
{
    // Each row is index, zone count, expected: 5 of 3 clamps to 2, -1 of 3 to 0, and an empty list
    // gives 0.
    const int cases[][3] = {{0, 0, 0}, {5, 0, 0}, {5, 3, 2}, {-1, 3, 0}, {1, 3, 1}};
    for (const auto& c : cases)
        EXPECT_EQ (clampZoneIndex (c[0], c[1]), c[2]) << c[0] << " of " << c[1];
}

TEST (ClipboardAndUndo, UndoAfterARandomRunRestoresAllEightTracks)
{
    UlkaProcessor p;
    fillPattern (p);
    const Pattern before = p.workingPattern;
    UndoRecord undo;
    // A fixed seed makes the random runs the same on every run of the test.
    juce::Random random (7);

    for (const bool whole : {false, true})
    {
        // saveUndoPattern has to run before applyTo; the pattern it stores is what the allTracks
        // undo brings back.
        saveUndoPattern (p, undo);
        const auto run = randomiseTracks (random, whole, 5, readRandomLockSource (p.parameters));
        {
            const juce::SpinLock::ScopedLockType lock (p.tracksLock);
            run.applyTo (p.workingPattern);
        }
        EXPECT_FALSE (samePattern (p.workingPattern, before));
        if (!whole)
        {
            EXPECT_TRUE (sameBytes (&p.workingPattern.tracks[4], &before.tracks[4], sizeof (Track)));
        }

        const auto result = ulka::undo (p, undo);
        EXPECT_EQ (result.restored, UndoRecord::allTracks);
        EXPECT_EQ (result.statusText, "undone: random");
        // After the undo the pattern matches before again, so the second pass starts from the same
        // state.
        EXPECT_TRUE (samePattern (p.workingPattern, before));
    }
}
