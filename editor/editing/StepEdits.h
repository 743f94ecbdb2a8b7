#pragma once

// Edits on single step records, as the trig row and the step fields make
// them. Every value is computed in int and clamped before it goes back into
// the record's 8-bit fields, so nothing wraps.

#include "core/SequencerRecords.h"

namespace ulka
{
int clampNote (int note) noexcept;

// A step with neither a note trig nor a lock trig.
bool isEmptyStep (const Step& step) noexcept;

// A note trig of one note at velocity 100; the accent is cleared only when asked.
void fillDefaultTrig (Step& step, int note, bool clearAccent) noexcept;

// Trigs off and locks dropped; notes, velocity and every other field stay.
void clearStepTrigs (Step& step) noexcept;

// Flips the accent of a note step; other steps are left alone.
void toggleStepAccent (Step& step) noexcept;

// Moves every note of a note step by shift semitones (clamped to 0..127).
// Returns the first note after the move, or -1 when nothing moved.
int transposeStepNotes (Step& step, int shift) noexcept;

// Moves a note step's velocity by 4 per unit of delta, clamped to 1..127.
void nudgeStepVelocity (Step& step, int delta) noexcept;
} // namespace ulka
