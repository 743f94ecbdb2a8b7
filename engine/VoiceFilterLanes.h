#pragma once

// The second stage of a chunk's render: the filters of several voices run
// together, four voices to a group, each side of each filter a lane, so
// their per-sample solves overlap. Every lane runs exactly the math of
// VoiceFilter::process, and a filter a voice does not run is left untouched.

namespace ulka
{
class Voice;

// Filters each voice's chunk (its active samples) into the chunk's output.
// The voices share one oversampling factor.
void runVoiceFilters (Voice* const* voices, int count) noexcept;
} // namespace ulka
