/*
 * Sets the fade-in's per-sample step so full level comes after the delay.
 */
#include "engine/voice/Lfo.h"

#include <cmath>

namespace ulka
{
void Lfo::startFade (float delaySeconds) noexcept
{
    fadeGain = 0.0f;
    fadeStep = delaySeconds > 0.0f ? 1.0f / (delaySeconds * sampleRate) : 1.0f;
}
} // namespace ulka
