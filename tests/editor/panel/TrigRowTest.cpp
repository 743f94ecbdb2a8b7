// The trig row: key geometry, hit areas, gestures and the step colours.

#include "EditorTestSupport.h"

#include "editor/look/Palette.h"
#include "editor/panel/TrigRow.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace
{
using ulka::Palette;
using ulka::panel::TrigRow;
using ulka::test::mouseEvent;
using Strings = std::vector<std::string>;

// These are the face colours of a key with a trig and of an empty key, sampled by several tests
// below.
const juce::Colour kTrigFace{0xffc73826};
const juce::Colour kEmptyFace{0xff141416};

struct TrigRowFixture : ::testing::Test
{
    TrigRowFixture()
    {
        row.setSize (1368, 93);
        row.onStepPress = [this] (int s, const juce::MouseEvent&) { log.push_back ("press " + std::to_string (s)); };
        row.onStepDrag = [this] (int s) { log.push_back ("drag " + std::to_string (s)); };
        row.onStepMenu = [this] (int s) { log.push_back ("menu " + std::to_string (s)); };
        row.onStepAltClick = [this] (int s) { log.push_back ("alt " + std::to_string (s)); };
        row.onStepDoubleClick = [this] (int s) { log.push_back ("double " + std::to_string (s)); };
        row.onStepWheel = [this] (int s, int d, bool shift, bool alt)
        {
            log.push_back ("wheel " + std::to_string (s) + " " + std::to_string (d) + (shift ? " shift" : "") +
                           (alt ? " alt" : ""));
        };
        row.onSlotPress = [this] (int s) { log.push_back ("slot " + std::to_string (s)); };
        row.onTrackPress = [this] (int k) { log.push_back ("track " + std::to_string (k)); };
    }

    void down (float x, float y, juce::ModifierKeys mods = ulka::test::leftButton())
    {
        row.mouseDown (mouseEvent (row, {x, y}, mods));
    }
    void drag (float x, float y) { row.mouseDrag (mouseEvent (row, {x, y}, ulka::test::leftButton(), 1, true)); }
    void up (float x, float y) { row.mouseUp (mouseEvent (row, {x, y}, ulka::test::leftButton(), 1, true)); }

    TrigRow row;
    Strings log;
};

// Track k begins at key 2k. Track 3 therefore starts at key 6's x of 514 and spans 168 pixels.
TEST_F (TrigRowFixture, KeyPositionsUseJuceRounding)
{
    // Step width 81.75, keys 82 wide and 81 high, 85.75 apart; halves round
    // to even (171.5 -> 172, 514.5 -> 514, 857.5 -> 858, 1200.5 -> 1200).
    const int expectedX[16] = {0, 86, 172, 257, 343, 429, 514, 600, 686, 772, 858, 943, 1029, 1115, 1200, 1286};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (row.keyBounds (i), juce::Rectangle<int> (expectedX[i], 0, 82, 81)) << i;

    EXPECT_EQ (row.trackBounds (0), juce::Rectangle<int> (0, 0, 168, 81));
    EXPECT_EQ (row.trackBounds (3), juce::Rectangle<int> (514, 0, 168, 81));
}

// Each key's hit area reaches into the gap after it. Key 0 takes x 0..83 and key 1 starts at 84.
// Hits also extend 2 pixels left of the row and up to 1369 on the right. Vertically, they reach 6
// pixels above the row and down to y 86, below the 81-pixel keys.
TEST_F (TrigRowFixture, HitAreasReachIntoGapsAndAboveTheRow)
{
    const struct
    {
        int x, y, step;
    } cases[] = {
        {0, 40, 0},     {81, 40, 0},  {83, 40, 0}, {84, 40, 1},  {169, 40, 1},   {170, 40, 2},
        {255, 40, 2},   {256, 40, 3}, {-2, 40, 0}, {-3, 40, -1}, {1367, 40, 15}, {1369, 40, 15},
        {1370, 40, -1}, {40, -5, 0},  {40, -6, 0}, {40, -7, -1}, {40, 86, 0},    {40, 87, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ (row.stepAt ({c.x, c.y}), c.step) << c.x << ", " << c.y;
}

// A drag is reported only when the key under the mouse differs from the last one reported. A move
// off the row reports nothing, and drags after the release are ignored.
TEST_F (TrigRowFixture, DragReportsEachNewKeyOnce)
{
    down (40, 40);
    drag (45, 40);  // same key
    drag (120, 40); // key 1
    drag (130, 40); // still key 1
    drag (40, 40);  // back to 0
    drag (40, 200); // off the row
    drag (120, 40); // key 1 again
    up (120, 40);
    drag (200, 40); // released: nothing
    EXPECT_EQ (log, (Strings{"press 0", "drag 1", "drag 0", "drag 1"}));
    // Releasing the mouse resets pressedStep to -1.
    EXPECT_EQ (row.pressedStep, -1);
}

TEST_F (TrigRowFixture, RightAndAltPressesStartNoDrag)
{
    down (40, 40, ulka::test::rightButton());
    drag (120, 40);
    up (120, 40);
    down (40, 40, ulka::test::leftButton (juce::ModifierKeys::altModifier));
    drag (120, 40);
    up (120, 40);
    EXPECT_EQ (log, (Strings{"menu 0", "alt 0"}));
}

TEST_F (TrigRowFixture, WheelAndDoubleClick)
{
    // The wheel delta is reduced to its sign (0.1 gives 1, -3 gives -1) and a zero delta is
    // skipped. x 300 falls on key 3, which spans 257..338.
    row.mouseWheelMove (mouseEvent (row, {300.0f, 40.0f}), ulka::test::wheel (0.1f));
    row.mouseWheelMove (
        mouseEvent (row, {300.0f, 40.0f},
                    juce::ModifierKeys (juce::ModifierKeys::shiftModifier | juce::ModifierKeys::altModifier)),
        ulka::test::wheel (-3.0f));
    row.mouseWheelMove (mouseEvent (row, {300.0f, 40.0f}), ulka::test::wheel (0.0f));
    // x 1300 falls on key 15, which starts at 1286.
    row.mouseDoubleClick (mouseEvent (row, {1300.0f, 40.0f}, ulka::test::leftButton(), 2));
    EXPECT_EQ (log, (Strings{"wheel 3 1", "wheel 3 -1 shift alt", "double 15"}));
}

TEST_F (TrigRowFixture, PatternAndMuteViewsTakeAnyButton)
{
    row.patternView = true;
    // With both views set, the pattern view decides: a right press at x 300 selects slot 3.
    row.muteView = true; // the pattern view wins
    down (300, 40, ulka::test::rightButton());
    row.patternView = false;
    down (300, 40);
    // In the mute view, tracks take their hit areas from the step hits, so track 1 starts where
    // step 2's area begins at x 170. The point (1366, -6) still counts as track 7.
    down (170, 40, ulka::test::rightButton()); // grown track 1 starts at 170
    down (1366, -6);
    EXPECT_EQ (log, (Strings{"slot 3", "track 1", "track 1", "track 7"}));

    // Neither view drags, double-clicks or wheels.
    drag (600, 40);
    row.mouseDoubleClick (mouseEvent (row, {300.0f, 40.0f}, ulka::test::leftButton(), 2));
    row.mouseWheelMove (mouseEvent (row, {300.0f, 40.0f}), ulka::test::wheel (1.0f));
    // Only the four presses above were logged.
    EXPECT_EQ (log.size(), 4u);
}

TEST_F (TrigRowFixture, BlockedInputSilencesEveryView)
{
    // While inputBlocked is set, every kind of press, drag, release, double-click and wheel is
    // ignored in all three views.
    row.inputBlocked = true;
    for (int view = 0; view < 3; ++view)
    {
        row.patternView = view == 1;
        row.muteView = view == 2;
        down (300, 40);
        down (300, 40, ulka::test::rightButton());
        down (300, 40, ulka::test::leftButton (juce::ModifierKeys::altModifier));
        drag (500, 40);
        up (500, 40);
        row.mouseDoubleClick (mouseEvent (row, {300.0f, 40.0f}, ulka::test::leftButton(), 2));
        row.mouseWheelMove (mouseEvent (row, {300.0f, 40.0f}), ulka::test::wheel (1.0f));
    }
    EXPECT_TRUE (log.empty());

    // A press made before the block cannot drag once it is set.
    row.inputBlocked = false;
    row.patternView = row.muteView = false;
    down (40, 40);
    row.inputBlocked = true;
    // Setting the block after the press stops the drag from being reported.
    drag (120, 40);
    EXPECT_EQ (log, (Strings{"press 0"}));
}

TEST_F (TrigRowFixture, StepColoursThatCarryMeaning)
{
    row.trig[0] = true;
    row.trig[1] = true;
    row.accent[1] = true;
    row.notes[0] = -1;
    row.notes[1] = -1;
    row.hasLocks[2] = true;
    row.selected[4] = true;
    row.playingStep = 3;
    const auto image = ulka::test::render (row);

    EXPECT_PIXEL (image, 40, 40, kTrigFace, 1);              // trig
    EXPECT_PIXEL (image, 126, 40, Palette::ledRed, 1);       // accented trig
    EXPECT_PIXEL (image, 212, 40, kEmptyFace, 1);            // no trig
    // x 173 is just inside key 2's left edge (172), where the purple lock outline sits.
    EXPECT_PIXEL (image, 173, 40, Palette::lockPurple, 2);   // locks: 2-pixel outline at 1.5
    // x 255 is left of key 3 (257), so the green playing outline lies outside the key. The probe
    // at x 300 shows that key 3's face stays empty.
    EXPECT_PIXEL (image, 255, 40, Palette::ledGreen, 2);     // playing: outline 1.5 outside the key
    EXPECT_PIXEL (image, 343, 40, Palette::labelBright, 30); // selected: 1.6-pixel outline
    EXPECT_PIXEL (image, 300, 40, kEmptyFace, 1);
}

TEST_F (TrigRowFixture, StepsBeyondTheEndFadeAndTheEndIsMarked)
{
    row.page = 1;
    row.length = 20;
    const auto image = ulka::test::render (row);

    // On page 1, key 3 is step 16 + 3 = 19, the twentieth and last step, so it keeps the normal
    // empty face.
    EXPECT_PIXEL (image, 300, 40, kEmptyFace, 1); // key 3 is step 20
    // Key 4 is past the end, so its face is drawn at 0.32 alpha over black.
    EXPECT_PIXEL (image, 380, 40, juce::Colours::black.overlaidWith (kEmptyFace.withMultipliedAlpha (0.32f)), 1);
    // The end mark fills the gap after key 3 (x 339..342) in full red.
    EXPECT_PIXEL (image, 340, 40, Palette::ledRed, 1); // end mark after key 3, full strength
    EXPECT_PIXEL (image, 341, 40, Palette::ledRed, 1);

    row.page = 0;
    row.length = 16;
    const auto full = ulka::test::render (row);
    for (int i = 0; i < 16; ++i)
    {
        // When the length fills the page, no end mark is drawn, and every gap after a key stays
        // black.
        const int gap = row.keyBounds (i).getRight() + 1;
        EXPECT_PIXEL (full, gap, 40, juce::Colours::black, 1);
    }
}

TEST_F (TrigRowFixture, PatternAndMuteColours)
{
    row.patternView = true;
    row.currentSlot = 0;
    row.slotUsed[1] = true;
    row.queuedSlot = 2;
    // Probes away from the centred labels.
    auto image = ulka::test::render (row);
    // The current slot 0 takes the trig face, used slot 1 has its own face, and unused slot 2
    // stays empty.
    EXPECT_PIXEL (image, 10, 20, kTrigFace, 1);
    EXPECT_PIXEL (image, 96, 20, juce::Colour (0xff232326), 1);
    EXPECT_PIXEL (image, 182, 20, kEmptyFace, 1);
    // A green mark along the top flags queued slot 2. A red mark along the top flags current slot
    // 0.
    EXPECT_PIXEL (image, 212, 0, Palette::ledGreen, 40);
    EXPECT_PIXEL (image, 40, 0, Palette::ledRed, 40);

    row.patternView = false;
    row.muteView = true;
    row.trackActive[1] = false;
    image = ulka::test::render (row);
    // In the mute view, active track 0 keeps the empty face and muted track 1 (keys 2..3) turns
    // dark red. It also carries a red mark along its top edge.
    EXPECT_PIXEL (image, 10, 20, kEmptyFace, 1);
    EXPECT_PIXEL (image, 182, 20, juce::Colour (0xff3a100c), 1);
    EXPECT_PIXEL (image, 270, 0, Palette::ledRed, 40);
}

TEST_F (TrigRowFixture, Golden)
{
    const int notes[16] = {60, -1, 64, 67, 48, 0, 0, 0, 72, 0, 0, 0, 55, 0, 0, 0};
    for (int i = 0; i < 16; ++i)
    {
        row.trig[i] = i % 4 == 0 || i == 2 || i == 3;
        row.notes[i] = notes[i];
    }
    row.accent[4] = true;
    row.hasLocks[8] = true;
    row.selected[12] = true;
    row.playingStep = 2;
    row.page = 1;
    // Page 1 with length 30 puts the end mark after key 13, with keys 14 and 15 faded in the
    // golden image.
    row.length = 30;
    EXPECT_EQ (ulka::test::compareWithGolden (ulka::test::render (row, Palette::background), "trig-row"), "");
}
} // namespace
