// Inline value fields: drag and wheel amounts, and the field's states.

#include "EditorTestSupport.h"

#include "editor/look/Fonts.h"
#include "editor/look/Palette.h"
#include "editor/panel/InlineValue.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace
{
using ulka::Palette;
using ulka::panel::InlineValue;
using ulka::test::mouseEvent;

// Every adjustment the field reports is recorded in order as an (amount, fine) pair, so the tests
// can compare the exact sequence of calls rather than just a final total.
struct InlineValueFixture : ::testing::Test
{
    InlineValueFixture()
    {
        field.setSize (120, 24);
        field.onAdjust = [this] (float amount, bool fine) { adjustments.push_back ({amount, fine}); };
    }

    void down (float x, float y) { field.mouseDown (mouseEvent (field, {x, y})); }
    void drag (float x, float y, int extra = 0)
    {
        // The drag carries the left button plus any extra modifier flags, so passing shiftModifier
        // exercises the fine mode.
        field.mouseDrag (mouseEvent (field, {x, y}, ulka::test::leftButton (extra), 1, true));
    }

    InlineValue field{"SWING"};
    std::vector<std::pair<float, bool>> adjustments;
};

using Adjustments = std::vector<std::pair<float, bool>>;

TEST_F (InlineValueFixture, SixPixelsMakeOneUnit)
{
    down (50, 20);
    // One 12 px drag must give a single call of 2, not two calls of 1, because the amount is the
    // distance divided by 6.
    drag (50, 8); // 12 up at once
    EXPECT_EQ (adjustments, (Adjustments{{2.0f, false}}));

    adjustments.clear();
    down (50, 20);
    // Each drag is measured from the previous event rather than from the press, so two 6 px steps
    // give two calls of one unit each.
    drag (50, 14);
    drag (50, 8);
    EXPECT_EQ (adjustments, (Adjustments{{1.0f, false}, {1.0f, false}}));

    adjustments.clear();
    down (50, 20);
    // Fine mode scales the amount by a quarter, so the 2 units from a 12 px drag become 0.5 with
    // the fine flag set.
    drag (50, 8, juce::ModifierKeys::shiftModifier);
    EXPECT_EQ (adjustments, (Adjustments{{0.5f, true}}));
}

// Rightward or upward movement raises the value. In this trace, 12 right gives +2; 3 right with 3
// down is a tie, so the vertical 3 down wins and gives -0.5; a drag with no movement adds no call;
// and 6 left with 1 up lets the horizontal win and gives -1.
TEST_F (InlineValueFixture, TheLargerMovementWinsAndVerticalWinsATie)
{
    down (50, 12);
    drag (62, 12); // right: up the value
    drag (65, 15); // 3 right, 3 down
    drag (65, 15); // no movement
    drag (59, 14); // 6 left, 1 up
    EXPECT_EQ (adjustments, (Adjustments{{2.0f, false}, {-0.5f, false}, {-1.0f, false}}));
}

// Only the sign of the wheel delta counts: even 0.03 gives +1 and -4 gives just -1. Shift sets the
// fine flag without scaling the amount, and a zero delta produces no call.
TEST_F (InlineValueFixture, WheelGivesOneUnitPerNotch)
{
    field.mouseWheelMove (mouseEvent (field, {5.0f, 5.0f}), ulka::test::wheel (0.03f));
    field.mouseWheelMove (mouseEvent (field, {5.0f, 5.0f}, juce::ModifierKeys::shiftModifier),
                          ulka::test::wheel (-4.0f));
    field.mouseWheelMove (mouseEvent (field, {5.0f, 5.0f}), ulka::test::wheel (0.0f));
    EXPECT_EQ (adjustments, (Adjustments{{1.0f, false}, {-1.0f, true}}));
}

TEST_F (InlineValueFixture, DoubleClickAndUnsetCallbacks)
{
    int doubles = 0;
    field.onDoubleClick = [&] { ++doubles; };
    field.mouseDoubleClick (mouseEvent (field, {5.0f, 5.0f}, ulka::test::leftButton(), 2));
    EXPECT_EQ (doubles, 1);

    // With both callbacks cleared, drags, wheel moves and double-clicks must neither call anything
    // nor crash, so the count stays at 1.
    field.onAdjust = nullptr;
    field.onDoubleClick = nullptr;
    down (50, 20);
    drag (50, 0);
    field.mouseWheelMove (mouseEvent (field, {5.0f, 5.0f}), ulka::test::wheel (1.0f));
    field.mouseDoubleClick (mouseEvent (field, {5.0f, 5.0f}, ulka::test::leftButton(), 2));
    EXPECT_EQ (doubles, 1);
}

TEST_F (InlineValueFixture, PreferredWidth)
{
    // The preferred width is the value text in mono 10.5 with 0.02 tracking plus the caption in
    // mono 10.5 with 0.06 tracking, each rounded up, plus 22 px of padding.
    const int expected = (int)std::ceil (ulka::monoFont (10.5f, 0.02f).getStringWidthFloat ("-100%")) +
                         (int)std::ceil (ulka::monoFont (10.5f, 0.06f).getStringWidthFloat ("SWING")) + 22;
    EXPECT_EQ (field.getPreferredWidth ("-100%"), expected);
}

TEST_F (InlineValueFixture, HoverAndPressStates)
{
    field.valueText = [] { return juce::String ("50%"); };
    auto image = ulka::test::render (field);
    // The top-right corner is used as a probe: when idle the field paints no cell background
    // there.
    EXPECT_PIXEL (image, 115, 4, juce::Colours::black, 0);

    field.mouseEnter (mouseEvent (field, {5.0f, 5.0f}, {}));
    EXPECT_TRUE (field.hover);
    image = ulka::test::render (field);
    // Both hover and press fill the field with screenCell.
    EXPECT_PIXEL (image, 115, 4, Palette::screenCell, 1);

    field.mouseExit (mouseEvent (field, {5.0f, 5.0f}, {}));
    down (5, 5);
    EXPECT_TRUE (field.pressed);
    image = ulka::test::render (field);
    EXPECT_PIXEL (image, 115, 4, Palette::screenCell, 1);

    // The value is drawn in red while pressed.
    int red = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 40; x < 120; ++x)
        {
            const auto c = image.getPixelAt (x, y);
            // Pixels count as red here with loose thresholds (red above 110, green below 70), so
            // anti-aliased glyph edges still count.
            if (c.getRed() > 110 && c.getGreen() < 70)
                ++red;
        }
    EXPECT_GT (red, 5);

    field.mouseUp (mouseEvent (field, {5.0f, 5.0f}));
    EXPECT_FALSE (field.pressed);
}

TEST_F (InlineValueFixture, WithoutValueTextOnlyTheCaption)
{
    const auto image = ulka::test::render (field);
    // The caption starts at x = 5 and is followed by a 6 px gap. Without valueText nothing may be
    // drawn to the right of that point.
    const int captionEnd = 5 + (int)std::ceil (ulka::monoFont (10.5f, 0.06f).getStringWidthFloat ("SWING")) + 6;
    for (int y = 0; y < 24; ++y)
        for (int x = captionEnd; x < 120; ++x)
            ASSERT_EQ (image.getPixelAt (x, y).getARGB(), 0xff000000u) << x << ", " << y;
}

TEST_F (InlineValueFixture, Golden)
{
    juce::Component board;
    board.setSize (260, 28);
    InlineValue bank ("BANK"), gate ("GATE");
    bank.valueText = [] { return juce::String ("A"); };
    gate.valueText = [] { return juce::String ("75%"); };
    gate.hover = true;
    // Each field is sized with getPreferredWidth for the widest text it is meant to show ("H" for
    // the bank, "100%" for the gate), while it actually displays a shorter value.
    bank.setBounds (2, 2, bank.getPreferredWidth ("H"), 24);
    gate.setBounds (bank.getRight() + 8, 2, gate.getPreferredWidth ("100%"), 24);
    board.addAndMakeVisible (bank);
    board.addAndMakeVisible (gate);
    EXPECT_EQ (ulka::test::compareWithGolden (ulka::test::render (board, Palette::background), "inline-values"), "");
}
} // namespace
