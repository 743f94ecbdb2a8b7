/*
 * Makes the PARAM children of a state tree fit to load and keeps their values in step with the
 * parameters. A child belongs to a parameter when findParameterIndex finds its id property.
 * Children with no id, or an id that names no parameter, are never touched. Every stored value is
 * read through readFiniteNumber, so text, NaN and infinities are handled the same way in
 * sanitising and in readParameterChild.
 */
#include "library/StateParameters.h"

#include <array>
#include <cmath>

#include "core/ParameterLookup.h"

namespace ulka
{
namespace
{
const juce::Identifier kParamType ("PARAM");
const juce::Identifier kId ("id");
const juce::Identifier kValue ("value");
} // namespace

// On a void, object, array or binary value, and on a string containing nan or inf in any case, it
// returns false before result is written. Any other value is converted and then has to be finite.
bool readFiniteNumber (const juce::var& value, double& result)
{
    if (value.isVoid() || value.isUndefined() || value.isObject() || value.isArray() || value.isBinaryData())
        return false;
    if (value.isString())
    {
        const auto text = value.toString().trim();
        if (text.containsIgnoreCase ("nan") || text.containsIgnoreCase ("inf"))
            return false;
        result = text.getDoubleValue();
    }
    else
    {
        result = (double)value;
    }
    return std::isfinite (result);
}

void sanitiseParameterChildren (juce::ValueTree& state, const float (&currentValues)[kNumParameters])
{
    std::array<juce::ValueTree, kNumParameters> kept;
    // Walks backwards so the last child for a parameter is the one kept and earlier ones are
    // removed. Removing child i this way never shifts a child still to be visited.
    for (int i = state.getNumChildren(); --i >= 0;)
    {
        auto child = state.getChild (i);
        const auto* id = child.getPropertyPointer (kId);
        const int index = id != nullptr ? findParameterIndex (id->toString()) : -1;
        if (index < 0)
            continue;
        if (!child.hasType (kParamType) || kept[(size_t)index].isValid())
        {
            state.removeChild (i, nullptr);
            continue;
        }
        kept[(size_t)index] = child;
    }

    for (int index = 0; index < kNumParameters; ++index)
    {
        auto& child = kept[(size_t)index];
        float value = currentValues[index];
        if (!child.isValid())
        {
            child = juce::ValueTree (kParamType);
            child.setProperty (kId, kParameterIds[index], nullptr);
            state.appendChild (child, nullptr);
        }
        else
        {
            double stored = 0.0;
            // A finite double beyond float range would become infinity when cast, so it is clamped
            // to ±1e30 first. sanitiseParameterValue then brings it into the parameter's own
            // range.
            value = readFiniteNumber (child.getProperty (kValue), stored)
                        ? (float)juce::jlimit (-1.0e30, 1.0e30, stored)
                        : parameterSpec (index).defaultValue;
        }
        child.setProperty (kValue, (double)sanitiseParameterValue (index, value), nullptr);
    }
}

void writeParameterValues (juce::ValueTree& state, const float (&values)[kNumParameters])
{
    for (auto child : state)
    {
        if (!child.hasType (kParamType))
            continue;
        const int index = findParameterIndex (child.getProperty (kId).toString());
        if (index >= 0)
            child.setProperty (kValue, (double)values[index], nullptr);
    }
}

double readParameterChild (const juce::ValueTree& state, const juce::String& id, double fallback)
{
    double value = 0.0;
    // With no matching child, getChildWithProperty gives an invalid tree whose property is void,
    // which readFiniteNumber refuses, so the fallback is returned.
    return readFiniteNumber (state.getChildWithProperty (kId, id).getProperty (kValue), value) ? value : fallback;
}
} // namespace ulka
