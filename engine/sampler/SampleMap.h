#pragma once

// The processor's editable sampler setup: the zone list in lookup order (the
// first matching zone wins) and the settings of the last slicing. The decoded
// sample pointers of these zones are not used for playback; the sample engine
// fills its own copy.

#include "engine/sampler/SampleZone.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ulka
{
struct SampleMap
{
    static constexpr int32_t kDefaultSliceBaseNote = 36;

    std::vector<SampleZone> zones;
    std::string sliceSourcePath;       // the file sliced last
    std::vector<int64_t> sliceMarkers; // slice start frames, ascending, the first 0
    int32_t sliceBaseNote = kDefaultSliceBaseNote;
};
} // namespace ulka
