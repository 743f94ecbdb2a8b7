#pragma once

#include "engine/fx/OnePoleFilters.h"
#include "engine/fx/SideLimiter.h"

#include <vector>

namespace ulka
{
// Widens the reverb with short Haas-style delays whose length follows the
// room size, with the side signal limited against the mid.
class Widener
{
public:
    void prepare (double rate);
    void reset() noexcept;

    // amount and sizeFraction 0..1.
    void process (float& a, float& b, float amount, float sizeFraction, const SideLimiterTimes& times) noexcept;

private:
    std::vector<float> lineL, lineR;
    int writeIndex = 0;
    float sampleRate = 48000.0f;
    OnePoleLowpass echoToneL, echoToneR;
    OnePoleHighpass airL, airR, echoSideL, echoSideR;
    SideLimiter limiter;
};
} // namespace ulka
