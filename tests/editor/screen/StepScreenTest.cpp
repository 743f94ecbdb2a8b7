// The step sub-pages' cells: texts, inactive flags and bars of each layout.

#include "editor/screen/StepScreen.h"

#include <functional>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace
{
using ulka::Step;
using ulka::StepLayout;

// What one cell must show; bar < 0 means "no bar".
struct CellExpectation
{
    // Index of the checked cell; each row lists only the cells it cares about.
    int cell;
    const char* caption;
    const char* value;
    bool inactive;
    float bar;
};

// A layout, the raw selection that shownStepIndex maps before the cells are built, a setup for a
// default Step, and the cells expected.
struct StepCase
{
    const char* name;
    StepLayout layout;
    int selectedStep;
    std::function<void (Step&)> setUp;
    std::vector<CellExpectation> cells;
};

// Cell 6 (GLIDE) on the step layout shows this reading's text as its value and its position as its
// bar.
ulka::ParameterReading glideReading()
{
    return {true, "120 ms", 0.25f};
}

// Cells on these pages are never locked or dimmed, and a cell without a bar must report position
// 0.
void expectCell (const ulka::panel::ScreenCell& cell, const CellExpectation& e)
{
    EXPECT_EQ (cell.caption, juce::String (e.caption));
    EXPECT_EQ (cell.valueText, juce::String (e.value));
    EXPECT_EQ (cell.inactive, e.inactive);
    EXPECT_FALSE (cell.locked);
    EXPECT_FALSE (cell.dimmed);
    EXPECT_EQ (cell.hasBar, e.bar >= 0.0f);
    EXPECT_NEAR (cell.barPosition, e.bar >= 0.0f ? e.bar : 0.0f, 1.0e-5f);
}

// Cell 0 shows the step one-based with its bar at index / 127, so selection 4 reads 5 at 4/127.
// Selections -1 and 500 come back to steps 1 and 128. Note 61 reads C#3, the velocity bar is value
// / 127 and the length bar is length / 16.
const StepCase kCases[] = {
    {"note step",
     StepLayout::step,
     4,
     [] (Step& s)
     {
         s.noteTrig = 1;
         s.notes[0] = 61;
         s.velocity = 90;
         s.length = 2.5f;
         s.slide = 1;
     },
     {{0, "STEP", "5", false, 4.0f / 127.0f},
      {1, "NOTE", "C#3", false, 61.0f / 127.0f},
      {2, "VEL", "90", false, 90.0f / 127.0f},
      {3, "LENGTH", "2.5 st", false, 2.5f / 16.0f},
      {4, "SLIDE", "On", false, 1.0f},
      {5, "ACCENT", "Off", false, 0.0f},
      {6, "GLIDE", "120 ms", false, 0.25f},
      {7, "CLEAR", "press", false, -1.0f}}},
    {"no step selected shows step 1",
     StepLayout::step,
     -1,
     [] (Step&) {},
     {{0, "STEP", "1", false, 0.0f},
      {1, "NOTE", "--", true, -1.0f},
      {2, "VEL", "--", true, -1.0f},
      {3, "LENGTH", "1.0 st", true, 1.0f / 16.0f},
      {7, "CLEAR", "--", true, -1.0f}}},
    {"selection past the end shows the last step",
     StepLayout::step,
     500,
     [] (Step&) {},
     {{0, "STEP", "128", false, 1.0f}}},
    {"lock trig only",
     StepLayout::step,
     0,
     [] (Step& s)
     {
         // A lock trig alone keeps LENGTH and CLEAR active but greys NOTE, VEL, SLIDE and ACCENT.
         // With neither trig, CLEAR reads -- and is inactive.
         s.lockTrig = 1;
         s.accent = 1;
     },
     {{1, "NOTE", "--", true, -1.0f},
      {2, "VEL", "--", true, -1.0f},
      {3, "LENGTH", "1.0 st", false, 1.0f / 16.0f},
      {4, "SLIDE", "Off", true, 0.0f},
      {5, "ACCENT", "On", true, 1.0f},
      {7, "CLEAR", "press", false, -1.0f}}},
    {"condition 2 of 3",
     StepLayout::condition,
     0,
     [] (Step& s)
     {
         // 0x23 is EVERY 2, OF 3, and both bars are count / 8. MICRO's bar is (timing + 23) / 46,
         // so 0 sits at 0.5, +5 at 28/46 and -5 at 18/46.
         s.condition = 0x23;
         s.probability = 75;
     },
     {{1, "CHANCE", "75 %", false, 0.75f},
      {2, "EVERY", "2", false, 2.0f / 8.0f},
      {3, "OF", "3", false, 3.0f / 8.0f},
      {4, "MICRO", "0", false, 0.5f},
      {5, "", "", true, -1.0f},
      {6, "", "", true, -1.0f},
      {7, "", "", true, -1.0f}}},
    {"condition without B",
     StepLayout::condition,
     0,
     [] (Step& s) { s.condition = 0x20; },
     {{2, "EVERY", "--", true, -1.0f}, {3, "OF", "off", false, 0.0f}}},
    {"micro timing late",
     StepLayout::condition,
     0,
     [] (Step& s) { s.microTiming = 5; },
     {{4, "MICRO", "+5", false, 28.0f / 46.0f}}},
    {"micro timing early",
     StepLayout::condition,
     0,
     [] (Step& s) { s.microTiming = -5; },
     {{4, "MICRO", "-5", false, 18.0f / 46.0f}}},
    {"retrigger off keeps the decay text",
     StepLayout::retrigger,
     0,
     [] (Step& s)
     {
         // At rate 0, HITS goes inactive and DECAY keeps its text but loses its bar. Otherwise
         // DECAY's bar is (step + 12) / 18, so 0 dB sits at 12/18.
         s.retrigCount = 4;
         s.retrigVelocityStep = -3;
     },
     {{1, "RATE", "off", false, 0.0f},
      {2, "HITS", "--", true, -1.0f},
      {3, "DECAY", "-3 dB", true, -1.0f},
      {4, "", "", true, -1.0f},
      {7, "", "", true, -1.0f}}},
    {"retrigger 1/3 with no count shows one hit",
     StepLayout::retrigger,
     0,
     [] (Step& s) { s.retrigRate = 3; },
     {{1, "RATE", "1/3", false, 3.0f / 8.0f},
      {2, "HITS", "1", false, 0.0f},
      {3, "DECAY", "0 dB", false, 12.0f / 18.0f}}},
    {"retrigger rate above 8 reads as 1/16",
     StepLayout::retrigger,
     0,
     [] (Step& s)
     {
         // Stored bytes beyond the ranges: rate 200 reads 1/16, while hits and decay show their
         // raw values with bars pinned at 1 and 0.
         s.retrigRate = 200;
         s.retrigCount = 255;
         s.retrigVelocityStep = -128;
     },
     {{1, "RATE", "1/16", false, 1.0f}, {2, "HITS", "255", false, 1.0f}, {3, "DECAY", "-128 dB", false, 0.0f}}},
    {"length that is not a number reads as one step",
     StepLayout::step,
     0,
     [] (Step& s)
     {
         // A NaN length shows as 1.0 st, just as adjustStepLength treats it as 1.0.
         s.noteTrig = 1;
         s.length = std::numeric_limits<float>::quiet_NaN();
     },
     {{3, "LENGTH", "1.0 st", false, 1.0f / 16.0f}}},
};

TEST (StepScreen, CellsOfEachLayout)
{
    for (const auto& c : kCases)
    {
        SCOPED_TRACE (c.name);
        Step step;
        c.setUp (step);
        const auto cells =
            ulka::stepScreenCells (c.layout, step, ulka::shownStepIndex (c.selectedStep), glideReading());
        for (const auto& e : c.cells)
        {
            SCOPED_TRACE (e.cell);
            expectCell (cells[(size_t)e.cell], e);
        }
    }
}

TEST (StepScreen, RateTexts)
{
    // Rates 1..8 each have their own text, and a rate above 8 reads 1/16, as rate 9 shows.
    const char* expected[] = {"off", "1/1", "1/2", "1/3", "1/4", "1/6", "1/8", "1/12", "1/16", "1/16"};
    for (int rate = 0; rate <= 9; ++rate)
        EXPECT_EQ (ulka::retrigRateText (rate), juce::String (expected[rate])) << rate;
}

// An empty reading leaves the glide cell blank and without a bar, yet not inactive.
TEST (StepScreen, GlideWithoutItsParameterHasNoTextOrBar)
{
    Step step;
    const auto cells = ulka::stepScreenCells (StepLayout::step, step, 0, {});
    EXPECT_EQ (cells[6].valueText, juce::String());
    EXPECT_FALSE (cells[6].hasBar);
    EXPECT_FALSE (cells[6].inactive);
}

// The page title picks the layout.
TEST (StepScreen, LayoutByTitle)
{
    EXPECT_EQ (ulka::stepLayoutFor ("STEP"), StepLayout::step);
    EXPECT_EQ (ulka::stepLayoutFor ("STEP COND"), StepLayout::condition);
    EXPECT_EQ (ulka::stepLayoutFor ("STEP RETRIG"), StepLayout::retrigger);
}
} // namespace
