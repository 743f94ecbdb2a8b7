// The clipboard of one step, one track and a track's sound, and the
// single-level undo, bound to the window's selection and refresh.

#include "editor/window/UlkaEditor.h"

#include "instrument/UlkaProcessor.h"
#include "editor/editing/ClipboardEdits.h"
#include "editor/editing/UndoOperations.h"
#include "editor/sampler/ZoneEdits.h"

void UlkaEditor::copyStep (int index)
{
    // index is the position on the shown 16-step page, so index 3 on stepPage 2 addresses step 35.
    copyStepOf (getCurrentTrack(), stepPage * 16 + index);
}

void UlkaEditor::pasteStep (int index)
{
    pasteStepOf (getCurrentTrack(), stepPage * 16 + index);
}

void UlkaEditor::copyTrack()
{
    copyTrackOf (getCurrentTrack());
}

void UlkaEditor::pasteTrack()
{
    pasteTrackOf (getCurrentTrack());
}

void UlkaEditor::clearTrack()
{
    clearTrackOf (getCurrentTrack());
}

//==============================================================================
void UlkaEditor::copyStepOf (int track, int step)
{
    ulka::copyStep (processor, *clipboard, track, step);
}

void UlkaEditor::pasteStepOf (int track, int step)
{
    // The window refreshes only when pasteStep reports that it changed something.
    if (ulka::pasteStep (processor, *clipboard, track, step))
    {
        refreshPanel();
        refreshScreen();
    }
}

void UlkaEditor::copyTrackOf (int track)
{
    ulka::copyTrack (processor, *clipboard, track);
}

void UlkaEditor::pasteTrackOf (int track)
{
    // The paste also fills undoRecord, which is why it takes the record.
    if (!ulka::pasteTrack (processor, *clipboard, *undoRecord, track))
        return;
    // The paste ended the lock edit, so no step stays selected.
    selectedStep = -1;
    refreshPanel();
    refreshScreen();
}

void UlkaEditor::clearTrackOf (int track)
{
    // The clear is recorded for undo. The window then drops any step selection and refreshes
    // unconditionally.
    ulka::clearTrack (processor, *undoRecord, track);
    selectedStep = -1;
    refreshPanel();
    refreshScreen();
}

void UlkaEditor::pasteSoundOntoTrack (int track)
{
    const auto status = ulka::pasteSoundOntoTrack (processor, *clipboard, *undoRecord, track);
    // An empty status means nothing was pasted, so the window state is left untouched.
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
    // A restored track set can replace the selected step's contents, so the selection is dropped.
    if (result.restored == ulka::UndoRecord::oneTrack || result.restored == ulka::UndoRecord::allTracks)
        selectedStep = -1;
    if (result.restored == ulka::UndoRecord::zoneList)
    {
        // A restored zone list can be shorter than before, so the selection is clamped to it. The
        // wave display's peak width is zeroed.
        selectedZone = ulka::clampZoneIndex (selectedZone, (int)processor.sampleMap.zones.size());
        waveDisplay.wavePeaksWidth = 0;
    }
    statusText = result.statusText;
    refreshPanel();
    refreshScreen();
}
