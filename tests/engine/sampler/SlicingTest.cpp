/*
 * Tests the slicing helpers. detectTransients returns ascending onset markers headed by 0,
 * equalSlices spaces markers evenly, and makeSliceZones turns markers into one single-key zone per
 * slice. The transient tests build silence with short noise bursts at known frames. They then
 * check marker counts, alignment to hops, the minimum gap between onsets, and the limit of 63
 * onsets.
 */
#include "engine/sampler/Slicing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace
{
using Markers = std::vector<int64_t>;

// Silence with short decaying noise bursts (peak level each) at the given frames.
ulka::LoadedSample burstSample (int frames, double rate, const std::vector<std::pair<int, float>>& bursts,
                                int channels = 2)
{
    ulka::LoadedSample sample;
    sample.sampleRate = rate;
    sample.loaded = true;
    sample.channels.assign ((std::size_t)channels, std::vector<float> ((std::size_t)frames, 0.0f));
    // The fixed seed makes every run produce the same noise.
    std::uint32_t seed = 12345;
    for (const auto& [at, level] : bursts)
    {
        // Each burst is 30 ms of xorshift noise scaled to [-1, 1). It decays exponentially with a
        // time constant of a quarter of the burst and is written identically to every channel.
        const int length = (int)(rate * 0.03);
        for (int i = 0; i < length && at + i < frames; ++i)
        {
            seed ^= seed << 13;
            seed ^= seed >> 17;
            seed ^= seed << 5;
            const float noise = (float)((int32_t)seed) * 4.656613e-10f;
            const float envelope = level * std::exp (-(float)i / (float)(length / 4));
            for (auto& channel : sample.channels)
                channel[(std::size_t) (at + i)] = noise * envelope;
        }
    }
    return sample;
}

TEST (DetectTransients, SamplesTooShortOrWithoutRisesGiveOneSlice)
{
    ulka::LoadedSample empty;
    // Every result starts with marker 0, so finding nothing still yields one slice covering the
    // whole sample.
    EXPECT_EQ (ulka::detectTransients (empty), Markers{0});

    // At 44100 the hop is 176: two hops make a curve of two values.
    auto shortOne = burstSample (352, 44100.0, {{100, 1.0f}});
    EXPECT_EQ (ulka::detectTransients (shortOne), Markers{0});

    ulka::LoadedSample steady;
    steady.loaded = true;
    steady.channels.assign (1, std::vector<float> (44100, 0.5f));
    // A constant level never rises, so no onset is found.
    EXPECT_EQ (ulka::detectTransients (steady), Markers{0});
}

TEST (DetectTransients, FindsEveryBurstWithinAHop)
{
    for (const double rate : {44100.0, 8000.0})
    {
        // 176 frames at 44100 and 32 at 8000 are both 4 ms. Markers fall on hop boundaries within
        // two hops of each true onset.
        const int hop = rate == 44100.0 ? 176 : 32;
        const std::vector<int> onsets{(int)(rate * 0.25), (int)(rate * 0.5), (int)(rate * 0.9), (int)(rate * 1.3)};
        std::vector<std::pair<int, float>> bursts;
        for (const int at : onsets)
            bursts.push_back ({at, 0.8f});
        const auto markers = ulka::detectTransients (burstSample ((int)(rate * 1.6), rate, bursts));
        // One marker per burst, plus the leading 0.
        ASSERT_EQ (markers.size(), onsets.size() + 1) << rate;
        EXPECT_EQ (markers[0], 0);
        for (std::size_t i = 0; i < onsets.size(); ++i)
        {
            EXPECT_EQ (markers[i + 1] % hop, 0) << rate;
            EXPECT_NEAR ((double)markers[i + 1], (double)onsets[i], 2.0 * hop) << rate << " onset " << i;
        }
    }
}

TEST (DetectTransients, OfTwoOnsetsCloserThanTheGapOnlyTheStrongerSurvives)
{
    // 30 ms apart at 44100, inside the 60 ms minimum gap; the second is louder.
    const auto markers =
        ulka::detectTransients (burstSample (44100, 44100.0, {{11025, 0.2f}, {11025 + 1323, 0.9f}}, 1));
    ASSERT_EQ (markers.size(), 2u);
    // The marker that survives is the louder second burst, at 12348, not the first at 11025.
    EXPECT_NEAR ((double)markers[1], 11025.0 + 1323.0, 2.0 * 176);
}

TEST (DetectTransients, KeepsAtMostSixtyThreeOnsets)
{
    std::vector<std::pair<int, float>> bursts;
    for (int i = 1; i <= 100; ++i)
        bursts.push_back ({i * 4410, 0.2f + 0.007f * (float)i}); // every 100 ms, rising
    const auto markers = ulka::detectTransients (burstSample (101 * 4410, 44100.0, bursts, 1));
    // From 100 bursts come 64 markers: 63 onsets plus the leading 0.
    ASSERT_EQ (markers.size(), 64u);
    // Markers ascend, and neighbours lie more than one 176-frame hop apart.
    for (std::size_t i = 1; i < markers.size(); ++i)
        EXPECT_GT (markers[i], markers[i - 1] + 176);
    // The strongest (latest) bursts win.
    EXPECT_GT (markers[1], 20 * 4410);
}

TEST (EqualSlices, DividesEvenlyWithinOneToSixtyFour)
{
    // Markers are i * 1000 / 3, so the remainder falls to the last slice, which runs from 666 to
    // 1000.
    EXPECT_EQ (ulka::equalSlices (1000, 3), (Markers{0, 333, 666}));
    // A count of zero or less gives a single slice.
    EXPECT_EQ (ulka::equalSlices (1000, 0), Markers{0});
    EXPECT_EQ (ulka::equalSlices (1000, -5), Markers{0});
    EXPECT_EQ (ulka::equalSlices (1000, 1), Markers{0});
    const auto many = ulka::equalSlices (1000, 100);
    ASSERT_EQ (many.size(), 64u);
    // A count above 64 is capped at 64. Marker 1 is then 1000 / 64 = 15, and marker 63 is 63000 /
    // 64 = 984.
    EXPECT_EQ (many[1], 15);
    EXPECT_EQ (many.back(), 984);
    // Never more slices than frames, so the markers always ascend.
    EXPECT_EQ (ulka::equalSlices (3, 8), (Markers{0, 1, 2}));
}

TEST (MakeSliceZones, LaysTheSlicesOutOneKeyEach)
{
    // Markers 0, 100 and 250 over 1000 frames give slices 0..100, 100..250 and 250..1000, on keys
    // 36, 37 and 38.
    const auto zones = ulka::makeSliceZones ("/s/loop.wav", {0, 100, 250}, 1000, 36);
    ASSERT_EQ (zones.size(), 3u);
    const int64_t starts[] = {0, 100, 250}, ends[] = {100, 250, 1000};
    for (int i = 0; i < 3; ++i)
    {
        const auto& z = zones[(std::size_t)i];
        EXPECT_EQ (z.file, "/s/loop.wav");
        EXPECT_EQ (z.loNote, 36 + i);
        EXPECT_EQ (z.hiNote, 36 + i);
        EXPECT_EQ (z.root, 36 + i);
        EXPECT_EQ (z.loVel, 0);
        EXPECT_EQ (z.hiVel, 127);
        EXPECT_EQ (z.start, starts[i]);
        EXPECT_EQ (z.end, ends[i]);
        EXPECT_EQ (z.loop, 0);
        EXPECT_EQ (z.name, "Slice " + std::to_string (i + 1));
        // Zones carry only the file path, with no decoded sample attached.
        EXPECT_FALSE (z.sample);
    }
    // No markers give no zones.
    EXPECT_TRUE (ulka::makeSliceZones ("/s/loop.wav", {}, 1000, 36).empty());
}

TEST (MakeSliceZones, KeysPastTheTopLandOnTheTopAndTheLastSliceEndsAtTheSamplesEnd)
{
    Markers markers;
    for (int i = 0; i < 70; ++i)
        markers.push_back (i * 10);
    // 70 markers are capped at 64 zones. From base 100, slice 28 lands on key 127, and every slice
    // after it is clamped to 127.
    const auto zones = ulka::makeSliceZones ("/s/x.wav", markers, 5000, 100);
    ASSERT_EQ (zones.size(), 64u);
    EXPECT_EQ (zones[27].loNote, 127); // slice 28
    EXPECT_EQ (zones[26].loNote, 126);
    EXPECT_EQ (zones[63].hiNote, 127);
    EXPECT_EQ (zones[63].start, 630);
    // The last kept slice ends at the sample length, not at marker 640, which was dropped.
    EXPECT_EQ (zones[63].end, 5000);
    EXPECT_EQ (zones[63].name, "Slice 64");

    // Base -1 clamps the first slice up to key 0. The second slice's -1 + 1 is 0 already.
    const auto low = ulka::makeSliceZones ("/s/x.wav", {0, 10}, 20, -1);
    EXPECT_EQ (low[0].loNote, 0);
    EXPECT_EQ (low[1].loNote, 0);
}
} // namespace
