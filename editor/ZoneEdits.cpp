/*
 * Performs the zone-key edits in 64-bit arithmetic and bounds every result with clampOrdered,
 * where the lower bound wins whenever the bounds cross. Each partner key is clamped into 0..127
 * before it serves as a bound. As a result, records with inverted or out-of-range keys still end
 * with keys in 0..127, and int32 sums cannot overflow.
 */
#include "editor/ZoneEdits.h"

#include <algorithm>
#include <limits>

namespace ulka
{
namespace
{
constexpr int64_t kTopKey = 127;

int64_t keyInRange (int64_t key) noexcept
{
    return clampOrdered (key, 0, kTopKey);
}

int32_t toInt32 (int64_t v) noexcept
{
    // Saturates instead of wrapping when a 64-bit value leaves the int32 range.
    return (int32_t)clampOrdered (v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
}
} // namespace

int64_t clampOrdered (int64_t v, int64_t lo, int64_t hi) noexcept
{
    return std::max (lo, std::min (v, hi));
}

void ZoneDragEdit::operator() (SampleZone& zone) const noexcept
{
    switch (mode)
    {
    case zoneDragLowEdge:
        // The low edge stops at the high key, which is itself first clamped into 0..127; the high
        // edge mirrors this.
        zone.loNote = (int32_t)clampOrdered (key, 0, keyInRange (zone.hiNote));
        break;
    case zoneDragHighEdge:
        zone.hiNote = (int32_t)clampOrdered (key, keyInRange (zone.loNote), kTopKey);
        break;
    case zoneDragMove:
    {
        // A move keeps the span and limits the low key to 0..127-span. For example, a zone
        // starting at 60..72 with root 64 dragged a distance of 70 gives span 12, low clamped from
        // 130 to 115, high 127 and root 119.
        const int64_t span = clampOrdered ((int64_t)startHi - startLo, 0, kTopKey);
        const int64_t lo = clampOrdered ((int64_t)startLo + distance, 0, kTopKey - span);
        zone.loNote = (int32_t)lo;
        zone.hiNote = (int32_t)(lo + span);
        // The root keeps its start offset from the low key but is clamped on its own, so it may
        // fall outside the moved zone.
        zone.root = (int32_t)keyInRange (lo + ((int64_t)startRoot - startLo));
        break;
    }
    case zoneDragRoot:
        zone.root = (int32_t)keyInRange (key);
        break;
    default:
        break;
    }
}

void shiftLoNote (SampleZone& zone, int n) noexcept
{
    zone.loNote = (int32_t)clampOrdered ((int64_t)zone.loNote + n, 0, keyInRange (zone.hiNote));
}

void shiftHiNote (SampleZone& zone, int n) noexcept
{
    zone.hiNote = (int32_t)clampOrdered ((int64_t)zone.hiNote + n, keyInRange (zone.loNote), kTopKey);
}

void shiftRoot (SampleZone& zone, int n) noexcept
{
    zone.root = (int32_t)keyInRange ((int64_t)zone.root + n);
}

void shiftLoVelocity (SampleZone& zone, int n) noexcept
{
    // Velocities are bounded by the same 0..127 range and the same partner rule as keys.
    zone.loVel = (int32_t)clampOrdered ((int64_t)zone.loVel + n, 0, keyInRange (zone.hiVel));
}

void shiftHiVelocity (SampleZone& zone, int n) noexcept
{
    zone.hiVel = (int32_t)clampOrdered ((int64_t)zone.hiVel + n, keyInRange (zone.loVel), kTopKey);
}

void shiftCrossfade (SampleZone& zone, int n, double sampleRate) noexcept
{
    // A NaN rate fails both comparisons and falls back to 44100 like any rate outside (0, 1e9). At
    // 48000 Hz, n = 5 adds 240 frames.
    const double rate = sampleRate > 0.0 && sampleRate < 1.0e9 ? sampleRate : 44100.0;
    const auto frames = (int64_t)((double)n * rate / 1000.0);
    // The sum is floored at 0 and then saturated to int32.
    zone.crossfade = toInt32 (std::max<int64_t> (0, (int64_t)zone.crossfade + frames));
}

ZoneKeys keysForAddedZone (const SampleZone* selected, bool keyTrackOn) noexcept
{
    if (selected != nullptr)
    {
        // The added zone is one key above the selected high key: a high of 72 gives 73..73 with
        // root 73, while a high of 127 gives 127 again.
        const auto k = (int)keyInRange ((int64_t)selected->hiNote + 1);
        return {k, k, k};
    }
    if (keyTrackOn)
        return {0, 127, 60};
    return {36, 36, 36};
}

int clampZoneIndex (int index, int count) noexcept
{
    // An empty list yields 0, which is not a valid index into it.
    return count <= 0 ? 0 : (int)clampOrdered (index, 0, (int64_t)count - 1);
}

int stepZoneIndex (int index, int n, int count) noexcept
{
    if (count <= 0)
        return index;
    return (int)clampOrdered ((int64_t)index + n, 0, (int64_t)count - 1);
}
} // namespace ulka
