#pragma once

#include "engine/fx/OnePoleFilters.h"

#include <vector>

namespace ulka
{
// Settings of one tank step, the same for every line of the tank.
struct TankControls
{
    float decaySec = 1.0f;  // time for the middle band to fall by 60 dB
    float lowRatio = 1.0f;  // how much longer the part below 200 Hz rings
    float highRatio = 1.0f; // how much longer the part above 2500 Hz rings (at most 1)
    float sizeScale = 1.0f; // scales every line's delay
    float depth = 0.0f;     // modulation depth, percent
    float modRate = 0.1f;   // hertz, before each line's multiplier
    float character = 0.5f; // the room's character, 0..1
};

// Eight modulated delay lines mixed by an order-8 Hadamard matrix: a feedback
// delay network with separate decay for lows, mids and highs.
class ReverbTank
{
public:
    static constexpr int kNumLines = 8;

    // delays48k: the lines' delays in samples at 48 kHz; the modulation phase
    // of line i starts at phase0 + i * phaseStep and its rate multiplier is
    // rateMul0 + i * rateMulStep.
    void prepare (double rate, const int (&delays48k)[kNumLines], double phase0, double phaseStep, float rateMul0,
                  float rateMulStep);
    void reset() noexcept;

    // One sample in, the sum of the eight line outputs (scaled by sqrt 8) out.
    float process (float x, const TankControls& c) noexcept;

    int getLineLength() const noexcept { return lines[0].buffer.empty() ? 0 : (int)lines[0].buffer.size(); }

private:
    struct Line
    {
        std::vector<float> buffer;
        float baseDelay = 0.0f;
        int writeIndex = 0;
        OnePoleHighpass lowSplit, highSplit;
        int length = 8; // the delay in whole samples at the current size
        double startPhase = 0.0;
        double modCos = 1.0, modSin = 0.0; // the modulation phase as a point on the unit circle
        float modRateMul = 1.0f;
        float decayGain = 0.0f, lowMul = 1.0f, highMul = 1.0f;
        int cachedLength = -1;
        float cachedDecay = -1.0f, cachedLow = -1.0f, cachedHigh = -1.0f;
    };

    void updateDecay (Line& line, int length, const TankControls& c) const noexcept;

    Line lines[kNumLines];
    float sampleRate = 48000.0f;
    float rateScale = 1.0f;
    float cachedSizeScale = -1.0f;
};
} // namespace ulka
