/*
 * Turns a bank of pattern slots into the stored byte layout and back. writePackedBank fills a
 * buffer that the caller has sized with packedBankBytes of countPatternSlots, and
 * compressPackedBank deflates it. On loading, decompressPackedBank inflates under a byte cap, then
 * unpackPatternBank checks the header, rebuilds the slots and sanitises each one. Integers are
 * always little-endian int32, whatever the host's byte order.
 */
#include "library/PatternBankPacking.h"

#include <cstring>

#include "library/RecordSanitising.h"

namespace ulka
{
namespace
{
constexpr int kCompressionLevel = 9;
constexpr std::size_t kInflateChunk = 64 * 1024;

// Writes the low byte first and advances the caller's pointer by four, so successive calls lay the
// fields out back to back; 1 becomes 01 00 00 00.
void writeInt (char*& out, std::int32_t value) noexcept
{
    const auto bits = (juce::uint32)value;
    for (int i = 0; i < 4; ++i)
        *out++ = (char)((bits >> (8 * i)) & 0xff);
}

std::int32_t readInt (const char* in) noexcept
{
    return (std::int32_t)juce::ByteOrder::littleEndianInt (in);
}
} // namespace

int countPatternSlots (const PatternBankSlots& bank) noexcept
{
    int count = 0;
    for (const auto& slot : bank)
        count += slot != nullptr ? 1 : 0;
    return count;
}

bool writePackedBank (const PatternBankSlots& bank, juce::MemoryBlock& dest) noexcept
{
    const int count = countPatternSlots (bank);
    // The size check comes before any write, so every write below stays inside dest; a bank of 2
    // slots needs 20 + 2 * 326244 = 652508 bytes.
    if ((std::int64_t)dest.getSize() != packedBankBytes (count))
        return false;

    auto* out = static_cast<char*> (dest.getData());
    writeInt (out, kPackedBankVersion);
    writeInt (out, count);
    writeInt (out, (std::int32_t)sizeof (Pattern));
    writeInt (out, kNumTracks);
    writeInt (out, kNumParameters);
    // Slot indices are walked in ascending order and empty slots are skipped, so the records come
    // out in index order and their number equals the count in the header.
    for (int index = 0; index < kNumPatternSlots; ++index)
    {
        const auto* slot = bank[(size_t)index].get();
        if (slot == nullptr)
            continue;
        writeInt (out, index);
        std::memcpy (out, &slot->pattern, sizeof (Pattern));
        out += sizeof (Pattern);
        std::memcpy (out, slot->sounds, sizeof (slot->sounds));
        out += sizeof (slot->sounds);
    }
    return true;
}

juce::MemoryBlock compressPackedBank (const juce::MemoryBlock& packed)
{
    juce::MemoryOutputStream compressed;
    {
        juce::GZIPCompressorOutputStream zlib (compressed, kCompressionLevel);
        zlib.write (packed.getData(), packed.getSize());
        zlib.flush();
    }
    return compressed.getMemoryBlock();
}

bool decompressPackedBank (const void* data, std::size_t size, std::int64_t maxBytes, juce::MemoryBlock& out)
{
    out.reset();
    if (data == nullptr || size == 0)
        return false;
    // A non-positive maxBytes means the caller sets no limit; either way the result never exceeds
    // the largest possible bank.
    const auto limit = maxBytes > 0 ? juce::jmin (maxBytes, kMaxPackedBankBytes) : kMaxPackedBankBytes;

    juce::MemoryInputStream source (data, size, false);
    juce::GZIPDecompressorInputStream zlib (source);
    juce::MemoryOutputStream inflated (out, false);
    juce::HeapBlock<char> chunk (kInflateChunk);
    std::int64_t total = 0;
    // Each pass asks for no more than the remaining allowance, so a stream that inflates past
    // limit is cut at exactly limit bytes; the loop also stops when the decompressor yields
    // nothing.
    while (total < limit)
    {
        const auto wanted = (int)juce::jmin ((std::int64_t)kInflateChunk, limit - total);
        const int got = zlib.read (chunk.get(), wanted);
        if (got <= 0)
            break;
        inflated.write (chunk.get(), (size_t)got);
        total += got;
    }
    inflated.flush();
    out.setSize ((size_t)total);
    return total > 0;
}

bool unpackPatternBank (const void* data, std::size_t size, PatternBankSlots& bank)
{
    if (data == nullptr || (std::int64_t)size < kPackedBankHeaderBytes)
        return false;
    const auto* in = static_cast<const char*> (data);
    // The count is widened to 64 bits before the range checks, so a negative or huge stored count
    // is refused before packedBankBytes multiplies it.
    const std::int64_t count = readInt (in + 4);
    if (readInt (in) != kPackedBankVersion || readInt (in + 8) != (std::int32_t)sizeof (Pattern) ||
        readInt (in + 12) != kNumTracks || readInt (in + 16) != kNumParameters || count <= 0 ||
        count > kNumPatternSlots * 1024 // far beyond any real bank, and keeps the product below in range
        || (std::int64_t)size < packedBankBytes ((int)count))
        return false;

    const char* record = in + kPackedBankHeaderBytes;
    // Records have a fixed size, so record advances by kPackedSlotRecordBytes whatever index it
    // holds; an out-of-range index skips only that record.
    for (std::int64_t i = 0; i < count; ++i, record += kPackedSlotRecordBytes)
    {
        const std::int32_t index = readInt (record);
        if (index < 0 || index >= kNumPatternSlots)
            continue;
        auto slot = createPatternSlot();
        std::memcpy (&slot->pattern, record + 4, sizeof (Pattern));
        std::memcpy (slot->sounds, record + 4 + sizeof (Pattern), sizeof (slot->sounds));
        // Lock counts and floats are checked right after the copy, before the slot is placed in
        // the bank.
        sanitisePatternSlot (*slot);
        // The assignment replaces any slot that an earlier record with the same index made.
        bank[(size_t)index] = std::move (slot);
    }
    return true;
}
} // namespace ulka
