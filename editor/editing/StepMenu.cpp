/*
 * Builds a trig-row key's popup menu from the step's state, fixes the step it was opened on, and
 * applies the items that change only the step record. Which items are enabled follows the step and
 * the clipboard. Accent needs a note trig, clearing locks needs some locks, and pasting needs
 * clipboard content. Undo appears only when there is something to undo.
 */
#include "editor/editing/StepMenu.h"

#include "editor/screen/ScreenCellFormat.h"

namespace ulka
{
StepMenuTarget makeStepMenuTarget (int track, int stepPage, int indexOnPage) noexcept
{
    StepMenuTarget target;
    target.track = juce::jlimit (0, kNumTracks - 1, track);
    // Page 7, key 15 gives step 127. Page 8 gives 128, which is stored as -1, so isValid fails.
    const int s = stepPage * 16 + indexOnPage;
    target.step = (s >= 0 && s < kNumSteps) ? s : -1;
    return target;
}

juce::PopupMenu buildStepMenu (const Step& step, int stepNumber, int lastPlayedNote, const EditClipboard& clipboard,
                               const UndoRecord& undo)
{
    const bool noteOn = step.noteTrig != 0;
    juce::PopupMenu menu;
    menu.addSectionHeader ("Step " + juce::String (stepNumber + 1));
    menu.addItem (StepMenuItem::noteTrig, "Note trig", true, noteOn);
    menu.addItem (StepMenuItem::accent, "Accent", noteOn, noteOn && step.accent != 0);
    menu.addItem (StepMenuItem::lockTrig, "Lock trig (locks, no note)", true, step.lockTrig != 0);
    menu.addSeparator();
    // The note is clamped here as in applyStepMenuEdit, so the name shown matches the note
    // written.
    menu.addItem (StepMenuItem::noteFromLastKey,
                  "Set the note from the last key played (" + noteNameText (clampNote (lastPlayedNote)) + ")");
    menu.addItem (StepMenuItem::clearLocks, "Clear the locks", step.lockCount > 0);
    menu.addItem (StepMenuItem::clearStep, "Clear the step", noteOn || step.lockTrig != 0 || step.lockCount > 0);
    menu.addSeparator();
    menu.addItem (StepMenuItem::copyStep, "Copy this step");
    menu.addItem (StepMenuItem::pasteStep, "Paste onto this step", clipboard.hasStep);
    menu.addSeparator();
    menu.addItem (StepMenuItem::copyTrack, "Copy the whole track");
    menu.addItem (StepMenuItem::pasteTrack, "Paste the whole track", clipboard.hasTrack);
    menu.addItem (StepMenuItem::clearTrack, "Clear the whole track");
    if (undo.canUndo())
        menu.addItem (StepMenuItem::undo, undo.menuText());
    return menu;
}

void applyStepMenuEdit (Step& step, int item, int lastPlayedNote) noexcept
{
    const auto n = static_cast<std::int8_t> (clampNote (lastPlayedNote));
    switch (item)
    {
    case StepMenuItem::noteTrig:
        // Turning a trig on over a step with no first note gives it the last played note; an
        // existing note is kept.
        if (step.noteTrig == 0 && step.notes[0] < 0)
            step.notes[0] = n;
        step.noteTrig = step.noteTrig != 0 ? 0 : 1;
        break;
    case StepMenuItem::accent:
        toggleStepAccent (step);
        break;
    case StepMenuItem::lockTrig:
        step.lockTrig = step.lockTrig != 0 ? 0 : 1;
        break;
    case StepMenuItem::noteFromLastKey:
        step.notes[0] = n;
        for (int i = 1; i < kNotesPerStep; ++i)
            step.notes[i] = -1;
        // A step with no trigs gains a note trig. A lock-only step keeps just its lock trig.
        if (isEmptyStep (step))
            step.noteTrig = 1;
        break;
    case StepMenuItem::clearLocks:
        step.lockCount = 0;
        break;
    case StepMenuItem::clearStep:
        clearStepTrigs (step);
        break;
    // The copy, paste, track and undo items leave the step alone.
    default:
        break;
    }
}
} // namespace ulka
