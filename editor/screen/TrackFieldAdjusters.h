#pragma once

// The changes a drag or wheel turn makes to the current track's fields; each
// takes the track and a whole number of steps n (positive: up).

#include "core/SequencerRecords.h"

namespace ulka
{
void adjustTrackLength (Track& track, int n); // 1..128
void adjustTrackScale (Track& track, int n);  // one place up when n > 0, else down; 0..2
void setTrackActive (Track& track, int n);    // on when n > 0
} // namespace ulka
