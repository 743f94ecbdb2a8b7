#pragma once

#include "engine/fx/FxSettings.h"
#include "engine/fx/OnePoleFilters.h"
#include "engine/fx/SmoothedControl.h"

#include <vector>

namespace ulka
{
// The dual delay of the space effect: mono, stereo or ping-pong echoes with a
// tone filter, soft-limited feedback and a slow wow. The lines hold the signal
// at 1/8 level, so a write limited to 1 keeps far from the float range.
class DualDelay
{
public:
    void prepare (double rate);

    // Marks the delay inactive; it clears its lines when it next starts.
    void reset() noexcept;

    // One sample. mono: the input's mono sum; reverbL/R: the reverb's widened
    // output, sent into the lines when routing is 2; smooth: the 20 ms
    // control smoothing coefficient.
    void process (float inR, float mono, float reverbL, float reverbR, const SpaceParams& p, float smooth) noexcept;

    // The last outputs (0.78 x the filtered reads), 0 while off.
    float lastOutL = 0.0f, lastOutR = 0.0f;

    int getLineLength() const noexcept { return (int)line1.size(); }

private:
    void start() noexcept;

    std::vector<float> line1, line2;
    int writeIndex = 0;
    bool active = false;
    float sampleRate = 48000.0f;
    float rateScale = 1.0f;
    OnePoleLowpass toneL, toneR, fbToneL, fbToneR;
    double wowPhase = 0.0;
    SmoothedControl time1, time2, feedback1, feedback2;
};
} // namespace ulka
