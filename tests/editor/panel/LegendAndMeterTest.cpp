// The gesture legend and the output meter.

#include "EditorTestSupport.h"

#include "editor/look/Fonts.h"
#include "editor/look/Palette.h"
#include "editor/panel/GestureLegend.h"
#include "editor/panel/PanelMeter.h"

#include <atomic>
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

namespace
{
using ulka::Palette;
using ulka::panel::GestureLegend;
using ulka::panel::PanelMeter;

// The two peaks live apart, as two separate atomics.
struct Peaks
{
    // The meter is built from references to both atomics, so a Peaks object must be declared
    // before the meter and outlive it.
    std::unique_ptr<std::atomic<float>> left = std::make_unique<std::atomic<float>> (0.0f);
    std::unique_ptr<std::atomic<float>> right = std::make_unique<std::atomic<float>> (0.0f);
};

// The 14 segments each cover 3 dB below 0 dB, and anything above 1.0 shows all 14. The cases fit
// 14 minus the level's depth in 3 dB steps, rounded to the nearest step. So -21 dB is 7 steps and
// leaves 7 lit, while -39.5 dB is 13.2 steps, rounds to 13 and leaves 1 lit.
TEST (PanelMeter, LitSegmentsPerThreeDecibels)
{
    const struct
    {
        float level;
        int lit;
    } cases[] = {{0.0f, 0},
                 {0.00001f, 0},
                 {2.0f, 14},
                 {1.0f, 14},
                 {0.7079458f, 13}, // -3 dB
                 {0.0891251f, 7} /* -21 dB */,
                 {0.0079433f, 0} /* -42 dB */,
                 {0.0105925f, 1} /* -39.5 dB */};
    for (const auto& c : cases)
        EXPECT_EQ (PanelMeter::litSegments (c.level), c.lit) << c.level;
}

TEST (PanelMeter, ReadsBothPeaksRisesAtOnceAndDecays)
{
    Peaks peaks;
    PanelMeter meter (*peaks.left, *peaks.right);

    peaks.left->store (0.1f);
    peaks.right->store (0.5f);
    meter.timerCallback();
    // The meter holds the louder of the two channels, so peaks of 0.1 and 0.5 give 0.5.
    EXPECT_FLOAT_EQ (meter.heldLevel, 0.5f);

    peaks.left->store (0.9f);
    meter.timerCallback();
    // A higher peak is taken at once, with no rise time.
    EXPECT_FLOAT_EQ (meter.heldLevel, 0.9f);

    peaks.left->store (0.0f);
    peaks.right->store (0.0f);
    meter.timerCallback();
    // Once both peaks fall to zero, the held level decays by a factor of 0.82 per tick.
    EXPECT_FLOAT_EQ (meter.heldLevel, 0.9f * 0.82f);
}

TEST (PanelMeter, SilenceTurnsTheLastSegmentOffBelowMinus40Point5)
{
    Peaks peaks;
    PanelMeter meter (*peaks.left, *peaks.right);
    peaks.left->store (1.0f);
    // One tick at full scale holds 0 dB before the decay starts.
    meter.timerCallback();
    peaks.left->store (0.0f);

    // 0.82 per tick is about 1.72 dB: 23 ticks leave -39.6 dB (one segment),
    // 24 ticks -41.4 dB (none).
    for (int tick = 1; tick <= 23; ++tick)
        meter.timerCallback();
    EXPECT_EQ (PanelMeter::litSegments (meter.heldLevel), 1);
    meter.timerCallback();
    EXPECT_EQ (PanelMeter::litSegments (meter.heldLevel), 0);
}

TEST (PanelMeter, SegmentColours)
{
    Peaks peaks;
    PanelMeter meter (*peaks.left, *peaks.right);
    meter.setSize (118, 30);

    // Segments are 4 px wide at a 6 px pitch starting at x = 28, so segment 13 starts at 28 + 78 =
    // 106. Each spans y = 8 to 22.
    EXPECT_EQ (meter.segmentBounds (0), juce::Rectangle<float> (28.0f, 8.0f, 4.0f, 14.0f));
    EXPECT_EQ (meter.segmentBounds (13), juce::Rectangle<float> (106.0f, 8.0f, 4.0f, 14.0f));

    meter.heldLevel = 1.0f;
    auto image = ulka::test::render (meter);
    // The first 11 segments light green and the last 3 light red. The samples at x = 30 + 6i and y
    // = 15 hit the middle of each segment.
    for (int i = 0; i < 14; ++i)
        EXPECT_PIXEL (image, 30 + 6 * i, 15, i < 11 ? Palette::ledGreen : Palette::ledRed, 1) << "segment " << i;

    meter.heldLevel = 0.0891251f; // -21 dB: seven segments
    image = ulka::test::render (meter);
    EXPECT_PIXEL (image, 30 + 6 * 6, 15, Palette::ledGreen, 1);
    EXPECT_PIXEL (image, 30 + 6 * 7, 15, juce::Colour (0xff3a332a), 1);
    EXPECT_PIXEL (image, 30 + 6 * 13, 15, juce::Colour (0xff3a332a), 1);
    // Segment i ends at 32 + 6i, so 33 + 6i is the second pixel of the 2 px gap and must stay
    // unpainted.
    EXPECT_PIXEL (image, 33 + 6 * 6, 15, juce::Colours::black, 0); // the gap between segments
}

TEST (PanelMeter, Golden)
{
    Peaks peaks;
    PanelMeter meter (*peaks.left, *peaks.right);
    meter.setSize (118, 30);
    meter.heldLevel = 0.8f;
    EXPECT_EQ (ulka::test::compareWithGolden (ulka::test::render (meter, Palette::background), "output-meter"), "");
}

TEST (GestureLegend, PairsRunLeftToRightWithoutClipping)
{
    GestureLegend legend;
    legend.setSize (700, 24);
    const auto image = ulka::test::render (legend);

    const auto font = ulka::monoFont (8.5f, 0.1f);
    int total = 0, lastMeaningStart = 0;
    for (const auto& entry : GestureLegend::entries)
    {
        // The expected layout places each key text plus 5 px, then its meaning plus 14 px, with
        // every width measured in mono 8.5 at 0.1 tracking and rounded up.
        total += (int)std::ceil (font.getStringWidthFloat (entry.key)) + 5;
        lastMeaningStart = total;
        total += (int)std::ceil (font.getStringWidthFloat (entry.meaning)) + 14;
    }

    int rightmost = -1;
    // The columns form the outer loop, so rightmost ends up as the last column holding any
    // non-black pixel.
    for (int x = 0; x < 700; ++x)
        for (int y = 0; y < 24; ++y)
            if (image.getPixelAt (x, y).getARGB() != 0xff000000u)
                rightmost = x;
    EXPECT_GT (rightmost, lastMeaningStart);
    // Drawing must reach past the start of the last meaning, so the final entry is shown. It must
    // also stop before the trailing 14 px gap, so nothing is drawn after it.
    EXPECT_LT (rightmost, total - 14 + 1);

    // Narrower than its text: the legend simply runs off the edge.
    legend.setSize (100, 24);
    EXPECT_NO_THROW (ulka::test::render (legend));
}

TEST (GestureLegend, Golden)
{
    GestureLegend legend;
    legend.setSize (520, 24);
    EXPECT_EQ (ulka::test::compareWithGolden (ulka::test::render (legend, Palette::background), "gesture-legend"), "");
}
} // namespace
