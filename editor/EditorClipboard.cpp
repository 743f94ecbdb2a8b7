// The clipboard of one step, one track and a track's sound, and the
// single-level undo, bound to the window's selection and refresh.

#include "editor/UlkaEditor.h"

#include "core/UlkaProcessor.h"
#include "editor/ClipboardEdits.h"
#include "editor/UndoOperations.h"

void UlkaEditor::copyStep (int index)
{
    // The index is within the visible page of 16 steps, so page 2, index 3 is step 35.
    ulka::copyStep (processor, *clipboard, getCurrentTrack(), stepPage * 16 + index);
}

void UlkaEditor::pasteStep (int index)
{
    // The panel is refreshed only when the paste reports a change.
    if (ulka::pasteStep (processor, *clipboard, getCurrentTrack(), stepPage * 16 + index))
        refreshPanel();
}

void UlkaEditor::copyTrack()
{
    ulka::copyTrack (processor, *clipboard, getCurrentTrack());
}

void UlkaEditor::pasteTrack()
{
    // A failed paste leaves the selection and the panel as they were.
    if (!ulka::pasteTrack (processor, *clipboard, *undoRecord, getCurrentTrack()))
        return;
    // The whole track was replaced, so the step selection is dropped.
    selectedStep = -1;
    refreshPanel();
}

void UlkaEditor::clearTrack()
{
    // Unlike pasteTrack, clearing always refreshes both the panel and the screen.
    ulka::clearTrack (processor, *undoRecord, getCurrentTrack());
    selectedStep = -1;
    refreshPanel();
    refreshScreen();
}

void UlkaEditor::pasteSoundOntoTrack (int track)
{
    const auto status = ulka::pasteSoundOntoTrack (processor, *clipboard, *undoRecord, track);
    // An empty status means nothing was pasted and nothing is refreshed.
    if (status.isEmpty())
        return;
    statusText = status;
    refreshPanel();
    refreshScreen();
}

void UlkaEditor::undo()
{
    const auto result = ulka::undo (processor, *undoRecord);
    if (result.restored == ulka::UndoRecord::nothing)
        return;
    // Only restores of whole tracks drop the step selection; other restores keep it.
    if (result.restored == ulka::UndoRecord::oneTrack || result.restored == ulka::UndoRecord::allTracks)
        selectedStep = -1;
    if (result.restored == ulka::UndoRecord::zoneList)
    {
        // The zone list may have shrunk, so the selection is clamped to the restored zone count.
        selectedZone = ulka::clampZoneSelection (selectedZone, (int)processor.sampleMap.zones.size());
        waveDisplay.wavePeaksWidth = 0;
    }
    statusText = result.statusText;
    refreshPanel();
    refreshScreen();
}
