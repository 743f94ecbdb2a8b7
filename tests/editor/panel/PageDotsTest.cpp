// Page dots: hit areas and the dots' colours.

#include "EditorTestSupport.h"

#include "editor/look/Palette.h"
#include "editor/panel/PageDots.h"

#include <vector>

#include <gtest/gtest.h>

namespace
{
using ulka::Palette;
using ulka::panel::PageDots;
using ulka::test::mouseEvent;

// Sized as the editor sizes it for pageCount pages.
void prepare (PageDots& dots, int pageCount)
{
    dots.pageCount = pageCount;
    // pageCount is set first because widthFor and the later hit tests both depend on it.
    dots.setSize (PageDots::widthFor (pageCount), 26);
}

TEST (PageDots, HitAreasGrowTheDotsByFive)
{
    PageDots dots;
    prepare (dots, 8);
    std::vector<int> pages;
    dots.onPage = [&] (int i) { pages.push_back (i); };

    // Dot 0 is 13 px square at (46, 6), and the dots repeat every 22 px. Dot 2 is therefore at x =
    // 90, and its hit area is that square grown by 5 on each side.
    EXPECT_EQ (dots.dotBounds (0), juce::Rectangle<int> (46, 6, 13, 13));
    EXPECT_EQ (dots.dotHitArea (2), juce::Rectangle<int> (85, 1, 23, 23));

    const struct
    {
        int x, y, page;
    } cases[] = {{40, 12, -1}, {41, 12, 0},  {63, 12, 0},  {64, 12, 1},  {41, 0, -1},   {41, 1, 0},  {41, 23, 0},
                 {41, 24, -1}, {195, 12, 6}, {196, 12, 7}, {217, 12, 7}, {218, 12, -1}, {20, 12, -1}};
    for (const auto& c : cases)
    {
        pages.clear();
        dots.mouseDown (mouseEvent (dots, {(float)c.x, (float)c.y}));
        EXPECT_EQ (pages, c.page >= 0 ? std::vector<int>{c.page} : std::vector<int>{}) << c.x << ", " << c.y;
    }
}

TEST (PageDots, NoPagesNoPress)
{
    PageDots dots;
    prepare (dots, 2);
    int presses = 0;
    dots.onPage = [&] (int) { ++presses; };
    // With two pages, dot 1's area ends at x = 85, so x = 100 hits nothing.
    dots.mouseDown (mouseEvent (dots, {100.0f, 12.0f})); // where dot 2 would be
    dots.pageCount = 0;
    // With pageCount at zero, even a press inside where dot 0's area would be must be ignored.
    dots.mouseDown (mouseEvent (dots, {50.0f, 12.0f}));
    EXPECT_EQ (presses, 0);
}

bool isRed (juce::Colour c)
{
    // The thresholds are loose so that anti-aliased ring pixels still count as red.
    return c.getRed() > 120 && c.getGreen() < 80 && c.getBlue() < 70;
}

TEST (PageDots, PlayingAndSelectedDot)
{
    PageDots dots;
    prepare (dots, 8);
    dots.selectedPage = 3;
    dots.playingPage = 3;
    auto image = ulka::test::render (dots);

    // Dot 3 at (112, 6): filled green, with the red ring at (109, 3, 19, 19).
    EXPECT_PIXEL (image, 118, 12, Palette::ledGreen, 1);
    // The point (109, 12) lies on the left side of the ring, which is dot 3 grown by 3 px.
    EXPECT_TRUE (isRed (image.getPixelAt (109, 12))) << image.getPixelAt (109, 12).toDisplayString (true);
    // Other dots are outlines only.
    EXPECT_PIXEL (image, 52, 12, juce::Colours::black, 1);

    dots.playingPage = 5;
    image = ulka::test::render (dots);
    // Once playback moves away, the selected dot's centre becomes labelBright. Dot 5, at x = 156,
    // takes the green fill.
    EXPECT_PIXEL (image, 118, 12, Palette::labelBright, 1);
    EXPECT_PIXEL (image, 162, 12, Palette::ledGreen, 1);
    // The point (153, 12) is where a ring around dot 5 would fall. Only the selected page gets a
    // ring, so it must not be red.
    EXPECT_FALSE (isRed (image.getPixelAt (153, 12)));
}

// The last dot's selection ring is drawn whole: its right side lies inside
// the width the editor gives the dots, with background beyond it.
TEST (PageDots, TheLastDotsRingFits)
{
    for (int pageCount : {1, 8})
    {
        PageDots dots;
        prepare (dots, pageCount);
        dots.selectedPage = pageCount - 1;
        const auto image = ulka::test::render (dots, Palette::background);
        // The ring reaches 2 px beyond the dot's right edge, so ringRight is the last column of
        // the ring.
        const int ringRight = dots.dotBounds (pageCount - 1).getRight() + 2;
        ASSERT_LT (ringRight + 1, dots.getWidth());
        EXPECT_TRUE (isRed (image.getPixelAt (ringRight, 12)))
            << pageCount << " pages: " << image.getPixelAt (ringRight, 12).toDisplayString (true);
        // Two columns further out must be plain background, which shows the ring is not smeared
        // past its edge.
        EXPECT_FALSE (isRed (image.getPixelAt (ringRight + 2, 12)));
    }
}

TEST (PageDots, Golden)
{
    PageDots dots;
    prepare (dots, 8);
    dots.selectedPage = 2;
    dots.playingPage = 5;
    EXPECT_EQ (ulka::test::compareWithGolden (ulka::test::render (dots, Palette::background), "page-dots"), "");
}
} // namespace
