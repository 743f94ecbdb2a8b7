/*
 * Builds the host parameter set from the parameter table, one parameter per row, in the add order.
 * Boolean and choice rows become the framework's bool and choice parameters with the table
 * default. Continuous rows become float parameters. Their skew places the spec's centre value at
 * mid-travel, and their value text comes from formatParameterValue with the row's style.
 */
#include "core/ParameterLayout.h"

#include "core/ValueText.h"

#include <cmath>
#include <memory>

namespace ulka
{
namespace
{
constexpr int kVersionHint = 1;

// Puts the centre value at the middle of the control; 1 for a linear range.
float skewOf (const ParameterSpec& spec)
{
    if (spec.centre == 0.0f)
        return 1.0f;
    // Example: cutoff runs 20..20000 with centre 1000, so the proportion is 980/19980 ≈ 0.049 and
    // the skew is ln 0.5 / ln 0.049 ≈ 0.23; raising 0.049 to 0.23 gives 0.5.
    return std::log (0.5f) / std::log ((spec.centre - spec.start) / (spec.end - spec.start));
}

std::unique_ptr<juce::RangedAudioParameter> makeParameter (int index)
{
    const auto& spec = parameterSpec (index);
    const juce::ParameterID id{kParameterIds[index], kVersionHint};
    const juce::String name (kParameterNames[index]);

    switch (spec.kind)
    {
    case ParameterKind::boolean:
        return std::make_unique<juce::AudioParameterBool> (id, name, spec.defaultValue >= 0.5f);

    case ParameterKind::choice:
    {
        juce::StringArray choices;
        for (int i = 0; i < spec.numChoices; ++i)
            choices.add (spec.choices[i]);
        // The default index is rounded from the spec's float default.
        return std::make_unique<juce::AudioParameterChoice> (id, name, choices, juce::roundToInt (spec.defaultValue));
    }

    case ParameterKind::continuous:
        break;
    }

    const juce::NormalisableRange<float> range (spec.start, spec.end, spec.step, skewOf (spec), false);
    const auto style = spec.style;
    const auto attributes = juce::AudioParameterFloatAttributes().withStringFromValueFunction (
        [style] (float value, int) { return formatParameterValue (style, value); });
    return std::make_unique<juce::AudioParameterFloat> (id, name, range, spec.defaultValue, attributes);
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    for (const int index : parameterAddOrder())
        layout.add (makeParameter (index));
    return layout;
}
} // namespace ulka
