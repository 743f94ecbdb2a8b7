#pragma once

// Low-frequency oscillator run once per host sample: sine, triangle, square or
// sample and hold, with a linear fade-in for its delay.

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
    float tick (float rateHz, int wave) noexcept;

    // What tick does to the state, for a sample whose output nobody reads.
    void advance (float rateHz) noexcept;
};
} // namespace ulka
