/*
 * Carries out the editor's clipboard commands on the processor: a copy reads into EditClipboard,
 * and a paste or clear writes back. Each undoable change saves its undo snapshot before it changes
 * anything, and the track edits then end the step-lock edit. A step paste records no undo.
 */
#include "editor/editing/ClipboardEdits.h"

#include "editor/editing/StepEdits.h"
#include "editor/editing/TrackAccess.h"
#include "editor/editing/UndoOperations.h"

namespace ulka
{
bool copyStep (UlkaProcessor& processor, EditClipboard& clipboard, int track, int step)
{
    // An out-of-range step leaves the clipboard untouched and hasStep as it was.
    if (step < 0 || step >= kNumSteps)
        return false;
    clipboard.step = readStepOf (processor, track, step);
    clipboard.hasStep = true;
    return true;
}

bool pasteStep (UlkaProcessor& processor, const EditClipboard& clipboard, int track, int step)
{
    if (!clipboard.hasStep)
        return false;
    const Step copy = clipboard.step;
    return editStepOf (processor, track, step, [&copy] (Step& s) { s = copy; });
}

void copyTrack (UlkaProcessor& processor, EditClipboard& clipboard, int track)
{
    clipboard.track = readTrackOf (processor, track);
    clipboard.hasTrack = true;
}

bool pasteTrack (UlkaProcessor& processor, const EditClipboard& clipboard, UndoRecord& undo, int track)
{
    if (!clipboard.hasTrack)
        return false;
    // The snapshot is taken before the write, so it holds the track as it was.
    saveUndoTrack (processor, undo, track, "PASTE TRACK");
    writeTrackOf (processor, track, clipboard.track);
    processor.endStepLockEdit();
    return true;
}

void clearTrackSteps (Track& track) noexcept
{
    for (auto& step : track.steps)
        clearStepTrigs (step);
}

void clearTrack (UlkaProcessor& processor, UndoRecord& undo, int track)
{
    saveUndoTrack (processor, undo, track, "CLEAR TRACK");
    editTrackOf (processor, track, [] (Track& t) { clearTrackSteps (t); });
    processor.endStepLockEdit();
}

juce::String copySoundOfTrack (EditClipboard& clipboard, int track)
{
    // Only the number is stored. Example: copy from index 2, then edit track index 2, then paste
    // onto index 5; the paste brings the edited sound.
    clipboard.soundTrack = track;
    return "copied the sound of track " + juce::String (track + 1);
}

juce::String pasteSoundOntoTrack (UlkaProcessor& processor, const EditClipboard& clipboard, UndoRecord& undo, int track)
{
    const int source = clipboard.soundTrack;
    // -1 means nothing was copied. A paste onto the source track itself returns empty as well,
    // before any undo is recorded.
    if (source < 0 || source == track)
        return {};

    saveUndoSound (processor, undo, track);
    processor.copyTrackSound (source, track);
    return "pasted the sound of track " + juce::String (source + 1) + " onto track " + juce::String (track + 1);
}

bool removeZoneWithUndo (UlkaProcessor& processor, UndoRecord& undo, int zone)
{
    // The zone is checked before saveUndoZones, so an invalid zone leaves the undo record as it
    // was.
    if (zone < 0 || zone >= (int)processor.sampleMap.zones.size())
        return false;
    saveUndoZones (processor, undo, "REMOVE ZONE");
    processor.removeZone (zone);
    return true;
}

} // namespace ulka
