#pragma once

// Filling and restoring the editor's undo record (message thread). Tracks are
// copied under the processor's tracks lock, sounds through the processor's
// own sound calls; the two locks are never held together.

#include "instrument/UlkaProcessor.h"
#include "editor/editing/UndoRecord.h"

namespace ulka
{
// The track (clamped 0..7) goes into the record.
void saveUndoTrack (UlkaProcessor& processor, UndoRecord& undo, int track, const juce::String& description);
// The processor's whole zone list goes into the record.
void saveUndoZones (UlkaProcessor& processor, UndoRecord& undo, const juce::String& description);
// The track's sound (clamped 0..7, live values captured first); "PASTE SOUND".
void saveUndoSound (UlkaProcessor& processor, UndoRecord& undo, int track);
// All eight tracks of the working pattern; "RANDOM".
void saveUndoPattern (UlkaProcessor& processor, UndoRecord& undo);

struct UndoResult
{
    int restored = UndoRecord::nothing; // the kind put back, nothing when nothing happened
    juce::String statusText;            // "undone: " and the description in lower case
};

// Puts the record back and empties it (the saved copies stay until overwritten).
// Tracks and patterns: under the tracks lock, then the lock edit ends; the
// editor clears its selected step. Zones: the list is replaced and handed to
// the sample engine; the editor clamps its selected zone and rebuilds the
// waveform. Sound: written through UlkaProcessor::writeTrackSound, so the
// edited track's knobs show it. A record whose track is out of range stays.
UndoResult undo (UlkaProcessor& processor, UndoRecord& undo);
} // namespace ulka
