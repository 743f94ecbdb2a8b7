#pragma once

#include "engine/fx/RoomModels.h"

#include <vector>

namespace ulka
{
// The space effect's one-second input line: the pre-delayed signal for the
// tanks and the room's early reflections, both read from it.
class PreDelayLine
{
public:
    void prepare (double rate);
    void reset() noexcept;

    // Writes x and returns the sample from delayMs ago (at least one sample,
    // at most the line).
    float process (float x, float delayMs) noexcept;

    // The room's early reflections at the current write position, panned
    // into left and right (unscaled).
    void earlyReflections (int room, float& left, float& right) const noexcept;

private:
    struct Tap
    {
        double delaySamples;
        float gainLeft, gainRight;
    };

    std::vector<float> line;
    int writeIndex = 0;
    float sampleRate = 48000.0f;
    Tap taps[kNumRooms][kMaxEarlyTaps] = {};
    int numTaps[kNumRooms] = {};
};
} // namespace ulka
