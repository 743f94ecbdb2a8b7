/*
 * Shapes a phase in 0..1 into the chosen wave once per sample, scaled by a linear fade-in gain;
 * the sample-and-hold value is redrawn each time the phase wraps.
 */
#include "engine/Lfo.h"

#include <cmath>

namespace ulka
{
void Lfo::startFade (float delaySeconds) noexcept
{
    fadeGain = 0.0f;
    // E.g. 0.5 s at 48000 Hz steps by 1/24000, reaching full level after 24000 samples.
    fadeStep = delaySeconds > 0.0f ? 1.0f / (delaySeconds * sampleRate) : 1.0f;
}

float Lfo::tick (float rateHz, int wave) noexcept
{
    const float p = phase;
    float out;
    switch (wave)
    {
    case 1:
        out = p < 0.5f ? 4.0f * p - 1.0f : 3.0f - 4.0f * p;
        break;
    case 2:
        out = p < 0.5f ? 1.0f : -1.0f;
        break;
    case 3:
        out = held;
        break;
    default:
        out = std::sin (6.28318530717958647692f * p);
        break;
    }

    advance (rateHz);
    return fadeGain * out;
}

void Lfo::advance (float rateHz) noexcept
{
    phase += rateHz / sampleRate;
    // Negative and multi-cycle steps land back in range: 2.5 becomes 0.5, -0.1 becomes 0.9, with
    // one draw per wrap.
    if (!(phase < 1.0f && phase >= 0.0f))
    {
        phase -= std::floor (phase);
        if (!(phase < 1.0f && phase >= 0.0f)) // rounding up to 1, or not finite
            phase = 0.0f;
        rng ^= rng << 13;
        rng ^= rng >> 17;
        rng ^= rng << 5;
        held = static_cast<float> (static_cast<int32_t> (rng)) * (1.0f / 2147483648.0f);
    }

    if (fadeGain < 1.0f)
        fadeGain = fadeGain + fadeStep < 1.0f ? fadeGain + fadeStep : 1.0f;
}
} // namespace ulka
