/*
 * Looks up one parameter by its table ID and copies its value text and normalised value into a
 * plain reading the screen can use.
 */
#include "editor/screen/ParameterReading.h"

#include "core/ParameterTable.h"

namespace ulka
{
ParameterReading readParameter (const juce::AudioProcessorValueTreeState& state, int index)
{
    if (index < 0 || index >= kNumParameters)
        return {};
    const auto* parameter = state.getParameter (kParameterIds[index]);
    if (parameter == nullptr)
        return {};
    return {true, parameter->getCurrentValueAsText(), parameter->getValue()};
}
} // namespace ulka
