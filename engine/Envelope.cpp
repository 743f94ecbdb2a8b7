#include "engine/Envelope.h"

#include <cmath>

namespace ulka
{
namespace
{
// The attack aims past full level and stops at 1: with this many time
// constants per attack time it arrives exactly at the attack time.
constexpr float kAttackTarget = 1.3f;
constexpr float kAttackTimeConstants = 1.4663f;
// Decay and release cover this many time constants (down to 1 %).
constexpr float kFallTimeConstants = 4.6f;
constexpr float kEndThreshold = 0.0005f;

float coefficient (float sampleRate, float seconds, float timeConstants) noexcept
{
    const float n = sampleRate * seconds;
    // 1 - e^-x, written so that long times keep their precision.
    return n < 1.0f ? 1.0f : -std::expm1 (-timeConstants / n);
}
} // namespace

void Envelope::setTimes (float attackSeconds, float decaySeconds, float sustainLevel, float releaseSeconds) noexcept
{
    if (attackSeconds == attackTime && decaySeconds == decayTime && releaseSeconds == releaseTime &&
        sustainLevel == sustain)
        return;
    attackTime = attackSeconds;
    decayTime = decaySeconds;
    releaseTime = releaseSeconds;
    attackCoef = coefficient (sampleRate, attackSeconds, kAttackTimeConstants);
    decayCoef = coefficient (sampleRate, decaySeconds, kFallTimeConstants);
    releaseCoef = coefficient (sampleRate, releaseSeconds, kFallTimeConstants);
    sustain = sustainLevel;
}

float Envelope::tick() noexcept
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
} // namespace ulka
