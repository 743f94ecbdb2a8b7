#pragma once

// Records that come back from a stored state are checked once, right after
// they are unpacked, so that no later reader can overrun an array or pick up a
// value that is not a number: lock counts are clamped to 0..48, locks on an
// unknown parameter or with a value that is not finite are dropped (the others
// keep their order), a length that is not finite becomes one step, and a sound
// value that is not finite becomes the parameter's default. Everything else is
// left byte for byte as it was.

#include "core/SequencerRecords.h"

namespace ulka
{
void sanitiseStep (Step& step) noexcept;
void sanitisePattern (Pattern& pattern) noexcept;
void sanitiseTrackSound (TrackSound& sound) noexcept;
void sanitisePatternSlot (PatternSlot& slot) noexcept;
} // namespace ulka
