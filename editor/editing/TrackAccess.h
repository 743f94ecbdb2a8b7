#pragma once

// Reading and changing steps and tracks of the processor's working pattern from
// the message thread. Every access holds the tracks lock in full for the copy
// or the edit alone; nothing else runs under it.

#include <functional>

#include "instrument/UlkaProcessor.h"

namespace ulka
{
// Track numbers are clamped to 0..7.
Step readStepOf (UlkaProcessor& processor, int track, int step);
Track readTrackOf (UlkaProcessor& processor, int track);

// Runs fn on the step under the lock. False (and fn not called) when the step
// is not 0..127.
bool editStepOf (UlkaProcessor& processor, int track, int step, const std::function<void (Step&)>& fn);
void editTrackOf (UlkaProcessor& processor, int track, const std::function<void (Track&)>& fn);
void writeTrackOf (UlkaProcessor& processor, int track, const Track& source);
} // namespace ulka
