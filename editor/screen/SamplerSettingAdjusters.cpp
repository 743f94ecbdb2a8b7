/*
 * Moves the editor's zone selection and slicing settings by n steps, working in 64-bit integers so
 * a large n cannot overflow before the limit is applied.
 */
#include "editor/screen/SamplerSettingAdjusters.h"

#include "editor/screen/FieldClamp.h"

namespace ulka
{
int movedZoneSelection (int selectedZone, int n, std::size_t zoneCount)
{
    if (zoneCount == 0)
        return selectedZone;
    // A zone count beyond the int range caps the last index at INT_MAX.
    const int64_t last = zoneCount > 0x7fffffffu ? 0x7fffffff : static_cast<int64_t> (zoneCount) - 1;
    return static_cast<int> (clampField (static_cast<int64_t> (selectedZone) + n, 0, last));
}

int adjustedSliceCount (int sliceCount, int n)
{
    return static_cast<int> (clampField (static_cast<int64_t> (sliceCount) + n, 2, 64));
}

int adjustedSliceBaseNote (int sliceBaseNote, int n)
{
    return static_cast<int> (clampField (static_cast<int64_t> (sliceBaseNote) + n, 0, 108));
}
} // namespace ulka
