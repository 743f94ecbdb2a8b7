#pragma once

// Texts for float parameter values, as the host and the screen show them.

#include "core/ParameterTable.h"

#include <juce_core/juce_core.h>

namespace ulka
{
// The text of a plain value (in the parameter's own unit) in the given style.
juce::String formatParameterValue (ValueTextStyle style, float value);
} // namespace ulka
