#pragma once

#include <cmath>

namespace ulka
{
// Envelope times of the side limiters, shared by both.
struct SideLimiterTimes
{
    float attack = 1.0f;
    float release = 1.0f;
    float smooth = 1.0f;
};

// Keeps the side signal within a ratio of the mid signal's envelope.
struct SideLimiter
{
    float envMid = 0.0f;
    float envSide = 0.0f;
    float gain = 1.0f;

    void reset() noexcept
    {
        envMid = envSide = 0.0f;
        gain = 1.0f;
    }

    float limit (float mid, float side, float ratio, const SideLimiterTimes& t) noexcept
    {
        follow (envMid, std::abs (mid), t);
        follow (envSide, std::abs (side), t);
        const float allowed = envMid * ratio + 0.018f;
        const float target = envSide > allowed ? allowed / envSide : 1.0f;
        gain += (target - gain) * t.smooth;
        return gain * side;
    }

private:
    static void follow (float& env, float level, const SideLimiterTimes& t) noexcept
    {
        if (level > env)
            env += (level - env) * t.attack;
        else
            env -= env * t.release;
    }
};
} // namespace ulka
