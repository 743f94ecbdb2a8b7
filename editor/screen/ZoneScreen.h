#pragma once

// The sampler's screen sub-pages: the sample source page (root, loop,
// crossfade, zone choice and slicing settings) and the two zone map pages
// (key range, root, gain and pan; velocity range and tune).

#include "editor/screen/ScreenCellFormat.h"
#include "engine/sampler/SampleZone.h"

#include <cstddef>
#include <vector>

namespace ulka
{
// The editor's sampler settings the source page shows.
struct SliceSettings
{
    int sliceCount = 16;    // 2..64
    int sliceBaseNote = 36; // 0..108
};

// The selected zone as the source page takes it: pulled back to the last zone
// (0 for an empty list); a negative selection counts as the first zone.
int sourcePageZone (int selectedZone, std::size_t zoneCount);

// The selected zone as the zone map pages take it: pulled back to the last
// zone; an empty list leaves it unchanged; a negative selection in a list
// with zones counts as the first zone.
int zoneMapPageZone (int selectedZone, std::size_t zoneCount);

// The sample rate used for frame counts on the screen: the shown sample's rate
// when it is a number above 0, else 44100.
double screenSampleRate (double shownSampleRate);

// A crossfade length in whole milliseconds (truncated) + " ms".
juce::String crossfadeText (int64_t frames, double shownSampleRate);

// "C" near the centre, else "R " or "L " and the percentage to that side.
juce::String panText (float pan);

// The title of a zone map page that shows velocities.
bool isVelocityZonePage (const juce::String& title);

// The source page for `zones`; selectedZone as sourcePageZone gives it.
ScreenCells sourcePageCells (const std::vector<SampleZone>& zones, int selectedZone, const SliceSettings& slicing,
                             double shownSampleRate);

// A zone map page (the velocity page when velocityPage); selectedZone as
// zoneMapPageZone gives it.
ScreenCells zoneMapPageCells (bool velocityPage, const std::vector<SampleZone>& zones, int selectedZone);
} // namespace ulka
