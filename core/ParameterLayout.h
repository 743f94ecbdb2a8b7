#pragma once

// The host-visible parameters, built from the parameter table.

#include "core/ParameterLookup.h"
#include "core/ParameterTable.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace ulka
{
// All 208 parameters in the add order, each with version hint 1. Float
// parameters show the value texts of their style; bool and choice parameters
// keep the framework's texts.
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
} // namespace ulka
