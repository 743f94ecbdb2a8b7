/*
 * Turns drag and wheel movement on screen cells into parameter changes. A divisor scales pixels to
 * units, takeWholeSteps carries the fraction between events, and a stepped or continuous helper
 * gives the new normalised value.
 */
#include "editor/screen/CellDrag.h"

#include "editor/screen/FieldClamp.h"

#include <cmath>

namespace ulka
{
float cellDragDivisor (bool hasParameter, int numSteps, bool hasAction, bool fine)
{
    float divisor = 4.0f;
    if (hasParameter)
        divisor = numSteps >= 1 && numSteps <= 8 ? 18.0f : (numSteps >= 9 && numSteps <= 32 ? 10.0f : 4.0f);
    else if (hasAction)
        divisor = 8.0f;
    return fine ? divisor * 4.0f : divisor;
}

int takeWholeSteps (float& remainder, float amount)
{
    if (!std::isfinite (amount))
        return 0;
    // The sum is taken in double, with a non-finite remainder read as 0. Remainder 0.7 plus amount
    // 1.6 gives 2.3, leaving 0.3; -0.5 plus -0.8 gives -1.3, leaving -0.3.
    const double sum = static_cast<double> (finiteOr (remainder, 0.0f)) + amount;
    remainder = static_cast<float> (sum - std::trunc (sum)); // only the fraction is carried, however large the sum
    return wholeSteps (sum);
}

bool isSteppedParameter (int numSteps, float interval)
{
    // The step count is widened to 64 bits so subtracting 1 cannot wrap. Zero steps, or more than
    // 256, counts as continuous.
    const int64_t last = static_cast<int64_t> (numSteps) - 1;
    return last >= 0 && last <= 255 && interval > 0.0f;
}

float steppedTarget (const juce::NormalisableRange<float>& range, float currentReal, int n)
{
    const float target = currentReal + static_cast<float> (n) * range.interval;
    // snapToLegalValue keeps the moved real value inside the range and on a legal value before it
    // is normalised.
    return range.convertTo0to1 (range.snapToLegalValue (target));
}

float nudgedNormalised (float currentNormalised, float x, bool fine)
{
    // For example, x of 10 moves the value by 0.12, or by 0.015 when fine.
    const double moved = static_cast<double> (currentNormalised) + static_cast<double> (x) * (fine ? 0.0015 : 0.012);
    return static_cast<float> (clampReal (moved, 0.0, 1.0));
}

bool isBipolarRange (const juce::NormalisableRange<float>& range)
{
    return range.start < -0.001f && range.end > 0.001f;
}
} // namespace ulka
