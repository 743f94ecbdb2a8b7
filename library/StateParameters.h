#pragma once

// The parameter children of a state tree (type "PARAM", properties "id" and
// "value"), made safe before the value tree state takes them over.

#include <juce_data_structures/juce_data_structures.h>

#include "core/ParameterTable.h"

namespace ulka
{
// A property as a number: false when it is missing or not a finite number.
bool readFiniteNumber (const juce::var& value, double& result);

// After this every parameter has exactly one child, of type "PARAM", whose
// "value" is a finite number in the parameter's range: a value that is not a
// finite number becomes the default (as a missing value does), a missing
// parameter gets a child with its current value (so the next save writes it),
// the earlier of two children for one parameter is removed (the later one is
// the one that counts), and children of another type that carry a parameter's
// ID, which the value tree state would take for parameters, are removed.
void sanitiseParameterChildren (juce::ValueTree& state, const float (&currentValues)[kNumParameters]);

// Writes the given values into the parameter children.
void writeParameterValues (juce::ValueTree& state, const float (&values)[kNumParameters]);

// The value of the parameter child with this ID as a number, or the fallback.
double readParameterChild (const juce::ValueTree& state, const juce::String& id, double fallback);
} // namespace ulka
