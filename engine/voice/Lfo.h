#pragma once

// Low-frequency oscillator run once per host sample: sine, triangle, square or
// sample and hold, with a linear fade-in for its delay.

#include <cmath>
#include <cstdint>

namespace ulka
{
struct Lfo
{
    float sampleRate = 48000.0f;
    float phase = 0.0f; // 0 <= phase < 1
    float fadeGain = 1.0f;
    float fadeStep = 1.0f;
    float held = 0.0f; // sample-and-hold value, -1 <= held < 1
    uint32_t rng = 0x2545F491u;

    // Starts the fade-in: full level after delaySeconds, at once for 0.
    void startFade (float delaySeconds) noexcept;

    // wave 0 sine, 1 triangle, 2 square, 3 sample and hold; any other value is
    // a sine. A rate of a cycle or more per sample still keeps the phase in 0..1.
    float tick (float rateHz, int wave) noexcept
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

    // What tick does to the state, for a sample whose output nobody reads.
    void advance (float rateHz) noexcept
    {
        phase += rateHz / sampleRate;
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
};
} // namespace ulka
