#pragma once

// The step menu of a trig-row key: its items and what the step items do to a
// step. Built as a plain menu so it can be checked without a window; the
// editor shows it and hands the result back with the target captured here.

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "core/SequencerRecords.h"
#include "editor/editing/StepEdits.h"
#include "editor/editing/EditClipboard.h"
#include "editor/editing/UndoRecord.h"

namespace ulka
{
namespace StepMenuItem
{
enum
{
    dismissed = 0,
    noteTrig = 1,
    accent = 2,
    lockTrig = 3,
    noteFromLastKey = 4,
    clearLocks = 5,
    clearStep = 6,
    copyStep = 7,
    pasteStep = 8,
    copyTrack = 9,
    pasteTrack = 10,
    clearTrack = 11,
    undo = 12
};
}

// The step a menu was opened on, fixed when it opens: the result acts on it
// even when the page or the track changed meanwhile.
struct StepMenuTarget
{
    int track = 0;
    int step = -1; // -1: no step (the key lies past step 128)

    bool isValid() const noexcept { return step >= 0 && step < kNumSteps; }
};

StepMenuTarget makeStepMenuTarget (int track, int stepPage, int indexOnPage) noexcept;

// The menu for a step: its contents, its number 0..127, the last played note
// (clamped for the text), the clipboard and the undo record.
juce::PopupMenu buildStepMenu (const Step& step, int stepNumber, int lastPlayedNote, const EditClipboard& clipboard,
                               const UndoRecord& undo);

// Items 1 to 6 on the step, with the last played note (clamped); item 6
// clears the trigs and the lock count and leaves every other field. Other
// items change nothing. After item 4 the caller also makes the note the
// track's note; after item 6 on the selected step it ends the lock edit and
// clears the selection.
void applyStepMenuEdit (Step& step, int item, int lastPlayedNote) noexcept;
} // namespace ulka
