// The stored form of the pattern bank: header, record layout, compression,
// and the checks that keep a damaged bank out.

#include <cmath>
#include <cstring>
#include <limits>

#include <gtest/gtest.h>

#include "library/PatternBankPacking.h"
#include "library/RecordSanitising.h"

namespace
{
// Reads a 32-bit int in host order at a byte offset; memcpy allows an unaligned offset.
std::int32_t intAt (const juce::MemoryBlock& block, std::int64_t offset)
{
    std::int32_t value = 0;
    std::memcpy (&value, static_cast<const char*> (block.getData()) + offset, 4);
    return value;
}

// Overwrites four bytes at an offset; the tests use it to damage packed banks.
void putInt (juce::MemoryBlock& block, std::int64_t offset, std::int32_t value)
{
    std::memcpy (static_cast<char*> (block.getData()) + offset, &value, 4);
}

// Each slot gets markers that depend on its index: track 0, step 0 has velocity index + 1, track 7
// has length 100 - index, and sound 2, value 3 holds 0.5 × index.
ulka::PatternBankSlots bankWithSlots (std::initializer_list<int> indices)
{
    ulka::PatternBankSlots bank;
    for (const int index : indices)
    {
        bank[(size_t)index] = ulka::createPatternSlot();
        auto& slot = *bank[(size_t)index];
        slot.pattern.tracks[0].steps[0].velocity = (std::uint8_t) (index + 1);
        slot.pattern.tracks[7].length = 100 - index;
        slot.sounds[2].values[3] = 0.5f * (float)index;
    }
    return bank;
}

juce::MemoryBlock pack (const ulka::PatternBankSlots& bank)
{
    // The block is sized by packedBankBytes for the slot count, since writePackedBank refuses any
    // other size.
    juce::MemoryBlock packed ((size_t)ulka::packedBankBytes (ulka::countPatternSlots (bank)));
    EXPECT_TRUE (ulka::writePackedBank (bank, packed));
    return packed;
}

bool unpacks (const juce::MemoryBlock& packed, ulka::PatternBankSlots& bank)
{
    return ulka::unpackPatternBank (packed.getData(), packed.getSize(), bank);
}

bool sameSlot (const ulka::PatternSlot& a, const ulka::PatternSlot& b)
{
    return std::memcmp (&a, &b, sizeof (ulka::PatternSlot)) == 0;
}
} // namespace

TEST (PatternBankPacking, HeaderAndRecordsSitAtTheirOffsets)
{
    const auto bank = bankWithSlots ({0, 5, 127});
    const auto packed = pack (bank);
    // The size is a 20-byte header plus 326244 bytes per record, and each record is a 4-byte index
    // followed by 326240 bytes of slot.
    ASSERT_EQ ((std::int64_t)packed.getSize(), 20 + 3 * 326244);

    // The header holds, in order: version 1, 3 records, 319584 pattern bytes, 8 tracks and 208
    // values per sound.
    EXPECT_EQ (intAt (packed, 0), 1);
    EXPECT_EQ (intAt (packed, 4), 3);
    EXPECT_EQ (intAt (packed, 8), 319584);
    EXPECT_EQ (intAt (packed, 12), 8);
    EXPECT_EQ (intAt (packed, 16), 208);

    const auto* bytes = static_cast<const std::uint8_t*> (packed.getData());
    const int expectedIndex[] = {0, 5, 127};
    for (int r = 0; r < 3; ++r)
    {
        const std::int64_t record = 20 + r * 326244;
        const int index = expectedIndex[r];
        EXPECT_EQ (intAt (packed, record), index);
        // Velocity is byte 6 of a step, counted after the 4-byte record index.
        EXPECT_EQ (bytes[record + 4 + 6], index + 1) << "velocity of track 0, step 0";
        // Each track takes 39948 bytes and keeps its length 39936 bytes in, so track 7's length
        // lies 279636 + 39936 bytes into the pattern.
        EXPECT_EQ (intAt (packed, record + 4 + 7 * 39948 + 39936), 100 - index) << "length of track 7";
        float sound = 0.0f;
        // The sounds start after the index and the pattern, at 4 + 319584 = 319588; each sound
        // takes 832 bytes (208 floats), so sound 2, value 3 lies 1664 + 12 bytes further.
        std::memcpy (&sound, bytes + record + 319588 + 2 * 832 + 3 * 4, 4);
        EXPECT_EQ (sound, 0.5f * (float)index);
        // After its index, a record is a raw copy of the slot.
        EXPECT_EQ (std::memcmp (bytes + record + 4, bank[(size_t)index].get(), 326240), 0);
    }
}

TEST (PatternBankPacking, WritingRefusesABlockOfTheWrongSize)
{
    const auto bank = bankWithSlots ({1, 2});
    juce::MemoryBlock tooSmall ((size_t)ulka::packedBankBytes (1));
    EXPECT_FALSE (ulka::writePackedBank (bank, tooSmall));
}

TEST (PatternBankPacking, CompressedBankComesBackByteForByte)
{
    const auto bank = bankWithSlots ({0, 9, 64, 127});
    const auto packed = pack (bank);
    const auto compressed = ulka::compressPackedBank (packed);
    ASSERT_GT (compressed.getSize(), 2u);
    // A zlib stream made at the usual settings starts with the byte 0x78.
    EXPECT_EQ (static_cast<const std::uint8_t*> (compressed.getData())[0], 0x78) << "zlib stream";

    juce::MemoryBlock inflated;
    // With 0 as the stored length, the whole stream inflates.
    ASSERT_TRUE (ulka::decompressPackedBank (compressed.getData(), compressed.getSize(), 0, inflated));
    EXPECT_EQ (inflated, packed);

    ulka::PatternBankSlots restored;
    ASSERT_TRUE (unpacks (inflated, restored));
    for (int i = 0; i < ulka::kNumPatternSlots; ++i)
    {
        // Only the packed slots come back; every other slot stays null.
        ASSERT_EQ (restored[(size_t)i] != nullptr, bank[(size_t)i] != nullptr) << i;
        if (bank[(size_t)i] != nullptr)
        {
            EXPECT_TRUE (sameSlot (*restored[(size_t)i], *bank[(size_t)i])) << i;
        }
    }
}

TEST (PatternBankPacking, StoredLengthLimitsInflation)
{
    const auto packed = pack (bankWithSlots ({3}));
    const auto compressed = ulka::compressPackedBank (packed);
    juce::MemoryBlock inflated;
    ASSERT_TRUE (ulka::decompressPackedBank (compressed.getData(), compressed.getSize(), 1000, inflated));
    // A stored length of 1000 cuts the output to exactly 1000 bytes, well below the packed size.
    EXPECT_EQ (inflated.getSize(), 1000u);
}

TEST (PatternBankPacking, InflationStopsAtTheLargestBank)
{
    // About 100 MB of zeros in a stream of a few hundred kilobytes.
    juce::MemoryOutputStream bomb;
    {
        juce::GZIPCompressorOutputStream zlib (bomb, 9);
        std::vector<char> zeros (1 << 20, 0);
        for (int i = 0; i < 100; ++i)
            zlib.write (zeros.data(), zeros.size());
    }
    juce::MemoryBlock inflated;
    ASSERT_TRUE (ulka::decompressPackedBank (bomb.getData(), bomb.getDataSize(), 2000000000, inflated));
    // Even a stated length of 2000000000 stops at kMaxPackedBankBytes; the inflation succeeds, but
    // the cut result then fails to unpack.
    EXPECT_EQ ((std::int64_t)inflated.getSize(), ulka::kMaxPackedBankBytes);

    ulka::PatternBankSlots bank;
    EXPECT_FALSE (unpacks (inflated, bank));
}

TEST (PatternBankPacking, DamagedStreamDoesNotInflate)
{
    const char garbage[] = "this is not a zlib stream at all";
    juce::MemoryBlock inflated;
    // Bytes that are not zlib make the inflation fail.
    EXPECT_FALSE (ulka::decompressPackedBank (garbage, sizeof (garbage), 0, inflated));
}

TEST (PatternBankPacking, HeaderChecksRefuseTheWholeBank)
{
    const auto good = pack (bankWithSlots ({0, 1}));
    struct Case
    {
        const char* what;
        std::int64_t offset;
        std::int32_t value;
    };
    // Each case damages one header field of a valid two-record bank.
    const Case cases[] = {
        {"no records", 4, 0},
        {"negative record count", 4, -1},
        {"more records than bytes", 4, 3},
        // 13165 records of 326244 bytes wrap a 32-bit product to 35964 bytes.
        {"record count that wraps 32 bits", 4, 13165},
        {"largest record count", 4, std::numeric_limits<std::int32_t>::max()},
        {"version", 0, 2},
        {"pattern size", 8, 319583},
        {"tracks", 12, 16},
        {"values per sound", 16, 207},
    };
    for (const auto& c : cases)
    {
        auto damaged = good;
        putInt (damaged, c.offset, c.value);
        ulka::PatternBankSlots bank;
        EXPECT_FALSE (unpacks (damaged, bank)) << c.what;
        // A refused bank leaves no slot filled.
        EXPECT_EQ (ulka::countPatternSlots (bank), 0) << c.what;
    }

    ulka::PatternBankSlots bank;
    // 19 bytes is one short of the 20-byte header.
    EXPECT_FALSE (ulka::unpackPatternBank (good.getData(), 19, bank)) << "shorter than the header";
    EXPECT_FALSE (ulka::unpackPatternBank (good.getData(), good.getSize() - 1, bank)) << "last record cut";
}

TEST (PatternBankPacking, RecordIndicesOutsideTheBankAreSkippedAndTheLaterDuplicateWins)
{
    auto packed = pack (bankWithSlots ({10, 20, 30, 40}));
    // Indices 128 and -1 lie outside the bank, and the third and fourth records both claim slot 7.
    putInt (packed, 20 + 0 * 326244, 128);
    putInt (packed, 20 + 1 * 326244, -1);
    putInt (packed, 20 + 2 * 326244, 7);
    putInt (packed, 20 + 3 * 326244, 7);
    ulka::PatternBankSlots bank;
    ASSERT_TRUE (unpacks (packed, bank));
    // Out-of-range records are skipped without refusing the bank, so only slot 7 is filled.
    EXPECT_EQ (ulka::countPatternSlots (bank), 1);
    ASSERT_NE (bank[7], nullptr);
    // The later record for slot 7 came from slot 40, so its velocity is 41, and it replaces the
    // one from slot 30.
    EXPECT_EQ (bank[7]->pattern.tracks[0].steps[0].velocity, 41) << "the record that came from slot 40";
}

TEST (PatternBankPacking, MoreBytesThanTheRecordsNeedAreIgnored)
{
    auto packed = pack (bankWithSlots ({2}));
    // Bytes after the last record are ignored.
    packed.append ("trailing", 8);
    ulka::PatternBankSlots bank;
    ASSERT_TRUE (unpacks (packed, bank));
    EXPECT_NE (bank[2], nullptr);
}

TEST (RecordSanitising, GarbageLocksAreDroppedInOrderAndCountsClamped)
{
    ulka::Step step;
    step.lockCount = 6;
    // Locks on -4 and 208, and the lock on 17 whose value is NaN, are dropped. The kept locks on
    // 3, 176 and 207 move down while keeping their order.
    const std::int16_t params[] = {3, -4, 208, 17, 176, 207};
    const float values[] = {1.0f, 2.0f, 3.0f, std::numeric_limits<float>::quiet_NaN(), 5.0f, 6.0f};
    for (int i = 0; i < 6; ++i)
    {
        step.lockParam[i] = params[i];
        step.lockValue[i] = values[i];
    }
    ulka::sanitiseStep (step);
    ASSERT_EQ (step.lockCount, 3);
    EXPECT_EQ (step.lockParam[0], 3);
    EXPECT_EQ (step.lockParam[1], 176);
    EXPECT_EQ (step.lockParam[2], 207);
    EXPECT_EQ (step.lockValue[1], 5.0f);
    EXPECT_EQ (step.lockValue[2], 6.0f);

    ulka::Step huge;
    huge.lockCount = 1000000;
    ulka::sanitiseStep (huge);
    // A count above the lock capacity is clamped to 48.
    EXPECT_EQ (huge.lockCount, 48);

    ulka::Step negative;
    negative.lockCount = -7;
    negative.length = std::numeric_limits<float>::infinity();
    ulka::sanitiseStep (negative);
    EXPECT_EQ (negative.lockCount, 0);
    // A negative count becomes 0, and an infinite length becomes 1.
    EXPECT_EQ (negative.length, 1.0f);
}

TEST (RecordSanitising, SoundValuesThatAreNotNumbersTakeTheDefaultAndValidRecordsStayAsTheyAre)
{
    auto slot = ulka::createPatternSlot();
    slot->pattern.tracks[1].steps[2].setLock (40, 0.25f);
    slot->pattern.tracks[1].steps[2].setLock (41, 0.5f);
    slot->pattern.tracks[1].steps[2].removeLock (40); // leaves a stale entry beyond the count
    slot->sounds[4].values[20] = -1234.0f;            // out of range, but a number: kept
    const auto before = *slot;

    ulka::sanitisePatternSlot (*slot);
    // Sanitising a valid slot changes no byte, including the stale lock past the count and the
    // finite but out-of-range value.
    EXPECT_EQ (std::memcmp (slot.get(), &before, sizeof (ulka::PatternSlot)), 0);

    slot->sounds[4].values[54] = std::numeric_limits<float>::quiet_NaN();
    ulka::sanitisePatternSlot (*slot);
    // A NaN sound value takes the parameter's default, while the finite -1234 stays.
    EXPECT_EQ (slot->sounds[4].values[54], ulka::parameterSpec (54).defaultValue);
    EXPECT_EQ (slot->sounds[4].values[20], -1234.0f);
}
