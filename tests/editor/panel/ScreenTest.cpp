// The panel's screen: cell geometry, mouse gestures and what its colours mean.

#include "EditorTestSupport.h"

#include "editor/look/Palette.h"
#include "editor/panel/Screen.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace
{
using ulka::Palette;
using ulka::panel::Screen;
using ulka::test::mouseEvent;

// A screen the size the editor gives it, all eight cells active.
struct ScreenFixture : ::testing::Test
{
    // Gives the screen the editor's size and makes all eight cells active. Each callback then
    // writes one readable line to log, so each test can compare the whole gesture sequence in
    // order.
    ScreenFixture()
    {
        screen.setSize (1396, 180);
        for (int i = 0; i < 8; ++i)
        {
            screen.cells[i].inactive = false;
            screen.cells[i].caption = "CELL";
            screen.cells[i].valueText = juce::String (i * 11);
        }
        screen.onCellPress = [this] (int c) { log.push_back ("press " + std::to_string (c)); };
        screen.onCellGestureStart = [this] (int c) { log.push_back ("start " + std::to_string (c)); };
        screen.onCellGestureEnd = [this] (int c) { log.push_back ("end " + std::to_string (c)); };
        // The drag delta is cast to int before logging, so only its whole part is compared.
        screen.onCellDrag = [this] (int c, float d, bool fine)
        { log.push_back ("drag " + std::to_string (c) + " " + std::to_string ((int)d) + (fine ? " fine" : "")); };
        screen.onCellMenu = [this] (int c) { log.push_back ("menu " + std::to_string (c)); };
        screen.onCellAltClick = [this] (int c) { log.push_back ("alt " + std::to_string (c)); };
        screen.onCellDoubleClick = [this] (int c) { log.push_back ("double " + std::to_string (c)); };
        // The wheel delta keeps its float form, so std::to_string prints six decimals, for example
        // "-0.250000".
        screen.onCellWheel = [this] (int c, float d, bool fine)
        { log.push_back ("wheel " + std::to_string (c) + " " + std::to_string (d) + (fine ? " fine" : "")); };
    }

    juce::Image paint() { return ulka::test::render (screen); }

    void down (juce::Point<float> p, juce::ModifierKeys mods = ulka::test::leftButton())
    {
        screen.mouseDown (mouseEvent (screen, p, mods));
    }
    void drag (juce::Point<float> p, juce::ModifierKeys mods = ulka::test::leftButton())
    {
        screen.mouseDrag (mouseEvent (screen, p, mods, 1, true));
    }
    void up (juce::Point<float> p, juce::ModifierKeys mods = ulka::test::leftButton())
    {
        screen.mouseUp (mouseEvent (screen, p, mods, 1, true));
    }

    Screen screen;
    std::vector<std::string> log;
};

using Strings = std::vector<std::string>;

// Mode 0 uses 4 columns x 2 rows, so cell 5 is column 1 of row 1: x 16 + 342 = 358 and y 31 + 62 =
// 93. Modes 2 and 3 share the compact strip, where cell 7 sits at y 85 + 39 = 124. In mode 1, cell
// 6 is graph column 2 at x 14 + 2 * 342 = 698, on the second row at y 111.
TEST_F (ScreenFixture, CellBoundsAfterPaintInEveryMode)
{
    // Cells: area (0, 30, 1396, 124); rows 62 high, columns 342 apart, cells
    // 338 x 60. Compact strip: (0, 84, 1396, 78); rows 39, cells 338 x 37.
    // Envelope graph: rows 66 apart, graph columns 342 x 15 from y 45 and 111.
    const struct
    {
        int mode, cell;
        juce::Rectangle<int> bounds;
    } cases[] = {
        {0, 0, {16, 31, 338, 60}}, {0, 3, {1042, 31, 338, 60}},  {0, 5, {358, 93, 338, 60}},
        {2, 0, {16, 85, 338, 37}}, {2, 7, {1042, 124, 338, 37}}, {3, 4, {16, 124, 338, 37}},
        {1, 0, {14, 45, 342, 15}}, {1, 3, {1040, 45, 342, 15}},  {1, 6, {698, 111, 342, 15}},
    };
    for (const auto& c : cases)
    {
        screen.displayMode = c.mode;
        // cellBounds is filled only while painting, so every mode has to be painted before its
        // bounds are read.
        paint();
        EXPECT_EQ (screen.cellBounds[c.cell], c.bounds) << "mode " << c.mode << " cell " << c.cell;
    }
}

// Mode 2 paints the wave into the same rectangle but leaves contentArea empty. Only mode 3 sets
// contentArea, and later paints in other modes do not clear it.
TEST_F (ScreenFixture, ContentAreaOnlyFromTheMapMode)
{
    screen.displayMode = 2;
    juce::Rectangle<int> waveArea;
    screen.paintWave = [&] (juce::Graphics&, juce::Rectangle<int> r) { waveArea = r; };
    paint();
    EXPECT_EQ (waveArea, juce::Rectangle<int> (14, 32, 1368, 42));
    EXPECT_TRUE (screen.contentArea.isEmpty());

    screen.displayMode = 3;
    paint();
    EXPECT_EQ (screen.contentArea, juce::Rectangle<int> (14, 32, 1368, 42));

    screen.displayMode = 0; // keeps the last map paint's area
    paint();
    EXPECT_EQ (screen.contentArea, juce::Rectangle<int> (14, 32, 1368, 42));
}

// Before any paint, cellBounds and contentArea are empty. cellAt then finds nothing, and a press
// reaches neither the content callback nor any cell.
TEST_F (ScreenFixture, NothingIsHitBeforeTheFirstPaint)
{
    int contentPresses = 0;
    screen.onContentPress = [&] (juce::Point<int>, const juce::MouseEvent&) { return ++contentPresses > 0; };
    for (const auto p : {juce::Point<int> (20, 40), juce::Point<int> (400, 100), juce::Point<int> (50, 50)})
        EXPECT_EQ (screen.cellAt (p), -1);
    down ({20.0f, 40.0f});
    EXPECT_EQ (contentPresses, 0);
    EXPECT_TRUE (log.empty());
}

TEST_F (ScreenFixture, PressStartsTheGestureAfterThePress)
{
    paint();
    down ({400.0f, 100.0f});
    // Each report is measured from the previous drag position, and the larger axis wins. Rightward
    // and upward count as positive, and a tie goes to the vertical: 100 - 95 = +5.
    drag ({405.0f, 95.0f});  // 5 right, 5 up: the vertical wins the tie
    // From y 95 to 101 is 6 down, which beats 3 right and is reported as -6.
    drag ({408.0f, 101.0f}); // 3 right, 6 down
    drag ({408.0f, 101.0f}); // no movement, no report
    // From (408, 101) to (420, 100), 12 right beats 1 up. Holding shift marks the report as fine.
    drag ({420.0f, 100.0f}, ulka::test::leftButton (juce::ModifierKeys::shiftModifier));
    up ({420.0f, 100.0f});
    // The press callback comes before gesture start, and the release ends the gesture. The release
    // also resets dragCell to -1.
    EXPECT_EQ (log, (Strings{"press 5", "start 5", "drag 5 5", "drag 5 -6", "drag 5 12 fine", "end 5"}));
    EXPECT_EQ (screen.dragCell, -1);
}

TEST_F (ScreenFixture, RightAndAltPressesStartNoDrag)
{
    paint();
    // A right press only asks for the menu, so the drag and release that follow it report nothing.
    down ({400.0f, 100.0f}, ulka::test::rightButton());
    drag ({400.0f, 80.0f}, ulka::test::rightButton());
    up ({400.0f, 80.0f}, ulka::test::rightButton());

    // An alt-left press reports only the alt click; it starts no gesture and no drags.
    down ({20.0f, 40.0f}, ulka::test::leftButton (juce::ModifierKeys::altModifier));
    drag ({20.0f, 20.0f});
    up ({20.0f, 20.0f});
    EXPECT_EQ (log, (Strings{"menu 5", "alt 0"}));
}

TEST_F (ScreenFixture, InactiveCellsAreNotHit)
{
    // Cell 5 lies under (400, 100), so making it inactive turns that point into a miss for cellAt,
    // press, double-click, wheel and release alike.
    screen.cells[5].inactive = true;
    paint();
    EXPECT_EQ (screen.cellAt ({400, 100}), -1);
    down ({400.0f, 100.0f});
    screen.mouseDoubleClick (mouseEvent (screen, {400.0f, 100.0f}, ulka::test::leftButton(), 2));
    screen.mouseWheelMove (mouseEvent (screen, {400.0f, 100.0f}), ulka::test::wheel (0.5f));
    up ({400.0f, 100.0f});
    EXPECT_TRUE (log.empty());
}

TEST_F (ScreenFixture, ContentPressDecidesWhoGetsTheGesture)
{
    // Mode 3 is needed so that contentArea exists, here 14..1382 by 32..74.
    screen.displayMode = 3;
    paint();
    bool accept = true;
    std::vector<juce::Point<int>> dragged;
    int releases = 0;
    screen.onContentPress = [&] (juce::Point<int> p, const juce::MouseEvent&)
    {
        log.push_back ("content " + std::to_string (p.x));
        return accept;
    };
    screen.onContentDrag = [&] (juce::Point<int> p) { dragged.push_back (p); };
    screen.onContentRelease = [&] { ++releases; };

    // An accepted content press owns the gesture: drags go to onContentDrag and the release goes
    // to onContentRelease. contentDragging is then false again.
    down ({100.0f, 50.0f}, ulka::test::rightButton()); // any button
    drag ({110.0f, 52.0f});
    up ({110.0f, 52.0f});
    EXPECT_EQ (log, (Strings{"content 100"}));
    EXPECT_EQ (dragged, (std::vector<juce::Point<int>>{{110, 52}}));
    EXPECT_EQ (releases, 1);
    EXPECT_FALSE (screen.contentDragging);

    // Declined: the press falls through to the cell under it, if any. The
    // content area (14..1382, 32..74) does not reach the compact cells, so
    // grow it over them for this check.
    log.clear();
    accept = false;
    // The grown area contains (100, 100), which sits inside compact cell 0 (16..354 by 85..122),
    // so the declined press reaches that cell.
    screen.contentArea = {0, 0, 1396, 180};
    down ({100.0f, 100.0f});
    up ({100.0f, 100.0f});
    // The content callback still runs first. Because it declined, the normal cell sequence
    // follows, and no content release is counted.
    EXPECT_EQ (log, (Strings{"content 100", "press 0", "start 0", "end 0"}));
    EXPECT_EQ (releases, 1);
}

TEST_F (ScreenFixture, WheelAndDoubleClick)
{
    paint();
    screen.mouseWheelMove (mouseEvent (screen, {20.0f, 40.0f}), ulka::test::wheel (-0.25f));
    screen.mouseWheelMove (mouseEvent (screen, {20.0f, 40.0f}, juce::ModifierKeys::shiftModifier),
                           ulka::test::wheel (0.5f));
    // A zero wheel delta produces no report.
    screen.mouseWheelMove (mouseEvent (screen, {20.0f, 40.0f}), ulka::test::wheel (0.0f));
    // In mode 0, x 1100 falls in column 3 (1042..1380) and y 130 in row 1 (93..153), which is cell
    // 7.
    screen.mouseDoubleClick (mouseEvent (screen, {1100.0f, 130.0f}, ulka::test::leftButton(), 2));
    EXPECT_EQ (log, (Strings{"wheel 0 -0.250000", "wheel 0 0.500000 fine", "double 7"}));
}

TEST_F (ScreenFixture, HoverFollowsTheMouse)
{
    paint();
    screen.mouseMove (mouseEvent (screen, {400.0f, 100.0f}, {}));
    EXPECT_EQ (screen.hoverCell, 5);
    // (5, 5) lies above the cell area, so hover clears to -1.
    screen.mouseMove (mouseEvent (screen, {5.0f, 5.0f}, {}));
    EXPECT_EQ (screen.hoverCell, -1);
    screen.mouseMove (mouseEvent (screen, {20.0f, 40.0f}, {}));
    // Leaving the component clears hover even though the last position was over cell 0.
    screen.mouseExit (mouseEvent (screen, {20.0f, 40.0f}, {}));
    EXPECT_EQ (screen.hoverCell, -1);
}

TEST_F (ScreenFixture, CellColoursThatCarryMeaning)
{
    screen.cells[0].hasBar = true;
    screen.cells[0].barPosition = 1.0f;
    screen.cells[0].locked = true;
    screen.cells[1].hasBar = true;
    // The bar position is clamped to 1, so the drawn bar is the same full bar cell 0 gets.
    screen.cells[1].barPosition = 2.0f; // clamped to 1
    screen.cells[2].inactive = true;
    screen.cells[2].hasBar = true;
    screen.cells[2].barPosition = 1.0f;
    screen.highlightedCell = 3;
    screen.hoverCell = 4;
    auto image = paint();

    // Cell 0 at (16, 31): its bar runs from (32, 41 + 48) over 306 pixels.
    EXPECT_PIXEL (image, 100, 90, Palette::lockPurple, 2);
    // Cell 1 at (358, 31): a full bar in translucent screen text over its track.
    const auto track = Palette::screenCell.overlaidWith (Palette::screenDim.withAlpha ((juce::uint8)71));
    // The bar track is screen-dim at alpha 71 over the cell face, and the bar itself is screen
    // text at alpha 191 over that track.
    EXPECT_PIXEL (image, 500, 90, track.overlaidWith (Palette::screenText.withAlpha ((juce::uint8)191)), 3);
    // Cell 2 is inactive: no background, no bar.
    EXPECT_PIXEL (image, 800, 90, juce::Colour (0xff08090a), 1);
    EXPECT_PIXEL (image, 800, 70, juce::Colour (0xff08090a), 1);
    // Cell 3 at (1042, 31) has the red frame; cell 4 at (16, 93) the brighter hover face.
    EXPECT_PIXEL (image, 1042, 60, Palette::ledRed, 40);
    EXPECT_PIXEL (image, 1200, 31, Palette::ledRed, 40);
    // Hovered cell 4 is drawn brighter by 0.35, while cell 0 keeps the plain face.
    EXPECT_PIXEL (image, 300, 150, Palette::screenCell.brighter (0.35f), 1);
    EXPECT_PIXEL (image, 300, 60, Palette::screenCell, 1);
}

TEST_F (ScreenFixture, DimmedCellTextAtReducedOpacity)
{
    for (auto& cell : screen.cells)
        cell.valueText = "88888";
    screen.cells[1].dimmed = true;
    const auto image = paint();

    // Brightest pixel of the value text in cells 0 and 1.
    auto brightest = [&] (int x0)
    {
        // Cell 0's text starts at x 32 and cell 1's at 374 (358 + 16). Each scan covers 120 pixels
        // across rows 55..84 and keeps the highest green channel.
        int best = 0;
        for (int y = 55; y < 85; ++y)
            for (int x = x0; x < x0 + 120; ++x)
                best = juce::jmax (best, (int)image.getPixelAt (x, y).getGreen());
        return best;
    };
    const int full = brightest (32);
    const int dim = brightest (374);
    EXPECT_GT (full, 220);
    // A dimmed cell's text is screen text at 0.38 alpha over the cell face, compared within 8
    // levels.
    const int expected = Palette::screenCell.overlaidWith (Palette::screenText.withMultipliedAlpha (0.38f)).getGreen();
    EXPECT_NEAR (dim, expected, 8);
}

TEST_F (ScreenFixture, FrameHeaderAndFooterMarks)
{
    screen.subPageCount = 4;
    screen.subPageIndex = 2;
    screen.lockBadge = true;
    const auto image = paint();

    EXPECT_PIXEL (image, 700, 22, Palette::divider, 1);  // header divider
    EXPECT_PIXEL (image, 700, 161, Palette::divider, 1); // footer divider at fy - 1
    // Lit dot 2 at (35, 168), 6 across; dot 1 is only an outline.
    EXPECT_PIXEL (image, 38, 171, Palette::ledRed, 2);
    EXPECT_PIXEL (image, 27, 171, juce::Colour (0xff08090a), 1);
    // Lock frame: a 2-pixel purple outline at 1.5.
    EXPECT_PIXEL (image, 1, 90, Palette::lockPurple, 60);
    EXPECT_PIXEL (image, 700, 1, Palette::lockPurple, 60);
}

// The brightest pixel of a region: on thin text, the one that shows its hue best.
juce::Colour brightestIn (const juce::Image& image, juce::Rectangle<int> area)
{
    // The default Colour has zero brightness, so any brighter pixel replaces it. On a tie, the
    // first pixel found is kept.
    juce::Colour best;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            if (c.getPerceivedBrightness() > best.getPerceivedBrightness())
                best = c;
        }
    return best;
}

// Hue is compared within 0.04. Recording shows red whether or not the transport is playing,
// playing alone shows green, and idle shows screen-dim.
TEST_F (ScreenFixture, ModeTextShowsTheTransportState)
{
    // The mode text sits right of centre, left of the 74-pixel tempo: x 1254..1310.
    const juce::Rectangle<int> modeArea (1254, 0, 56, 22);
    const struct
    {
        bool playing, recording;
        juce::Colour colour;
    } cases[] = {{false, false, Palette::screenDim},
                 {true, false, Palette::ledGreen},
                 {false, true, Palette::ledRed},
                 {true, true, Palette::ledRed}};
    for (const auto& c : cases)
    {
        screen.playing = c.playing;
        screen.recording = c.recording;
        const auto brightest = brightestIn (paint(), modeArea);
        EXPECT_NEAR (brightest.getHue(), c.colour.getHue(), 0.04f)
            << c.playing << c.recording << " " << brightest.toDisplayString (true);
    }
}

TEST_F (ScreenFixture, CompactBarsMarkTheDraggedCell)
{
    screen.displayMode = 2;
    for (auto& cell : screen.cells)
    {
        cell.hasBar = true;
        cell.barPosition = 1.0f;
    }
    screen.cells[2].locked = true;
    paint();
    // This press makes cell 1 the dragged cell, and the second paint shows that. The release at
    // the end closes the gesture.
    down ({400.0f, 100.0f}); // cell 1 of the strip at (358, 85, 338, 37)
    const auto image = paint();

    // Strip bars at y + ch - 4 = 118, 2 high, from x + 10 over cwi - 20.
    const auto track = juce::Colour (0xff08090a).overlaidWith (Palette::screenDim.withAlpha ((juce::uint8)71));
    EXPECT_PIXEL (image, 100, 119, track.overlaidWith (Palette::screenText.withAlpha ((juce::uint8)178)), 3);
    // The dragged cell's bar is red and the locked cell's bar is purple. Other bars are screen
    // text at alpha 178.
    EXPECT_PIXEL (image, 500, 119, Palette::ledRed, 3);
    EXPECT_PIXEL (image, 800, 119, Palette::lockPurple, 3);
    up ({400.0f, 100.0f});
}

TEST (ScreenNarrow, NoHeaderTextsOrDividers)
{
    // At 24 pixels wide, none of the sampled rows show header text or dividers, only background.
    Screen screen;
    screen.setSize (24, 120);
    const auto image = ulka::test::render (screen);
    for (int x = 3; x < 21; ++x)
        for (const int y : {5, 11, 15, 22, 101})
        {
            EXPECT_PIXEL (image, x, y, juce::Colour (0xff08090a), 1);
        }
}

TEST_F (ScreenFixture, Golden)
{
    screen.cells[0].caption = "CUTOFF";
    screen.cells[0].valueText = "1.20 kHz";
    screen.cells[0].hasBar = true;
    screen.cells[0].barPosition = 0.55f;
    screen.cells[1].locked = true;
    screen.cells[1].hasBar = true;
    screen.cells[1].barPosition = 0.3f;
    screen.cells[2].dimmed = true;
    screen.cells[3].inactive = true;
    screen.highlightedCell = 5;
    screen.hoverCell = 6;
    screen.presetName = "Glass Keys";
    screen.playing = true;
    screen.subPageCount = 3;
    screen.subPageIndex = 1;
    screen.trackSoundPage = true;
    screen.lockBadge = true;
    screen.lockStep = 6;
    // compareWithGolden returns an empty string when the rendered image matches the stored one.
    EXPECT_EQ (ulka::test::compareWithGolden (paint(), "screen-cells"), "");

    // The second golden image keeps the other settings and switches to the envelope graphs. Two
    // envelope values are set to give the graphs some shape.
    screen.displayMode = 1;
    screen.lockBadge = false;
    screen.envelopeValues[0][2] = 0.6f;
    screen.envelopeValues[1][2] = 1.0f;
    screen.highlightedCell = 2;
    screen.hoverCell = 5;
    EXPECT_EQ (ulka::test::compareWithGolden (paint(), "screen-envelopes"), "");
}
} // namespace
