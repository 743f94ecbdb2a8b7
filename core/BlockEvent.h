#pragma once

// One entry of a block's merged event list: sequencer triggers and note-offs,
// MIDI notes and the editor's notes, each at its sample offset in the block.

#include <cstdint>

namespace ulka
{
struct BlockEvent
{
    enum Kind : std::int32_t
    {
        sequencerTrigger = 1, // a note-on, or a lock-only trigger when the note is -1
        sequencerNoteOff = 2,
        liveNoteOn = 3,
        liveNoteOff = 4
    };

    std::int32_t sampleOffset = 0;
    std::int32_t kind = sequencerTrigger;
    std::int32_t note = -1;
    float velocity = 0.0f;
    std::int32_t track = -1;
    std::int32_t step = -1;
};

// Sorting order of the list: by offset, and at equal offsets starts before
// releases (kinds 1 and 3 before kinds 2 and 4).
inline bool blockEventComesFirst (const BlockEvent& a, const BlockEvent& b) noexcept
{
    if (a.sampleOffset != b.sampleOffset)
        return a.sampleOffset < b.sampleOffset;
    const bool aStarts = a.kind == BlockEvent::sequencerTrigger || a.kind == BlockEvent::liveNoteOn;
    const bool bStarts = b.kind == BlockEvent::sequencerTrigger || b.kind == BlockEvent::liveNoteOn;
    return aStarts && ! bStarts;
}
} // namespace ulka
