/*
 * Exercises the processor's zone editing: adding a zone from a file, removing one, replacing one
 * zone's sample, replacing every zone with one sample, and slicing a file evenly or at its onsets.
 * Each test checks both sampleMap.zones and what sampleEngine.findZone hands to the voices. The
 * fixture writes three sine files of 4410, 8820 and 44100 frames into a temporary folder, and
 * playing() performs the same lookup a voice would. A failed decode must leave the map and the
 * engine as they were. The last test keeps running lookups on a second thread while the main
 * thread keeps changing the zones.
 */
#include "instrument/UlkaProcessor.h"

#include "SampleFixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <thread>

namespace
{
class ZoneOperationsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        processor = std::make_unique<UlkaProcessor>();
        // The frame counts differ so that a sample can be identified by its length; 44100 frames
        // at 44100 Hz makes loop exactly one second long, which the slice arithmetic below depends
        // on.
        kick = writeTone ("kick.wav", 4410);
        snare = writeTone ("snare.wav", 8820);
        loop = writeTone ("drum loop.wav", 44100);
    }

    std::string writeTone (const char* name, int frames)
    {
        // This uses EXPECT rather than ASSERT because ASSERT needs a void function; a failed write
        // still fails the test.
        EXPECT_TRUE (ulka::test::writeWav (temp.file (name), {ulka::test::sineWave (frames, 220.0, 44100.0, 0.5f)}));
        return temp.path (name);
    }

    // What the voices would get for a key, or nullptr.
    std::unique_ptr<ulka::SampleZone> playing (int note, int velocity = 100)
    {
        // Capacity is reserved before the lookup, just as the audio thread in the stress test
        // reserves it for its reused zone.
        auto zone = std::make_unique<ulka::SampleZone>();
        zone->file.reserve (4096);
        zone->name.reserve (256);
        // findZone fills the given zone and returns false when no zone covers the note and
        // velocity.
        if (!processor->sampleEngine.findZone (note, velocity, *zone))
            return nullptr;
        return zone;
    }

    const std::vector<ulka::SampleZone>& zones() const { return processor->sampleMap.zones; }

    ulka::test::TempFolder temp;
    std::unique_ptr<UlkaProcessor> processor;
    std::string kick, snare, loop;
};

TEST_F (ZoneOperationsTest, TheProcessorReadsMp3AndItsVoicesAskTheEngine)
{
    EXPECT_NE (processor->formatManager.findFormatForFileExtension (".mp3"), nullptr);
    // Voices take their zones from the sample engine, not from sampleMap.
    EXPECT_EQ (processor->voicePool.getZoneSource(), &processor->sampleEngine);
}

TEST_F (ZoneOperationsTest, AddedZonesGoToTheFrontWithOrderedClampedKeys)
{
    // The keys arrive reversed and the root is out of range, so the zone is stored as 20..40 with
    // its root clamped to 127. It is named after the file without its extension and has end -1.
    // The return value 0 is the index the zone was inserted at, which is the front.
    EXPECT_EQ (processor->addZoneFromFile (kick, 40, 20, 200), 0);
    ASSERT_EQ (zones().size(), 1u);
    EXPECT_EQ (zones()[0].loNote, 20);
    EXPECT_EQ (zones()[0].hiNote, 40);
    EXPECT_EQ (zones()[0].root, 127);
    EXPECT_EQ (zones()[0].name, "kick");
    EXPECT_EQ (zones()[0].file, kick);
    EXPECT_EQ (zones()[0].end, -1);

    // 200 clamps to 127 and -4 clamps to 0, and the snare zone is inserted in front of the kick.
    EXPECT_EQ (processor->addZoneFromFile (snare, 30, 200, -4), 0);
    ASSERT_EQ (zones().size(), 2u);
    EXPECT_EQ (zones()[0].name, "snare");
    EXPECT_EQ (zones()[0].hiNote, 127);
    EXPECT_EQ (zones()[0].root, 0);

    // The engine plays the newer zone on the shared keys.
    ASSERT_NE (playing (35), nullptr);
    // Notes 30..40 are covered by both zones and the front one wins; note 25 is covered only by
    // the kick, and note 10 by neither zone.
    EXPECT_EQ (playing (35)->name, "snare");
    EXPECT_EQ (playing (25)->name, "kick");
    // The zone that is found carries the engine's decoded sample for its file.
    EXPECT_EQ (playing (35)->sample, processor->sampleEngine.getSample (snare));
    EXPECT_EQ (playing (10), nullptr);
}

TEST_F (ZoneOperationsTest, AFileThatDoesNotDecodeChangesNothing)
{
    processor->addZoneFromFile (kick, 0, 127, 60);
    // The file is sliced first so the test can show that a failed slice leaves sliceSourcePath
    // alone.
    processor->sliceSample (loop, 4, 36);
    const auto before = zones().size();
    const auto missing = temp.path ("missing.wav");

    // Each operation fails on the missing file: the add returns -1, both replacements return
    // false, and slicing yields 0 slices.
    EXPECT_EQ (processor->addZoneFromFile (missing, 0, 127, 60), -1);
    EXPECT_FALSE (processor->replaceZoneSample (0, missing));
    EXPECT_FALSE (processor->replaceZonesWithSample (missing));
    EXPECT_EQ (processor->sliceSample (missing, 8, 36), 0);

    EXPECT_EQ (zones().size(), before);
    EXPECT_EQ (zones()[0].file, kick);
    EXPECT_EQ (processor->sampleMap.sliceSourcePath, loop);
    EXPECT_EQ (processor->sampleEngine.getNumZones(), (int)before);
    // The engine still holds an entry for the file that did not load, carrying its error text.
    EXPECT_EQ (processor->sampleEngine.getSample (missing)->error, "File not found: " + missing);
}

TEST_F (ZoneOperationsTest, RemovingAZoneKeepsTheOrderOfTheRest)
{
    processor->addZoneFromFile (kick, 0, 127, 60);
    processor->addZoneFromFile (snare, 0, 127, 60);
    processor->addZoneFromFile (loop, 60, 60, 60);

    // Indices 3 and -1 are out of range and are ignored.
    processor->removeZone (3);
    processor->removeZone (-1);
    EXPECT_EQ (zones().size(), 3u);

    processor->removeZone (1); // the snare
    ASSERT_EQ (zones().size(), 2u);
    // Each add goes to the front, so the order was loop, snare, kick; removing index 1 drops the
    // snare and keeps the order of the other two.
    EXPECT_EQ (zones()[0].file, loop);
    EXPECT_EQ (zones()[1].file, kick);
    EXPECT_EQ (processor->sampleEngine.getNumZones(), 2);
    // Note 61 is outside the loop zone's 60..60, so the all-keys kick zone is the one heard.
    EXPECT_EQ (playing (61)->name, "kick");

    processor->removeZone (0);
    processor->removeZone (0);
    EXPECT_TRUE (zones().empty());
    EXPECT_EQ (playing (61), nullptr);
}

TEST_F (ZoneOperationsTest, ReplacingASampleKeepsTheZonesSettingsButNotItsPoints)
{
    processor->addZoneFromFile (kick, 48, 52, 50);
    auto& zone = processor->sampleMap.zones[0];
    zone.loop = ulka::SampleZone::loopPingPong;
    zone.loopStart = 100;
    zone.loopEnd = 2000;
    zone.start = 50;
    zone.end = 3000;
    zone.gain = -6.0f;
    zone.crossfade = 64;
    zone.loVel = 10;
    // The zone was edited in place in sampleMap, so syncSampleEngine is called to hand those edits
    // to the engine before the replace.
    processor->syncSampleEngine();

    // Only one zone exists, so index 1 is refused.
    EXPECT_FALSE (processor->replaceZoneSample (1, snare));
    EXPECT_TRUE (processor->replaceZoneSample (0, snare));
    const auto& replaced = zones()[0];
    EXPECT_EQ (replaced.file, snare);
    EXPECT_EQ (replaced.name, "snare");
    EXPECT_EQ (replaced.loNote, 48);
    EXPECT_EQ (replaced.hiNote, 52);
    EXPECT_EQ (replaced.root, 50);
    EXPECT_EQ (replaced.loVel, 10);
    EXPECT_EQ (replaced.loop, ulka::SampleZone::loopPingPong);
    EXPECT_EQ (replaced.crossfade, 64);
    EXPECT_EQ (replaced.gain, -6.0f);
    // The start, end and loop points counted frames of the old file and are reset; the keys,
    // velocity, loop mode, crossfade and gain are kept.
    EXPECT_EQ (replaced.start, 0);
    EXPECT_EQ (replaced.end, -1);
    EXPECT_EQ (replaced.loopStart, 0);
    EXPECT_EQ (replaced.loopEnd, 0);

    const auto heard = playing (50);
    ASSERT_NE (heard, nullptr);
    EXPECT_EQ (heard->sample, processor->sampleEngine.getSample (snare));
    // A length of 8820 frames shows the voice gets the snare data, not the kick's 4410.
    EXPECT_EQ (heard->sample->numFrames(), 8820);
}

TEST_F (ZoneOperationsTest, OneSampleOverAllKeysClearsTheWholeSetup)
{
    processor->addZoneFromFile (kick, 0, 10, 60);
    processor->sliceSample (loop, 8, 40);
    // Replacing with one sample drops the kick zone and every slice together.
    ASSERT_TRUE (processor->replaceZonesWithSample (snare));

    const auto& map = processor->sampleMap;
    ASSERT_EQ (map.zones.size(), 1u);
    EXPECT_EQ (map.zones[0].file, snare);
    EXPECT_EQ (map.zones[0].loNote, 0);
    EXPECT_EQ (map.zones[0].hiNote, 127);
    EXPECT_EQ (map.zones[0].root, 60);
    EXPECT_EQ (map.zones[0].name, "snare");
    EXPECT_TRUE (map.sliceSourcePath.empty());
    EXPECT_TRUE (map.sliceMarkers.empty());
    EXPECT_EQ (map.sliceBaseNote, 36);

    EXPECT_EQ (processor->sampleEngine.getNumZones(), 1);
    EXPECT_EQ (playing (5)->name, "snare");
    EXPECT_EQ (playing (45)->name, "snare");
}

TEST_F (ZoneOperationsTest, SlicingReplacesTheFilesZonesBySlicesAfterTheOthers)
{
    processor->addZoneFromFile (loop, 0, 127, 60);
    // Slicing a file that a zone already uses replaces that zone with the eight slices.
    EXPECT_EQ (processor->sliceSample (loop, 8, 36), 8);

    const auto& map = processor->sampleMap;
    ASSERT_EQ (map.zones.size(), 8u);
    EXPECT_EQ (map.sliceSourcePath, loop);
    EXPECT_EQ (map.sliceBaseNote, 36);
    ASSERT_EQ (map.sliceMarkers.size(), 8u);
    for (int i = 0; i < 8; ++i)
    {
        const auto& zone = map.zones[(std::size_t)i];
        EXPECT_EQ (zone.loNote, 36 + i);
        // Even slicing puts marker i at i * 44100 / 8 in integer arithmetic; for example, slice 3
        // starts at 132300 / 8 = 16537.
        EXPECT_EQ (zone.start, (int64_t)i * 44100 / 8);
        EXPECT_EQ (map.sliceMarkers[(std::size_t)i], zone.start);
        const auto heard = playing (36 + i);
        ASSERT_NE (heard, nullptr) << i;
        EXPECT_EQ (heard->start, zone.start);
        // Each slice ends at the next marker, and the last slice ends at the file's 44100 frames.
        EXPECT_EQ (heard->end, i < 7 ? (int64_t)(i + 1) * 44100 / 8 : 44100);
    }
    EXPECT_EQ (playing (35), nullptr);
    // The slices cover only keys 36..43, one key each.
    EXPECT_EQ (playing (44), nullptr);

    // Slicing again replaces the first slices.
    EXPECT_EQ (processor->sliceSample (loop, 3, 60), 3);
    // Slicing the same file again drops all eight earlier slices; the three new slices sit on keys
    // 60..62, and the one on key 62 is named "Slice 3".
    ASSERT_EQ (map.zones.size(), 3u);
    EXPECT_EQ (map.sliceBaseNote, 60);
    EXPECT_EQ (playing (36), nullptr);
    EXPECT_EQ (playing (62)->name, "Slice 3");

    // A file no zone uses: every existing zone stays ahead of its slices.
    processor->addZoneFromFile (kick, 0, 127, 60);
    // Kick goes to the front, and slicing the unused snare appends its four slices after kick and
    // the three loop slices, so there are eight zones and the first snare slice sits at index 4.
    EXPECT_EQ (processor->sliceSample (snare, 4, 36), 4);
    ASSERT_EQ (map.zones.size(), 8u);
    EXPECT_EQ (map.zones[0].file, kick);
    EXPECT_EQ (map.zones[1].file, loop);
    EXPECT_EQ (map.zones[4].file, snare);
    // Note 37 falls in the kick's all-keys zone at the front, which wins over the snare slice on
    // that key.
    EXPECT_EQ (playing (37)->file, kick); // the all-keys zone wins over every slice
    EXPECT_EQ (processor->sampleEngine.getNumZones(), 8);
}

TEST_F (ZoneOperationsTest, SlicingWithoutACountCutsAtTheOnsets)
{
    // Four clicks in silence.
    std::vector<float> data (88200, 0.0f);
    // Four decaying clicks, half a second apart at 44100 Hz, each lasting 600 samples with a sign
    // that alternates in short runs.
    for (const int at : {0, 22050, 44100, 66150})
        for (int i = 0; i < 600; ++i)
            data[(std::size_t) (at + i)] = 0.8f * std::exp (-i / 150.0f) * ((i % 7) < 3 ? 1.0f : -1.0f);
    ASSERT_TRUE (ulka::test::writeWav (temp.file ("hits.wav"), {data}));
    const auto hits = temp.path ("hits.wav");

    // A count of 0 asks for onset detection; the four clicks give four slices on keys 48..51.
    EXPECT_EQ (processor->sliceSample (hits, 0, 48), 4);
    const auto& markers = processor->sampleMap.sliceMarkers;
    ASSERT_EQ (markers.size(), 4u);
    EXPECT_EQ (markers[0], 0);
    for (std::size_t i = 1; i < 4; ++i)
        EXPECT_NEAR ((double)markers[i], 22050.0 * (double)i, 2.0 * 176);
    EXPECT_EQ (playing (51)->start, markers[3]);
    // The last slice ends at the file length of 88200 frames.
    EXPECT_EQ (playing (51)->end, 88200);
}

// Voices look zones up on the audio thread while the editor changes them: every
// lookup sees one whole list, and every zone it finds has its decoded sample.
// (Named for the concurrency stress runs under the thread sanitizer.)
class ConcurrencyStressZones : public ZoneOperationsTest
{
};

TEST_F (ConcurrencyStressZones, LookupAgainstZoneChanges)
{
    // done stops the reader thread, found counts its successful lookups, and broken counts lookups
    // that returned an inconsistent zone.
    std::atomic<bool> done{false};
    std::atomic<int> found{0}, broken{0};
    std::thread audio (
        [&]
        {
            ulka::SampleZone zone;
            zone.file.reserve (4096);
            zone.name.reserve (256);
            // Stepping by 7 modulo 128 reaches every note, because 7 and 128 share no factor.
            for (int note = 0; !done.load(); note = (note + 7) % 128)
            {
                if (!processor->sampleEngine.findZone (note, 100, zone))
                    continue;
                found.fetch_add (1);
                // A whole zone has a loaded sample, covers the note that was asked for, and names
                // one of the three fixture files; a lookup that mixed two states of the list could
                // fail one of these checks.
                const bool whole = zone.sample != nullptr && zone.sample->loaded && zone.loNote <= note &&
                                   note <= zone.hiNote &&
                                   (zone.file == kick || zone.file == snare || zone.file == loop);
                if (!whole)
                    broken.fetch_add (1);
            }
        });

    // At least 100 changes, and on until the voices have found zones often.
    for (int round = 0; round < 100 || (found.load() < 500 && round < 20000); ++round)
    {
        // Each round adds a zone and slices the loop, every third round removes a zone, and every
        // tenth round replaces everything, so the list keeps changing size and order under the
        // reader. The loop runs at least 100 rounds and goes on until 500 finds or 20000 rounds,
        // whichever comes first.
        processor->addZoneFromFile (round % 2 == 0 ? kick : snare, round % 128, 127 - round % 64, 60);
        processor->sliceSample (loop, 1 + round % 16, round % 100);
        if (round % 3 == 0)
            processor->removeZone (0);
        if (round % 10 == 9)
            processor->replaceZonesWithSample (round % 20 == 9 ? kick : snare);
    }
    // done must be set before the join, or the reader's loop never ends.
    done.store (true);
    audio.join();
    EXPECT_EQ (broken.load(), 0);
    // This makes sure the reader found zones at least once, so the zero count of broken lookups
    // means something.
    EXPECT_GT (found.load(), 0);
}
} // namespace
