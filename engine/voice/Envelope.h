#pragma once

// Attack-decay-sustain-release envelope with one-pole segments, run once per
// host sample. Its state is public: voices start, release and slide it by
// setting the state directly.

#include <cstdint>

namespace ulka
{
struct Envelope
{
    enum State : int32_t
    {
        idle = 0,
        attack = 1,
        decay = 2,
        sustaining = 3,
        release = 4
    };

    float sampleRate = 48000.0f;
    float value = 0.0f;
    float attackCoef = 1.0f;
    float decayCoef = 1.0f;
    float releaseCoef = 1.0f;
    float sustain = 1.0f;
    float attackTime = -1.0f;
    float decayTime = -1.0f;
    float releaseTime = -1.0f;
    int32_t state = idle;

    // Times in seconds, sustain 0..1. Recomputes the coefficients only when
    // something changed.
    void setTimes (float attackSeconds, float decaySeconds, float sustainLevel, float releaseSeconds) noexcept;

    // Advances one sample and returns the new value.
    float tick() noexcept
    {
        switch (state)
        {
        case attack:
            value += (kAttackTarget - value) * attackCoef;
            if (value >= 1.0f)
            {
                value = 1.0f;
                state = decay;
            }
            break;
        case decay:
            value += (sustain - value) * decayCoef;
            if (value - sustain < kEndThreshold)
            {
                value = sustain;
                state = sustaining;
            }
            break;
        case sustaining:
            value = sustain;
            break;
        case release:
            value -= value * releaseCoef;
            if (value < kEndThreshold)
            {
                value = 0.0f;
                state = idle;
            }
            break;
        default:
            value = 0.0f;
            break;
        }
        return value;
    }

    // The attack aims past full level and stops at 1; decay and release end
    // below this distance from where they head.
    static constexpr float kAttackTarget = 1.3f;
    static constexpr float kEndThreshold = 0.0005f;
};
} // namespace ulka
