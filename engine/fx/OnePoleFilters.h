#pragma once

#include <cmath>

// One-pole filters of the space effect. Each keeps the cutoff that produced
// its coefficient and recomputes it only when the cutoff moves.

namespace ulka
{
struct OnePoleLowpass
{
    float y = 0.0f;
    float coef = 0.0f;
    float lastCutoff = -1.0f;

    float process (float x, float cutoffHz, float rate) noexcept
    {
        if (std::abs (cutoffHz - lastCutoff) > 0.001f)
        {
            coef = 1.0f - std::exp (-6.2831853f * cutoffHz / rate);
            lastCutoff = cutoffHz;
        }
        y += (x - y) * coef;
        return y;
    }

    // Silence; the next call recomputes the coefficient.
    void reset() noexcept
    {
        y = 0.0f;
        lastCutoff = -1.0f;
    }
};

struct OnePoleHighpass
{
    float prevIn = 0.0f;
    float y = 0.0f;
    float coef = 0.0f;
    float lastCutoff = -1.0f;

    float process (float x, float cutoffHz, float rate) noexcept
    {
        if (std::abs (cutoffHz - lastCutoff) > 0.001f)
        {
            coef = std::exp (-6.2831853f * cutoffHz / rate);
            lastCutoff = cutoffHz;
        }
        y = (x + y - prevIn) * coef;
        prevIn = x;
        return y;
    }

    void reset() noexcept
    {
        prevIn = y = 0.0f;
        lastCutoff = -1.0f;
    }
};
} // namespace ulka
