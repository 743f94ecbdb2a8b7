/*
 * Keeps each step's parameter locks as a list packed from the front, builds zeroed bank slots and
 * fills current steps from the two older stored step layouts. findLock, setLock and removeLock
 * read the count only through validLockCount, so a stored count outside 0..kMaxLocks never indexes
 * past the arrays. setLock and removeLock both locate the entry with findLock first, so a
 * parameter appears at most once when locks are added only through setLock.
 */
#include "core/SequencerRecords.h"

#include <cstring>
#include <new>

namespace ulka
{
// Linear scan over the valid entries; the first match wins.
int Step::findLock (int parameterIndex) const noexcept
{
    const int count = validLockCount();
    for (int i = 0; i < count; ++i)
        if (lockParam[i] == parameterIndex)
            return i;
    return -1;
}

bool Step::setLock (int parameterIndex, float value) noexcept
{
    // Overwriting in place keeps the count and the order of the other locks.
    if (const int existing = findLock (parameterIndex); existing >= 0)
    {
        lockValue[existing] = value;
        return true;
    }

    const int count = validLockCount();
    if (count >= kMaxLocks)
        return false;

    // The count was clamped above, so a corrupt stored count is repaired here: a lockCount of -3
    // reads as 0, the lock goes to entry 0 and the count becomes 1.
    lockParam[count] = static_cast<std::int16_t> (parameterIndex);
    lockValue[count] = value;
    lockCount = count + 1;
    return true;
}

bool Step::removeLock (int parameterIndex) noexcept
{
    const int at = findLock (parameterIndex);
    if (at < 0)
        return false;

    const int count = validLockCount();
    // Shifts every later entry down by one so the valid locks stay contiguous from index 0.
    for (int i = at; i + 1 < count; ++i)
    {
        lockParam[i] = lockParam[i + 1];
        lockValue[i] = lockValue[i + 1];
    }
    lockCount = count - 1;
    return true;
}

std::unique_ptr<PatternSlot> createPatternSlot()
{
    // The raw memory is zeroed before any construction so that padding bytes are zero as well,
    // since slots are copied and stored as bytes.
    void* memory = ::operator new (sizeof (PatternSlot));
    std::memset (memory, 0, sizeof (PatternSlot));
    auto* slot = static_cast<PatternSlot*> (memory);
    // Placement construction writes the default member values of every track and step over the
    // zeroed memory.
    new (&slot->pattern) Pattern();
    for (auto& sound : slot->sounds)
        std::memset (sound.values, 0, sizeof (sound.values));
    return std::unique_ptr<PatternSlot> (slot);
}

namespace
{
template <typename OldStep>
void copyCommonFields (const OldStep& oldStep, Step& step) noexcept
{
    // The 8 head bytes cover noteTrig, lockTrig, the four notes, velocity and accent, which sit at
    // the same offsets in all three layouts.
    std::memcpy (static_cast<void*> (&step), oldStep.head, sizeof (oldStep.head));
    step.length = oldStep.length;
    step.lockCount = oldStep.lockCount;
    std::memcpy (step.lockParam, oldStep.lockParam, sizeof (step.lockParam));
    std::memcpy (step.lockValue, oldStep.lockValue, sizeof (step.lockValue));
}
} // namespace

void upgradeStepFrom304 (const Step304& oldStep, Step& step) noexcept
{
    copyCommonFields (oldStep, step);
    // The 304-byte layout has no slide byte, so the step gets no slide.
    step.slide = 0;
}

void upgradeStepFrom308 (const Step308& oldStep, Step& step) noexcept
{
    copyCommonFields (oldStep, step);
    step.slide = oldStep.slide;
}
} // namespace ulka
