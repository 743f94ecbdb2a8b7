// The computer keys held over the window (F, N, V, P) and the note and
// velocity gesture they start. The keys themselves are read by
// ulka::HeldKeys; this file connects its results to the window.

#include "editor/window/UlkaEditor.h"

#include "instrument/UlkaProcessor.h"
#include "editor/editing/KeyGesture.h"
#include "editor/editing/TextEntryFocus.h"
#include "editor/editing/TrackAccess.h"

void UlkaEditor::wireHeldKeys()
{
    auto inputs = ulka::HeldKeys::systemInputs();
    inputs.textFieldHasFocus = [] { return ulka::isTypingIntoText (juce::Component::getCurrentlyFocusedComponent()); };
    useHeldKeyInputs (std::move (inputs));
}

void UlkaEditor::useHeldKeyInputs (ulka::HeldKeys::Inputs inputs)
{
    heldKeys = ulka::HeldKeys (std::move (inputs));

    heldKeys.isStepHoldOn = [this] { return stepHold; };
    heldKeys.gesturesBlocked = [this] { return muteMode || patternMode; };
    heldKeys.stepPage = [this] { return stepPage; };
    heldKeys.trigKeyAt = [this] (juce::Point<int> screenPoint)
    { return trigRow.stepAt (trigRow.getLocalPoint (nullptr, screenPoint)); };
    heldKeys.readStep = [this] (int step) { return ulka::readStepOf (processor, getCurrentTrack(), step); };

    heldKeys.onFunction = [this] (bool on) { setFunction (on); };
    heldKeys.onStepHold = [this] (bool on) { setStepHold (on); };
    heldKeys.onTrigInputBlocked = [this] (bool blocked) { trigRow.inputBlocked = blocked; };
    heldKeys.onGestureValue = [this] (int kind, int indexOnPage, int step, int value)
    {
        editStep (indexOnPage, [kind, value] (ulka::Step& s) { ulka::applyKeyGestureValue (s, kind, value); });
        statusText = ulka::keyGestureStatusText (kind, value, step);
        refreshScreen();
    };
}

bool UlkaEditor::pollHeldKeys()
{
    return heldKeys.poll();
}

void UlkaEditor::continueHeldKeyGesture()
{
    heldKeys.tickGesture();
}
