#pragma once

// The pattern bank as it is stored in the host state: a 20-byte header (format
// version, number of slot records, pattern size, tracks per pattern, values per
// track sound; all int32 little-endian) and one record per existing slot in
// ascending slot order (int32 slot index, the slot's pattern bytes, its eight
// track sounds), compressed in the zlib format.

#include <array>
#include <cstdint>
#include <memory>

#include <juce_core/juce_core.h>

#include "core/SequencerRecords.h"

namespace ulka
{
using PatternBankSlots = std::array<std::unique_ptr<PatternSlot>, kNumPatternSlots>;

constexpr std::int32_t kPackedBankVersion = 1;
constexpr std::int64_t kPackedBankHeaderBytes = 20;
constexpr std::int64_t kPackedSlotRecordBytes =
    4 + (std::int64_t)sizeof (Pattern) + kNumTracks * (std::int64_t)sizeof (TrackSound);
// The largest bank that can exist: every slot filled.
constexpr std::int64_t kMaxPackedBankBytes = kPackedBankHeaderBytes + kNumPatternSlots * kPackedSlotRecordBytes;

static_assert (kPackedSlotRecordBytes == 326244, "stored slot record");
static_assert (kMaxPackedBankBytes == 41759252, "largest stored bank");

int countPatternSlots (const PatternBankSlots& bank) noexcept;
constexpr std::int64_t packedBankBytes (int slotCount) noexcept
{
    return kPackedBankHeaderBytes + (std::int64_t)slotCount * kPackedSlotRecordBytes;
}

// Writes the packed bank into dest, whose size must be packedBankBytes of the
// bank's slot count; false (nothing written) when it is not. Allocates nothing,
// so it can run while the caller holds the processor's locks.
bool writePackedBank (const PatternBankSlots& bank, juce::MemoryBlock& dest) noexcept;

// zlib format, level 9, 15-bit window.
juce::MemoryBlock compressPackedBank (const juce::MemoryBlock& packed);

// Inflates at most maxBytes (and never more than the largest bank) however
// large the stream claims or turns out to be. False when the stream is damaged.
bool decompressPackedBank (const void* data, std::size_t size, std::int64_t maxBytes, juce::MemoryBlock& out);

// Fills an empty bank from packed bytes: new slots for every record whose
// index is 0..127, a later record replacing an earlier one of the same index.
// False, and no slot made, when the header or the length does not check out.
bool unpackPatternBank (const void* data, std::size_t size, PatternBankSlots& bank);
} // namespace ulka
