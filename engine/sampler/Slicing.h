#pragma once

// Cutting one decoded sample into consecutive slices laid out one key each.
// A marker is a frame index where a slice starts; a marker list is ascending
// and starts with 0. Message thread.

#include "engine/sampler/LoadedSample.h"
#include "engine/sampler/SampleZone.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ulka
{
static constexpr int kMaxSlices = 64;

// Onsets found as jumps in the loudness curve: 0 plus at most 63 onsets, at
// least one hop (about 4 ms) apart.
std::vector<int64_t> detectTransients (const LoadedSample& sample);

// `count` slices of equal length (1 to 64, and never more than there are
// frames, so the markers always ascend).
std::vector<int64_t> equalSlices (int64_t frames, int count);

// One zone per marker (at most 64) on consecutive keys from baseKey (keys past
// 127 all land on 127); the last slice ends at the end of the sample.
std::vector<SampleZone> makeSliceZones (const std::string& path, const std::vector<int64_t>& markers, int64_t frames,
                                        int baseKey);
} // namespace ulka
