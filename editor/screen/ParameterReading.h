#pragma once

// What the screen shows of one parameter, read from the parameter tree by the
// caller so that the screen's cell texts can be made from plain values.

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace ulka
{
struct ParameterReading
{
    bool exists = false;     // the parameter tree holds the parameter
    juce::String text;       // its current value text; empty when missing
    float normalised = 0.0f; // its normalised value; 0 when missing
};

// Reads parameter `index` of the table through its ID; a missing parameter or
// an index outside the table gives an empty reading.
ParameterReading readParameter (const juce::AudioProcessorValueTreeState& state, int index);

// Reads parameters by index (the screen asks only for those its cells show).
using ParameterReader = std::function<ParameterReading (int index)>;

// Raw (not normalised) parameter values by index.
using RawValueReader = std::function<float (int index)>;
} // namespace ulka
