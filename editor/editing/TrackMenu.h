#pragma once

// The track menu of a track pad: its items, built as a plain menu so it can be
// checked without a window. The editor binds the result to the pad's track.

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/editing/EditClipboard.h"
#include "editor/editing/UndoRecord.h"

namespace ulka
{
namespace TrackMenuItem
{
enum
{
    dismissed = 0,
    toggleMute = 1,
    copyTrack = 2,
    pasteTrack = 3,
    clearTrack = 4,
    undo = 5,
    copySound = 6,
    pasteSound = 7
};
}

// The menu for track 0..7 with its active flag.
juce::PopupMenu buildTrackMenu (int track, bool active, const EditClipboard& clipboard, const UndoRecord& undo);
} // namespace ulka
