// Step and track edits from the window, on a real processor's working pattern.

#include "EditorFixture.h"

#include <atomic>
#include <thread>

using ulka::test::EditorFixture;

namespace
{
struct SequencerEditing : EditorFixture
{
    // Pins the last played note at 64, so every fill in this file is expected to write note 64.
    void SetUp() override { processor.lastPlayedNote.store (64); }
};

// Copies the four note slots of a step into an array so one EXPECT_EQ can compare them all; the
// tests use -1 for an empty slot.
std::array<int, 4> notesOf (const ulka::Step& s)
{
    return {s.notes[0], s.notes[1], s.notes[2], s.notes[3]};
}
} // namespace

TEST_F (SequencerEditing, ToggleFillsWithTheLastPlayedNoteThenClearsButKeepsNotes)
{
    // The accent is set first so the check below can show that filling an empty step resets it to
    // 0.
    step (0, 3).accent = 1;
    editor->toggleStep (3);
    EXPECT_EQ (step (0, 3).noteTrig, 1);
    // Only the first note slot gets the last played note, and the other three read -1.
    EXPECT_EQ (notesOf (step (0, 3)), (std::array<int, 4>{64, -1, -1, -1}));
    EXPECT_EQ (step (0, 3).velocity, 100);
    EXPECT_EQ (step (0, 3).accent, 0);
    // Filling a step also makes its note the track's note.
    EXPECT_EQ (editor->trackNotes[0], 64);
    EXPECT_TRUE (editor->trigRow.trig[3]);

    // A lock and a changed velocity are added so the second toggle shows what clearing resets and
    // what it keeps.
    step (0, 3).setLock (5, 0.25f);
    step (0, 3).velocity = 77;
    editor->toggleStep (3);
    EXPECT_EQ (step (0, 3).noteTrig, 0);
    EXPECT_EQ (step (0, 3).lockTrig, 0);
    EXPECT_EQ (step (0, 3).lockCount, 0);
    EXPECT_EQ (step (0, 3).velocity, 77) << "clearing keeps notes and velocity";
    EXPECT_EQ (step (0, 3).notes[0], 64);
    EXPECT_FALSE (editor->trigRow.trig[3]);
}

TEST_F (SequencerEditing, LastPlayedNoteOutOfRangeIsClamped)
{
    // 130 is above the MIDI note range of 0 to 127, so both the step and the track's note end up
    // at 127.
    processor.lastPlayedNote.store (130);
    editor->toggleStep (0);
    EXPECT_EQ (step (0, 0).notes[0], 127);
    EXPECT_EQ (editor->trackNotes[0], 127);
}

TEST_F (SequencerEditing, HoldModeSelectsAndHoldsInsteadOfClearing)
{
    // The step has a lock trig but no note trig, so it is a lock-only step.
    step (0, 2).lockTrig = 1;
    step (0, 2).setLock (5, 0.5f);
    editor->toggleStep (2);
    EXPECT_EQ (step (0, 2).lockTrig, 0) << "a lock-only step clears when holding is off";

    // The lock trig and lock count are set again because the toggle above cleared them.
    step (0, 2).lockTrig = 1;
    step (0, 2).lockCount = 1;
    editor->setStepHold (true);
    EXPECT_TRUE (editor->lockKey.lit);
    // With holding on, the toggle selects step 2 and tells the processor it is held, and the
    // step's contents stay.
    editor->toggleStep (2);
    EXPECT_EQ (step (0, 2).lockTrig, 1) << "holding keeps the step's contents";
    EXPECT_EQ (editor->selectedStep, 2);
    EXPECT_EQ (processor.heldStep.load(), 2);

    // Turning holding off sets both the window's selection and the processor's held step back to
    // -1 and unlights the key.
    editor->setStepHold (false);
    EXPECT_EQ (processor.heldStep.load(), -1);
    EXPECT_EQ (editor->selectedStep, -1);
    EXPECT_FALSE (editor->lockKey.lit);
}

TEST_F (SequencerEditing, NudgesClampInsteadOfWrapping)
{
    // Each case gives a step's notes and velocity, the nudge direction, whether it moves by
    // octaves or semitones, whether it changes velocity instead, and the notes, velocity and track
    // note expected afterwards.
    struct Case
    {
        const char* what;
        std::array<int, 4> notes;
        int velocity;
        int delta;
        bool octave, velocityMode;
        std::array<int, 4> expectedNotes;
        int expectedVelocity;
        int expectedTrackNote;
    };
    // Traced from the table: 120 and 126 an octave up both clamp to 127; 5 and 3 an octave down
    // clamp to 0 while -1 slots stay -1; velocity moves by 4 (100 to 104), so 3 minus 4 stops at 1
    // and 126 plus 4 stops at 127; the track note follows the first slot.
    const Case cases[] = {
        {"octave up", {60, 67, -1, -1}, 100, 1, true, false, {72, 79, -1, -1}, 100, 72},
        {"semitone down", {60, -1, -1, -1}, 100, -1, false, false, {59, -1, -1, -1}, 100, 59},
        {"octave up at the top", {120, 126, -1, -1}, 100, 1, true, false, {127, 127, -1, -1}, 100, 127},
        {"octave down at the bottom", {5, -1, 3, -1}, 100, -1, true, false, {0, -1, 0, -1}, 100, 0},
        {"velocity down from 3", {60, -1, -1, -1}, 3, -1, false, true, {60, -1, -1, -1}, 1, 60},
        {"velocity up at 126", {60, -1, -1, -1}, 126, 1, false, true, {60, -1, -1, -1}, 127, 60},
        {"velocity up by 4", {60, -1, -1, -1}, 100, 1, false, true, {60, -1, -1, -1}, 104, 60},
    };
    for (const auto& c : cases)
    {
        auto& s = step (0, 5);
        // The step is reset for each case so no case sees what an earlier one wrote.
        s = ulka::Step();
        s.noteTrig = 1;
        for (int i = 0; i < 4; ++i)
            s.notes[i] = (std::int8_t)c.notes[(size_t)i];
        s.velocity = (std::uint8_t)c.velocity;
        // The track note is set back to 60 for each case, so the expected track note shows what
        // this nudge wrote.
        editor->trackNotes[0] = 60;
        editor->nudgeStep (5, c.delta, c.octave, c.velocityMode);
        EXPECT_EQ (notesOf (s), c.expectedNotes) << c.what;
        EXPECT_EQ (s.velocity, c.expectedVelocity) << c.what;
        EXPECT_EQ (editor->trackNotes[0], c.expectedTrackNote) << c.what;
    }

    // A step without a note trig changes nothing, and the track's note stays.
    auto& lockOnly = step (0, 6);
    // The lock-only step keeps its default note 60 and velocity 100, and neither an octave nudge
    // nor a velocity nudge changes them.
    lockOnly.lockTrig = 1;
    editor->trackNotes[0] = 50;
    editor->nudgeStep (6, 1, true, false);
    editor->nudgeStep (6, 1, false, true);
    EXPECT_EQ (lockOnly.notes[0], 60);
    EXPECT_EQ (lockOnly.velocity, 100);
    EXPECT_EQ (editor->trackNotes[0], 50);
}

TEST_F (SequencerEditing, FillAccentAndClearKeepTheOtherFields)
{
    // The track note is 48 here, so fillStep writes 48 rather than the last played 64, unlike the
    // toggle further down.
    editor->trackNotes[0] = 48;
    auto& s = step (0, 7);
    s.length = 2.5f;
    s.slide = 1;
    s.probability = 40;
    s.condition = 0x23;
    s.microTiming = -5;
    s.retrigRate = 3;
    // fillStep returns true when it has filled an empty step.
    EXPECT_TRUE (editor->fillStep (7));
    EXPECT_EQ (s.notes[0], 48);
    EXPECT_TRUE (editor->toggleStepAccent (7));
    EXPECT_EQ (s.accent, 1);
    editor->fillStep (7); // not empty: nothing happens
    EXPECT_EQ (s.accent, 1);

    // Clearing and then toggling fills the step again with the last played note and velocity 100.
    // The length, slide, probability, condition, micro timing and retrig rate set above all
    // survive the fill, the accent and the clear.
    editor->clearStep (7);
    editor->toggleStep (7);
    EXPECT_EQ (s.notes[0], 64);
    EXPECT_EQ (s.velocity, 100);
    EXPECT_EQ (s.length, 2.5f);
    EXPECT_EQ (s.slide, 1);
    EXPECT_EQ (s.probability, 40);
    EXPECT_EQ (s.condition, 0x23);
    EXPECT_EQ (s.microTiming, -5);
    EXPECT_EQ (s.retrigRate, 3);

    // The accent only flips on note steps.
    step (0, 8).lockTrig = 1;
    editor->toggleStepAccent (8);
    EXPECT_EQ (step (0, 8).accent, 0);
}

TEST_F (SequencerEditing, StepNumbersOutsideTheTrackAreIgnored)
{
    // The page is set far past the track's pages; the out-of-range step numbers below must return
    // false and write nothing.
    editor->stepPage = 7;
    EXPECT_FALSE (editor->editStep (16, [] (ulka::Step& s) { s.noteTrig = 1; }));
    EXPECT_FALSE (editor->editStep (-200, [] (ulka::Step& s) { s.noteTrig = 1; }));
    editor->toggleStep (16);
    // Neither 128 nor -1 is a step of the track, so the selection stays at -1.
    editor->selectStep (128);
    editor->selectStep (-1);
    EXPECT_EQ (editor->selectedStep, -1);
    // All eight tracks are scanned, so no out-of-range edit can have landed on some other track or
    // step.
    for (int t = 0; t < 8; ++t)
        for (const auto& s : track (t).steps)
            EXPECT_EQ (s.noteTrig, 0);
}

TEST_F (SequencerEditing, EditSelectedStepFillsAndSelectsStepZeroByDefault)
{
    // With nothing selected, the edit selects step 0, fills it with the last played note, and then
    // runs the function, so velocity 90 replaces the default 100.
    editor->editSelectedStep ([] (ulka::Step& s) { s.velocity = 90; });
    EXPECT_EQ (editor->selectedStep, 0);
    EXPECT_EQ (step (0, 0).noteTrig, 1);
    EXPECT_EQ (step (0, 0).notes[0], 64);
    EXPECT_EQ (step (0, 0).velocity, 90);
}

TEST_F (SequencerEditing, AnEmptyFunctionThrowsAndReleasesTheLock)
{
    // An empty std::function throws when it is called inside the edit. The try-lock that follows
    // can only succeed if tracksLock was released while the exception unwound.
    EXPECT_THROW (editor->editStep (0, {}), std::bad_function_call);
    EXPECT_THROW (editor->editTrack ({}), std::bad_function_call);
    const juce::SpinLock::ScopedTryLockType lock (processor.tracksLock);
    EXPECT_TRUE (lock.isLocked());
}

TEST_F (SequencerEditing, StepPagesFollowTheTrackLength)
{
    // A length of 40 gives three pages of 16, 16 and 8 steps, so page 5 is clamped to 2 and page
    // -3 to 0.
    track (0).length = 40;
    editor->setStepPage (5);
    EXPECT_EQ (editor->stepPage, 2);
    EXPECT_EQ (editor->pageDots.pageCount, 3);
    editor->setStepPage (-3);
    EXPECT_EQ (editor->stepPage, 0);

    // A busy lock is never waited for: one page. (The refresh after it waits
    // for the lock in full, so the other thread lets go after a while.)
    std::atomic<bool> held{false};
    // The other thread takes tracksLock and holds it for 200 ms, and the flag makes the main
    // thread wait until the lock is really taken.
    std::thread other (
        [&]
        {
            const juce::SpinLock::ScopedLockType busy (processor.tracksLock);
            held = true;
            juce::Thread::sleep (200);
        });
    while (!held)
        juce::Thread::yield();
    editor->setStepPage (2);
    // Joining waits until the other thread has let go, so the retry below finds the lock free and
    // page 2 is accepted.
    other.join();
    EXPECT_EQ (editor->stepPage, 0);
    editor->setStepPage (2);
    EXPECT_EQ (editor->stepPage, 2);

    // Selecting a step turns the row to its page; a shorter track pulls the page back.
    track (1).length = 16;
    // Step 37 falls in steps 32 to 47 of the 40-step track, which is page 2.
    editor->selectStep (37);
    EXPECT_EQ (editor->stepPage, 2);
    // Choosing another track drops the selection, pulls the page back to 0 because track 1 has
    // only one page, and tells the processor which track is current.
    editor->selectTrack (1);
    EXPECT_EQ (editor->stepPage, 0);
    EXPECT_EQ (editor->selectedStep, -1);
    EXPECT_EQ (processor.getCurrentTrack(), 1);
}

// The host (automation, a restored state) may move "seqTrack" while the
// window is open: at its next tick the window follows, so its step edits and
// the processor's locks and sounds are about the same track.
TEST_F (SequencerEditing, TheWindowFollowsTheTrackTheHostChooses)
{
    // A step is selected first so the checks can show that the track change drops it.
    editor->selectStep (5);
    setParameter ("seqTrack", 4.0f);
    // The timer tick is where the window reads "seqTrack" and follows it.
    editor->timerCallback();
    EXPECT_EQ (editor->getCurrentTrack(), 4);
    EXPECT_EQ (processor.getCurrentTrack(), 4);
    EXPECT_EQ (editor->selectedStep, -1);

    // The next toggle lands on step 2 of track 4, and track 0 stays empty.
    editor->toggleStep (2);
    EXPECT_NE (step (4, 2).noteTrig, 0);
    EXPECT_EQ (step (0, 2).noteTrig, 0);
}

TEST_F (SequencerEditing, ModesExcludeEachOtherAndSayWhatTheRowShows)
{
    editor->setMuteMode (true);
    EXPECT_TRUE (editor->trigRow.muteView);
    EXPECT_EQ (editor->statusText, "mute: the trig row is the eight tracks");
    // Pattern 35 is in bank 2, since 35 / 16 = 2. Entering pattern mode also turns mute mode, its
    // key and its view off.
    processor.currentPattern.store (35);
    editor->setPatternMode (true);
    EXPECT_FALSE (editor->muteMode);
    EXPECT_FALSE (editor->trigRow.muteView);
    EXPECT_FALSE (editor->muteKey.lit);
    EXPECT_TRUE (editor->patternKey.lit);
    EXPECT_TRUE (editor->trigRow.patternView);
    EXPECT_EQ (editor->bank, 2);
    EXPECT_EQ (editor->statusText, "pattern: the trig row is the sixteen of this bank");
    // Leaving pattern mode empties the status line.
    editor->setPatternMode (false);
    EXPECT_EQ (editor->statusText, "");

    editor->setFunction (true);
    EXPECT_TRUE (editor->functionKey.lit);
    EXPECT_TRUE (editor->transportKeys.functionMode);
}

TEST_F (SequencerEditing, TheTimerDropsASelectionThatNoStepHoldsAndFollowsStepEntry)
{
    // Step 9 is selected without holding, so nothing holds it, and the next tick drops it.
    editor->selectStep (9);
    EXPECT_EQ (editor->selectedStep, 9);
    editor->timerCallback();
    EXPECT_EQ (editor->selectedStep, -1);

    // Record mode 2 with a step entry position of 21 makes the tick select step 21.
    processor.recordMode.store (2);
    processor.stepEntryPosition.store (21);
    editor->timerCallback();
    EXPECT_EQ (editor->selectedStep, 21);
    EXPECT_EQ (editor->stepPage, 0) << "the track is 16 long, so the refresh pulls the page back";
}

TEST_F (SequencerEditing, TheTimerMarksTheHeldStepsLocks)
{
    // Step 4 gets a note and an osc1Level lock. Holding and toggling it makes it the held step,
    // and the tick marks only the parameters it locks.
    step (0, 4).noteTrig = 1;
    step (0, 4).setLock (ulka::param::osc1Level, 0.3f);
    editor->setStepHold (true);
    editor->toggleStep (4);
    editor->timerCallback();
    EXPECT_TRUE (editor->lockedMask[ulka::param::osc1Level]);
    EXPECT_FALSE (editor->lockedMask[ulka::param::osc1Pan]);

    // A MIDI learn target shows up in learnMask on the next tick, separately from the lock marks.
    processor.midiLearnMap.setLearnTarget (ulka::param::osc1Pan);
    editor->timerCallback();
    EXPECT_TRUE (editor->learnMask[ulka::param::osc1Pan]);
    EXPECT_FALSE (editor->learnMask[ulka::param::osc1Level]);
}
