/*
 * Tests the sampler's data types. For SampleZone these are its defaults, key and velocity
 * matching, the clamped play end and when a loop may play. It also covers LoadedSample's length
 * and default rate, clearing a SampleMap by assigning a fresh one, and the ZoneSource interface
 * through a list-backed implementation. A copied zone points at the same decoded audio as the
 * original.
 */
#include "engine/sampler/SampleMap.h"
#include "engine/sampler/SampleZone.h"
#include "engine/sampler/ZoneSource.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace
{
// Builds a stereo sample in which every frame of both channels is 0.25, flagged as loaded.
std::shared_ptr<ulka::LoadedSample> makeSample (int frames)
{
    auto sample = std::make_shared<ulka::LoadedSample>();
    sample->channels.assign (2, std::vector<float> ((size_t)frames, 0.25f));
    sample->loaded = true;
    return sample;
}

TEST (SampleZone, ACopySharesTheDecodedSample)
{
    ulka::SampleZone zone;
    zone.file = "/tmp/kick.wav";
    zone.sample = makeSample (100);
    const ulka::SampleZone copy = zone;
    EXPECT_EQ (copy.sample.get(), zone.sample.get());
    // A use count of two, held by the original and the copy, shows that the decoded sample was
    // shared and not duplicated.
    EXPECT_EQ (zone.sample.use_count(), 2);
    EXPECT_EQ (copy.file, zone.file);
}

TEST (SampleZone, ANewZoneCoversEveryKeyAndVelocityAtItsRecordedPitch)
{
    const ulka::SampleZone zone;
    EXPECT_TRUE (zone.matches (0, 0));
    EXPECT_TRUE (zone.matches (127, 127));
    EXPECT_EQ (zone.root, 60);
    // An end of -1 means the zone plays to the sample's last frame, as the playEnd cases below
    // show.
    EXPECT_EQ (zone.end, -1);
    EXPECT_EQ (zone.loop, ulka::SampleZone::loopOff);
    EXPECT_FALSE (zone.sample);
}

TEST (SampleZone, ASingleKeyZoneSoundsOnlyOnThatKey)
{
    ulka::SampleZone zone;
    zone.loNote = zone.hiNote = zone.root = 36;
    EXPECT_TRUE (zone.matches (36, 100));
    EXPECT_FALSE (zone.matches (35, 100));
    EXPECT_FALSE (zone.matches (37, 100));
}

struct EndCase
{
    int64_t end;
    int64_t length;
    int64_t expected;
};

TEST (SampleZone, EndMinusOneOrPastTheSamplePlaysToItsEnd)
{
    // Each case is {end, sample length, expected}. Both -1 and 5000 clamp to the 1000-frame
    // length, 600 stays as it is, and exactly 1000 is allowed.
    const EndCase cases[] = {{-1, 1000, 1000}, {5000, 1000, 1000}, {600, 1000, 600}, {1000, 1000, 1000}};
    for (const auto& c : cases)
    {
        ulka::SampleZone zone;
        zone.end = c.end;
        EXPECT_EQ (zone.playEnd (c.length), c.expected) << c.end;
    }
}

struct LoopCase
{
    int32_t loop;
    int64_t start;
    int64_t end;
    bool plays;
};

TEST (SampleZone, ALoopPlaysOnlyWithOrderedPointsInsideTheSample)
{
    // For a 1000-frame sample, modes 1, 2 and 7 play whenever 0 <= start < end <= 1000. Mode 0
    // never plays, and equal, reversed, past-the-end (1001) or negative points all stop the loop.
    const LoopCase cases[] = {
        {1, 100, 900, true},  {2, 100, 1000, true}, {7, 0, 10, true},      {0, 100, 900, false},
        {1, 900, 900, false}, {1, 900, 100, false}, {1, 100, 1001, false}, {1, -5, 100, false},
    };
    for (const auto& c : cases)
    {
        ulka::SampleZone zone;
        zone.loop = c.loop;
        zone.loopStart = c.start;
        zone.loopEnd = c.end;
        EXPECT_EQ (zone.loopPlays (1000), c.plays) << c.loop << " " << c.start << ".." << c.end;
    }
}

TEST (LoadedSample, LengthIsTheFirstChannelsSize)
{
    // A sample with no channels reports zero frames.
    EXPECT_EQ (ulka::LoadedSample().numFrames(), 0);
    EXPECT_EQ (makeSample (1234)->numFrames(), 1234);
    EXPECT_EQ (ulka::LoadedSample().sampleRate, 44100.0);
}

TEST (SampleMap, AFreshMapAssignedOverClearsIt)
{
    ulka::SampleMap map;
    map.zones.resize (3);
    map.sliceSourcePath = "/tmp/loop.wav";
    map.sliceMarkers = {0, 100, 200};
    map.sliceBaseNote = 48;

    map = ulka::SampleMap();
    EXPECT_TRUE (map.zones.empty());
    EXPECT_TRUE (map.sliceSourcePath.empty());
    EXPECT_TRUE (map.sliceMarkers.empty());
    // The default slice base note is 36, so the assignment must restore that value as well as
    // empty the containers.
    EXPECT_EQ (map.sliceBaseNote, 36);
}

// A zone source as the voices see it: the first matching zone in list order.
class ListSource : public ulka::ZoneSource
{
public:
    std::vector<ulka::SampleZone> zones;

    // Copies the first zone whose note and velocity ranges both contain the request. On a miss it
    // returns false and leaves out untouched.
    bool findZone (int note, int velocity, ulka::SampleZone& out) override
    {
        for (const auto& z : zones)
            if (z.matches (note, velocity))
            {
                out = z;
                return true;
            }
        return false;
    }
};

TEST (ZoneSource, CopiesTheFirstMatchingZone)
{
    ListSource source;
    source.zones.resize (2);
    source.zones[0].name = "front";
    source.zones[0].loNote = source.zones[0].hiNote = 40;
    source.zones[1].name = "back";
    ulka::ZoneSource& asInterface = source;

    ulka::SampleZone out;
    ASSERT_TRUE (asInterface.findZone (40, 100, out));
    EXPECT_EQ (out.name, "front");
    ASSERT_TRUE (asInterface.findZone (41, 100, out));
    EXPECT_EQ (out.name, "back");
    // With only the zone limited to note 40 left, note 41 matches nothing.
    source.zones.pop_back();
    EXPECT_FALSE (asInterface.findZone (41, 100, out));
}
} // namespace
