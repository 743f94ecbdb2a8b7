// Sequence and kit blocks written by older versions, turned into today's records.

#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "library/OlderSequenceBlocks.h"

namespace
{
// A byte buffer for hand-made sequence and kit blocks; putInt and putFloat append the four raw
// bytes of a value in host byte order.
struct Block
{
    std::vector<char> bytes;

    void putInt (std::int32_t v) { append (&v, 4); }
    void putFloat (float v) { append (&v, 4); }
    void append (const void* data, std::size_t n)
    {
        const auto* p = static_cast<const char*> (data);
        bytes.insert (bytes.end(), p, p + n);
    }
};

// A step of an older layout with recognisable contents.
template <typename OldStep> OldStep oldStep (int track, int step)
{
    OldStep s;
    // Every byte is zeroed first, so any field not set below, and any padding, is zero.
    std::memset (&s, 0, sizeof (s));
    s.head[0] = 1;                            // noteTrig
    s.head[2] = (std::uint8_t) (36 + track);  // first note
    s.head[3] = s.head[4] = s.head[5] = 0xff; // other notes empty
    // Velocity 1 + step gives each step its own value; step 7 gets 8.
    s.head[6] = (std::uint8_t) (1 + step);    // velocity
    s.head[7] = 1;                            // accent
    s.length = 0.5f + (float)step;
    s.lockCount = 1;
    s.lockParam[0] = 54;
    // The lock value 1000 + track tells tracks apart; track 5 gets 1005.
    s.lockValue[0] = 1000.0f + (float)track;
    return s;
}

// The block holds a version int, the payload byte count, and then the payload. The payload has 8
// tracks of 64 steps in that version's layout, where version 4 uses today's Step. From version 2
// on, each track's steps are followed by a 12-byte trailer holding the length, the scale and the
// active flag.
Block sequenceBlock (int version, std::uint8_t slide = 1)
{
    Block payload;
    for (int t = 0; t < 8; ++t)
    {
        for (int s = 0; s < 64; ++s)
        {
            if (version == 4)
            {
                ulka::Step step;
                step.noteTrig = 1;
                step.notes[0] = (std::int8_t) (36 + t);
                step.velocity = (std::uint8_t) (1 + s);
                step.probability = 50;
                step.length = 0.5f + (float)s;
                payload.append (&step, sizeof (step));
            }
            else if (version == 3)
            {
                auto step = oldStep<ulka::Step308> (t, s);
                // Only the version 3 layout carries slide, so it is set only here.
                step.slide = slide;
                payload.append (&step, sizeof (step));
            }
            else
            {
                auto step = oldStep<ulka::Step304> (t, s);
                payload.append (&step, sizeof (step));
            }
        }
        if (version >= 2)
        {
            payload.putInt (20 + t); // length
            payload.putInt (2);      // scale
            // The active flag is one byte, t % 2, padded to four bytes.
            const char active[4] = {(char)(t % 2), 0, 0, 0};
            payload.append (active, 4);
        }
    }
    Block block;
    block.putInt (version);
    block.putInt ((std::int32_t)payload.bytes.size());
    block.append (payload.bytes.data(), payload.bytes.size());
    return block;
}

bool convert (const Block& block, ulka::Pattern& pattern, ulka::OldSequenceSettings settings = {})
{
    // settings matter only for blocks that lack a trailer, as the version 1 test shows.
    return ulka::convertSequenceBlock (block.bytes.data(), block.bytes.size(), settings, pattern);
}

bool isDefaultStep (const ulka::Step& step)
{
    const ulka::Step fresh;
    // A step counts as default only when every byte matches a freshly constructed Step.
    return std::memcmp (&step, &fresh, sizeof (ulka::Step)) == 0;
}
} // namespace

TEST (OlderSequenceBlocks, PayloadLengthsOfEachVersion)
{
    // Version 5 is a whole Pattern, and any version past 5 has size 0. Between versions: 155744 -
    // 155648 = 96 = 8 tracks × 12 trailer bytes, while 157792 - 155744 and 159840 - 157792 are
    // each 2048 = 512 steps × 4 bytes.
    EXPECT_EQ (ulka::sequencePayloadBytes (5), 319584);
    EXPECT_EQ (ulka::sequencePayloadBytes (4), 159840);
    EXPECT_EQ (ulka::sequencePayloadBytes (3), 157792);
    EXPECT_EQ (ulka::sequencePayloadBytes (2), 155744);
    EXPECT_EQ (ulka::sequencePayloadBytes (1), 155648);
    EXPECT_EQ (ulka::sequencePayloadBytes (6), 0);
    for (int v = 1; v <= 4; ++v)
        EXPECT_EQ ((std::int64_t)sequenceBlock (v).bytes.size(), 8 + ulka::sequencePayloadBytes (v)) << v;
}

TEST (OlderSequenceBlocks, VersionFiveReplacesThePatternByteForByte)
{
    auto source = std::make_unique<ulka::Pattern>();
    source->tracks[3].steps[100].setLock (12, 0.75f);
    source->tracks[6].length = 77;
    Block block;
    block.putInt (5);
    block.putInt (319584);
    // The payload is the raw bytes of the source Pattern.
    block.append (source.get(), sizeof (ulka::Pattern));

    auto pattern = std::make_unique<ulka::Pattern>();
    ASSERT_TRUE (convert (block, *pattern));
    EXPECT_EQ (std::memcmp (pattern.get(), source.get(), sizeof (ulka::Pattern)), 0);

    // One byte short, in the payload or in the stated length: nothing changes.
    auto untouched = std::make_unique<ulka::Pattern>();
    auto shortBlock = block;
    shortBlock.bytes.pop_back();
    // A buffer one byte short is refused.
    EXPECT_FALSE (convert (shortBlock, *untouched));
    auto wrongLength = block;
    const std::int32_t less = 319583;
    std::memcpy (wrongLength.bytes.data() + 4, &less, 4);
    // A stated length that disagrees with the version 5 size is also refused, and in both cases
    // the target stays byte for byte a fresh Pattern.
    EXPECT_FALSE (convert (wrongLength, *untouched));
    const ulka::Pattern fresh;
    EXPECT_EQ (std::memcmp (untouched.get(), &fresh, sizeof (ulka::Pattern)), 0);
}

TEST (OlderSequenceBlocks, VersionFourFillsSixtyFourStepsAndTakesTheTrailer)
{
    auto pattern = std::make_unique<ulka::Pattern>();
    pattern->tracks[0].steps[100].noteTrig = 1; // must not survive: tracks start afresh
    ASSERT_TRUE (convert (sequenceBlock (4), *pattern));
    for (int t = 0; t < 8; ++t)
    {
        const auto& track = pattern->tracks[t];
        EXPECT_EQ (track.steps[10].notes[0], 36 + t);
        // Step 63 has velocity 1 + 63 = 64.
        EXPECT_EQ (track.steps[63].velocity, 64);
        EXPECT_EQ (track.steps[63].probability, 50);
        EXPECT_EQ (track.length, 20 + t);
        EXPECT_EQ (track.scale, 2);
        EXPECT_EQ (track.active, t % 2);
        // Version 4 supplies only 64 steps per track, so steps 64..127 come out default.
        for (int s = 64; s < 128; ++s)
            ASSERT_TRUE (isDefaultStep (track.steps[s])) << t << "/" << s;
    }
}

TEST (OlderSequenceBlocks, OlderStepLayoutsKeepWhatTheyHeld)
{
    struct Case
    {
        int version;
        int slide, accent;
    };
    // Version 3 keeps both slide and accent, version 2 keeps accent only, and version 1 keeps
    // neither.
    const Case cases[] = {{3, 1, 1}, {2, 0, 1}, {1, 0, 0}};
    for (const auto& c : cases)
    {
        auto pattern = std::make_unique<ulka::Pattern>();
        ASSERT_TRUE (convert (sequenceBlock (c.version), *pattern)) << c.version;
        // Track 5, step 7 gives note 36 + 5 = 41, velocity 8, length 0.5 + 7 = 7.5, and lock value
        // 1005.
        const auto& step = pattern->tracks[5].steps[7];
        EXPECT_EQ (step.noteTrig, 1) << c.version;
        EXPECT_EQ (step.notes[0], 41) << c.version;
        // The 0xff that marks an empty note in the old layouts becomes -1 as a signed note.
        EXPECT_EQ (step.notes[1], -1) << c.version;
        EXPECT_EQ (step.velocity, 8) << c.version;
        EXPECT_EQ (step.accent, c.accent) << c.version;
        EXPECT_EQ (step.slide, c.slide) << c.version;
        // Fields that the old layouts lack come out as defaults: probability 100, condition 0 and
        // retrig rate 0.
        EXPECT_EQ (step.probability, 100) << c.version;
        EXPECT_EQ (step.condition, 0) << c.version;
        EXPECT_EQ (step.retrigRate, 0) << c.version;
        EXPECT_EQ (step.length, 7.5f) << c.version;
        ASSERT_EQ (step.lockCount, 1) << c.version;
        EXPECT_EQ (step.lockParam[0], 54) << c.version;
        EXPECT_EQ (step.lockValue[0], 1005.0f) << c.version;
        EXPECT_TRUE (isDefaultStep (pattern->tracks[5].steps[64])) << c.version;
    }
}

TEST (OlderSequenceBlocks, VersionOneTakesLengthAndScaleFromItsSettings)
{
    struct Case
    {
        int lengthSetting, scale;
        int expectedLength, expectedScale;
    };
    // Length settings map 0 to 16, 2 to 48 and 3 to 64, while 9 gives 64 and -1 gives 16, so the
    // setting is held to 0..3. The scale is held to 0..2: 5 becomes 2 and -3 becomes 0.
    const Case cases[] = {{0, 1, 16, 1}, {2, 5, 48, 2}, {3, 0, 64, 0}, {9, -3, 64, 0}, {-1, 1, 16, 1}};
    for (const auto& c : cases)
    {
        auto pattern = std::make_unique<ulka::Pattern>();
        ASSERT_TRUE (convert (sequenceBlock (1), *pattern, {c.lengthSetting, c.scale}));
        for (const auto& track : pattern->tracks)
        {
            EXPECT_EQ (track.length, c.expectedLength);
            EXPECT_EQ (track.scale, c.expectedScale);
            // Version 1 makes every track active.
            EXPECT_EQ (track.active, 1);
        }
    }
}

TEST (OlderSequenceBlocks, UnknownVersionsAndShortHeadersAreRefused)
{
    auto pattern = std::make_unique<ulka::Pattern>();
    auto block = sequenceBlock (2);
    const std::int32_t six = 6;
    // The version field is overwritten with 6, which has no payload size.
    std::memcpy (block.bytes.data(), &six, 4);
    EXPECT_FALSE (convert (block, *pattern));
    // Seven bytes are fewer than the 8-byte header.
    EXPECT_FALSE (ulka::convertSequenceBlock (block.bytes.data(), 7, {}, *pattern));
}

TEST (OlderSequenceBlocks, KitRowsTakeAtMostTheParameterCount)
{
    for (const int n : {100, 208, 300})
    {
        // A kit block holds three ints (1, 8 and n), then 8 rows of n floats, where value i of row
        // t is t * 1000 + i.
        Block kit;
        kit.putInt (1);
        kit.putInt (8);
        kit.putInt (n);
        for (int t = 0; t < 8; ++t)
            for (int i = 0; i < n; ++i)
                kit.putFloat ((float)(t * 1000 + i));

        ulka::KitRows rows;
        ASSERT_TRUE (ulka::readKitBlock (kit.bytes.data(), kit.bytes.size(), rows)) << n;
        for (int t = 0; t < 8; ++t)
            for (int i = 0; i < 208; ++i)
                ASSERT_EQ (rows.values[t][i], i < n ? (float)(t * 1000 + i) : 0.0f) << n << " " << t << " " << i;

        kit.putFloat (0.0f);
        // One extra float makes the size disagree with 8 × n × 4 payload bytes, and the block is
        // refused.
        EXPECT_FALSE (ulka::readKitBlock (kit.bytes.data(), kit.bytes.size(), rows)) << "one value too many";
    }

    Block empty;
    empty.putInt (1);
    empty.putInt (8);
    empty.putInt (0);
    ulka::KitRows rows;
    // A row length of 0 is refused.
    EXPECT_FALSE (ulka::readKitBlock (empty.bytes.data(), empty.bytes.size(), rows));

    Block huge;
    huge.putInt (1);
    huge.putInt (8);
    huge.putInt (0x40000000); // 8 x n x 4 wraps 32 bits to 0
    EXPECT_FALSE (ulka::readKitBlock (huge.bytes.data(), huge.bytes.size(), rows));
}
