#pragma once

// The sampler setup in the host state: a tree of type "sample" with the
// slicing settings and one child per zone, in list order.

#include <juce_data_structures/juce_data_structures.h>

#include "engine/sampler/SampleMap.h"

namespace ulka
{
// Sets the slicing properties of `sample` and replaces its children with the zones.
void writeSampleMap (const SampleMap& map, juce::ValueTree& sample);

// A fresh map from a "sample" tree: every child, whatever its type, is a zone;
// missing properties take the defaults of a new zone.
SampleMap readSampleMap (const juce::ValueTree& sample);
} // namespace ulka
