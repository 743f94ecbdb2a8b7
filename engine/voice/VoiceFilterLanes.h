#pragma once

// The second stage of a chunk's render: the filters of several voices run
// together, four or eight voices to a group, each side of each filter a
// lane, so their per-sample solves overlap. Every lane runs exactly the math of
// VoiceFilter::process, and a filter a voice does not run is left untouched.

namespace ulka
{
class Voice;

// Filters each voice's chunk (its active samples) into the chunk's output.
// The voices share one oversampling factor. Groups of eight voices where the
// processor has AVX and they pay, else of four; both give the same output
// bit for bit.
void runVoiceFilters (Voice* const* voices, int count) noexcept;

// The two ways on their own, for tests to hold side by side. Eight lanes run
// only where they are available (four lanes run in their place elsewhere).
bool eightLaneFiltersAvailable() noexcept;
void runVoiceFiltersFourLanes (Voice* const* voices, int count) noexcept;
void runVoiceFiltersEightLanes (Voice* const* voices, int count) noexcept;
} // namespace ulka
