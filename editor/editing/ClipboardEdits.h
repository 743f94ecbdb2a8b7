#pragma once

// Copy, paste and clear of steps, tracks and track sounds, and the removal of
// a zone, with the undo record they fill (message thread). Each takes the
// track and step it acts on as numbers, so a menu result acts on what was
// chosen when the menu opened. The caller refreshes the panel and screen.

#include "instrument/UlkaProcessor.h"
#include "editor/editing/EditClipboard.h"
#include "editor/editing/UndoRecord.h"

namespace ulka
{
// Copies the step into the clipboard. False when the step is not 0..127.
bool copyStep (UlkaProcessor& processor, EditClipboard& clipboard, int track, int step);

// Overwrites the whole step with the clipboard's step. Not undoable. False
// when nothing was copied or the step is not 0..127.
bool pasteStep (UlkaProcessor& processor, const EditClipboard& clipboard, int track, int step);

// Copies the track (clamped 0..7) into the clipboard.
void copyTrack (UlkaProcessor& processor, EditClipboard& clipboard, int track);

// Overwrites the track with the clipboard's track ("PASTE TRACK", undoable) and
// ends the lock edit; the caller then clears its selected step. False, with
// nothing recorded, when no track was copied.
bool pasteTrack (UlkaProcessor& processor, const EditClipboard& clipboard, UndoRecord& undo, int track);

// Trigs and lock counts of all 128 steps to 0; nothing else changes.
void clearTrackSteps (Track& track) noexcept;

// Clears the track's steps ("CLEAR TRACK", undoable) and ends the lock edit;
// the caller then clears its selected step.
void clearTrack (UlkaProcessor& processor, UndoRecord& undo, int track);

// "Copy the sound": remembers the track, copying no values (the paste reads
// that track's sound when it runs). Returns the status text.
juce::String copySoundOfTrack (EditClipboard& clipboard, int track);

// The sound of clipboard.soundTrack goes onto the track ("PASTE SOUND",
// undoable); the edited track's knobs show it. Returns the status text, or an
// empty string (nothing done, nothing recorded) when no sound was copied or
// it was copied from this very track.
juce::String pasteSoundOntoTrack (UlkaProcessor& processor, const EditClipboard& clipboard, UndoRecord& undo,
                                  int track);

// Removes the zone ("REMOVE ZONE", undoable). When the zone does not exist
// nothing happens and the undo record keeps what it held. True when removed.
bool removeZoneWithUndo (UlkaProcessor& processor, UndoRecord& undo, int zone);

} // namespace ulka
