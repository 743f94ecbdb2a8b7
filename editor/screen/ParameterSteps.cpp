/*
 * Counts a parameter's legal values from its normalised range's interval, falling back to the
 * parameter's own step count.
 */
#include "editor/screen/ParameterSteps.h"

#include <cmath>
#include <limits>

namespace ulka
{
int parameterStepCount (const juce::RangedAudioParameter& parameter)
{
    const auto& range = parameter.getNormalisableRange();
    if (range.interval > 0.0f)
    {
        // A range 0..100 with interval 1 gives floor(100) + 1 = 101 values.
        const double steps = std::floor (((double)range.end - (double)range.start) / (double)range.interval) + 1.0;
        if (std::isfinite (steps) && steps >= 1.0)
            return steps >= (double)std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : (int)steps;
    }
    return parameter.getNumSteps();
}
} // namespace ulka
