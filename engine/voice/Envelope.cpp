#include "engine/voice/Envelope.h"

#include <cmath>

namespace ulka
{
namespace
{
// The attack, aiming past full level and stopping at 1, arrives exactly at
// the attack time with this many time constants per attack time.
constexpr float kAttackTimeConstants = 1.4663f;
// Decay and release cover this many time constants (down to 1 %).
constexpr float kFallTimeConstants = 4.6f;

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
} // namespace ulka
