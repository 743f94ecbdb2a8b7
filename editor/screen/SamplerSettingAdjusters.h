#pragma once

// The changes a drag or wheel turn makes to the editor's own sampler settings:
// the selected zone and the slicing settings. Each returns the new value.

#include <cstddef>

namespace ulka
{
// The selection moved by n within the zones; unchanged when there are none.
int movedZoneSelection (int selectedZone, int n, std::size_t zoneCount);

int adjustedSliceCount (int sliceCount, int n);       // 2..64
int adjustedSliceBaseNote (int sliceBaseNote, int n); // 0..108
} // namespace ulka
