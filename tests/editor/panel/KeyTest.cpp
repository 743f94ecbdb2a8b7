// The panel's push key.

#include "EditorTestSupport.h"

#include "editor/look/Fonts.h"
#include "editor/look/Palette.h"
#include "editor/panel/Key.h"

#include <cmath>

#include <gtest/gtest.h>

namespace
{
using ulka::Palette;
using ulka::test::mouseEvent;

TEST (Key, ClickNeedsTheReleaseInside)
{
    ulka::panel::Key key ("SEQ", false);
    key.setSize (60, 30);
    int clicks = 0;
    key.onClick = [&] { ++clicks; };

    const struct
    {
        float x, y;
        int expected;
    } cases[] = {{0.0f, 0.0f, 1},   {59.0f, 29.0f, 1}, {60.0f, 10.0f, 0},
                 {10.0f, 30.0f, 0}, {-1.0f, 10.0f, 0}, {10.0f, -1.0f, 0}};
    for (const auto& c : cases)
    {
        clicks = 0;
        // Every case presses at (10, 10) and varies only where the release lands.
        key.mouseDown (mouseEvent (key, {10.0f, 10.0f}));
        key.mouseUp (mouseEvent (key, {c.x, c.y}));
        // A click fires only when the release falls inside 0 to 59 by 0 to 29. The right and
        // bottom edges at 60 and 30 are exclusive, and -1 falls off the left or top.
        EXPECT_EQ (clicks, c.expected) << c.x << ", " << c.y;
    }
}

TEST (Key, PressAloneDoesNothing)
{
    ulka::panel::Key key ("SEQ", false);
    key.setSize (60, 30);
    int clicks = 0;
    key.onClick = [&] { ++clicks; };
    // The click fires on release, so a press alone must not reach onClick.
    key.mouseDown (mouseEvent (key, {10.0f, 10.0f}));
    EXPECT_EQ (clicks, 0);
}

TEST (Key, PreferredWidthFitsTheLabel)
{
    ulka::panel::Key lock ("LOCK", false);
    ulka::panel::Key help ("HELP", true);
    // The second constructor argument picks the smaller style. With false the label uses mono 11
    // with 0.06 tracking plus 26 px; with true it uses mono 9.5 with 0.08 tracking plus 20 px.
    EXPECT_EQ (lock.getPreferredWidth(),
               (int)std::ceil (ulka::monoFont (11.0f, 0.06f).getStringWidthFloat ("LOCK")) + 26);
    EXPECT_EQ (help.getPreferredWidth(),
               (int)std::ceil (ulka::monoFont (9.5f, 0.08f).getStringWidthFloat ("HELP")) + 20);
}

TEST (Key, FaceAndOutlineColours)
{
    // The empty label leaves only the face and the outline to sample.
    ulka::panel::Key key ("", false);
    key.setSize (60, 30);

    const struct
    {
        bool lit, hover;
        juce::uint32 face, edge;
    } cases[] = {{false, false, 0xff101011, 0xff2b2b2d},
                 {false, true, 0xff101011, 0xff48484b},
                 {true, false, 0xff17181a, 0xffe2402f},
                 {true, true, 0xff17181a, 0xffe2402f}};
    // Lighting the key changes both the face and the edge. Hover brightens only the edge of an
    // unlit key, and a lit key ignores hover entirely.
    for (const auto& c : cases)
    {
        key.lit = c.lit;
        key.hover = c.hover;
        const auto image = ulka::test::render (key);
        EXPECT_PIXEL (image, 30, 15, juce::Colour (c.face), 1);
        EXPECT_PIXEL (image, 30, 0, juce::Colour (c.edge), 40); // anti-aliased half pixel
    }

    key.lit = true;
    // litColour replaces the edge colour used when the key is lit.
    key.litColour = Palette::functionAmber;
    const auto amber = ulka::test::render (key);
    EXPECT_PIXEL (amber, 30, 0, Palette::functionAmber, 40);
}

TEST (Key, Golden)
{
    juce::Component board;
    board.setSize (200, 40);
    ulka::panel::Key seq ("SEQ", false), lock ("LOCK", false), help ("HELP", true);
    lock.lit = true;
    help.hover = true;
    seq.setBounds (4, 4, seq.getPreferredWidth(), 30);
    lock.setBounds (seq.getRight() + 6, 4, lock.getPreferredWidth(), 30);
    // The smaller HELP key is 22 px tall and starts at y = 8 rather than 4, against the 30 px of
    // the other two keys.
    help.setBounds (lock.getRight() + 6, 8, help.getPreferredWidth(), 22);
    for (auto* k : {&seq, &lock, &help})
        board.addAndMakeVisible (*k);

    const auto image = ulka::test::render (board, Palette::background);
    EXPECT_EQ (ulka::test::compareWithGolden (image, "keys"), "");
}
} // namespace
