/*
 * Repairs unpacked records: sanitisePatternSlot runs sanitiseStep over every step of the pattern
 * and sanitiseTrackSound over every sound.
 */
#include "library/RecordSanitising.h"

#include <cmath>

namespace ulka
{
namespace
{
constexpr float kDefaultStepLength = 1.0f;
}

void sanitiseStep (Step& step) noexcept
{
    if (!std::isfinite (step.length))
        step.length = kDefaultStepLength;

    // Only the first count locks are examined, and the valid ones move down over the dropped ones;
    // locks on parameters 3, -1 and 7 leave 3 and 7 in places 0 and 1 with lockCount 2.
    const int count = step.validLockCount();
    int kept = 0;
    for (int i = 0; i < count; ++i)
    {
        const int parameter = step.lockParam[i];
        const float value = step.lockValue[i];
        if (parameter < 0 || parameter >= kNumParameters || !std::isfinite (value))
            continue;
        if (kept != i)
        {
            step.lockParam[kept] = step.lockParam[i];
            step.lockValue[kept] = value;
        }
        ++kept;
    }
    // lockCount is written only when it changes, so a step that needs no repair keeps its bytes.
    if (kept != step.lockCount)
        step.lockCount = kept;
}

void sanitisePattern (Pattern& pattern) noexcept
{
    for (auto& track : pattern.tracks)
        for (auto& step : track.steps)
            sanitiseStep (step);
}

void sanitiseTrackSound (TrackSound& sound) noexcept
{
    for (int i = 0; i < kNumParameters; ++i)
        if (!std::isfinite (sound.values[i]))
            sound.values[i] = sanitiseParameterValue (i, sound.values[i]);
}

void sanitisePatternSlot (PatternSlot& slot) noexcept
{
    sanitisePattern (slot.pattern);
    for (auto& sound : slot.sounds)
        sanitiseTrackSound (sound);
}
} // namespace ulka
