#pragma once

// Blocks that older versions stored in the host state and that are only read
// now: the working pattern alone (a sequence block, five versions with three
// step layouts) and the eight track sounds (a kit block).
//
// Sequence block: int32 version, int32 payload length, then eight track
// records. Version 5 holds today's tracks; versions 1 to 4 hold 64 steps per
// track (312-byte steps in 4, 308-byte in 3, 304-byte in 2 and 1) and, except
// version 1, a trailer of int32 length, int32 scale, uint8 active, 3 padding.
//
// Kit block: int32 version 1, int32 track count 8, int32 values per track n,
// then 8 x n float32 values.

#include <cstddef>
#include <cstdint>

#include "core/SequencerRecords.h"

namespace ulka
{
constexpr std::int64_t kSequenceBlockHeaderBytes = 8;

// Payload length that each version must have (0 for an unknown version).
std::int64_t sequencePayloadBytes (int version) noexcept;

// Version 1 had no trailer: its loop length (0..3 for 16, 32, 48, 64 steps)
// and scale came from two parameters of the state.
struct OldSequenceSettings
{
    int lengthSetting = 0;
    int scale = 1;
};

// Converts a sequence block into a whole pattern. False, and the pattern left
// as it was, when the header or the length does not check out.
bool convertSequenceBlock (const void* data, std::size_t size, const OldSequenceSettings& settings, Pattern& pattern);

struct KitRows
{
    float values[kNumTracks][kNumParameters];
};

// Reads a kit block: rows take the first min(n, 208) values of each track's
// block, the rest of a row is 0. False when the block is not valid.
bool readKitBlock (const void* data, std::size_t size, KitRows& rows);
} // namespace ulka
