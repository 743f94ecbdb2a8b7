/*
 * Reads older binary blocks of sequence and kit data into the current structures. A sequence block
 * begins with a header holding its version and payload size, and it is accepted only when both
 * match the size that version implies. Version 5 is a whole Pattern copied as bytes. Versions 1 to
 * 4 store each track as 64 steps in an older layout, upgraded one by one, and from version 2 on
 * each track is followed by a 12-byte trailer of length, scale and active flag. Kit blocks carry
 * rows of per-track values, which are trimmed or zero-padded to the parameter count.
 */
#include "library/OlderSequenceBlocks.h"

#include <cstring>

#include <juce_core/juce_core.h>

namespace ulka
{
namespace
{
constexpr int kOldStepsPerTrack = 64;
constexpr std::int64_t kTrailerBytes = 12;

std::int32_t readInt (const char* in) noexcept
{
    return (std::int32_t)juce::ByteOrder::littleEndianInt (in);
}

std::int64_t oldStepBytes (int version) noexcept
{
    switch (version)
    {
    case 4:
        return (std::int64_t)sizeof (Step);
    case 3:
        return (std::int64_t)sizeof (Step308);
    case 2:
    case 1:
        return (std::int64_t)sizeof (Step304);
    default:
        return 0;
    }
}

std::int64_t oldTrackBytes (int version) noexcept
{
    // Version 1 has no trailer, so a track is 64 old steps. Versions 2 to 4 add 12 bytes per
    // track.
    return kOldStepsPerTrack * oldStepBytes (version) + (version >= 2 ? kTrailerBytes : 0);
}

void readOldStep (int version, const char* in, Step& step) noexcept
{
    if (version == 4)
    {
        std::memcpy (static_cast<void*> (&step), in, sizeof (Step));
    }
    else if (version == 3)
    {
        Step308 old;
        std::memcpy (&old, in, sizeof (old));
        upgradeStepFrom308 (old, step);
    }
    else
    {
        Step304 old;
        std::memcpy (&old, in, sizeof (old));
        upgradeStepFrom304 (old, step);
        // Version 1 shares the step layout of version 2, but its accent is forced to 0.
        if (version == 1)
            step.accent = 0;
    }
}
} // namespace

std::int64_t sequencePayloadBytes (int version) noexcept
{
    if (version == 5)
        return (std::int64_t)sizeof (Pattern);
    if (version >= 1 && version <= 4)
        return kNumTracks * oldTrackBytes (version);
    return 0;
}

bool convertSequenceBlock (const void* data, std::size_t size, const OldSequenceSettings& settings, Pattern& pattern)
{
    if (data == nullptr || (std::int64_t)size < kSequenceBlockHeaderBytes)
        return false;
    const auto* in = static_cast<const char*> (data);
    const int version = readInt (in);
    const std::int64_t payload = sequencePayloadBytes (version);
    // The header's payload field and the actual size after the header must both equal the
    // version's size, so a truncated or padded block is refused.
    if (payload == 0 || readInt (in + 4) != payload || (std::int64_t)size - kSequenceBlockHeaderBytes != payload)
        return false;
    in += kSequenceBlockHeaderBytes;

    if (version == 5)
    {
        std::memcpy (static_cast<void*> (&pattern), in, sizeof (Pattern));
        return true;
    }

    const std::int64_t stepBytes = oldStepBytes (version);
    static const int kLengths[] = {16, 32, 48, 64};
    for (auto& track : pattern.tracks)
    {
        track = Track();
        for (int s = 0; s < kOldStepsPerTrack; ++s)
            readOldStep (version, in + s * stepBytes, track.steps[s]);

        if (version >= 2)
        {
            const char* trailer = in + kOldStepsPerTrack * stepBytes;
            track.length = readInt (trailer);
            track.scale = readInt (trailer + 4);
            track.active = (std::uint8_t)trailer[8];
        }
        else
        {
            // Version 1 keeps length and scale outside the block. lengthSetting 0..3 picks 16, 32,
            // 48 or 64 steps, and 5 clamps to 3, giving 64.
            track.length = kLengths[juce::jlimit (0, 3, settings.lengthSetting)];
            track.scale = juce::jlimit (0, 2, settings.scale);
            track.active = 1;
        }
        in += oldTrackBytes (version);
    }
    return true;
}

bool readKitBlock (const void* data, std::size_t size, KitRows& rows)
{
    constexpr std::int64_t kHeaderBytes = 12;
    if (data == nullptr || (std::int64_t)size < kHeaderBytes)
        return false;
    const auto* in = static_cast<const char*> (data);
    const std::int64_t n = readInt (in + 8);
    // The header holds the version (which must be 1), the track count (which must equal
    // kNumTracks) and n, the values per track. The size must be exactly 12 + kNumTracks·n·4.
    if (readInt (in) != 1 || readInt (in + 4) != kNumTracks || n <= 0 ||
        (std::int64_t)size != kHeaderBytes + kNumTracks * n * 4)
        return false;

    in += kHeaderBytes;
    // Values beyond the parameter count are dropped and missing ones stay zero. Each row is still
    // found at t·n·4, so with n = kNumParameters + 3 every row skips 3 values.
    const int used = (int)juce::jmin<std::int64_t> (n, kNumParameters);
    for (int t = 0; t < kNumTracks; ++t)
    {
        std::memset (rows.values[t], 0, sizeof (rows.values[t]));
        std::memcpy (rows.values[t], in + (std::int64_t)t * n * 4, (size_t)used * 4);
    }
    return true;
}
} // namespace ulka
