#pragma once

// The note and velocity gesture's arithmetic: vertical mouse movement while N
// or V is held turns into the step's first note or its velocity, always
// relative to the values the step had when the gesture began.

#include <juce_audio_basics/juce_audio_basics.h>

#include "core/SequencerRecords.h"

namespace ulka
{
namespace KeyGestureKind
{
enum
{
    none = 0,
    note = 1,
    velocity = 2
};
}

// rise: pixels the mouse moved up since the start (down is negative).
// Note: start note + rise / 7 semitones (octaves with shift), 0..127.
// Velocity: start velocity + rise / 2, 1..127. Divisions truncate towards zero.
int keyGestureValue (int kind, int startNote, int startVelocity, int rise, bool shift) noexcept;

// Writes the value into the step: the first note (the others stay) or the velocity.
void applyKeyGestureValue (Step& step, int kind, int value) noexcept;

// "note C#3 on step 5" or "velocity 90 on step 5"; step is 0..127.
juce::String keyGestureStatusText (int kind, int value, int step);
} // namespace ulka
