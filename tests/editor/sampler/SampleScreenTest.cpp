// The sample screen: waveform peaks, the columns of a zone's range, loop and
// slice markers at any width, and what the painter draws where (probed away
// from any text).

#include "EditorTestSupport.h"

#include "editor/look/Palette.h"
#include "editor/sampler/SampleScreenPainter.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

namespace
{
using ulka::ColumnSpan;
using ulka::LoadedSample;
using ulka::Palette;
using ulka::SampleZone;

// Extreme frame counts check that the column maths neither overflows nor wraps.
constexpr int64_t kInt64Max = std::numeric_limits<int64_t>::max();
constexpr int64_t kInt64Min = std::numeric_limits<int64_t>::min();

// Sets loaded so that the sample counts as decoded; hasWaveform turns false once loaded is
// cleared.
LoadedSample sampleOf (std::vector<std::vector<float>> channels)
{
    LoadedSample s;
    s.channels = std::move (channels);
    s.loaded = true;
    return s;
}

using Peaks = std::vector<std::pair<float, float>>;

// Each column gives a (min, max) pair over every channel, and the pair always includes 0. At width
// 2 with four frames, column 0 covers frames 0 and 1, giving (-0.2, 0.1) across both channels. A
// width of zero or less gives one column. A short channel only adds the frames it has. NaN and
// infinity are skipped: {nan, 0.5} gives (0, 0.5). With more columns than frames, each frame fills
// neighbouring columns.
TEST (WavePeaks, OnePairPerColumnOverEveryChannel)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const auto stereo = sampleOf ({{0.1f, -0.2f, 0.3f, 0.0f}, {0.0f, 0.0f, -0.5f, 0.9f}});
    const auto uneven = sampleOf ({{0.1f, -0.2f, 0.3f, 0.0f}, {0.5f}});
    const auto broken = sampleOf ({{nan, 0.5f, INFINITY, -0.25f}});
    const auto positive = sampleOf ({{0.4f, 0.6f}});
    const struct
    {
        const char* what;
        const LoadedSample* sample;
        int width;
        Peaks expected;
    } cases[] = {
        {"two columns", &stereo, 2, {{-0.2f, 0.1f}, {-0.5f, 0.9f}}},
        {"no width: one column", &stereo, 0, {{-0.5f, 0.9f}}},
        {"negative width: one column", &stereo, -30, {{-0.5f, 0.9f}}},
        {"one column", &stereo, 1, {{-0.5f, 0.9f}}},
        {"more columns than frames", &positive, 4, {{0.0f, 0.4f}, {0.0f, 0.4f}, {0.0f, 0.6f}, {0.0f, 0.6f}}},
        {"a short second channel", &uneven, 2, {{-0.2f, 0.5f}, {0.0f, 0.3f}}},
        {"values that are not numbers", &broken, 2, {{0.0f, 0.5f}, {-0.25f, 0.0f}}},
    };
    for (const auto& c : cases)
    {
        const auto peaks = ulka::makeWavePeaks (*c.sample, c.width);
        ASSERT_EQ (peaks.size(), c.expected.size()) << c.what;
        for (size_t i = 0; i < peaks.size(); ++i)
        {
            EXPECT_FLOAT_EQ (peaks[i].first, c.expected[i].first) << c.what << " column " << i;
            EXPECT_FLOAT_EQ (peaks[i].second, c.expected[i].second) << c.what << " column " << i;
        }
    }
}

// A default sample with no channels still yields one flat pair per column, so the painter never
// indexes past the peaks.
TEST (WavePeaks, AnEmptySampleGivesFlatColumns)
{
    const auto peaks = ulka::makeWavePeaks (LoadedSample(), 3);
    ASSERT_EQ (peaks.size(), 3u);
    for (const auto& p : peaks)
        EXPECT_EQ (p, std::make_pair (0.0f, 0.0f));
}

// The x value is x + frame * width / frames, rounded down, with frame clamped to 0 through frames.
// For example, frame 200 of 400 in 10 + 200 gives 110. With zero frames or a non-positive width,
// the result is x. The result is capped at INT_MAX, so 2 of 2 at x 100 with width INT_MAX stays
// INT_MAX.
TEST (WaveColumns, FramePositions)
{
    const struct
    {
        int64_t frame, frames;
        int x, width, expected;
    } cases[] = {
        {0, 400, 10, 200, 10},
        {200, 400, 10, 200, 110},
        {400, 400, 10, 200, 210},
        {-5, 400, 10, 200, 10},
        {9000, 400, 10, 200, 210},
        {kInt64Max, 400, 0, 200, 200},
        {kInt64Min, 400, 0, 200, 0},
        {1, 0, 7, 200, 7},
        {3, 3, 5, 0, 5},
        {3, 3, 5, -40, 5},
        {1, 2, 0, INT_MAX, INT_MAX / 2},
        {2, 2, 100, INT_MAX, INT_MAX},
        {2, 2, -100, INT_MAX, INT_MAX - 100},
    };
    for (const auto& c : cases)
        EXPECT_EQ (ulka::frameToX (c.frame, c.frames, c.x, c.width), c.expected)
            << "frame " << c.frame << " of " << c.frames << " in " << c.x << " + " << c.width;
}

// Only the fields the column and paint tests read are set; loop 0 means the loop is off.
SampleZone zoneOf (int64_t start, int64_t end, int loop = 0, int64_t loopStart = 0, int64_t loopEnd = 0)
{
    SampleZone z;
    z.start = start;
    z.end = end;
    z.loop = loop;
    z.loopStart = loopStart;
    z.loopEnd = loopEnd;
    return z;
}

// The span runs from start's column to end's column and is always at least one pixel wide. Any
// negative end means the sample's last frame. For example, 100 to 300 of 400 at width 200 gives x
// 50 and width 100. When start is after end, a one-pixel mark is placed at end's column. The huge
// sample checks that 100000000 * 200 does not overflow before dividing.
TEST (WaveColumns, PlayingRangeAtEveryWidth)
{
    const struct
    {
        const char* what;
        SampleZone zone;
        int64_t frames;
        int width;
        ColumnSpan expected;
    } cases[] = {
        {"inside", zoneOf (100, 300), 400, 200, {50, 100}},
        {"end -1 runs to the right edge", zoneOf (100, -1), 400, 200, {50, 150}},
        {"any negative end runs to the right edge", zoneOf (100, -77), 400, 200, {50, 150}},
        {"end past the sample", zoneOf (0, kInt64Max), 400, 200, {0, 200}},
        {"start below 0", zoneOf (kInt64Min, 200), 400, 200, {0, 100}},
        {"start after end: a mark at the end", zoneOf (300, 100), 400, 200, {50, 1}},
        {"empty range: one pixel", zoneOf (200, 200), 400, 200, {100, 1}},
        {"no width", zoneOf (100, 300), 400, 0, {0, 1}},
        {"one pixel", zoneOf (100, 300), 400, 1, {0, 1}},
        {"huge width", zoneOf (0, -1), 400, INT_MAX, {0, INT_MAX}},
        {"huge sample", zoneOf (0, 100000000), 200000000, 200, {0, 100}},
    };
    for (const auto& c : cases)
    {
        const auto span = ulka::zonePlayColumns (c.zone, c.frames, 0, c.width);
        EXPECT_EQ (span.x, c.expected.x) << c.what;
        EXPECT_EQ (span.width, c.expected.width) << c.what;
    }
}

// The loop is shown only when the loop mode is non-zero and loopStart is below loopEnd, compared
// before clamping; that is why the extreme points still show the whole width. For example, 200 to
// 250 of 400 at width 200 gives x 100 and width 25. At huge width, the span ends exactly on
// INT_MAX.
TEST (WaveColumns, LoopBand)
{
    const struct
    {
        const char* what;
        SampleZone zone;
        int width;
        bool shown;
        ColumnSpan expected;
    } cases[] = {
        {"forward loop", zoneOf (0, -1, 1, 200, 250), 200, true, {100, 25}},
        {"ping-pong loop", zoneOf (0, -1, 2, 200, 250), 200, true, {100, 25}},
        {"loop off", zoneOf (0, -1, 0, 200, 250), 200, false, {}},
        {"points equal", zoneOf (0, -1, 1, 250, 250), 200, false, {}},
        {"points inverted", zoneOf (0, -1, 1, 300, 100), 200, false, {}},
        {"points beyond both ends", zoneOf (0, -1, 1, kInt64Min, kInt64Max), 200, true, {0, 200}},
        {"no width", zoneOf (0, -1, 1, 200, 250), 0, true, {0, 1}},
        {"huge width", zoneOf (0, -1, 1, 200, 400), INT_MAX, true, {INT_MAX / 2, INT_MAX - INT_MAX / 2}},
    };
    for (const auto& c : cases)
    {
        // The span is checked only when a loop is shown; otherwise its contents are not part of
        // the result.
        ColumnSpan span;
        EXPECT_EQ (ulka::zoneLoopColumns (c.zone, 400, 0, c.width, span), c.shown) << c.what;
        if (c.shown)
        {
            EXPECT_EQ (span.x, c.expected.x) << c.what;
            EXPECT_EQ (span.width, c.expected.width) << c.what;
        }
    }
}

// Each marker goes through the same clamped mapping and keeps its order, duplicates included. At
// width 1, 300 of 400 rounds down to 0, while 9000 clamps to the end, x + 1. No markers give an
// empty list.
TEST (WaveColumns, SliceMarkers)
{
    const std::vector<int64_t> markers{0, 100, 200, 300, 9000, -4};
    EXPECT_EQ (ulka::sliceMarkerColumns (markers, 400, 10, 200), (std::vector<int>{10, 60, 110, 160, 210, 10}));
    EXPECT_EQ (ulka::sliceMarkerColumns (markers, 400, 10, 0), (std::vector<int>{10, 10, 10, 10, 10, 10}));
    EXPECT_EQ (ulka::sliceMarkerColumns (markers, 400, 0, 1), (std::vector<int>{0, 0, 0, 0, 1, 0}));
    EXPECT_TRUE (ulka::sliceMarkerColumns ({}, 400, 0, 200).empty());
}

// A 400-frame sample at 0.5 in the area (10, 10, 200, 100): two frames per
// column, frame f at x 10 + f / 2; the waveform runs from y 35.5 down to the
// centre line at 60.
struct SampleScreenPaint : ::testing::Test
{
    // The view keeps pointers into this fixture's sample and peaks, so a test that reassigns
    // sample or peaks changes what the next paint() draws.
    SampleScreenPaint()
        : sample (sampleOf ({std::vector<float> (400, 0.5f)}))
    {
        peaks = ulka::makeWavePeaks (sample, kArea.getWidth());
        view.sample = &sample;
        view.peaks = &peaks;
    }

    // The image is 20 pixels larger than the area in each direction, so probes at x 5 and 215 land
    // outside it.
    juce::Image paint()
    {
        juce::Image image (juce::Image::ARGB, 220, 120, true);
        juce::Graphics g (image);
        g.fillAll (juce::Colours::black);
        ulka::drawSampleScreen (g, kArea, view);
        return image;
    }

    static inline const juce::Rectangle<int> kArea{10, 10, 200, 100};
    LoadedSample sample;
    ulka::WavePeaks peaks;
    ulka::SampleScreenView view;
};

const juce::Colour kBlack{0xff000000};

// Lets expected colours stack, such as the loop's green over the range's red.
juce::Colour over (juce::Colour top, int alpha, juce::Colour below = kBlack)
{
    return below.overlaidWith (top.withAlpha ((juce::uint8)alpha));
}

// The zone 100 to 300 covers image x 60 to 160, and the loop 200 to 250 covers x 110 to 135. The
// wave at 0.5 fills y 35.5 to 60, so y 50 is on the wave, y 20 is above it and y 65 is below the
// centre line.
TEST_F (SampleScreenPaint, WaveformWithRangeAndLoop)
{
    const auto zone = zoneOf (100, 300, 1, 200, 250);
    view.zone = &zone;
    const auto image = paint();
    const auto range = over (Palette::ledRed, 41);
    const auto loop = over (Palette::ledGreen, 46, range);
    const struct
    {
        int x, y;
        juce::Colour colour;
    } probes[] = {
        {30, 20, kBlack},                                 // before the range, above the wave
        {30, 50, over (Palette::screenText, 230)},        // the wave before the range
        {30, 65, kBlack},                                 // below the centre line
        {70, 20, range},                                  // inside the range
        {70, 50, over (Palette::screenText, 230, range)}, // the wave over the range
        {120, 20, loop},                                  // inside the loop
        {170, 20, kBlack},                                // after the range
        {5, 50, kBlack},                                  // left of the area
        {215, 50, kBlack},                                // right of the area
    };
    for (const auto& p : probes)
        EXPECT_PIXEL (image, p.x, p.y, p.colour, 3);
}

// An end of -1 carries the range to the last column, x 209. With the loop off, x 120 inside the
// loop points shows the plain range colour.
TEST_F (SampleScreenPaint, OpenEndAndLoopOff)
{
    const auto zone = zoneOf (100, -1, 0, 200, 250);
    view.zone = &zone;
    const auto image = paint();
    EXPECT_PIXEL (image, 209, 20, over (Palette::ledRed, 41), 3);
    EXPECT_PIXEL (image, 120, 20, over (Palette::ledRed, 41), 3);
}

// The markers land at x 10, 60 and 110. The probes at y 90, below the wave, see only the one-pixel
// marker lines, so x 61 stays black.
TEST_F (SampleScreenPaint, SliceMarkersOnlyWhenGiven)
{
    const std::vector<int64_t> markers{0, 100, 200};
    EXPECT_PIXEL (paint(), 60, 90, kBlack, 2);
    view.sliceMarkers = &markers;
    const auto image = paint();
    EXPECT_PIXEL (image, 60, 90, over (Palette::ledRed, 191), 3);
    EXPECT_PIXEL (image, 110, 90, over (Palette::ledRed, 191), 3);
    EXPECT_PIXEL (image, 61, 90, kBlack, 2);
}

// Peaks made for width 2000 must not spill past the 200-pixel area. A start of INT64_MAX and an
// end of INT64_MIN give a one-pixel mark at x 210, which the area clips. Loop mode 7 with points
// beyond both ends paints green over all of it.
TEST_F (SampleScreenPaint, BrokenZonesAndMismatchedPeaksStayInside)
{
    const auto zone = zoneOf (kInt64Max, kInt64Min, 7, kInt64Min, kInt64Max);
    view.zone = &zone;
    const auto wide = ulka::makeWavePeaks (sample, 2000); // made for another width
    view.peaks = &wide;
    const auto image = paint();
    EXPECT_PIXEL (image, 215, 50, kBlack, 2);
    EXPECT_PIXEL (image, 5, 50, kBlack, 2);
    // The range is a mark at the right end, clipped away; the loop covers all.
    EXPECT_PIXEL (image, 120, 20, over (Palette::ledGreen, 46), 3);
}

// A single frame still spreads across every column. Once loaded is cleared, hasWaveform is false
// and the message is drawn instead of the wave, even though view.sample still points at the
// sample.
TEST_F (SampleScreenPaint, OneFrameDrawsAndAFailedDecodeShowsTheMessage)
{
    sample = sampleOf ({{0.5f}});
    peaks = ulka::makeWavePeaks (sample, kArea.getWidth());
    EXPECT_PIXEL (paint(), 110, 40, over (Palette::screenText, 230), 3);

    sample.loaded = false;
    view.message = {"SAMPLE NOT FOUND:  X.WAV", "1 ZONE IS WAITING FOR IT IN THE FOLDER  A"};
    EXPECT_FALSE (ulka::hasWaveform (&sample));
    EXPECT_PIXEL (paint(), 110, 40, kBlack, 2);
}

// Reddish pixels in rows [y0, y1): text in the accent red.
int redPixels (const juce::Image& image, int y0, int y1)
{
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            count += c.getRed() > 60 && c.getRed() > 2 * c.getGreen() ? 1 : 0;
        }
    return count;
}

// The drop hint turns red only while files hover over the panel. With two lines, the first, ending
// at the middle y 60, is red and the second is dim.
TEST_F (SampleScreenPaint, MessageColours)
{
    view.sample = nullptr;
    view.message = {"DROP AN AUDIO FILE ON THE PANEL, OR PRESS REPLACE ALL", {}};
    EXPECT_EQ (redPixels (paint(), 0, 120), 0);
    view.filesHovering = true;
    EXPECT_GT (redPixels (paint(), 0, 120), 0);

    // Two lines: the first (ending at the middle) red, the second dim.
    view.filesHovering = false;
    view.message = {"SAMPLE NOT FOUND:  X.WAV", "1 ZONE IS WAITING FOR IT IN THE FOLDER  A"};
    const auto image = paint();
    EXPECT_GT (redPixels (image, 42, 60), 0);
    EXPECT_EQ (redPixels (image, 60, 78), 0);
}
} // namespace
