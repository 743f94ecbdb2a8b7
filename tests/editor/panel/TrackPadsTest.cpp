// Track pads: pad geometry, click and menu gestures, and the pad faces.

#include "EditorTestSupport.h"

#include "editor/look/Palette.h"
#include "editor/panel/TrackPads.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace
{
using ulka::Palette;
using ulka::panel::TrackPads;
using ulka::test::mouseEvent;
using Strings = std::vector<std::string>;

struct TrackPadsFixture : ::testing::Test
{
    TrackPadsFixture()
    {
        pads.setSize (1368, 162);
        pads.onPadClick = [this] (int k) { log.push_back ("click " + std::to_string (k)); };
        pads.onPadMenu = [this] (int k, const juce::MouseEvent&) { log.push_back ("menu " + std::to_string (k)); };
    }

    void click (float downX, float upX, juce::ModifierKeys mods = ulka::test::leftButton())
    {
        pads.mouseDown (mouseEvent (pads, {downX, 80.0f}, mods));
        pads.mouseUp (mouseEvent (pads, {upX, 80.0f}, mods));
    }

    TrackPads pads;
    Strings log;
};

TEST_F (TrackPadsFixture, PadPositions)
{
    // Pads 162.25 -> 162 wide, 172.25 apart; halves round to even.
    const int expectedX[8] = {0, 172, 344, 517, 689, 861, 1034, 1206};
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ (pads.padBounds (k), juce::Rectangle<int> (expectedX[k], 0, 162, 162)) << k;

    const struct
    {
        int x, y, pad;
    } cases[] = {{0, 0, 0},     {161, 161, 0},  {162, 80, -1}, {171, 80, -1}, {172, 80, 1},
                 {1367, 80, 7}, {1368, 80, -1}, {80, 162, -1}, {80, -1, -1},  {-1, 80, -1}};
    for (const auto& c : cases)
        EXPECT_EQ (pads.padAt ({c.x, c.y}), c.pad) << c.x << ", " << c.y;
}

TEST_F (TrackPadsFixture, ClicksAndMenus)
{
    click (80.0f, 80.0f);                              // pad 0
    click (80.0f, 400.0f);                             // released over pad 2 selects it
    click (80.0f, 166.0f);                             // released in a gap: nothing
    click (200.0f, 200.0f, ulka::test::rightButton()); // menu at once, the release does nothing
    EXPECT_EQ (log, (Strings{"click 0", "click 2", "menu 1"}));
}

TEST_F (TrackPadsFixture, PadFaces)
{
    pads.selectedTrack = 2;
    pads.trackActive[3] = false;
    pads.trackTrigCounts[1] = 1;
    pads.trackLengths[1] = 64;
    const auto image = ulka::test::render (pads);

    // Near the top of the vertical gradients.
    EXPECT_PIXEL (image, 80, 4, juce::Colour (0xffe8eaec), 3);
    EXPECT_PIXEL (image, 420, 4, juce::Colour (0xffef4a37), 3);
    EXPECT_PIXEL (image, 420, 158, juce::Colour (0xffc22e1f), 3);

    // A muted pad is covered with translucent black.
    const auto muted = juce::Colour (0xffe8eaec).overlaidWith (juce::Colour (0x88000000));
    EXPECT_PIXEL (image, 530, 4, muted, 4);

    // One trig of 64 still shows 5 percent of the 54-pixel bar: 2.7 pixels
    // from x 226, at y 145..148.
    EXPECT_PIXEL (image, 226, 146, juce::Colour (0xff5a5d61), 20);
    // The rest of the bar (to x 280) is its translucent track over the face.
    const auto barTrack = image.getPixelAt (300, 146).overlaidWith (juce::Colour (0x33000000));
    EXPECT_LE (ulka::test::colourDistance (image, 270, 146, barTrack), 3);
}

TEST_F (TrackPadsFixture, Golden)
{
    pads.selectedTrack = 1;
    pads.trackActive[5] = false;
    const int counts[8] = {4, 9, 0, 16, 1, 7, 2, 12};
    for (int k = 0; k < 8; ++k)
        pads.trackTrigCounts[k] = counts[k];
    pads.trackLengths[3] = 16;
    pads.trackLengths[4] = 64;
    EXPECT_EQ (ulka::test::compareWithGolden (ulka::test::render (pads, Palette::background), "track-pads"), "");
}
} // namespace
