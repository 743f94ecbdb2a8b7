#pragma once

namespace ulka
{
// A control that glides toward its target; the first use after a reset takes
// the target at once.
struct SmoothedControl
{
    float value = 0.0f;
    bool primed = false;

    float next (float target, float coef) noexcept
    {
        if (!primed)
        {
            value = target;
            primed = true;
        }
        else
            value += (target - value) * coef;
        return value;
    }

    void unprime() noexcept { primed = false; }
};
} // namespace ulka
