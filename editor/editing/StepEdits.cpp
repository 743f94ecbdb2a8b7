/*
 * Small single-step edits; the accent, transpose and velocity edits act only on steps with a note
 * trig.
 */
#include "editor/editing/StepEdits.h"

#include <algorithm>

namespace ulka
{
int clampNote (int note) noexcept
{
    return std::clamp (note, 0, 127);
}

bool isEmptyStep (const Step& step) noexcept
{
    return step.noteTrig == 0 && step.lockTrig == 0;
}

void fillDefaultTrig (Step& step, int note, bool clearAccent) noexcept
{
    step.noteTrig = 1;
    step.notes[0] = (std::int8_t)clampNote (note);
    for (int i = 1; i < kNotesPerStep; ++i)
        step.notes[i] = -1;
    step.velocity = 100;
    if (clearAccent)
        step.accent = 0;
}

void clearStepTrigs (Step& step) noexcept
{
    step.noteTrig = 0;
    step.lockTrig = 0;
    // Only the count is reset to drop the locks.
    step.lockCount = 0;
}

void toggleStepAccent (Step& step) noexcept
{
    if (step.noteTrig != 0)
        step.accent = step.accent == 0 ? 1 : 0;
}

int transposeStepNotes (Step& step, int shift) noexcept
{
    if (step.noteTrig == 0)
        return -1;
    for (auto& note : step.notes)
        if (note >= 0)
            note = (std::int8_t)clampNote ((int)note + shift);
    return step.notes[0];
}

void nudgeStepVelocity (Step& step, int delta) noexcept
{
    if (step.noteTrig != 0)
        step.velocity = (std::uint8_t)std::clamp ((int)step.velocity + 4 * delta, 1, 127);
}
} // namespace ulka
