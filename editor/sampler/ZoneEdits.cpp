/*
 * Applies zone-map drags and chooses the keys of added zones and a kept selection index, with
 * every key result bounded to 0..127 through clampField.
 */
#include "editor/sampler/ZoneEdits.h"

#include <algorithm>
#include <limits>

namespace ulka
{
namespace
{
constexpr int64_t kTopKey = 127;

int64_t keyInRange (int64_t key) noexcept
{
    return clampField (key, 0, kTopKey);
}
} // namespace

void ZoneDragEdit::operator() (SampleZone& zone) const noexcept
{
    switch (mode)
    {
    case zoneDragLowEdge:
        // The low edge may not pass the high key, which is first pulled into 0..127 itself.
        zone.loNote = (int32_t)clampField (key, 0, keyInRange (zone.hiNote));
        break;
    case zoneDragHighEdge:
        zone.hiNote = (int32_t)clampField (key, keyInRange (zone.loNote), kTopKey);
        break;
    case zoneDragMove:
    {
        // A move keeps the span the zone had at the start. With startLo 40, startHi 50 and
        // distance 90, the span is 10 and lo is held at 117, so the zone becomes 117..127.
        const int64_t span = clampField ((int64_t)startHi - startLo, 0, kTopKey);
        const int64_t lo = clampField ((int64_t)startLo + distance, 0, kTopKey - span);
        zone.loNote = (int32_t)lo;
        zone.hiNote = (int32_t)(lo + span);
        // The root keeps its offset from the low key and is then clamped on its own, so a root
        // that began outside the range stays outside it.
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

ZoneKeys keysForAddedZone (const SampleZone* selected, bool keyTrackOn) noexcept
{
    if (selected != nullptr)
    {
        // With hiNote 127 the key above is clamped back to 127, so the added zone is 127..127.
        const auto k = (int)keyInRange ((int64_t)selected->hiNote + 1);
        return {k, k, k};
    }
    if (keyTrackOn)
        return {0, 127, 60};
    return {36, 36, 36};
}

int clampZoneIndex (int index, int count) noexcept
{
    return count <= 0 ? 0 : (int)clampField (index, 0, (int64_t)count - 1);
}

} // namespace ulka
