// Sequencer editing: every change of a step or a track runs as one small
// function on the record inside the processor, under the tracks lock. The lock
// is a scoped one, so it is released on every path, and it is never held while
// the panel refreshes or a processor operation runs.

#include "editor/window/UlkaEditor.h"

#include "instrument/UlkaProcessor.h"
#include "editor/panel/PanelTexts.h"
#include "editor/editing/StepEdits.h"

namespace
{
// The unsigned cast turns a negative number into a very large one, so one comparison rejects both
// negatives and values of kNumSteps or more.
bool isStepNumber (int step) noexcept
{
    return (unsigned)step < (unsigned)ulka::kNumSteps;
}
} // namespace

// The index is on the shown page of 16 steps, so page 2, index 3 is step 35. An out-of-range step
// returns false without calling fn. Only the panel is refreshed, not the screen.
bool UlkaEditor::editStep (int index, const std::function<void (ulka::Step&)>& fn)
{
    const int step = stepPage * 16 + index;
    if (!isStepNumber (step))
        return false;
    {
        const juce::SpinLock::ScopedLockType lock (processor.tracksLock);
        fn (processor.workingPattern.tracks[getCurrentTrack()].steps[step]);
    }
    refreshPanel();
    return true;
}

// When no step is selected (-1), jmax makes this act on step 0. An empty step first gets a default
// trig on the last played note, so fn always edits a trig.
void UlkaEditor::editSelectedStep (const std::function<void (ulka::Step&)>& fn)
{
    const int step = juce::jmax (selectedStep, 0);
    if (step >= ulka::kNumSteps)
        return;
    // The note is read before the lock is taken, so the atomic load never runs under the spin
    // lock.
    const int note = ulka::clampNote (processor.lastPlayedNote.load());
    {
        const juce::SpinLock::ScopedLockType lock (processor.tracksLock);
        auto& target = processor.workingPattern.tracks[juce::jlimit (0, 7, getCurrentTrack())].steps[step];
        if (ulka::isEmptyStep (target))
            ulka::fillDefaultTrig (target, note, false);
        fn (target);
    }
    // The edited step becomes the selection, so an edit made with nothing selected selects step 0.
    selectedStep = step;
    refreshPanel();
    refreshScreen();
}

void UlkaEditor::editTrack (const std::function<void (ulka::Track&)>& fn)
{
    {
        const juce::SpinLock::ScopedLockType lock (processor.tracksLock);
        fn (processor.workingPattern.tracks[juce::jlimit (0, 7, getCurrentTrack())]);
    }
    refreshPanel();
    refreshScreen();
}

// Under the lock an empty step is filled with the last played note, and that note is remembered as
// the track's note. Without step hold, a step that was already filled is cleared and a newly
// filled one stays filled. With step hold nothing is cleared: the step is selected and the
// processor's lock edit moves to it.
void UlkaEditor::toggleStep (int index)
{
    const int step = stepPage * 16 + index;
    if (!isStepNumber (step))
        return;

    bool wasEmpty = false;
    {
        const juce::SpinLock::ScopedLockType lock (processor.tracksLock);
        auto& target = processor.workingPattern.tracks[getCurrentTrack()].steps[step];
        if (ulka::isEmptyStep (target))
        {
            const int note = ulka::clampNote (processor.lastPlayedNote.load());
            trackNotes[getCurrentTrack()] = note;
            ulka::fillDefaultTrig (target, note, true);
            wasEmpty = true;
        }
    }

    if (!stepHold)
    {
        // clearStep takes the tracks lock itself through editStep, so it runs only after the block
        // above has released it.
        if (!wasEmpty)
            clearStep (index);
        refreshPanel();
        return;
    }

    // The old lock edit is ended before the new one begins, so only one step's lock edit is ever
    // open.
    processor.endStepLockEdit();
    selectedStep = step;
    processor.beginStepLockEdit (step);
    refreshPanel();
    refreshScreen();
}

// This uses the track's remembered note, not the last played one. A step that already has trigs is
// left as it is. The result is editStep's: false when the step is out of range.
bool UlkaEditor::fillStep (int index)
{
    const int note = ulka::clampNote (trackNotes[getCurrentTrack()]);
    return editStep (index,
                     [note] (ulka::Step& step)
                     {
                         if (ulka::isEmptyStep (step))
                             ulka::fillDefaultTrig (step, note, true);
                     });
}

bool UlkaEditor::toggleStepAccent (int index)
{
    return editStep (index, [] (ulka::Step& step) { ulka::toggleStepAccent (step); });
}

void UlkaEditor::nudgeStep (int index, int delta, bool octave, bool velocityMode)
{
    // An octave nudge moves by 12 semitones per unit, so a delta of -1 becomes -12.
    const int shift = octave ? delta * 12 : delta;
    int reportedNote = -1;
    editStep (index,
              [&] (ulka::Step& step)
              {
                  if (velocityMode)
                      ulka::nudgeStepVelocity (step, delta);
                  else
                      reportedNote = ulka::transposeStepNotes (step, shift);
              });
    // reportedNote stays -1 in velocity mode or when the transpose reports no note, and then the
    // track's remembered note is kept.
    if (reportedNote >= 0)
        trackNotes[getCurrentTrack()] = reportedNote;
}

void UlkaEditor::clearStep (int index)
{
    const int page = stepPage;
    editStep (index, [] (ulka::Step& step) { ulka::clearStepTrigs (step); });
    // The shown-page index is turned back into a step number. If the cleared step was selected,
    // its lock edit is ended and the selection dropped.
    if (index + page * 16 == selectedStep)
    {
        processor.endStepLockEdit();
        selectedStep = -1;
    }
    refreshPanel();
}

void UlkaEditor::selectStep (int step)
{
    if (!isStepNumber (step))
        return;
    selectedStep = step;
    // The shown page follows the step: step 37 selects page 2.
    stepPage = step / 16;
    // The processor's lock edit moves to the new step only while step hold is on.
    if (stepHold)
    {
        processor.endStepLockEdit();
        processor.beginStepLockEdit (step);
    }
    refreshPanel();
    refreshScreen();
}

void UlkaEditor::selectTrack (int track)
{
    track = juce::jlimit (0, ulka::kNumTracks - 1, track);
    trackPads.selectedTrack = track;
    // A note or velocity gesture belongs to the track it began on.
    heldKeys.endGesture();
    // Any selected step belonged to the previous track, so the selection and its lock edit end
    // before the processor switches.
    selectedStep = -1;
    processor.endStepLockEdit();
    processor.selectTrack (track);
    refreshPanel();
    trackPads.repaint();
}

int UlkaEditor::countStepPages()
{
    // One try only: the audio thread may hold the lock, and a page change
    // never waits for it.
    const juce::SpinLock::ScopedTryLockType lock (processor.tracksLock);
    // A busy lock reports a single page, so the caller clamps to page 0 this time.
    if (!lock.isLocked())
        return 1;
    return ulka::stepPageCount (processor.workingPattern.tracks[juce::jlimit (0, 7, getCurrentTrack())].length);
}

void UlkaEditor::setStepPage (int page)
{
    const int count = countStepPages();
    // count is at least 1, so the range 0..count-1 is never empty.
    stepPage = juce::jlimit (0, count - 1, page);
    refreshPanel();
    refreshScreen();
}

void UlkaEditor::setStepHold (bool on)
{
    stepHold = on;
    if (lockKey.lit != on)
    {
        lockKey.lit = on;
        lockKey.repaint();
    }
    // Leaving step hold ends the lock edit and drops the selection, which only means anything
    // while hold is on.
    if (!on)
    {
        processor.endStepLockEdit();
        selectedStep = -1;
    }
    refreshPanel();
    refreshScreen();
}

void UlkaEditor::setFunction (bool on)
{
    functionOn = on;
    if (functionKey.lit != on)
    {
        functionKey.lit = on;
        functionKey.repaint();
    }
    transportKeys.functionMode = on;
    transportKeys.repaint();
}

void UlkaEditor::setMuteMode (bool on)
{
    muteMode = on;
    // Mute and pattern modes exclude each other. The nested call passes false, so it never calls
    // back into this one.
    if (on && patternMode)
        setPatternMode (false);
    if (muteKey.lit != on)
    {
        muteKey.lit = on;
        muteKey.repaint();
    }
    trigRow.muteView = on;
    statusText = on ? "mute: the trig row is the eight tracks" : "";
    refreshPanel();
    refreshScreen();
}

void UlkaEditor::setPatternMode (bool on)
{
    patternMode = on;
    if (on && muteMode)
        setMuteMode (false);
    if (patternKey.lit != on)
    {
        patternKey.lit = on;
        patternKey.repaint();
    }
    trigRow.patternView = on;
    // Banks hold 16 patterns, so pattern 37 gives bank 2, clamped to 0..7.
    bank = juce::jlimit (0, 7, processor.currentPattern.load() / 16);
    statusText = on ? "pattern: the trig row is the sixteen of this bank" : "";
    refreshPanel();
    refreshScreen();
}
