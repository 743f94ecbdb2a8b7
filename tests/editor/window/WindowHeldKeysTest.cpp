// The held keys F, N, V and P in the window, read from an injected keyboard,
// mouse and clock: FUNC, the LOCK latch and the note and velocity gesture on
// the trig row, ended by a track pad click.

#include "EditorFixture.h"
#include "EditorTestSupport.h"

#include "editor/editing/TextEntryFocus.h"

#include <set>

using ulka::test::EditorFixture;

namespace
{
// The fixture replaces the keyboard, mouse, clock, shift state and text focus with fields, so each
// test sets them directly and the clock moves only when a test advances it.
struct WindowHeldKeys : EditorFixture
{
    std::set<int> down;
    juce::uint32 now = 50000;
    juce::Point<int> mouse;
    bool shift = false;
    bool typing = false;

    void SetUp() override
    {
        ulka::HeldKeys::Inputs in;
        in.isKeyDown = [this] (int code) { return down.count (code) > 0; };
        in.mousePosition = [this] { return mouse; };
        in.milliseconds = [this] { return now; };
        in.shiftDown = [this] { return shift; };
        in.textFieldHasFocus = [this] { return typing; };
        // The inputs are lambdas that capture this, so they read the fields as they are when the
        // window polls them.
        editor->useHeldKeyInputs (in);
    }

    // A key event reaches the window: it polls the keys.
    bool press (int code)
    {
        // The key is added before the window polls, and the result is whether keyStateChanged
        // reported a change.
        down.insert (code);
        return editor->keyStateChanged (true);
    }
    // A release counts once the key still reads up after the release window.
    bool release (int code)
    {
        // The first poll right after the release is not yet a sure release. Advancing the clock by
        // the release window and polling again confirms it, and a change from either poll counts.
        down.erase (code);
        bool changed = editor->keyStateChanged (false);
        now += editor->heldKeys.releaseWindow;
        changed = editor->keyStateChanged (false) || changed;
        return changed;
    }

    // The screen point over trig-row key k, moved up by rise pixels.
    juce::Point<int> overKey (int k, int rise = 0)
    {
        // The key's centre is turned into screen coordinates because the mouse input is global;
        // screen y grows downward, so a rise subtracts from y.
        const auto centre = editor->trigRow.keyBounds (k).getCentre();
        return editor->trigRow.localPointToGlobal (centre).translated (0, -rise);
    }

    // The timer tick is where the window reads the mouse and moves a running gesture.
    void tick() { editor->timerCallback(); }

    void noteStep (int t, int s, int note, int velocity)
    {
        step (t, s).noteTrig = 1;
        step (t, s).notes[0] = (std::int8_t)note;
        step (t, s).velocity = (std::uint8_t)velocity;
    }
};
} // namespace

TEST_F (WindowHeldKeys, FHoldsFunctionInEitherCase)
{
    for (const int code : {'F', 'f'})
    {
        EXPECT_FALSE (press (code)) << "only P reports a change";
        EXPECT_TRUE (editor->functionOn);
        EXPECT_TRUE (editor->functionKey.lit);
        EXPECT_TRUE (editor->transportKeys.functionMode);
        release (code);
        EXPECT_FALSE (editor->functionOn);
        EXPECT_FALSE (editor->functionKey.lit);
    }
}

TEST_F (WindowHeldKeys, AutoRepeatGapsDoNotReleaseF)
{
    // Traced: each gap is 30 ms, under the 60 ms window, so F stays on. The final release is 40 ms
    // old at the tick, still inside the window, and 70 ms old at the last poll, so FUNC goes off.
    editor->heldKeys.releaseWindow = 60;
    press ('F');
    // The keyboard's auto-repeat reports short releases while F is held.
    for (int i = 0; i < 5; ++i)
    {
        down.erase ('F');
        editor->keyStateChanged (false);
        now += 30;
        press ('F');
        now += 20;
        EXPECT_TRUE (editor->functionOn) << i;
    }
    down.erase ('F');
    editor->keyStateChanged (false);
    now += 40;
    tick();
    EXPECT_TRUE (editor->functionOn) << "inside the window the release is not yet sure";
    now += 30;
    editor->keyStateChanged (false);
    EXPECT_FALSE (editor->functionOn);
}

TEST_F (WindowHeldKeys, PTapLatchesLockAndALongPressHoldsOnlyWhileDown)
{
    // Only P reports a change. Holding turns on at the press, and releasing after 200 ms counts as
    // a tap, which latches.
    EXPECT_TRUE (press ('P'));
    EXPECT_TRUE (editor->stepHold);
    EXPECT_TRUE (editor->lockKey.lit);
    now += 200;
    EXPECT_TRUE (release ('P'));
    EXPECT_TRUE (editor->stepHold) << "a tap latches";

    press ('p');
    now += 3000;
    release ('p');
    EXPECT_FALSE (editor->stepHold) << "a press while latched switches holding off";
    EXPECT_FALSE (editor->lockKey.lit);

    // From unlatched, a press that lasts 2000 ms holds only until its release.
    press ('P');
    EXPECT_TRUE (editor->stepHold);
    now += 2000;
    release ('P');
    EXPECT_FALSE (editor->stepHold) << "a long press holds only while down";
}

TEST_F (WindowHeldKeys, TypingIntoATextFieldLeavesTheKeysAlone)
{
    // With a text field focused, none of the keys in either case does anything, and moving the
    // mouse 70 px above a note step starts no gesture and leaves its note alone.
    noteStep (0, 3, 60, 100);
    mouse = overKey (3);
    typing = true;
    for (const int code : {'F', 'P', 'N', 'V', 'f', 'p', 'n', 'v'})
        EXPECT_FALSE (press (code));
    tick();
    mouse = overKey (3, 70);
    tick();
    EXPECT_FALSE (editor->functionOn);
    EXPECT_FALSE (editor->stepHold);
    EXPECT_FALSE (editor->trigRow.inputBlocked);
    EXPECT_EQ (editor->heldKeys.getGestureKind(), 0);
    EXPECT_EQ (step (0, 3).notes[0], 60);

    juce::TextEditor field;
    juce::Label label;
    // Only the text editor counts as typing; a label, the window itself and a null pointer do not.
    EXPECT_TRUE (ulka::isTypingIntoText (&field));
    EXPECT_FALSE (ulka::isTypingIntoText (&label));
    EXPECT_FALSE (ulka::isTypingIntoText (editor.get()));
    EXPECT_FALSE (ulka::isTypingIntoText (nullptr));
}

TEST_F (WindowHeldKeys, NoteAndVelocityGesturesEditTheStepUnderTheMouse)
{
    struct Case
    {
        const char* what;
        int key;
        bool shift;
        int rise;
        int note, velocity;
        const char* status;
    };
    // Traced from the table: N moves one semitone per 7 px, so 21 px is 3 semitones (60 to 63) and
    // -70 px is -10 (60 to 50). With shift it moves by octaves, so 21 px is 60 + 36 = 96, and 70
    // px would be 180, clamped to 127. V moves one velocity unit per 2 px, so 20 px gives 110, and
    // -300 px stops at 1.
    const Case cases[] = {
        {"N up 21 px: three semitones", 'N', false, 21, 63, 100, "note D#3 on step 4"},
        {"N with shift up 21 px: three octaves", 'n', true, 21, 96, 100, "note C6 on step 4"},
        {"N with shift up 70 px: clamped at 127", 'N', true, 70, 127, 100, "note G8 on step 4"},
        {"N down 70 px", 'N', false, -70, 50, 100, "note D2 on step 4"},
        {"V up 20 px", 'V', false, 20, 60, 110, "velocity 110 on step 4"},
        {"V down 300 px: at least 1", 'v', false, -300, 60, 1, "velocity 1 on step 4"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case starts again from note 60 and velocity 100 on step 3 of track 0.
        noteStep (0, 3, 60, 100);
        shift = c.shift;
        mouse = overKey (3);
        press (c.key);
        // A press over a note step blocks the trig row's own input and starts the gesture on the
        // step under the mouse.
        EXPECT_TRUE (editor->trigRow.inputBlocked);
        EXPECT_EQ (editor->heldKeys.getGestureStep(), 3);

        mouse = overKey (3, c.rise);
        tick();
        EXPECT_EQ (step (0, 3).notes[0], c.note);
        EXPECT_EQ (step (0, 3).velocity, c.velocity);
        EXPECT_EQ (editor->statusText, c.status);

        // Back at the start the step has its old values again.
        mouse = overKey (3);
        tick();
        EXPECT_EQ (step (0, 3).notes[0], 60);
        EXPECT_EQ (step (0, 3).velocity, 100);

        // Releasing the key ends the gesture and lets the trig row take input again.
        release (c.key);
        EXPECT_FALSE (editor->trigRow.inputBlocked);
        EXPECT_EQ (editor->heldKeys.getGestureKind(), 0);
    }
}

TEST_F (WindowHeldKeys, AGestureStartsOnlyOverANoteStepAndNotInMuteOrPatternMode)
{
    // Step 2 is lock-only and step 5 is a note step.
    step (0, 2).lockTrig = 1;
    noteStep (0, 5, 60, 100);

    mouse = overKey (2);
    press ('N');
    tick();
    EXPECT_EQ (editor->heldKeys.getGestureKind(), 0) << "a lock-only step starts nothing";

    // N is still held, so moving onto the note step starts the gesture on the next tick.
    mouse = overKey (5);
    tick();
    EXPECT_EQ (editor->heldKeys.getGestureStep(), 5) << "sliding onto a note step starts it on the next tick";
    release ('N');

    for (const bool mute : {true, false})
    {
        if (mute)
            editor->setMuteMode (true);
        else
            editor->setPatternMode (true);
        // The mouse is still over note step 5, yet neither mode lets a V press start a gesture.
        press ('V');
        tick();
        EXPECT_EQ (editor->heldKeys.getGestureKind(), 0);
        release ('V');
        // Both modes are switched off before the next pass.
        editor->setMuteMode (false);
        editor->setPatternMode (false);
    }
}

TEST_F (WindowHeldKeys, APadClickEndsTheGestureAndNeverEditsAnotherTrack)
{
    // Step 3 has a different note on tracks 0 and 1, so an edit to the wrong track would show.
    noteStep (0, 3, 60, 100);
    noteStep (1, 3, 72, 90);
    mouse = overKey (3);
    press ('N');
    // A 14 px rise is two semitones, so 60 becomes 62.
    mouse = overKey (3, 14);
    tick();
    ASSERT_EQ (step (0, 3).notes[0], 62);

    // With N still held the user clicks the second track's pad.
    auto& pads = editor->trackPads;
    const auto padCentre = pads.padBounds (1).getCentre();
    mouse = pads.localPointToGlobal (padCentre);
    // A click on pad 1 while N is still held makes track 1 current and ends the gesture.
    pads.mouseDown (ulka::test::mouseEvent (pads, padCentre.toFloat()));
    pads.mouseUp (ulka::test::mouseEvent (pads, padCentre.toFloat()));
    ASSERT_EQ (editor->getCurrentTrack(), 1);
    EXPECT_EQ (editor->heldKeys.getGestureKind(), 0);

    // The gesture has ended, so this 40 px rise writes nothing on either track.
    mouse = mouse.translated (0, -40);
    tick();
    EXPECT_EQ (step (1, 3).notes[0], 72) << "the other track's step stays";
    EXPECT_EQ (step (0, 3).notes[0], 62);

    // Pointing at the step again starts a new gesture on the shown track.
    mouse = overKey (3);
    tick();
    EXPECT_EQ (editor->heldKeys.getGestureStep(), 3);
    EXPECT_EQ (step (1, 3).notes[0], 72);
    // A 7 px rise is one semitone, so the new gesture takes track 1's step from 72 to 73.
    mouse = overKey (3, 7);
    tick();
    EXPECT_EQ (step (1, 3).notes[0], 73);
    EXPECT_EQ (step (0, 3).notes[0], 62);
}

TEST_F (WindowHeldKeys, TurningThePageAwayFreezesTheGesture)
{
    // A length of 32 gives two pages, so page 1 shows steps 16 to 31.
    track (0).length = 32;
    noteStep (0, 3, 60, 100);
    mouse = overKey (3);
    press ('N');

    // The gesture's step 3 is not on page 1, so a 35 px rise (five semitones) writes neither step
    // 3 nor step 19 under the same key.
    editor->setStepPage (1);
    mouse = overKey (3, 35);
    tick();
    EXPECT_EQ (step (0, 3).notes[0], 60);
    EXPECT_EQ (step (0, 19).notes[0], 60) << "nothing written on the shown page";

    editor->setStepPage (0);
    // Back on page 0 the next tick applies the rise: 60 + 5 = 65.
    tick();
    EXPECT_EQ (step (0, 3).notes[0], 65);
}
