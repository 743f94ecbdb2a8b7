#pragma once

#include "engine/fx/FxSettings.h"

namespace ulka
{
class SpaceProcessor;

// Keeps the space effect running for 12 seconds after the last block in which
// the reverb was switched on or the delay was in use, then resets it and skips
// it until it is needed again.
struct SpaceTail
{
    static constexpr double kSeconds = 12.0;

    int remainingSamples = 0;

    // The counter after prepare: nothing to finish.
    void clear() noexcept { remainingSamples = 0; }

    // One block in place. inUse: "spaceOn" is on or the delay mode is above 0.
    // Returns whether the effect processed the block.
    bool process (SpaceProcessor& space, float* left, float* right, int numSamples, const SpaceParams& params,
                  bool inUse, double sampleRate) noexcept;
};
} // namespace ulka
