/*
 * Turns polled readings of F, N, V and P into held-key state and editor callbacks. poll runs each
 * reading through update, which delays releases by the release window. It then reports F, starts
 * or ends the N and V gestures, reports when the trig row becomes blocked or free, and runs the P
 * tap latch. tickGesture carries a running gesture along with the mouse, and beginGesture,
 * continueGesture and endGesture share the gesture fields. Every reading comes through the Inputs
 * functions, and a gesture cannot begin until the editor has set trigKeyAt, stepPage and readStep.
 */
#include "editor/editing/HeldKeys.h"

namespace ulka
{
HeldKeys::Inputs HeldKeys::systemInputs()
{
    Inputs inputs;
    inputs.isKeyDown = [] (int keyCode) { return juce::KeyPress::isKeyCurrentlyDown (keyCode); };
    inputs.mousePosition = []
    {
        auto& desktop = juce::Desktop::getInstance();
        auto position = desktop.getMainMouseSource().getScreenPosition();
        const float scale = desktop.getGlobalScaleFactor();
        if (scale != 1.0f)
            position /= scale;
        return position.roundToInt();
    };
    inputs.milliseconds = [] { return juce::Time::getMillisecondCounter(); };
    inputs.shiftDown = [] { return juce::ModifierKeys::currentModifiers.isShiftDown(); };
    // No text field is known here, so focus never makes keys read as up; a caller needing that
    // supplies its own Inputs.
    inputs.textFieldHasFocus = [] { return false; };
    return inputs;
}

HeldKeys::HeldKeys (Inputs inputs)
    : in (std::move (inputs))
{
}

bool HeldKeys::readKey (int key) const
{
    static constexpr char upper[] = {'F', 'N', 'V', 'P'};
    if (in.textFieldHasFocus && in.textFieldHasFocus())
        return false;
    // The index follows the Key order f, n, v, p; a key counts as down when either its upper-case
    // or lower-case code reads down.
    const char c = upper[key];
    return in.isKeyDown (c) || in.isKeyDown (c - 'A' + 'a');
}

bool HeldKeys::update (KeyState& key, bool reading, juce::uint32 now) const noexcept
{
    if (reading)
    {
        key.releasePending = false;
        if (key.down)
            return false;
        key.down = true;
        return true;
    }

    if (!key.down)
        return false;
    if (!key.releasePending)
    {
        key.releasePending = true;
        key.upSince = now;
    }
    // Unsigned subtraction stays right across the counter wrapping. With a 60 ms window and a
    // first up reading at 1000, a poll at 1030 keeps the key down and one at 1065 releases it.
    // With a window of 0, the first up reading releases at once.
    if (now - key.upSince < releaseWindow)
        return false;
    key.down = false;
    key.releasePending = false;
    return true;
}

juce::Point<int> HeldKeys::mouse() const
{
    return in.mousePosition();
}

bool HeldKeys::poll()
{
    const juce::uint32 now = in.milliseconds();

    if (update (keys[f], readKey (f), now) && onFunction)
        onFunction (keys[f].down);

    // Both readings are taken before either update. When N and V go down in the same poll, V's
    // gesture begins last and wins, since beginGesture ends any running gesture first.
    const bool nReading = readKey (n);
    const bool vReading = readKey (v);
    if (update (keys[n], nReading, now))
    {
        if (keys[n].down)
            beginGesture (KeyGestureKind::note);
        else if (gestureKind == KeyGestureKind::note)
            endGesture();
    }
    if (update (keys[v], vReading, now))
    {
        if (keys[v].down)
            beginGesture (KeyGestureKind::velocity);
        else if (gestureKind == KeyGestureKind::velocity)
            endGesture();
    }
    // onTrigInputBlocked hears only changes, not every poll.
    const bool blocked = keys[n].down || keys[v].down;
    if (blocked != trigBlocked)
    {
        trigBlocked = blocked;
        if (onTrigInputBlocked)
            onTrigInputBlocked (blocked);
    }

    auto& key = keys[p];
    if (!update (key, readKey (p), now))
        return false;

    if (!key.down)
    {
        const juce::uint32 releasedAt = key.upSince;
        // If P was held past the tap time, the release turns holding off. A tap of up to 350 ms
        // leaves holding latched on, unless holding was already on at the press, in which case the
        // tap turns it off. For example, a press at 1000 released at 1200 with holding off stays
        // latched.
        if (releasedAt - pPressTime > kTapMilliseconds || holdWasOn)
            if (onStepHold)
                onStepHold (false);
        return true;
    }

    pPressTime = now;
    // When holding is already on, the press sends nothing and the release decides.
    holdWasOn = isStepHoldOn && isStepHoldOn();
    if (!holdWasOn && onStepHold)
        onStepHold (true);
    return true;
}

void HeldKeys::tickGesture()
{
    // Trying again each tick lets a held N or V start its gesture once the mouse comes over a note
    // step; N is tried before V.
    if (gestureKind != KeyGestureKind::none)
        continueGesture();
    else if (keys[n].down)
        beginGesture (KeyGestureKind::note);
    else if (keys[v].down)
        beginGesture (KeyGestureKind::velocity);
}

void HeldKeys::beginGesture (int kind)
{
    // Ending first means that any failed check below leaves no gesture running.
    endGesture();
    if (gesturesBlocked && gesturesBlocked())
        return;
    if (!trigKeyAt || !stepPage || !readStep)
        return;

    const auto position = mouse();
    const int k = trigKeyAt (position);
    if (k < 0)
        return;
    // Page 2, key 5 gives step 37.
    const int s = stepPage() * 16 + k;
    if (s >= kNumSteps)
        return;

    const Step step = readStep (s);
    // Only a note step with a first note can be edited. Its note and velocity at this moment are
    // the base that every later value is relative to.
    if (step.noteTrig == 0 || step.notes[0] < 0)
        return;

    gestureNote = step.notes[0];
    gestureVelocity = step.velocity;
    gestureKind = kind;
    gestureStep = s;
    gestureAnchorY = position.y;
}

void HeldKeys::continueGesture()
{
    if (gestureKind == KeyGestureKind::none || gestureStep < 0 || !stepPage)
        return;
    // When the shown page has moved off the gesture's step, nothing is sent until that page is
    // back.
    const int k = gestureStep - stepPage() * 16;
    if (k < 0 || k > 15)
        return;

    // Screen y grows downward, so moving up gives a positive rise: anchor 500 with the mouse at
    // 479 gives 21.
    const int rise = gestureAnchorY - mouse().y;
    const bool shift = in.shiftDown && in.shiftDown();
    const int value = keyGestureValue (gestureKind, gestureNote, gestureVelocity, rise, shift);
    // Only changed values reach the editor. endGesture's reset to the int minimum makes the first
    // value of a gesture always differ.
    if (value == gestureLastValue)
        return;
    gestureLastValue = value;
    if (onGestureValue)
        onGestureValue (gestureKind, k, gestureStep, value);
}

void HeldKeys::endGesture() noexcept
{
    gestureKind = KeyGestureKind::none;
    gestureStep = -1;
    gestureLastValue = std::numeric_limits<int>::min();
}
} // namespace ulka
