// Transport keys: which key a release presses and what the keys show.

#include "EditorTestSupport.h"

#include "editor/look/Palette.h"
#include "editor/panel/TransportKeys.h"

#include <vector>

#include <gtest/gtest.h>

namespace
{
using ulka::Palette;
using ulka::panel::TransportKeys;
using ulka::test::mouseEvent;

// Keys repeat every 36 pixels: key 0 covers x 0..35, key 1 covers 36..71 and key 2 covers 72..107.
// Anything outside that range, including negative x, picks no key. The vertical position plays no
// part.
TEST (TransportKeys, ReleasePositionPicksTheKey)
{
    TransportKeys keys;
    keys.setSize (110, 26);
    std::vector<int> pressed;
    keys.onKey = [&] (int k) { pressed.push_back (k); };

    const struct
    {
        float x, y;
        int key;
    } cases[] = {
        {0.0f, 13.0f, 0},
        {29.0f, 13.0f, 0},
        {33.0f, 13.0f, 0},
        {35.0f, 40.0f, 0}, // the gap after a key is its
                           // own
        {36.0f, -5.0f, 1},
        {71.0f, 13.0f, 1},
        {72.0f, 13.0f, 2},
        {107.0f, 13.0f, 2},
        {108.0f, 13.0f, -1},
        {110.0f, 13.0f, -1},
        {-1.0f, 13.0f, -1},
        {-20.0f, 13.0f, -1}, // left of the keys: nothing, not the first key
    };
    for (const auto& c : cases)
    {
        pressed.clear();
        // Every case presses over key 0 and varies only the release. This shows that the key is
        // chosen where the mouse is released, not where it was pressed.
        keys.mouseDown (mouseEvent (keys, {10.0f, 13.0f}));
        keys.mouseUp (mouseEvent (keys, {c.x, c.y}));
        EXPECT_EQ (pressed, c.key >= 0 ? std::vector<int>{c.key} : std::vector<int>{}) << c.x;
    }

    pressed.clear();
    keys.mouseDown (mouseEvent (keys, {10.0f, 13.0f}));
    // A press alone fires nothing.
    EXPECT_TRUE (pressed.empty()); // no action on press
}

TEST (TransportKeys, LitKeysAndIcons)
{
    TransportKeys keys;
    keys.setSize (110, 26);
    keys.playing = true;
    keys.recording = true;
    auto image = ulka::test::render (keys);

    EXPECT_PIXEL (image, 3, 13, Palette::ledGreen, 1);          // play lit
    EXPECT_PIXEL (image, 13, 13, juce::Colour (0xff062b06), 1); // its triangle
    // Stop has no lit state, so it keeps the middle of its gradient even while playing.
    EXPECT_PIXEL (image, 39, 13, juce::Colour (0xff1c1c1d), 3); // stop never lit: the gradient's middle
    EXPECT_PIXEL (image, 51, 13, juce::Colour (0xff9a9a9c), 1); // its square
    EXPECT_PIXEL (image, 75, 13, Palette::ledRed, 1);           // record lit
    EXPECT_PIXEL (image, 87, 13, juce::Colour (0xff062b06), 1); // its dot

    keys.playing = false;
    keys.recording = false;
    image = ulka::test::render (keys);
    EXPECT_PIXEL (image, 3, 13, juce::Colour (0xff1c1c1d), 3);
    EXPECT_PIXEL (image, 13, 13, juce::Colour (0xff9a9a9c), 1);

    // In function mode, the play face turns dark even though playing is set. Amber shows at the
    // left edge of the first key (x 0) and of the third key (x 72).
    keys.functionMode = true;
    keys.playing = true;
    image = ulka::test::render (keys);
    EXPECT_PIXEL (image, 3, 13, juce::Colour (0xff1a1310), 1);
    EXPECT_PIXEL (image, 0, 13, Palette::functionAmber, 30);
    EXPECT_PIXEL (image, 72, 13, Palette::functionAmber, 30);
}

TEST (TransportKeys, Golden)
{
    // Both key sets are placed on one board, one plain and one in function mode, so a single
    // golden image covers both looks.
    juce::Component board;
    board.setSize (240, 30);
    TransportKeys normal, function;
    normal.playing = true;
    function.functionMode = true;
    normal.setBounds (2, 2, 110, 26);
    function.setBounds (124, 2, 110, 26);
    board.addAndMakeVisible (normal);
    board.addAndMakeVisible (function);
    EXPECT_EQ (ulka::test::compareWithGolden (ulka::test::render (board, Palette::background), "transport-keys"), "");
}
} // namespace
