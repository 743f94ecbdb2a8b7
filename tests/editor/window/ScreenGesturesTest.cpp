// The screen's gestures through the window: drags on parameter and field
// cells, wheel turns, double-clicks, typed values, and the change gestures a
// host sees around them (balanced, never nested, none left open).

#include "ScreenDriver.h"

#include "editor/screen/CellGesture.h"
#include "editor/screen/ScreenCellFormat.h"

#include <cmath>

using ulka::test::GestureLog;
using ulka::test::WindowScreenFixture;

namespace
{
float realValue (juce::RangedAudioParameter& p)
{
    return p.convertFrom0to1 (p.getValue());
}

// The normalised value the parameter keeps for a requested one: its range
// snaps to its interval.
float kept (juce::RangedAudioParameter& p, float normalised)
{
    const auto& range = p.getNormalisableRange();
    return range.convertTo0to1 (range.snapToLegalValue (range.convertFrom0to1 (normalised)));
}
} // namespace

TEST_F (WindowScreenFixture, DragsMoveParametersByStepsOrByTheirRange)
{
    show ("OSC 1");
    auto& wave = parameter ("osc1Wave");
    auto& level = parameter ("osc1Level");
    const int waveSteps = wave.getNumSteps();
    ASSERT_GE (waveSteps, 3);
    ASSERT_LE (waveSteps, 8) << "the stepped case below assumes 18 pixels per step";
    wave.setValueNotifyingHost (0.0f);
    level.setValueNotifyingHost (0.5f);
    GestureLog log ({&wave, &level});

    // 40 pixels on a parameter of up to 8 steps: two steps, the rest carried.
    press (1);
    drag (40.0f);
    EXPECT_FLOAT_EQ (realValue (wave), wave.getNormalisableRange().start + 2.0f);
    EXPECT_NEAR (editor->cells[1].remainder, 4.0f / 18.0f, 1.0e-5f);
    drag (14.0f);
    EXPECT_FLOAT_EQ (realValue (wave), wave.getNormalisableRange().start + 3.0f);
    release();
    EXPECT_EQ (editor->screen.cells[1].valueText, wave.getCurrentValueAsText()) << "the screen follows";

    // With shift 40 pixels are less than a step: nothing moves, the fraction waits.
    wave.setValueNotifyingHost (0.0f);
    press (1);
    drag (40.0f, ulka::test::leftButton (juce::ModifierKeys::shiftModifier));
    EXPECT_EQ (wave.getValue(), 0.0f);
    EXPECT_NEAR (editor->cells[1].remainder, 40.0f / 72.0f, 1.0e-5f);
    release();

    // 10 pixels on a continuous parameter: 10 / 4 * 0.012 of its range; down moves it back.
    press (5);
    drag (10.0f);
    EXPECT_NEAR (level.getValue(), kept (level, 0.53f), 1.0e-6f);
    drag (-20.0f);
    EXPECT_NEAR (level.getValue(), kept (level, kept (level, 0.53f) - 0.06f), 1.0e-6f);
    const float before = level.getValue();
    drag (40.0f, ulka::test::leftButton (juce::ModifierKeys::shiftModifier));
    EXPECT_NEAR (level.getValue(), kept (level, before + 40.0f / 16.0f * 0.0015f), 1.0e-6f);
    release();

    EXPECT_EQ (log.begins, 3);
    EXPECT_EQ (log.ends, 3);
    EXPECT_EQ (log.deepest, 1);
    EXPECT_EQ (log.changesOutsideGestures, 1) << "only the test's own reset";
}

// A float parameter with a coarse interval (blend in whole percent) counts
// its range's steps: slow drags of a pixel or two add up instead of each
// small move snapping back to the same value.
TEST_F (WindowScreenFixture, SlowDragsMoveFloatParametersWithCoarseIntervals)
{
    auto& blend = parameter ("blend");
    ASSERT_EQ (blend.getNormalisableRange().interval, 1.0f);
    int cell = -1;
    for (int page = 0; page < (int)ulka::panel::pageTable().size() && cell < 0; ++page)
        for (int sub = 0; sub < (int)ulka::panel::pageTable()[(size_t)page].subPages.size() && cell < 0; ++sub)
            for (int i = 0; i < 8; ++i)
                if (ulka::panel::pageTable()[(size_t)page].subPages[(size_t)sub].cells[i].parameterIndex ==
                    ulka::param::blend)
                {
                    editor->selectPage (page);
                    editor->selectSubPage (sub);
                    cell = i;
                    break;
                }
    ASSERT_GE (cell, 0);
    paintScreen();
    blend.setValueNotifyingHost (0.5f);
    const float start = realValue (blend);
    press (cell);
    for (int i = 0; i < 40; ++i)
        drag (1.0f);
    release();
    EXPECT_GT (realValue (blend), start + 1.5f);
}

TEST_F (WindowScreenFixture, DragsAndWheelTurnsOnFieldCellsRunTheirAdjusters)
{
    auto& glide = parameter ("glideTime");
    GestureLog log ({&glide});

    // STEP: NOTE up by 16 pixels is two semitones (8 pixels a unit).
    step (0, 5).noteTrig = 1;
    step (0, 5).notes[0] = 60;
    step (0, 5).velocity = 100;
    editor->selectedStep = 5;
    show ("STEP");
    press (1);
    drag (16.0f);
    release();
    EXPECT_EQ (step (0, 5).notes[0], 62);
    EXPECT_EQ (editor->screen.cells[1].valueText, ulka::noteNameText (62));
    turnWheel (1, -0.1f);
    EXPECT_EQ (step (0, 5).notes[0], 61) << "a wheel turn down is one step down, whatever its size";
    turnWheel (2, 3.0f);
    EXPECT_EQ (step (0, 5).velocity, 101);
    turnWheel (4, 0.2f);
    EXPECT_EQ (step (0, 5).slide, 1);

    // STEP's own cell moves the selection.
    press (0);
    drag (24.0f);
    release();
    EXPECT_EQ (editor->selectedStep, 8);
    EXPECT_EQ (editor->screen.cells[0].valueText, "9");

    // STEP RETRIG: a rate from 0 lifts the hit count to 4.
    show ("STEP RETRIG");
    turnWheel (1, 1.0f);
    EXPECT_EQ (step (0, 8).retrigRate, 1);
    EXPECT_EQ (step (0, 8).retrigCount, 4);
    EXPECT_EQ (step (0, 8).noteTrig, 1) << "an empty step is filled first";

    // SEQUENCER: LENGTH, SCALE and the track switch on the current track.
    editor->selectTrack (3);
    show ("SEQUENCER");
    press (4);
    drag (-40.0f);
    release();
    EXPECT_EQ (track (3).length, 11);
    EXPECT_EQ (editor->screen.cells[4].valueText, "11 st");
    turnWheel (6, -1.0f);
    EXPECT_EQ (track (3).active, 0);
    EXPECT_EQ (track (0).active, 1);

    // WAVE: the editor's slicing settings and the zone selection.
    processor.sampleMap.zones.resize (3);
    show ("WAVE");
    press (4);
    drag (-400.0f);
    release();
    EXPECT_EQ (editor->sliceCount, 2);
    turnWheel (5, 1.0f);
    EXPECT_EQ (editor->sliceBaseNote, 37);
    EXPECT_EQ (editor->screen.cells[5].valueText, "C#1");
    turnWheel (3, 1.0f);
    turnWheel (3, 1.0f);
    turnWheel (3, 1.0f);
    EXPECT_EQ (editor->selectedZone, 2);
    EXPECT_EQ (editor->screen.cells[3].valueText, "3/3");

    // A field cell opens no change gesture of its own.
    EXPECT_EQ (log.begins, 0);
    EXPECT_EQ (log.changes, 0);
}

TEST_F (WindowScreenFixture, ZoneCellsEditTheSelectedZone)
{
    ulka::SampleZone zone;
    zone.loNote = 40;
    zone.hiNote = 50;
    processor.sampleMap.zones = {zone, zone};
    editor->selectedZone = 1;
    editor->editSelectedZone ([] (ulka::SampleZone& z) { z.name = "probe"; });
    ASSERT_EQ (processor.sampleMap.zones[1].name, "probe");

    show ("KEY MAP");
    press (2); // HI
    drag (-200.0f);
    release();
    EXPECT_EQ (processor.sampleMap.zones[1].hiNote, 40) << "HI stops at LO";
    EXPECT_EQ (processor.sampleMap.zones[0].hiNote, 50);
    turnWheel (4, 1.0f);
    EXPECT_FLOAT_EQ (processor.sampleMap.zones[1].gain, 0.5f);

    // Without a zone under the selection nothing changes.
    processor.sampleMap.zones.resize (1);
    editor->selectedZone = 1;
    editor->adjustCellField (ulka::CellField::zoneGain, 4);
    EXPECT_FLOAT_EQ (processor.sampleMap.zones[0].gain, 0.0f);
}

TEST_F (WindowScreenFixture, DoubleClickSetsTheDefaultInsideTheOpenGesture)
{
    show ("OSC 1");
    auto& level = parameter ("osc1Level");
    level.setValueNotifyingHost (0.9f);
    GestureLog log ({&level});

    doubleClick (5);
    EXPECT_FLOAT_EQ (level.getValue(), level.getDefaultValue());
    EXPECT_EQ (log.begins, 2) << "one gesture per press";
    EXPECT_EQ (log.ends, 2);
    EXPECT_EQ (log.deepest, 1) << "the default is set inside the second press's gesture";
    EXPECT_EQ (log.changesOutsideGestures, 0);

    // A double-click without an open gesture makes one of its own.
    level.setValueNotifyingHost (0.9f);
    const int changes = log.changes;
    editor->resetCellToDefault (5);
    EXPECT_FLOAT_EQ (level.getValue(), level.getDefaultValue());
    EXPECT_EQ (log.begins, 3);
    EXPECT_EQ (log.ends, 3);
    EXPECT_EQ (log.changes, changes + 1);
    EXPECT_EQ (log.changesOutsideGestures, 1) << "only the test's own write";
}

TEST_F (WindowScreenFixture, WheelTurnsUseTheOpenGestureOrTheirOwn)
{
    show ("OSC 1");
    auto& wave = parameter ("osc1Wave");
    auto& level = parameter ("osc1Level");
    wave.setValueNotifyingHost (0.0f);
    level.setValueNotifyingHost (0.5f);
    GestureLog log ({&wave, &level});

    // Alone: one gesture per turn, one step of a stepped parameter.
    turnWheel (1, 0.01f);
    EXPECT_FLOAT_EQ (realValue (wave), wave.getNormalisableRange().start + 1.0f);
    turnWheel (5, -2.0f);
    const float lowered = level.getValue();
    EXPECT_NEAR (lowered, kept (level, 0.488f), 1.0e-6f);
    turnWheel (5, 1.0f, juce::ModifierKeys (juce::ModifierKeys::shiftModifier));
    EXPECT_NEAR (level.getValue(), kept (level, lowered + 0.0015f), 1.0e-6f);
    EXPECT_EQ (log.begins, 3);
    EXPECT_EQ (log.ends, 3);

    // While a drag holds the same cell: inside its gesture.
    press (5);
    drag (4.0f);
    turnWheel (5, 1.0f);
    drag (4.0f);
    EXPECT_EQ (log.open, 1);
    release();
    EXPECT_EQ (log.begins, 4);
    EXPECT_EQ (log.ends, 4);

    // While a drag holds another cell: the turn has a gesture of its own on its parameter.
    press (5);
    turnWheel (1, 1.0f);
    release();
    EXPECT_EQ (log.begins, 6);
    EXPECT_EQ (log.ends, 6);
    EXPECT_EQ (log.open, 0);
    EXPECT_EQ (log.changesOutsideGestures, 0);
}

TEST_F (WindowScreenFixture, NoGestureOutlivesItsSubPageOrTheWindow)
{
    show ("OSC 1");
    auto& level = parameter ("osc1Level");
    auto& otherLevel = parameter ("osc2Level");
    level.setValueNotifyingHost (0.5f);
    GestureLog log ({&level, &otherLevel});

    // The sub-page changes during a press: the gesture closes with it, and the
    // rest of the drag and the release reach nothing on the new sub-page.
    press (5);
    drag (10.0f);
    EXPECT_EQ (log.open, 1);
    show ("OSC 2");
    EXPECT_EQ (log.open, 0);
    const float before = otherLevel.getValue();
    drag (40.0f);
    release();
    EXPECT_EQ (otherLevel.getValue(), before);
    EXPECT_EQ (log.begins, 1);
    EXPECT_EQ (log.ends, 1);

    // A second press without a release between them closes the first gesture.
    press (5);
    press (5);
    EXPECT_EQ (log.open, 1);
    release();
    EXPECT_EQ (log.open, 0);
    EXPECT_EQ (log.begins, log.ends);

    // The window closes while the button is held.
    press (5);
    EXPECT_EQ (log.open, 1);
    editor.reset();
    EXPECT_EQ (log.open, 0);
    EXPECT_EQ (log.begins, log.ends);
}

TEST (CellGesture, OpensOneAtATimeAndWritesInsideIt)
{
    juce::ScopedJuceInitialiser_GUI gui;
    UlkaProcessor processor;
    auto& a = *processor.parameters.getParameter ("osc1Level");
    auto& b = *processor.parameters.getParameter ("osc2Level");
    GestureLog log ({&a, &b});
    {
        ulka::CellGesture gesture;
        EXPECT_EQ (gesture.cell(), -1);
        gesture.close();
        EXPECT_EQ (log.ends, 0) << "closing none ends nothing";

        gesture.open (3, a);
        EXPECT_EQ (gesture.cell(), 3);
        EXPECT_TRUE (gesture.isOpenOn (&a));
        EXPECT_FALSE (gesture.isOpenOn (&b));
        EXPECT_FALSE (gesture.isOpenOn (nullptr));
        gesture.setValue (a, 0.25f);
        gesture.setValue (b, 0.75f);
        EXPECT_EQ (log.begins, 2);
        EXPECT_EQ (log.ends, 1);
        EXPECT_EQ (log.deepest, 2) << "two parameters, one gesture each";

        gesture.open (4, b);
        EXPECT_EQ (log.ends, 2) << "opening another closes the first";
        gesture.close();
        gesture.close();
        EXPECT_EQ (log.ends, 3);
        gesture.open (1, a);
    }
    EXPECT_EQ (log.begins, log.ends) << "the holder closes what is open when it goes";
    EXPECT_EQ (log.changesOutsideGestures, 0);
    EXPECT_FLOAT_EQ (a.getValue(), 0.25f);
    EXPECT_FLOAT_EQ (b.getValue(), 0.75f);
}

TEST_F (WindowScreenFixture, TypedValuesGoToTheParameterTheEntryWasOpenedFor)
{
    catchValueEntries();
    auto& shown = shownEntries;
    auto& answers = entryAnswers;

    show ("OSC 1");
    auto& level = parameter ("osc1Level");
    GestureLog log ({&level});
    press (5, ulka::test::leftButton (juce::ModifierKeys::altModifier));
    release();
    ASSERT_EQ (shown.size(), 1u);
    EXPECT_EQ (shown[0].title, "LEVEL");
    EXPECT_EQ (shown[0].text, level.getCurrentValueAsText());
    EXPECT_EQ (log.begins, 0) << "an alt-click opens no drag gesture";

    // Set with a text: inside one gesture; a second answer does nothing.
    const auto target = level.getValueForText ("40");
    answers[0](1, "40");
    EXPECT_FLOAT_EQ (level.getValue(), target);
    EXPECT_EQ (editor->screen.cells[5].valueText, level.getCurrentValueAsText());
    answers[0](1, "80");
    EXPECT_FLOAT_EQ (level.getValue(), target);
    EXPECT_EQ (log.begins, 1);
    EXPECT_EQ (log.ends, 1);

    // Cancel leaves the value.
    editor->showValueEntry (5);
    answers.back() (0, "10");
    EXPECT_FLOAT_EQ (level.getValue(), target);

    // The entry keeps its parameter when the sub-page changes under it.
    editor->showValueEntry (5);
    auto pending = answers.back();
    show ("OSC 2");
    const float other = parameter ("osc2Level").getValue();
    pending (1, "20");
    EXPECT_FLOAT_EQ (level.getValue(), level.getValueForText ("20"));
    EXPECT_EQ (parameter ("osc2Level").getValue(), other);

    // Cells without a parameter open nothing.
    const auto count = answers.size();
    show ("SEQUENCER");
    editor->showValueEntry (7);
    editor->showValueEntry (4);
    show ("PERFORM");
    editor->showValueEntry (6);
    editor->showValueEntry (8);
    editor->showValueEntry (-1);
    EXPECT_EQ (answers.size(), count);

    // After the window has gone the answer does nothing.
    show ("OSC 1");
    editor->showValueEntry (5);
    pending = answers.back();
    editor.reset();
    pending (1, "90");
    EXPECT_FLOAT_EQ (level.getValue(), level.getValueForText ("20"));
    EXPECT_EQ (log.begins, log.ends);
}
