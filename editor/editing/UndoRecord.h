#pragma once

// The editor's single-level undo: one record holding one track, the zone list,
// one track sound or all eight tracks, and what it would restore. Every
// undoable action replaces the whole record, whatever it held.

#include <memory>
#include <vector>

#include <juce_core/juce_core.h>

#include "core/SequencerRecords.h"
#include "engine/sampler/SampleZone.h"

namespace ulka
{
struct UndoRecord
{
    enum Kind
    {
        nothing = 0,
        oneTrack = 1,
        zoneList = 2,
        oneSound = 3,
        allTracks = 4
    };

    int kind = nothing;
    int track = -1; // the track whose copy trackCopy holds
    Track trackCopy;
    std::vector<SampleZone> zones;
    int soundTrack = -1; // the track whose sound `sound` holds
    TrackSound sound;
    std::unique_ptr<Pattern> pattern; // made on first use, then reused
    juce::String description;         // upper case: "PASTE TRACK", "CLEAR TRACK", ...

    bool canUndo() const noexcept { return kind != nothing; }

    // The menus' item text: "Undo " and the description in lower case.
    juce::String menuText() const { return "Undo " + description.toLowerCase(); }
};
} // namespace ulka
