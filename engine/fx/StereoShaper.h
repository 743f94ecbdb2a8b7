#pragma once

#include "engine/fx/Diffuser.h"
#include "engine/fx/OnePoleFilters.h"
#include "engine/fx/SideLimiter.h"

#include <vector>

namespace ulka
{
// Shapes the stereo image of the reverb: a slowly turning mid/side rotation,
// short cross-fed echoes and a diffused, band-limited side layer held in check
// by a side limiter.
class StereoShaper
{
public:
    void prepare (double rate);
    void reset() noexcept;

    // amount and tilt 0..1; wobble is the slow detune wobble (about -1..1).
    void process (float& a, float& b, float amount, float tilt, float wobble, const SideLimiterTimes& times) noexcept;

private:
    std::vector<float> lineA, lineB;
    int writeIndex = 0;
    float sampleRate = 48000.0f;
    OnePoleLowpass echoToneA, echoToneB;
    OnePoleHighpass sideHighA, sideHighB;
    Diffuser diffuserA, diffuserB;
    OnePoleHighpass layerHigh;
    OnePoleLowpass layerLow, layerTop;
    SideLimiter limiter;
};
} // namespace ulka
