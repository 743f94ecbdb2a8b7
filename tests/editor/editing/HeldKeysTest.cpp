/*
 * Drives HeldKeys and the key-gesture helpers with a scripted keyboard, mouse and clock. Rig hands
 * HeldKeys lambdas that read its fields, advances time only through wait, and records every
 * callback, so each test presses and releases key codes, calls poll or tickGesture, and compares
 * the recorded calls. P and F are held keys read on poll, with releaseWindow delaying a release
 * until the key stays up; N and V start a note or velocity gesture on the step under the mouse,
 * and tickGesture turns the mouse's rise into a value sent through onGestureValue. The KeyGesture
 * test checks that arithmetic directly.
 */
#include <gtest/gtest.h>

#include "editor/editing/HeldKeys.h"
#include "editor/editing/KeyGesture.h"

#include <set>
#include <tuple>
#include <vector>

using namespace ulka;

namespace
{
// The keyboard, mouse and clock the held keys read, and an editor that
// records what it is told. Trig-row keys are 40 px wide from x = 100 on the
// screen, between y = 500 and 560.
struct Rig
{
    std::set<int> down;
    juce::uint32 now = 10000;
    juce::Point<int> mouse{0, 0};
    bool shift = false;
    bool textFocus = false;

    bool stepHold = false;
    bool blockedModes = false;
    int page = 0;
    // readStep returns from this array and onGestureValue only records, so a gesture always reads
    // the step as noteStep set it.
    Step steps[kNumSteps];
    std::vector<bool> functionCalls, holdCalls, blockedCalls;
    std::vector<std::tuple<int, int, int, int>> values; // kind, index on page, step, value

    // Declared after every field its lambdas read, so those fields exist before HeldKeys is built.
    HeldKeys keys{inputs()};

    Rig()
    {
        // A zero window takes a release on the first poll that sees the key up; tests set 60 ms to
        // ride out auto-repeat.
        keys.releaseWindow = 0;
        keys.isStepHoldOn = [this] { return stepHold; };
        keys.gesturesBlocked = [this] { return blockedModes; };
        keys.stepPage = [this] { return page; };
        // Sixteen 40 px keys from x = 100 to 740: x = 220 gives (220 - 100) / 40 = key 3, and
        // anything outside the row gives -1.
        keys.trigKeyAt = [] (juce::Point<int> p)
        { return (p.x >= 100 && p.x < 740 && p.y >= 500 && p.y < 560) ? (p.x - 100) / 40 : -1; };
        keys.readStep = [this] (int s) { return steps[s]; };
        keys.onFunction = [this] (bool on) { functionCalls.push_back (on); };
        keys.onStepHold = [this] (bool on)
        {
            // Mirrors the hold state back, since isStepHoldOn reads stepHold.
            stepHold = on;
            holdCalls.push_back (on);
        };
        keys.onTrigInputBlocked = [this] (bool b) { blockedCalls.push_back (b); };
        keys.onGestureValue = [this] (int kind, int k, int s, int v) { values.emplace_back (kind, k, s, v); };
    }

    HeldKeys::Inputs inputs()
    {
        HeldKeys::Inputs in;
        in.isKeyDown = [this] (int code) { return down.count (code) > 0; };
        in.mousePosition = [this] { return mouse; };
        in.milliseconds = [this] { return now; };
        in.shiftDown = [this] { return shift; };
        in.textFieldHasFocus = [this] { return textFocus; };
        return in;
    }

    // Press and release each poll at once, as a key event does; poll reports true when P's hold
    // changes.
    bool press (int code)
    {
        down.insert (code);
        return keys.poll();
    }
    bool release (int code)
    {
        down.erase (code);
        return keys.poll();
    }
    void wait (juce::uint32 ms) { now += ms; }
    // Puts the mouse in the middle of key k; a y above 530 is a rise for gestures.
    void overKey (int k, int y = 530) { mouse = {100 + 40 * k + 20, y}; }
    void noteStep (int s, int note, int velocity)
    {
        steps[s].noteTrig = 1;
        steps[s].notes[0] = (std::int8_t)note;
        steps[s].velocity = (std::uint8_t)velocity;
    }
    int lastValue() const { return values.empty() ? -1 : std::get<3> (values.back()); }
};
} // namespace

TEST (HeldKeys, PTapLatchesAndALongPressHolds)
{
    struct Case
    {
        const char* what;
        bool holdBefore;
        juce::uint32 pressMs;
        std::vector<bool> expectedCalls;
        bool holdAfter;
    };
    // 350 ms is the longest press that latches; at 351 ms P holds only while down. While latched,
    // a press leaves hold on and its release switches it off, whatever its length.
    const Case cases[] = {
        {"a tap of 200 ms latches holding on", false, 200, {true}, true},
        {"a tap of exactly 350 ms still latches", false, 350, {true}, true},
        {"a press of 351 ms holds only while down", false, 351, {true, false}, false},
        {"a press of 2 s holds only while down", false, 2000, {true, false}, false},
        {"a tap while latched switches holding off", true, 100, {false}, false},
        {"a long press while latched switches holding off", true, 3000, {false}, false},
    };
    for (const auto& c : cases)
    {
        Rig rig;
        rig.stepHold = c.holdBefore;
        EXPECT_TRUE (rig.press ('P')) << c.what;
        EXPECT_EQ (rig.stepHold, true) << c.what;
        rig.wait (c.pressMs);
        // Waiting while held changes nothing, so the poll returns false.
        EXPECT_FALSE (rig.keys.poll()) << c.what; // no change while held
        EXPECT_TRUE (rig.release ('P')) << c.what;
        EXPECT_EQ (rig.holdCalls, c.expectedCalls) << c.what;
        EXPECT_EQ (rig.stepHold, c.holdAfter) << c.what;
    }
}

TEST (HeldKeys, FHoldsFunctionInEitherLetterCase)
{
    Rig rig;
    EXPECT_FALSE (rig.press ('f')); // only P changes report true
    EXPECT_EQ (rig.functionCalls, std::vector<bool>{true});
    // F and f count as one key, so function stays on until both are released.
    rig.press ('F');
    rig.release ('f');
    EXPECT_EQ (rig.functionCalls, std::vector<bool>{true}); // still down in upper case
    rig.release ('F');
    EXPECT_EQ (rig.functionCalls, (std::vector<bool>{true, false}));
}

// X's auto-repeat: a held key reads up for a moment at each repeat. Polls run
// on each key event and on the 50 ms timer.
TEST (HeldKeys, AutoRepeatPairsDoNotEndAHeldKey)
{
    // Over 2 s, every 30 ms both keys are released and pressed back to back, each event polling,
    // with the 50 ms timer polling between. With no window every release is taken at once and
    // function flickers; with 60 ms the key reads down again well inside the window and nothing
    // changes.
    for (const juce::uint32 window : {0u, 60u})
    {
        Rig rig;
        rig.keys.releaseWindow = window;
        rig.press ('P');
        rig.press ('F');
        for (juce::uint32 t = 0; t < 2000; t += 10)
        {
            rig.wait (10);
            if (t % 30 == 0) // a repeat: release and press events back to back
            {
                rig.release ('P');
                rig.press ('P');
                rig.release ('F');
                rig.press ('F');
            }
            if (t % 50 == 0)
                rig.keys.poll();
        }
        if (window == 0)
        {
            EXPECT_GT (rig.functionCalls.size(), 2u); // without the window every repeat flickers
            continue;
        }
        EXPECT_EQ (rig.holdCalls, std::vector<bool>{true});
        EXPECT_EQ (rig.functionCalls, std::vector<bool>{true});

        // The real release counts once the key still reads up 60 ms later.
        rig.release ('P');
        rig.release ('F');
        EXPECT_EQ (rig.holdCalls.size(), 1u);
        // 50 ms after the real release is still inside the window, so nothing ends; at 60 ms both
        // keys end on the same poll.
        rig.wait (50);
        EXPECT_FALSE (rig.keys.poll());
        EXPECT_EQ (rig.functionCalls.size(), 1u);
        rig.wait (10);
        EXPECT_TRUE (rig.keys.poll());
        EXPECT_EQ (rig.holdCalls, (std::vector<bool>{true, false}));
        EXPECT_EQ (rig.functionCalls, (std::vector<bool>{true, false}));
    }
}

TEST (HeldKeys, ATapKeepsItsLengthWhenItsReleaseIsConfirmedLater)
{
    Rig rig;
    rig.keys.releaseWindow = 60;
    rig.press ('P');
    // Held 300 ms, confirmed up 100 ms later: the tap counts from press to release, 300 ms, within
    // the 350 ms latch rather than the 400 ms to confirmation, so hold stays latched.
    rig.wait (300);
    rig.release ('P'); // up after 300 ms
    rig.wait (100);
    EXPECT_TRUE (rig.keys.poll()); // confirmed at 400 ms, counted as a 300 ms tap
    EXPECT_EQ (rig.holdCalls, std::vector<bool>{true});
    EXPECT_TRUE (rig.stepHold);
}

TEST (HeldKeys, TypingIntoATextFieldTouchesNoHeldKey)
{
    Rig rig;
    rig.noteStep (2, 60, 100);
    rig.overKey (2);
    rig.textFocus = true;
    // With a text field focused no key starts a hold, function or gesture, in either letter case.
    for (const int code : {'f', 'n', 'v', 'p', 'F', 'P'})
    {
        EXPECT_FALSE (rig.press (code));
        rig.keys.tickGesture();
        rig.wait (100);
        EXPECT_FALSE (rig.release (code));
    }
    EXPECT_TRUE (rig.functionCalls.empty());
    EXPECT_TRUE (rig.holdCalls.empty());
    EXPECT_TRUE (rig.blockedCalls.empty());
    EXPECT_EQ (rig.keys.getGestureKind(), KeyGestureKind::none);
    EXPECT_TRUE (rig.values.empty());

    // A key held when a text field takes the focus counts as released.
    rig.textFocus = false;
    // Focus arriving while F is down releases it on the next poll.
    rig.press ('F');
    rig.textFocus = true;
    rig.keys.poll();
    EXPECT_EQ (rig.functionCalls, (std::vector<bool>{true, false}));
}

TEST (HeldKeys, NoteGestureFollowsTheMouseFromItsStart)
{
    Rig rig;
    rig.noteStep (3, 60, 100);
    // N blocks trig input at once even though key 1 has no note and no gesture starts.
    rig.overKey (1); // an empty step: nothing starts
    rig.press ('N');
    EXPECT_EQ (rig.blockedCalls, std::vector<bool>{true});
    EXPECT_EQ (rig.keys.getGestureKind(), KeyGestureKind::none);
    rig.keys.tickGesture();
    EXPECT_EQ (rig.keys.getGestureKind(), KeyGestureKind::none);

    // The gesture start is re-checked on each tick, so moving onto a note step starts it without
    // pressing N again.
    rig.overKey (3); // sliding onto a note step starts it on the next tick
    rig.keys.tickGesture();
    EXPECT_EQ (rig.keys.getGestureKind(), KeyGestureKind::note);
    EXPECT_EQ (rig.keys.getGestureStep(), 3);

    struct Move
    {
        int rise;
        bool shift;
        int note;
    };
    // Rises are pixels above y = 530, where the gesture started, over a note of 60, at 7 px per
    // semitone truncated toward zero: 21 gives 63, 6 gives 60, -7 gives 59, -200 gives 60 - 28 =
    // 32; shift moves whole octaves, 21 giving 96 and 49 clamping to 127.
    for (const auto m : {Move{21, false, 63}, Move{6, false, 60}, Move{-7, false, 59}, Move{21, true, 96},
                         Move{49, true, 127}, Move{-200, false, 32}, Move{0, false, 60}})
    {
        rig.overKey (3, 530 - m.rise);
        rig.shift = m.shift;
        rig.keys.tickGesture();
        EXPECT_EQ (rig.lastValue(), m.note) << m.rise << (m.shift ? " with shift" : "");
    }
    // The first tuple is kind 1 for note, key 3, step 3, note 63.
    EXPECT_EQ (rig.values.front(), std::make_tuple (1, 3, 3, 63));

    const auto sent = rig.values.size();
    // Same mouse position, same value, so nothing is sent.
    rig.keys.tickGesture(); // the same value is not written again
    EXPECT_EQ (rig.values.size(), sent);

    rig.press ('V'); // V takes over with a velocity gesture
    EXPECT_EQ (rig.keys.getGestureKind(), KeyGestureKind::velocity);
    rig.release ('N'); // releasing N leaves the velocity gesture running
    EXPECT_EQ (rig.keys.getGestureKind(), KeyGestureKind::velocity);
    rig.release ('V');
    EXPECT_EQ (rig.keys.getGestureKind(), KeyGestureKind::none);
    // Trig input is blocked once for the whole run of N and V and unblocked when the last of them
    // is released.
    EXPECT_EQ (rig.blockedCalls, (std::vector<bool>{true, false}));
}

TEST (HeldKeys, VelocityGestureAndItsLimits)
{
    Rig rig;
    rig.page = 2;
    // Page 2 starts at step 32, so key 5 is step 37.
    rig.noteStep (37, 48, 90); // key 5 of page 2
    rig.overKey (5);
    rig.press ('v');
    ASSERT_EQ (rig.keys.getGestureKind(), KeyGestureKind::velocity);
    EXPECT_EQ (rig.keys.getGestureStep(), 37);

    // 300 px below the start stops velocity at 1, not 0.
    rig.overKey (5, 530 + 300);
    rig.keys.tickGesture();
    EXPECT_EQ (rig.values.back(), std::make_tuple (2, 5, 37, 1));
    // 11 px up at 2 px per unit, truncated, gives 90 + 5 = 95.
    rig.overKey (5, 530 - 11);
    rig.keys.tickGesture();
    EXPECT_EQ (rig.lastValue(), 95);

    // Another page shown: the gesture waits until its step is back.
    const auto sent = rig.values.size();
    rig.page = 0;
    rig.overKey (5, 530 - 100);
    // While page 0 is shown the gesture's step is off screen, so no value is sent.
    rig.keys.tickGesture();
    EXPECT_EQ (rig.values.size(), sent);
    rig.page = 2;
    // Back on page 2 the current rise of 100 px gives 90 + 50, clamped to 127.
    rig.keys.tickGesture();
    EXPECT_EQ (rig.lastValue(), 127);
}

TEST (HeldKeys, NoGestureInMuteOrPatternModeOrOnLockOnlySteps)
{
    Rig rig;
    rig.noteStep (0, 60, 100);
    rig.steps[1].lockTrig = 1;
    rig.noteStep (2, -1, 100); // a note trig without a note
    // Key 1 holds a lock-only step, key 2 a note trig with no note, and key 16 lies past the row
    // at x = 760; none starts a gesture.
    for (const int k : {1, 2, 16})
    {
        rig.overKey (k);
        rig.press ('N');
        rig.keys.tickGesture();
        EXPECT_EQ (rig.keys.getGestureKind(), KeyGestureKind::none) << k;
        rig.release ('N');
    }
    // gesturesBlocked stops a gesture even on key 0's note step.
    rig.blockedModes = true;
    rig.overKey (0);
    rig.press ('N');
    rig.keys.tickGesture();
    EXPECT_EQ (rig.keys.getGestureKind(), KeyGestureKind::none);
}

TEST (KeyGesture, ValuesStepsAndTexts)
{
    struct Case
    {
        int kind, note, velocity, rise;
        bool shift;
        int expected;
    };
    // Each row is kind, note, velocity, rise, shift, expected: kind 1 moves the note 7 px per
    // semitone, truncated, clamped to 0..127 (5 with -70 gives 0); kind 2 moves velocity 2 px per
    // unit, clamped to 1..127 (-3 gives 99).
    const Case cases[] = {
        {1, 60, 100, 21, false, 63},  {1, 60, 100, 20, false, 62},     {1, 60, 100, -6, false, 60},
        {1, 60, 100, 21, true, 96},   {1, 60, 100, 21 * 7, true, 127}, {1, 5, 100, -70, false, 0},
        {2, 60, 100, -300, false, 1}, {2, 60, 100, 1, false, 100},     {2, 60, 100, -3, false, 99},
        {2, 60, 100, 80, true, 127},
    };
    for (const auto& c : cases)
        EXPECT_EQ (keyGestureValue (c.kind, c.note, c.velocity, c.rise, c.shift), c.expected)
            << c.kind << " " << c.rise << " " << c.shift;

    Step step;
    step.notes[1] = 64;
    // The note gesture writes only the first note, and a velocity of 0 is stored as 1.
    applyKeyGestureValue (step, KeyGestureKind::note, 70);
    applyKeyGestureValue (step, KeyGestureKind::velocity, 0);
    EXPECT_EQ (step.notes[0], 70);
    EXPECT_EQ (step.notes[1], 64);
    EXPECT_EQ (step.velocity, 1);

    // Notes are named with 60 as C3 and steps shown 1-based: step index 4 is step 5, 127 is step
    // 128.
    EXPECT_EQ (keyGestureStatusText (KeyGestureKind::note, 61, 4), "note C#3 on step 5");
    EXPECT_EQ (keyGestureStatusText (KeyGestureKind::velocity, 90, 127), "velocity 90 on step 128");
}
