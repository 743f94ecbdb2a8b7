#pragma once

// Band-limited step helpers shared by the oscillators and the sub oscillator.

#include <cmath>

namespace ulka
{
inline float frac (float x) noexcept
{
    return x - std::floor (x);
}

// Polynomial correction of a unit step at phase 0, dt the phase increment.
inline float polyBlep (float t, float dt) noexcept
{
    if (t < dt)
    {
        const float x = t / dt;
        return 2.0f * x - x * x - 1.0f;
    }
    if (t > 1.0f - dt)
    {
        const float x = (t - 1.0f) / dt;
        return x * x + 2.0f * x + 1.0f;
    }
    return 0.0f;
}

// A band-limited saw at `multiple` times the phase's rate, or 0 when that saw
// would reach too close to half the sample rate.
inline float bandLimitedSaw (float phase, float dt, float multiple) noexcept
{
    const float mdt = multiple * dt;
    if (mdt > 0.45f)
        return 0.0f;
    const float p = frac (phase * multiple);
    return 2.0f * p - 1.0f - polyBlep (p, mdt);
}
} // namespace ulka
