#pragma once

// The zone at an index of a zone list, for selections that may lie outside it.

#include "engine/sampler/SampleZone.h"

#include <cstddef>
#include <vector>

namespace ulka
{
// The zone at index, or null when the index is outside the list.
inline SampleZone* zoneAt (std::vector<SampleZone>& zones, int index)
{
    return index >= 0 && static_cast<std::size_t> (index) < zones.size() ? &zones[(std::size_t)index] : nullptr;
}

inline const SampleZone* zoneAt (const std::vector<SampleZone>& zones, int index)
{
    return index >= 0 && static_cast<std::size_t> (index) < zones.size() ? &zones[(std::size_t)index] : nullptr;
}
} // namespace ulka
