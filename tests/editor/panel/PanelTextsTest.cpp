// The panel's texts and the step record edits, as plain functions.

#include <gtest/gtest.h>

#include "editor/panel/PanelTexts.h"
#include "editor/editing/StepEdits.h"

TEST (PanelTexts, HeaderAndFieldTexts)
{
    // Tempo text keeps one decimal and rounds the rest away, so 97.26 reads "97.3".
    EXPECT_EQ (ulka::tempoText (120.0), "120.0");
    EXPECT_EQ (ulka::tempoText (97.26), "97.3");
    EXPECT_EQ (ulka::volumeText (-6.0f), "-6.0 dB");
    // The pattern index splits into a bank letter and a ones-based slot: 17 gives bank 17 / 16 = 1
    // ("B") and slot 17 % 16 + 1 = 2. A second index of -1 adds nothing after it.
    EXPECT_EQ (ulka::patternHeaderText (17, -1), "B02");
    // A second index that is not -1 is appended after " > ": 40 gives bank 2 ("C") and slot 40 %
    // 16 + 1 = 9.
    EXPECT_EQ (ulka::patternHeaderText (17, 40), "B02 > C09");
    // A nonzero mode shows its own name whatever the flag is. Mode 0 shows "PLAY" when the flag is
    // set and "GRID" when it is not.
    EXPECT_EQ (ulka::transportModeText (1, false), "LIVE");
    EXPECT_EQ (ulka::transportModeText (2, true), "STEP");
    EXPECT_EQ (ulka::transportModeText (0, true), "PLAY");
    EXPECT_EQ (ulka::transportModeText (0, false), "GRID");
    // Halves round to the even neighbour: 54.5 gives 54, while 55.5 gives 56.
    EXPECT_EQ (ulka::percentText (54.5f), "54 %");
    EXPECT_EQ (ulka::percentText (55.5f), "56 %");
    EXPECT_EQ (ulka::percentText (80.2f), "80 %");
    EXPECT_EQ (ulka::trackScaleText (0), "1/8");
    EXPECT_EQ (ulka::trackScaleText (1), "1/16");
    // Index 9 also reads "1/32", the same text the finest scale shows.
    EXPECT_EQ (ulka::trackScaleText (9), "1/32");
    EXPECT_EQ (ulka::bankText (0), "A");
    EXPECT_EQ (ulka::bankText (7), "H");
}

TEST (PanelTexts, PageCounts)
{
    // Pages hold 16 steps each, and the count is clamped to 1..8. A length of -5 still gives 1, 17
    // spills onto a second page, 40 needs 3 and 999 stops at 8.
    const std::pair<int, int> cases[] = {{-5, 1}, {1, 1}, {16, 1}, {17, 2}, {40, 3}, {128, 8}, {999, 8}};
    for (const auto& [length, pages] : cases)
        EXPECT_EQ (ulka::stepPageCount (length), pages) << length;
}

TEST (PanelTexts, StatusPhrases)
{
    EXPECT_EQ (ulka::recordModeStatus (0), "grid: place trigs by hand");
    EXPECT_EQ (ulka::recordModeStatus (1), "live: play it in while it runs");
    EXPECT_EQ (ulka::recordModeStatus (2), "step: a note fills the lit step and moves on");
    EXPECT_EQ (ulka::patternSelectStatus (1, true), "pattern A02");
    // 127 is bank 7 ("H") and slot 16. A false flag adds the text for a change that waits for the
    // running pattern to come round.
    EXPECT_EQ (ulka::patternSelectStatus (127, false), "pattern H16 when this one comes round");
    // An index of -1 names the track and any other value names the step. Both are shown
    // ones-based, so track 2 reads "track 3" and step 127 reads "step 128".
    EXPECT_EQ (ulka::functionStatus ("copied ", -1, 2), "copied track 3");
    EXPECT_EQ (ulka::functionStatus ("cleared ", 127, 0), "cleared step 128");
}

TEST (PanelTexts, PresetButtonText)
{
    EXPECT_EQ (ulka::presetButtonText ("Init", false), "Init");
    EXPECT_EQ (ulka::presetButtonText ("Init", true), "Init  *");
}

TEST (StepEdits, EightBitFieldsNeverWrap)
{
    ulka::Step s;
    s.noteTrig = 1;
    s.notes[0] = 120;
    s.notes[1] = -1;
    s.notes[2] = 2;
    // 120 + 24 clamps to 127 instead of wrapping. Slot 1 holds -1, which is left alone as an empty
    // note, and slot 2 simply moves from 2 to 26.
    EXPECT_EQ (ulka::transposeStepNotes (s, 24), 127);
    EXPECT_EQ (s.notes[1], -1);
    EXPECT_EQ (s.notes[2], 26);
    // A shift of -300 clamps every filled note to 0.
    EXPECT_EQ (ulka::transposeStepNotes (s, -300), 0);
    s.velocity = 3;
    // Velocity 3 - 4 would be -1, but it stops at 1, not 0. Going up, 255 + 1 stops at 127.
    ulka::nudgeStepVelocity (s, -4);
    EXPECT_EQ (s.velocity, 1);
    s.velocity = 255;
    ulka::nudgeStepVelocity (s, 1);
    EXPECT_EQ (s.velocity, 127);

    // The default trig's note is clamped into 0..127 in both directions.
    ulka::fillDefaultTrig (s, 400, false);
    EXPECT_EQ (s.notes[0], 127);
    ulka::fillDefaultTrig (s, -4, false);
    EXPECT_EQ (s.notes[0], 0);
}
