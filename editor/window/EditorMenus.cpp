// The pop-up menus of the trig row's steps and of the track pads. Each menu
// fixes its step or track when it opens; the answer comes later, so it is
// bound to those numbers and to a safe pointer to the window, never to the
// page or track shown at answer time.

#include "editor/window/UlkaEditor.h"

#include "instrument/UlkaProcessor.h"
#include "editor/editing/ClipboardEdits.h"
#include "editor/editing/StepEdits.h"
#include "editor/editing/TrackAccess.h"
#include "editor/editing/TrackMenu.h"

void UlkaEditor::showPopupMenu (juce::PopupMenu& menu, std::function<void (int)> done)
{
    // The target component first: it sets the target area to the whole
    // window, which the mouse position then narrows to the pointer.
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this).withMousePosition(), std::move (done));
}

//==============================================================================
void UlkaEditor::showStepMenu (int index)
{
    // The target is fixed from the track and page shown when the menu opens. An invalid target
    // opens no menu.
    const auto target = ulka::makeStepMenuTarget (getCurrentTrack(), stepPage, index);
    if (!target.isValid())
        return;

    const auto step = ulka::readStepOf (processor, target.track, target.step);
    // The items are built from the step's state, the last played note, the clipboard and the undo
    // record as they stand at open time.
    auto menu = ulka::buildStepMenu (step, target.step, processor.lastPlayedNote.load(), *clipboard, *undoRecord);

    // The answer arrives after the menu closes. If the window has been deleted by then,
    // getComponent returns null and the answer is dropped.
    juce::Component::SafePointer<UlkaEditor> safe (this);
    showMenu (std::move (menu),
              [safe, target] (int item)
              {
                  if (auto* editor = safe.getComponent())
                      editor->handleStepMenuResult (target, item);
              });
}

void UlkaEditor::handleStepMenuResult (const ulka::StepMenuTarget& target, int item)
{
    namespace Item = ulka::StepMenuItem;
    if (!target.isValid())
        return;

    switch (item)
    {
    case Item::noteTrig:
    case Item::accent:
    case Item::lockTrig:
    case Item::noteFromLastKey:
    case Item::clearLocks:
    case Item::clearStep:
    {
        // The last played note is read and clamped at answer time, not open time.
        const int note = ulka::clampNote (processor.lastPlayedNote.load());
        ulka::editStepOf (processor, target.track, target.step,
                          [item, note] (ulka::Step& step) { ulka::applyStepMenuEdit (step, item, note); });
        // Taking the note from the last key also makes that note the track's note in trackNotes.
        if (item == Item::noteFromLastKey)
            trackNotes[target.track] = note;
        // Clearing the step that is selected on the shown track ends the processor's step lock
        // edit and drops the selection.
        if (item == Item::clearStep && target.track == getCurrentTrack() && target.step == selectedStep)
        {
            processor.endStepLockEdit();
            selectedStep = -1;
        }
        refreshPanel();
        refreshScreen();
        break;
    }
    case Item::copyStep:
        copyStepOf (target.track, target.step);
        break;
    case Item::pasteStep:
        pasteStepOf (target.track, target.step);
        break;
    case Item::copyTrack:
        copyTrackOf (target.track);
        break;
    case Item::pasteTrack:
        pasteTrackOf (target.track);
        break;
    case Item::clearTrack:
        clearTrackOf (target.track);
        break;
    case Item::undo:
        undo();
        break;
    default:
        break;
    }
}

//==============================================================================
void UlkaEditor::showTrackMenu (int track)
{
    // The track is clamped and then selected, so the window shows the track that the menu acts on.
    track = juce::jlimit (0, ulka::kNumTracks - 1, track);
    selectTrack (track);

    bool active = true;
    {
        // The active flag is read under tracksLock, the same lock that TrackFields copies are
        // taken under.
        const juce::SpinLock::ScopedLockType lock (processor.tracksLock);
        active = processor.workingPattern.tracks[track].active != 0;
    }
    auto menu = ulka::buildTrackMenu (track, active, *clipboard, *undoRecord);

    juce::Component::SafePointer<UlkaEditor> safe (this);
    showMenu (std::move (menu),
              [safe, track] (int item)
              {
                  if (auto* editor = safe.getComponent())
                      editor->handleTrackMenuResult (track, item);
              });
}

void UlkaEditor::handleTrackMenuResult (int track, int item)
{
    namespace Item = ulka::TrackMenuItem;
    if (track < 0 || track >= ulka::kNumTracks)
        return;

    switch (item)
    {
    case Item::toggleMute:
        // Any nonzero active value becomes 0, and 0 becomes 1.
        ulka::editTrackOf (processor, track, [] (ulka::Track& t) { t.active = t.active != 0 ? 0 : 1; });
        refreshPanel();
        refreshScreen();
        break;
    case Item::copyTrack:
        copyTrackOf (track);
        break;
    case Item::pasteTrack:
        pasteTrackOf (track);
        break;
    case Item::clearTrack:
        clearTrackOf (track);
        break;
    case Item::undo:
        undo();
        break;
    case Item::copySound:
        // Copying a sound only reports a status. Only the screen is refreshed.
        statusText = ulka::copySoundOfTrack (*clipboard, track);
        refreshScreen();
        break;
    case Item::pasteSound:
        pasteSoundOntoTrack (track);
        break;
    default:
        break;
    }
}
