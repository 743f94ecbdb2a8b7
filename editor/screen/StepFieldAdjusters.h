#pragma once

// The changes a drag or wheel turn makes to the fields of a step. Each takes
// the step and a whole number of steps n (positive: up). Fields are worked out
// in 64-bit integers and limited before they are stored, so no 8-bit field
// wraps, whatever it held before and however large n is.

#include "core/SequencerRecords.h"

namespace ulka
{
// The step to select after moving the selection by n: from the selection (the
// first step when none), limited to the pattern's steps.
int movedStepSelection (int selectedStep, int n);

void adjustStepNotes (Step& step, int n);       // every note entry 0 or above, each 0..127
void adjustStepVelocity (Step& step, int n);    // 1..127
void adjustStepLength (Step& step, int n);      // 0.1 steps per n, 0.1..16
void setStepSlide (Step& step, int n);          // on when n > 0
void setStepAccent (Step& step, int n);         // on when n > 0
void adjustStepChance (Step& step, int n);      // probability 0..100
void adjustStepEvery (Step& step, int n);       // A in 1..max(B, 1)
void adjustStepOf (Step& step, int n);          // B in 1..8; 0 or below clears the condition
void adjustStepMicroTiming (Step& step, int n); // -23..23
void adjustStepRetrigRate (Step& step, int n);  // 0..8; a new rate lifts a count below 2 to 4
void adjustStepRetrigCount (Step& step, int n); // 1..32
void adjustStepRetrigDecay (Step& step, int n); // -12..6 dB
} // namespace ulka
