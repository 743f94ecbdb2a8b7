#pragma once

// The sequencer track sub-page: four sequencer parameters and the current
// track's length, scale and on/off switch.

#include "core/SequencerRecords.h"
#include "editor/screen/ParameterScreen.h"

namespace ulka
{
// The track fields the screen shows, copied out under the tracks lock.
struct TrackFields
{
    int trackIndex = 0; // 0..7
    int length = 16;    // 1..128
    int scale = 1;      // 0..2
    bool active = true;
};

// The current track clamped to the pattern's tracks.
int shownTrackIndex (int currentTrack);

// The fields of `track`, limited to what the screen can show.
TrackFields trackFieldsOf (const Track& track, int trackIndex);

// The cells of the track sub-page: cells 0..3 are the sub-page's parameter cells
// (never dimmed; inactive when the parameter is missing), then LENGTH, SCALE,
// the track switch and CLEAR.
ScreenCells trackScreenCells (const panel::SubPageSpec& spec, const TrackFields& fields,
                              const ParameterScreenInputs& inputs);
} // namespace ulka
