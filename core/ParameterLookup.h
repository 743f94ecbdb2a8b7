#pragma once

// From a parameter ID to its index, and the order in which the parameters are
// handed to the host (which differs from the index order).

#include "core/ParameterTable.h"

#include <array>

#include <juce_core/juce_core.h>

namespace ulka
{
// Index (0..207) of the parameter with exactly this ID (case-sensitive), or -1.
int findParameterIndex (const juce::String& id);

// Parameter indices in the order the layout adds them: 0..133, 138..181,
// 134..137, 207, 182..206.
const std::array<int, kNumParameters>& parameterAddOrder() noexcept;
} // namespace ulka
