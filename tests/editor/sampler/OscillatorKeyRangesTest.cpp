// The oscillators' key ranges: reading them from the parameters, the shape of
// each range, and what the painter draws where (probed away from any text).

#include "EditorTestSupport.h"

#include "instrument/UlkaProcessor.h"
#include "editor/sampler/OscillatorKeyRanges.h"
#include "editor/look/Palette.h"

#include <climits>

#include <gtest/gtest.h>

namespace
{
using ulka::OscillatorKeyRange;
using ulka::Palette;

// In this area a white key is 10 pixels wide (C1 at 0, C8 ends at 500); rows
// are 23 high from y 36, shapes of row k from y 41 + 23k to 54 + 23k.
const juce::Rectangle<int> kArea{0, 0, 500, 130};

// Writes a plain value by converting it to the parameter's 0 to 1 range first, so the parameter
// ends up on that plain value and its listeners hear of it. A fatal ASSERT inside a void helper
// only returns from the helper, so the calling test carries on after an unknown id.
void setPlain (UlkaProcessor& p, const juce::String& id, float value)
{
    auto* parameter = p.parameters.getParameter (id);
    ASSERT_NE (parameter, nullptr) << id;
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// ranges is indexed from zero, so osc2 is ranges[1]. osc4 is never written here and reads as the
// full span of keys 0 to 127.
TEST (OscillatorKeyRanges, ReadFromTheParameters)
{
    UlkaProcessor processor;
    setPlain (processor, "osc2KeyLo", 48.0f);
    setPlain (processor, "osc2KeyHi", 72.0f);
    setPlain (processor, "osc2FadeIn", 12.0f);
    setPlain (processor, "osc2FadeOut", 6.0f);
    setPlain (processor, "osc2On", 1.0f);
    setPlain (processor, "osc3On", 0.0f);

    const auto ranges = ulka::readOscillatorKeyRanges (processor.parameters);
    EXPECT_EQ (ranges[1].lowKey, 48);
    EXPECT_EQ (ranges[1].highKey, 72);
    EXPECT_EQ (ranges[1].fadeIn, 12);
    EXPECT_EQ (ranges[1].fadeOut, 6);
    EXPECT_TRUE (ranges[1].on);
    EXPECT_FALSE (ranges[2].on);
    EXPECT_EQ (ranges[3].lowKey, 0);
    EXPECT_EQ (ranges[3].highKey, 127);
}

// The rows start 36 pixels below the area's top, or at its bottom when the area is shorter, and
// the rest is split four ways, rounded down. For example, height 130 leaves 94, so rows are 23
// high; height 40 at y 10 gives top 46 and rows of 1. A zero or negative height gives 0 and 0.
TEST (OscillatorKeyRanges, RowsFromTheArea)
{
    const struct
    {
        juce::Rectangle<int> area;
        int top, rowHeight;
    } cases[] = {
        {{0, 0, 500, 130}, 36, 23}, {{5, 10, 500, 40}, 46, 1}, {{0, 0, 500, 33}, 33, 0},
        {{0, 0, 500, 0}, 0, 0},     {{0, 0, 500, -8}, 0, 0},
    };
    for (const auto& c : cases)
    {
        const auto rows = ulka::oscillatorRows (c.area);
        EXPECT_EQ (rows.top, c.top) << c.area.toString();
        EXPECT_EQ (rows.rowHeight, c.rowHeight) << c.area.toString();
    }
}

// Corners run bottom-left, top-left, top-right, bottom-right, so the y values must read 54, 41,
// 41, 54. The low key uses its left edge and the high key its right edge, both clamped to the
// strip. For 48 to 72 with fades of 12: key 48 is at x 140, key 60 at 210, key 60 ends at 220, and
// key 72 ends at 290. When the fade-in passes the fade-out, the top collapses onto the fade-in
// point, 310 for key 77.
TEST (OscillatorKeyRanges, ShapeCorners)
{
    const auto strip = ulka::KeyStrip::forOscillatorRanges (kArea);
    const struct
    {
        const char* what;
        OscillatorKeyRange range;
        float x0, x1, x2, x3;
    } cases[] = {
        {"all keys: a rectangle over the whole strip", {0, 127, 0, 0, true}, 0, 0, 500, 500},
        {"fades over 48 to 72", {48, 72, 12, 12, true}, 140, 210, 220, 290},
        {"a fade-in past the fade-out collapses the top", {48, 72, 29, 12, true}, 140, 310, 310, 290},
        {"fades wider than the keyboard", {0, 127, 500, 500, true}, 0, 490, 490, 500},
        {"extreme values do not wrap", {INT_MAX, INT_MIN, INT_MAX, INT_MAX, false}, 490, 490, 490, 10},
        {"inverted keys", {84, 31, 0, 0, true}, 350, 350, 350, 50},
    };
    for (const auto& c : cases)
    {
        const auto p = ulka::oscillatorRangeCorners (strip, c.range, 41.0f, 54.0f);
        EXPECT_FLOAT_EQ (p[0].x, c.x0) << c.what;
        EXPECT_FLOAT_EQ (p[1].x, c.x1) << c.what;
        EXPECT_FLOAT_EQ (p[2].x, c.x2) << c.what;
        EXPECT_FLOAT_EQ (p[3].x, c.x3) << c.what;
        EXPECT_FLOAT_EQ (p[0].y, 54.0f);
        EXPECT_FLOAT_EQ (p[1].y, 41.0f);
        EXPECT_FLOAT_EQ (p[2].y, 41.0f);
        EXPECT_FLOAT_EQ (p[3].y, 54.0f);
    }
}

// The paint tests fill the image with this before drawing, so every expected colour is a blend
// over it.
const juce::Colour kBlack{0xff000000};

juce::Colour over (juce::Colour top, double alpha)
{
    return kBlack.overlaidWith (top.withAlpha ((juce::uint8)juce::roundToInt (alpha * 255.0)));
}

// The image starts transparent, and filling it black makes it opaque, so the blends match over().
juce::Image paint (const ulka::OscillatorKeyRanges& ranges, bool firstPair)
{
    juce::Image image (juce::Image::ARGB, kArea.getWidth(), kArea.getHeight(), true);
    juce::Graphics g (image);
    g.fillAll (juce::Colours::black);
    ulka::drawOscillatorKeyRanges (g, kArea, ranges, firstPair);
    return image;
}

// With firstPair true, rows 1 and 2 are drawn strong and rows 3 and 4 faint. An oscillator that is
// on uses the red accent and one that is off uses the label colour. The probes sit inside each
// row's shape band (y 41 + 23k to 54 + 23k), beside row 2's slopes, on the separator at y 57, and
// in the key strip at y 5.
TEST (OscillatorKeyRangesPaint, StrongAndFaintRowsOnAndOff)
{
    ulka::OscillatorKeyRanges ranges;
    ranges[0] = {0, 127, 0, 0, true};
    ranges[1] = {48, 72, 12, 12, false};
    ranges[2] = {0, 127, 0, 0, true};
    ranges[3] = {0, 127, 0, 0, false};

    const auto first = paint (ranges, true);
    EXPECT_PIXEL (first, 250, 47, over (Palette::ledRed, 0.22), 3); // 1: strong, on
    EXPECT_PIXEL (first, 215, 70, over (Palette::label, 0.22), 3);  // 2: strong, off
    EXPECT_PIXEL (first, 145, 66, kBlack, 2);                       // 2: left of its rise
    EXPECT_PIXEL (first, 400, 70, kBlack, 2);                       // 2: right of its fall
    EXPECT_PIXEL (first, 250, 93, over (Palette::ledRed, 0.08), 3); // 3: faint, on
    EXPECT_PIXEL (first, 250, 116, over (Palette::label, 0.08), 3); // 4: faint, off
    EXPECT_PIXEL (first, 250, 57, juce::Colour (0xff222224), 2);    // separator under row 1
    EXPECT_PIXEL (first, 5, 5, juce::Colour (0xffd8dade), 2);       // C1
    EXPECT_PIXEL (first, 9, 5, juce::Colour (0xff141416), 2);       // C#1

    // Passing false swaps which pair is strong: row 1 drops to 0.08 and row 3 rises to 0.22.
    const auto second = paint (ranges, false);
    EXPECT_PIXEL (second, 250, 47, over (Palette::ledRed, 0.08), 3);
    EXPECT_PIXEL (second, 250, 93, over (Palette::ledRed, 0.22), 3);
}
} // namespace
