#pragma once

// The computer keys that act as held panel keys: F holds FUNC, P holds steps
// (a short tap latches holding on), N and V held over a note step of the trig
// row turn vertical mouse movement into its note or velocity. The keys are
// polled; the key state, the mouse and the clock come through small functions
// so they can be replaced, and the editor learns the results through its
// callbacks. Message thread only.

#include <functional>
#include <limits>

#include <juce_gui_basics/juce_gui_basics.h>

#include "core/SequencerRecords.h"
#include "editor/editing/KeyGesture.h"

namespace ulka
{
class HeldKeys
{
public:
    // A press of P up to this long latches holding on.
    static constexpr juce::uint32 kTapMilliseconds = 350;
#if JUCE_LINUX
    // X turns a held key into release and press pairs: a release counts only
    // when the key still reads up at a later poll this long after.
    static constexpr juce::uint32 kDefaultReleaseWindow = 60;
#else
    static constexpr juce::uint32 kDefaultReleaseWindow = 0;
#endif

    struct Inputs
    {
        std::function<bool (int keyCode)> isKeyDown;     // juce::KeyPress::isKeyCurrentlyDown
        std::function<juce::Point<int>()> mousePosition; // main mouse on the screen, global scale removed
        std::function<juce::uint32()> milliseconds;      // juce::Time::getMillisecondCounter
        std::function<bool()> shiftDown;                 // juce::ModifierKeys::currentModifiers
        std::function<bool()> textFieldHasFocus;         // typing goes to a text field: keys read as up
    };

    // The system's keyboard, mouse and clock; no text field.
    static Inputs systemInputs();

    explicit HeldKeys (Inputs inputs = systemInputs());

    //==============================================================================
    // What the editor supplies.
    std::function<bool()> isStepHoldOn;                     // the LOCK state
    std::function<bool()> gesturesBlocked;                  // mute or pattern mode
    std::function<int()> stepPage;                          // page shown by the trig row, 0..7
    std::function<int (juce::Point<int> screen)> trigKeyAt; // trig-row key 0..15 under a screen point, -1 outside
    std::function<Step (int step)> readStep;                // a step of the current track, read under the lock

    // What the editor is told.
    std::function<void (bool on)> onFunction;              // F went down or up: setFunction
    std::function<void (bool on)> onStepHold;              // setStepHold
    std::function<void (bool blocked)> onTrigInputBlocked; // N or V down: the trig row ignores the mouse
    // A gesture's new value for the step (indexOnPage on the shown page): write
    // it with applyKeyGestureValue, show keyGestureStatusText, refresh the screen.
    std::function<void (int kind, int indexOnPage, int step, int value)> onGestureValue;

    //==============================================================================
    // Reads F, N, V and P. True exactly when P changed state.
    bool poll();

    // The timer's part: continues a running gesture, else begins one while N
    // (first) or V is held.
    void tickGesture();

    void beginGesture (int kind);
    void continueGesture();
    void endGesture() noexcept;

    bool isFDown() const noexcept
    {
        return keys[f].down;
    }
    bool isNDown() const noexcept
    {
        return keys[n].down;
    }
    bool isVDown() const noexcept
    {
        return keys[v].down;
    }
    bool isPDown() const noexcept
    {
        return keys[p].down;
    }
    int getGestureKind() const noexcept
    {
        return gestureKind;
    }
    int getGestureStep() const noexcept
    {
        return gestureStep;
    }

    juce::uint32 releaseWindow = kDefaultReleaseWindow;

private:
    enum Key
    {
        f,
        n,
        v,
        p,
        numKeys
    };

    struct KeyState
    {
        bool down = false;
        bool releasePending = false;
        juce::uint32 upSince = 0;
    };

    bool readKey (int key) const;
    // Applies one reading; true when the held state changed. A release is
    // dated to when the key first read up.
    bool update (KeyState& key, bool reading, juce::uint32 now) const noexcept;
    juce::Point<int> mouse() const;

    Inputs in;
    KeyState keys[numKeys];
    juce::uint32 pPressTime = 0;
    bool holdWasOn = false;
    bool trigBlocked = false;

    int gestureKind = KeyGestureKind::none;
    int gestureStep = -1;
    int gestureAnchorY = 0;
    int gestureNote = 60;
    int gestureVelocity = 100;
    int gestureLastValue = std::numeric_limits<int>::min();
};
} // namespace ulka
