/*
 * Changes the current track's length, scale and active flag by n.
 */
#include "editor/screen/TrackFieldAdjusters.h"

#include "editor/screen/FieldClamp.h"

namespace ulka
{
void adjustTrackLength (Track& track, int n)
{
    track.length = static_cast<std::int32_t> (clampField (static_cast<int64_t> (track.length) + n, 1, kNumSteps));
}

void adjustTrackScale (Track& track, int n)
{
    // Scale moves one place per call whatever n's size, and n of 0 counts as down.
    track.scale = static_cast<std::int32_t> (clampField (static_cast<int64_t> (track.scale) + (n > 0 ? 1 : -1), 0, 2));
}

void setTrackActive (Track& track, int n)
{
    track.active = n > 0 ? 1 : 0;
}
} // namespace ulka
