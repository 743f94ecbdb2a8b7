/*
 * Runs the space effect while a countdown lasts after its last use, then resets it once the
 * countdown expires.
 */
#include "engine/fx/SpaceTail.h"

#include "engine/fx/SpaceProcessor.h"

#include <cmath>

namespace ulka
{
bool SpaceTail::process (SpaceProcessor& space, float* left, float* right, int numSamples, const SpaceParams& params,
                         bool inUse, double sampleRate) noexcept
{
    // Each in-use block restarts the count at 12 seconds of samples (576000 at 48 kHz). A bad rate
    // leaves the count unchanged.
    if (inUse && sampleRate > 0.0 && std::isfinite (sampleRate))
        remainingSamples = (int)(sampleRate * kSeconds);
    if (remainingSamples <= 0 || numSamples <= 0)
        return false;

    space.processBlock (left, right, numSamples, params);
    remainingSamples -= numSamples;
    // The last block may overshoot the count, so it is set back to zero and the processor is
    // reset, which makes the next use start silent.
    if (remainingSamples <= 0)
    {
        remainingSamples = 0;
        space.reset();
    }
    return true;
}
} // namespace ulka
