// What each screen cell is bound to (field, press action, active flag), the
// dispatch of whole steps to the field adjusters, the drag arithmetic and
// the page navigation rules.

#include "core/ParameterIndex.h"
#include "instrument/UlkaProcessor.h"
#include "editor/screen/CellDrag.h"
#include "editor/screen/CellFields.h"
#include "editor/screen/PageNavigation.h"
#include "editor/panel/PageTable.h"

#include "SubPageLookup.h"

#include <climits>
#include <limits>

#include <gtest/gtest.h>

namespace
{
using ulka::CellField;
using ulka::FieldTarget;
using ulka::PressAction;

using ulka::test::subPage;

// One expected row per sub-page: the field and the press action of each of the eight cells.
struct BindingCase
{
    const char* title;
    CellField fields[8];
    PressAction presses[8];
};

using F = CellField;
using P = PressAction;
// One-letter aliases keep each table row on a line.
constexpr auto n = F::none;
constexpr auto x = P::none;

const BindingCase kBindings[] = {
    {"WAVE",
     {F::zoneRoot, F::zoneLoop, F::zoneCrossfade, F::zoneSelection, F::sliceCount, F::sliceBaseNote, n, n},
     {x, x, x, x, x, x, P::replaceAllWithSample, P::sliceSample}},
    {"SEQUENCER", {n, n, n, n, F::trackLength, F::trackScale, F::trackActive, n}, {x, x, x, x, x, x, x, P::clearTrack}},
    {"KEY MAP",
     {F::zoneSelection, F::zoneLowKey, F::zoneHighKey, F::zoneRoot, F::zoneGain, F::zonePan, n, n},
     {x, x, x, x, x, x, P::addSampleAsZone, P::removeZone}},
    {"ZONE VEL",
     {F::zoneSelection, F::zoneLowVelocity, F::zoneHighVelocity, F::zoneTune, n, n, n, n},
     {x, x, x, x, x, x, P::replaceZoneSample, x}},
    {"STEP",
     {F::stepSelection, F::stepNotes, F::stepVelocity, F::stepLength, F::stepSlide, F::stepAccent, n, n},
     {x, x, x, x, x, x, x, P::clearStep}},
    {"STEP COND",
     {F::stepSelection, F::stepChance, F::stepEvery, F::stepOf, F::stepMicroTiming, n, n, n},
     {x, x, x, x, x, x, x, P::clearStep}},
    {"STEP RETRIG",
     {F::stepSelection, F::stepRetrigRate, F::stepRetrigCount, F::stepRetrigDecay, n, n, n, n},
     {x, x, x, x, x, x, x, P::clearStep}},
    {"SOURCE", {n, n, n, n, n, n, n, n}, {x, x, x, x, x, x, P::cleanSampleVoice, P::allSourcesOff}},
    {"OSC 1", {n, n, n, n, n, n, n, n}, {x, x, x, x, x, x, x, x}},
    {"FM 1 - 2", {n, n, n, n, n, n, n, n}, {x, x, x, x, x, x, x, x}},
    {"ZONE 1 - 2", {n, n, n, n, n, n, n, n}, {x, x, x, x, x, x, x, x}},
};

// Beyond the table, cells -1 and 8 must map to no field and no action on every listed page.
TEST (CellBinding, FieldsAndPressActionsOfEverySubPage)
{
    for (const auto& c : kBindings)
    {
        const auto& spec = subPage (c.title);
        for (int i = 0; i < 8; ++i)
        {
            EXPECT_EQ (ulka::cellFieldFor (spec, i), c.fields[i]) << c.title << " cell " << i;
            EXPECT_EQ (ulka::pressActionFor (spec, i), c.presses[i]) << c.title << " cell " << i;
        }
        EXPECT_EQ (ulka::cellFieldFor (spec, -1), F::none);
        EXPECT_EQ (ulka::cellFieldFor (spec, 8), F::none);
        EXPECT_EQ (ulka::pressActionFor (spec, 8), P::none);
    }
}

// The whole page table is walked. A cell counts as active when it has a parameter, when its
// sub-page kind is 2, 4, 5 or 6, or when it is one of the SOURCE page's two press cells, 6 and 7.
TEST (CellBinding, ActiveCells)
{
    for (const auto& page : ulka::panel::pageTable())
        for (const auto& spec : page.subPages)
            for (int i = 0; i < 8; ++i)
            {
                const bool hasParameter = spec.cells[i].parameterIndex >= 0;
                const bool fieldPage = spec.kind == 2 || spec.kind == 4 || spec.kind == 5 || spec.kind == 6;
                const bool sourcePress = juce::String (spec.title) == "SOURCE" && i >= 6;
                EXPECT_EQ (ulka::isCellActive (spec, i), hasParameter || fieldPage || sourcePress)
                    << spec.title << " cell " << i;
            }
    EXPECT_FALSE (ulka::isCellActive (subPage ("STEP"), 8));
}

// Each adjuster handles only fields of its own target and ignores the rest. Feeding trackLength to
// the step adjuster, or stepVelocity to the track adjuster, leaves the value from the call before.
TEST (CellBinding, TargetsAndDispatch)
{
    EXPECT_EQ (ulka::targetOf (F::stepSelection), FieldTarget::stepSelection);
    EXPECT_EQ (ulka::targetOf (F::stepRetrigDecay), FieldTarget::step);
    EXPECT_EQ (ulka::targetOf (F::trackScale), FieldTarget::track);
    EXPECT_EQ (ulka::targetOf (F::zoneCrossfade), FieldTarget::zone);
    EXPECT_EQ (ulka::targetOf (F::sliceBaseNote), FieldTarget::editor);
    EXPECT_EQ (ulka::targetOf (F::zoneSelection), FieldTarget::editor);
    EXPECT_EQ (ulka::targetOf (F::none), FieldTarget::none);

    ulka::Step step;
    ulka::adjustStepField (F::stepOf, step, 3);
    EXPECT_EQ (step.condition, 0x13);
    ulka::adjustStepField (F::trackLength, step, 3); // not a step field: nothing happens
    EXPECT_EQ (step.condition, 0x13);

    ulka::Track track;
    ulka::adjustTrackField (F::trackLength, track, -4);
    EXPECT_EQ (track.length, 12);
    ulka::adjustTrackField (F::stepVelocity, track, 5);
    EXPECT_EQ (track.length, 12);

    ulka::SampleZone zone;
    ulka::adjustZoneField (F::zoneCrossfade, zone, 1, 0.0);
    EXPECT_EQ (zone.crossfade, 44);
    // Dragging the high key 200 down stops at the low key instead of going below it.
    ulka::adjustZoneField (F::zoneHighKey, zone, -200, 44100.0);
    EXPECT_EQ (zone.hiNote, zone.loNote);
    // sliceCount targets the editor, not the zone, so the zone is untouched and hiNote stays at 0.
    ulka::adjustZoneField (F::sliceCount, zone, 5, 44100.0);
    EXPECT_EQ (zone.hiNote, 0);
}

// Pixels per step by kind of cell. Parameters with 1..8 steps take 18 pixels, 9..32 steps take 10,
// and more steps or a continuous parameter (0 steps) take 4. Fine mode on a parameter multiplies
// by four, so 5 steps give 72. A press action takes 8, or 32 in fine mode, and a cell with neither
// takes 4.
TEST (CellDrag, Divisors)
{
    struct Case
    {
        bool hasParameter;
        int steps;
        bool hasAction;
        bool fine;
        float divisor;
    };
    const Case cases[] = {
        {true, 1, false, false, 18.0f},  {true, 8, false, false, 18.0f}, {true, 9, false, false, 10.0f},
        {true, 32, false, false, 10.0f}, {true, 33, false, false, 4.0f}, {true, INT_MAX, false, false, 4.0f},
        {true, 0, false, false, 4.0f},   {true, 5, false, true, 72.0f},  {false, 0, true, false, 8.0f},
        {false, 0, true, true, 32.0f},   {false, 0, false, false, 4.0f},
    };
    for (const auto& c : cases)
        EXPECT_EQ (ulka::cellDragDivisor (c.hasParameter, c.steps, c.hasAction, c.fine), c.divisor)
            << c.hasParameter << " " << c.steps << " " << c.hasAction << " " << c.fine;
}

TEST (CellDrag, WholeStepsCarryTheFraction)
{
    float remainder = 0.0f;
    EXPECT_EQ (ulka::takeWholeSteps (remainder, 40.0f / 18.0f), 2); // 40 px on a 5-step parameter
    EXPECT_NEAR (remainder, 4.0f / 18.0f, 1.0e-6f);
    EXPECT_EQ (ulka::takeWholeSteps (remainder, 14.0f / 18.0f), 1);
    EXPECT_NEAR (remainder, 0.0f, 1.0e-6f);

    remainder = 0.0f;
    EXPECT_EQ (ulka::takeWholeSteps (remainder, 40.0f / 72.0f), 0); // the same drag with shift
    EXPECT_NEAR (remainder, 40.0f / 72.0f, 1.0e-6f);

    remainder = 0.5f;
    EXPECT_EQ (ulka::takeWholeSteps (remainder, -2.0f), -1);
    EXPECT_NEAR (remainder, -0.5f, 1.0e-6f);

    remainder = 0.25f;
    EXPECT_EQ (ulka::takeWholeSteps (remainder, std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ (remainder, 0.25f);
    EXPECT_EQ (ulka::takeWholeSteps (remainder, 1.0e20f), INT_MAX);
    EXPECT_EQ (remainder, 0.0f);
}

// A real processor supplies one stepped parameter (osc1Wave) and one continuous one (osc1Level),
// so the helpers are checked against actual ranges.
TEST (CellDrag, ParameterMoves)
{
    UlkaProcessor processor;
    auto* wave = processor.parameters.getParameter ("osc1Wave");
    auto* level = processor.parameters.getParameter ("osc1Level");
    ASSERT_NE (wave, nullptr);
    ASSERT_NE (level, nullptr);
    const auto& waveRange = wave->getNormalisableRange();
    EXPECT_TRUE (ulka::isSteppedParameter (wave->getNumSteps(), waveRange.interval));
    EXPECT_FALSE (ulka::isSteppedParameter (level->getNumSteps(), level->getNormalisableRange().interval));
    EXPECT_EQ (ulka::cellDragDivisor (true, level->getNumSteps(), false, false), 4.0f);

    const float current = waveRange.start;
    // Stepped targets move the plain value by whole steps before normalising, and they clamp to
    // 0..1 when the step count runs past either end.
    EXPECT_FLOAT_EQ (ulka::steppedTarget (waveRange, current, 2), waveRange.convertTo0to1 (current + 2.0f));
    EXPECT_FLOAT_EQ (ulka::steppedTarget (waveRange, current, -3), 0.0f);
    EXPECT_FLOAT_EQ (ulka::steppedTarget (waveRange, current, 1000), 1.0f);

    const std::pair<int, float> steppedCases[] = {{0, 0.0f}, {256, 1.0f}, {257, 1.0f}, {2, 0.0f}, {-5, 1.0f}};
    for (const auto& [steps, interval] : steppedCases)
        EXPECT_EQ (ulka::isSteppedParameter (steps, interval), steps >= 1 && steps <= 256 && interval > 0.0f)
            << steps << " " << interval;

    // A drag of 10 pixels at divisor 4 is 2.5 units; at 0.012 per unit it moves 0.5 to 0.53. Fine
    // mode uses 0.0015 per unit, and results are held to 0..1.
    EXPECT_NEAR (ulka::nudgedNormalised (0.5f, 10.0f / 4.0f, false), 0.53f, 1.0e-6f);
    EXPECT_NEAR (ulka::nudgedNormalised (0.5f, 10.0f / 16.0f, true), 0.5f + 0.0015f * 0.625f, 1.0e-6f);
    EXPECT_EQ (ulka::nudgedNormalised (0.99f, 10.0f, false), 1.0f);
    EXPECT_EQ (ulka::nudgedNormalised (0.01f, -10.0f, false), 0.0f);

    EXPECT_TRUE (ulka::isBipolarRange ({-1.0f, 1.0f}));
    EXPECT_FALSE (ulka::isBipolarRange ({0.0f, 1.0f}));
    // A start of -0.0005 is too close to zero to make a range count as bipolar.
    EXPECT_FALSE (ulka::isBipolarRange ({-0.0005f, 1.0f}));
}

// The page is clamped to the table first, and then the sub-page to that page's own count, so
// INT_MIN/INT_MAX ends on page 0's last sub-page. An empty table gives 0/0.
TEST (PageNavigation, SubPageClampsAndPageKeys)
{
    const auto& pages = ulka::panel::pageTable();
    const int lastPage = static_cast<int> (pages.size()) - 1;
    const int lastSubOfLast = static_cast<int> (pages.back().subPages.size()) - 1;
    const int cases[][4] = {{0, 0, 0, 0},
                            {-3, -1, 0, 0},
                            {lastPage + 5, 99, lastPage, lastSubOfLast},
                            {0, 1000, 0, (int)pages[0].subPages.size() - 1},
                            {INT_MIN, INT_MAX, 0, (int)pages[0].subPages.size() - 1}};
    for (const auto& c : cases)
    {
        const auto choice = ulka::clampedSubPage (pages, c[0], c[1]);
        EXPECT_EQ (choice.page, c[2]) << c[0] << "/" << c[1];
        EXPECT_EQ (choice.subPage, c[3]) << c[0] << "/" << c[1];
    }
    const auto none = ulka::clampedSubPage ({}, 3, 3);
    EXPECT_EQ (none.page, 0);
    EXPECT_EQ (none.subPage, 0);

    struct KeyCase
    {
        int currentPage, currentSubPage, clicked, subPages;
        bool selectsSubPage;
        int index;
    };
    // Clicking the current page's key steps through its sub-pages, wrapping from 3 back to 0.
    // Clicking another page's key, or the key of a page with a single sub-page, selects the page
    // itself.
    const KeyCase keys[] = {
        {1, 0, 1, 4, true, 1},
        {1, 3, 1, 4, true, 0},
        {1, 2, 2, 4, false, 2},
        {2, 0, 2, 1, false, 2},
    };
    for (const auto& k : keys)
    {
        const auto action = ulka::pageKeyAction (k.currentPage, k.currentSubPage, k.clicked, k.subPages);
        EXPECT_EQ (action.selectsSubPage, k.selectsSubPage) << k.clicked;
        EXPECT_EQ (action.index, k.index) << k.clicked;
    }

    // Display mode for each sub-page kind 0..7; several kinds share mode 0.
    const int modes[] = {0, 1, 2, 3, 0, 3, 0, 0};
    for (int kind = 0; kind < 8; ++kind)
        EXPECT_EQ (ulka::screenDisplayModeFor (kind), modes[kind]) << kind;
}
} // namespace
