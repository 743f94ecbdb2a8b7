// The sample screen's kept state: which file it shows, when it fetches the
// sample and rebuilds the peaks, and what it hands the painter.

#include "SampleFixtures.h"

#include "editor/sampler/WaveDisplay.h"

#include <gtest/gtest.h>

namespace
{
using ulka::SampleZone;

// The engine is given a pointer to formats, which is declared before it and so outlives it.
// tone.wav has 400 frames at 0.5 and other.wav has 100 frames at -0.25. notes.wav has a .wav name
// but holds text, so it cannot be decoded.
struct WaveDisplayTest : ::testing::Test
{
    WaveDisplayTest()
    {
        ulka::test::registerSampleFormats (formats);
        engine.setFormatManager (&formats);
        EXPECT_TRUE (ulka::test::writeWav (folder.file ("tone.wav"), {std::vector<float> (400, 0.5f)}));
        EXPECT_TRUE (ulka::test::writeWav (folder.file ("other.wav"), {std::vector<float> (100, -0.25f)}));
        folder.file ("notes.wav").replaceWithText ("not audio");
    }

    SampleZone zoneFor (const char* name)
    {
        SampleZone z;
        z.file = folder.path (name);
        return z;
    }

    // Passes the scratch folder as the samples folder, which is why files here are reported as in
    // "the plug-in's samples folder:  .".
    ulka::SampleScreenView prepare (int selected, int width = 200, juce::String status = {})
    {
        return ulka::prepareSampleScreen (display, map, selected, engine, width, status, false, folder.folder);
    }

    ulka::test::TempFolder folder;
    juce::AudioFormatManager formats;
    ulka::SampleEngine engine;
    ulka::SampleMap map;
    ulka::WaveDisplay display;
};

// With no zones, nothing is fetched and display keeps no path or sample; the message is the drop
// hint, or the uppercased status when one is given.
TEST_F (WaveDisplayTest, NoZonesShowsTheDropHintOrTheStatus)
{
    auto view = prepare (0);
    EXPECT_EQ (view.sample, nullptr);
    EXPECT_EQ (view.message.first, "DROP AN AUDIO FILE ON THE PANEL, OR PRESS REPLACE ALL");
    EXPECT_EQ (prepare (0, 200, "clean sample voice").message.first, "CLEAN SAMPLE VOICE");
    EXPECT_TRUE (display.shownPath.empty());
    EXPECT_EQ (display.shownSample, nullptr);
}

// Peaks are kept while the width and file stay the same, which the planted {-9, 9} pair reveals. A
// width of 0 is stored as one column. Setting wavePeaksWidth to 0 forces a rebuild, and selecting
// another zone fetches its file.
TEST_F (WaveDisplayTest, PeaksAreRebuiltOnlyForANewWidthOrFile)
{
    map.zones = {zoneFor ("tone.wav"), zoneFor ("other.wav")};
    auto view = prepare (0);
    ASSERT_NE (view.sample, nullptr);
    EXPECT_EQ (view.sample->numFrames(), 400);
    EXPECT_EQ (display.wavePeaksWidth, 200);
    ASSERT_EQ (display.wavePeaks.size(), 200u);
    EXPECT_FLOAT_EQ (display.wavePeaks[0].second, 0.5f);
    EXPECT_EQ (view.zone, &map.zones[0]);

    // The same width keeps the stored peaks; another width rebuilds them.
    display.wavePeaks[0] = {-9.0f, 9.0f};
    prepare (0);
    EXPECT_FLOAT_EQ (display.wavePeaks[0].second, 9.0f);
    prepare (0, 0);
    EXPECT_EQ (display.wavePeaksWidth, 1);
    EXPECT_EQ (display.wavePeaks.size(), 1u);

    // A reset width rebuilds too.
    display.wavePeaks[0] = {-9.0f, 9.0f};
    display.wavePeaksWidth = 0;
    prepare (0, 1);
    EXPECT_FLOAT_EQ (display.wavePeaks[0].second, 0.5f);

    // Another zone's file is fetched and its peaks made.
    prepare (1, 1);
    EXPECT_EQ (display.shownPath, folder.path ("other.wav"));
    EXPECT_FLOAT_EQ (display.wavePeaks[0].first, -0.25f);
}

// An index past either end still leaves a sample shown, but with no zone there is no range to
// draw.
TEST_F (WaveDisplayTest, ASelectionOutsideTheListShowsAFileButNoRange)
{
    map.zones = {zoneFor ("tone.wav")};
    for (const int selected : {5, -3})
    {
        const auto view = prepare (selected);
        EXPECT_NE (view.sample, nullptr) << selected;
        EXPECT_EQ (view.zone, nullptr) << selected;
    }
}

// Markers are handed over only when the selected zone's file equals sliceSourcePath.
TEST_F (WaveDisplayTest, SliceMarkersOnlyForTheFileSlicedLast)
{
    map.zones = {zoneFor ("tone.wav"), zoneFor ("other.wav")};
    map.sliceSourcePath = folder.path ("tone.wav");
    map.sliceMarkers = {0, 200};
    EXPECT_EQ (prepare (0).sliceMarkers, &map.sliceMarkers);
    EXPECT_EQ (prepare (1).sliceMarkers, nullptr);
}

// A missing file and one that cannot be decoded read alike. The count on the second line is 3, the
// number of zones in the map, although each file is used by only one zone.
TEST_F (WaveDisplayTest, MissingOrUndecodableFilesShowWhereTheyAreExpected)
{
    map.zones = {zoneFor ("gone.wav"), zoneFor ("notes.wav"), zoneFor ("tone.wav")};
    const juce::String expectedSecond = "3 ZONES ARE WAITING FOR IT IN THE PLUG-IN'S SAMPLES FOLDER:  .";
    const struct
    {
        int selected;
        const char* first;
    } cases[] = {{0, "SAMPLE NOT FOUND:  GONE.WAV"}, {1, "SAMPLE NOT FOUND:  NOTES.WAV"}};
    for (const auto& c : cases)
    {
        const auto view = prepare (c.selected);
        EXPECT_EQ (view.sample, nullptr) << c.selected;
        EXPECT_EQ (view.message.first, c.first);
        EXPECT_EQ (view.message.second, expectedSecond);
    }

    // When the zones go, the shown sample goes with them.
    prepare (2);
    ASSERT_NE (display.shownSample, nullptr);
    map.zones.clear();
    prepare (0);
    EXPECT_EQ (display.shownSample, nullptr);
    EXPECT_TRUE (display.shownPath.empty());
}
} // namespace
