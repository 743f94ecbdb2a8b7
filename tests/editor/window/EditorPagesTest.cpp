// The window's pages: page keys and sub-page keys, remembered sub-pages, the
// screen's display mode and paint hooks, the cell texts of every sub-page
// kind as the window feeds them, and the knobs, keys and bindings each
// sub-page makes (none left over from the one before).

#include "ScreenDriver.h"

#include "core/ParameterTable.h"
#include "editor/screen/CellFields.h"
#include "editor/sampler/ContentCursor.h"

using ulka::test::WindowScreenFixture;

namespace
{
// Drives a UlkaEditor through WindowScreenFixture to check page navigation, the screen's display
// mode and paint hooks, the texts written into the eight screen cells for each sub-page kind, and
// the knobs and keys bound for each sub-page. Sub-pages are reached with the fixture's show helper
// or with selectPage and selectSubPage. Processor state such as parameters, steps, tracks and
// sample zones is edited directly before refreshScreen, so the cells reflect it. countChildren and
// litIndex inspect the editor's children and key rows. The last tests cover zoneMapCursorAt, hover
// cursors on zone map pages, and the actions pressCell runs, with the file chooser replaced by a
// counting stub.
int countChildren (juce::Component& parent, const std::function<bool (juce::Component*)>& is)
{
    int n = 0;
    for (auto* child : parent.getChildren())
        n += is (child) ? 1 : 0;
    return n;
}

// Returns -1 when no key is lit and otherwise that key's index. A second lit key records a test
// failure, and the later index is the one returned.
int litIndex (const std::vector<std::unique_ptr<ulka::panel::Key>>& keys)
{
    int lit = -1;
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i]->lit)
        {
            EXPECT_EQ (lit, -1) << "two keys lit";
            lit = (int)i;
        }
    return lit;
}
} // namespace

TEST_F (WindowScreenFixture, PageKeysStepThroughSubPagesAndPagesRememberTheirs)
{
    // Page numbers are looked up by title through placeOf rather than written as constants.
    const auto& pages = ulka::panel::pageTable();
    const int sample = ulka::test::placeOf ("SOURCE").page;
    const int play = ulka::test::placeOf ("SEQUENCER").page;
    const int sampleSubPages = (int)pages[(size_t)sample].subPages.size();
    // Stepping and wrapping only mean something when the page has more than one sub-page.
    ASSERT_GT (sampleSubPages, 1);

    EXPECT_EQ (editor->currentPage, 0);
    EXPECT_EQ (litIndex (editor->pageKeys), 0);

    editor->pageKeys[(size_t)sample]->onClick();
    EXPECT_EQ (editor->currentPage, sample);
    EXPECT_EQ (editor->currentSubPage, 0);
    EXPECT_EQ (litIndex (editor->pageKeys), sample);
    ASSERT_EQ ((int)editor->subPageKeys.size(), sampleSubPages);
    for (int s = 0; s < sampleSubPages; ++s)
        EXPECT_EQ (editor->subPageKeys[(size_t)s]->text,
                   juce::String (pages[(size_t)sample].subPages[(size_t)s].title));

    // A second click on the lit key steps through the sub-pages and wraps.
    for (int step = 1; step <= sampleSubPages; ++step)
    {
        editor->pageKeys[(size_t)sample]->onClick();
        EXPECT_EQ (editor->currentPage, sample);
        // With three sub-pages, clicks 1, 2 and 3 land on sub-pages 1, 2 and 0, so the last click
        // wraps back to the first sub-page.
        EXPECT_EQ (editor->currentSubPage, step % sampleSubPages);
        EXPECT_EQ (litIndex (editor->subPageKeys), step % sampleSubPages);
    }

    // A sub-page key selects its sub-page; the page remembers it.
    editor->subPageKeys[2]->onClick();
    EXPECT_EQ (editor->currentSubPage, 2);
    // Switching to the play page shows that page's own remembered sub-page, which starts at 0, not
    // sample's sub-page 2.
    editor->pageKeys[(size_t)play]->onClick();
    EXPECT_EQ (editor->currentPage, play);
    EXPECT_EQ (editor->currentSubPage, 0);
    editor->subPageKeys[1]->onClick();
    editor->pageKeys[(size_t)sample]->onClick();
    EXPECT_EQ (editor->currentSubPage, 2);
    // The play page's choice of sub-page 1 is held in rememberedSubPages while the sample page is
    // shown.
    EXPECT_EQ (editor->rememberedSubPages[(size_t)play], 1);
    editor->pageKeys[(size_t)play]->onClick();
    EXPECT_EQ (editor->currentSubPage, 1);

    // Out-of-range requests are clamped.
    editor->selectPage (99);
    // selectPage(99) clamps to the last page, and the next selectSubPage(99) clamps within that
    // last page's list of sub-pages.
    EXPECT_EQ (editor->currentPage, (int)pages.size() - 1);
    editor->selectSubPage (99);
    EXPECT_EQ (editor->currentSubPage, (int)pages.back().subPages.size() - 1);
    editor->selectSubPage (-4);
    EXPECT_EQ (editor->currentSubPage, 0);
    editor->selectPage (-1);
    EXPECT_EQ (editor->currentPage, 0);

    // A new window starts on page 0 with every page on its first sub-page.
    editor = std::make_unique<UlkaEditor> (processor);
    // The memory of sub-pages belongs to the window instance: the replaced editor opens the sample
    // page on sub-page 0 even though sub-page 2 was remembered before.
    EXPECT_EQ (editor->currentPage, 0);
    editor->selectPage (sample);
    EXPECT_EQ (editor->currentSubPage, 0);
}

TEST_F (WindowScreenFixture, DisplayModesAndPaintHooksFollowTheSubPageKind)
{
    struct Case
    {
        const char* title;
        int mode;
        bool waveHook;
        bool mapHook;
    };
    // Each case names a sub-page by title, gives its expected displayMode, and says which paint
    // hook is set: the wave hook only on WAVE and the map hook on the zone pages.
    const Case cases[] = {
        {"OSC 1", 0, false, false},     {"ENV FILTER - AMP", 1, false, false}, {"WAVE", 2, true, false},
        {"ZONE 1 - 2", 3, false, true}, {"KEY MAP", 3, false, true},           {"ZONE VEL", 3, false, true},
        {"SEQUENCER", 0, false, false}, {"STEP COND", 0, false, false},        {"SOURCE", 0, false, false},
        {"ZONE 3 - 4", 3, false, true},
    };
    for (const auto& c : cases)
    {
        show (c.title);
        // paintWave and paintMap are checked only for being set, by casting them to bool.
        EXPECT_EQ (editor->screen.displayMode, c.mode) << c.title;
        EXPECT_EQ ((bool)editor->screen.paintWave, c.waveHook) << c.title;
        EXPECT_EQ ((bool)editor->screen.paintMap, c.mapHook) << c.title;
    }
}

TEST_F (WindowScreenFixture, CellsShowEachSubPageKindFromTheProcessor)
{
    // Plain page: parameter texts, bars and lock marks.
    show ("OSC 1");
    auto& level = parameter ("osc1Level");
    level.setValueNotifyingHost (0.25f);
    // lockedMask is indexed by parameter, and the screen picks up the change only when
    // refreshScreen runs.
    editor->lockedMask[ulka::param::osc1Level] = true;
    editor->refreshScreen();
    EXPECT_EQ (editor->screen.cells[5].caption, "LEVEL");
    EXPECT_EQ (editor->screen.cells[5].valueText, level.getCurrentValueAsText());
    // The bar position equals the normalised value passed to setValueNotifyingHost.
    EXPECT_FLOAT_EQ (editor->screen.cells[5].barPosition, 0.25f);
    EXPECT_TRUE (editor->screen.cells[5].locked);
    EXPECT_FALSE (editor->screen.cells[4].locked);
    editor->lockedMask[ulka::param::osc1Level] = false;
    show ("PERFORM");
    // Cell 6 on PERFORM has no parameter and must be marked inactive.
    EXPECT_TRUE (editor->screen.cells[6].inactive) << "a cell without a parameter";

    // Envelope page: the graph's values are the cells' parameters.
    show ("ENV FILTER - AMP");
    // The expected values are read from the page table for whatever sub-page is current, so they
    // follow the table rather than fixed indices.
    const auto& envelopes =
        ulka::panel::pageTable()[(size_t)editor->currentPage].subPages[(size_t)editor->currentSubPage];
    for (int i = 0; i < 8; ++i)
    {
        const int p = envelopes.cells[i].parameterIndex;
        // A cell without a parameter (index below 0) is expected to put 0 into the graph.
        const float expected = p >= 0 ? processor.parameters.getParameter (ulka::kParameterIds[p])->getValue() : 0.0f;
        // The eight cells map onto two envelopes of four values each: i / 4 picks the envelope and
        // i % 4 the value, so cell 5 is value 1 of envelope 1.
        EXPECT_FLOAT_EQ (editor->screen.envelopeValues[i / 4][i % 4], expected) << i;
    }

    // Step pages: the selected step of the current track.
    editor->selectTrack (2);
    // The test writes the step of track 2 directly and then selects step 20 without going through
    // the editor's step selection.
    step (2, 20).noteTrig = 1;
    step (2, 20).notes[0] = 62;
    step (2, 20).velocity = 90;
    step (2, 20).condition = 0x23;
    editor->selectedStep = 20;
    show ("STEP");
    // selectedStep is zero-based and the cell shows it one-based, so step 20 reads "21".
    EXPECT_EQ (editor->screen.cells[0].valueText, "21");
    // Note names follow the pattern these expectations share: 62 reads D3, 48 reads C2 and 40
    // reads E1.
    EXPECT_EQ (editor->screen.cells[1].valueText, "D3");
    EXPECT_EQ (editor->screen.cells[2].valueText, "90");
    EXPECT_EQ (editor->screen.cells[7].valueText, "press");
    show ("STEP COND");
    EXPECT_EQ (editor->screen.cells[2].valueText, "2");
    EXPECT_EQ (editor->screen.cells[3].valueText, "3");

    // Track page: the current track's fields.
    track (2).length = 24;
    track (2).active = 0;
    show ("SEQUENCER");
    EXPECT_EQ (editor->screen.cells[4].valueText, "24 st");
    // Track index 2 is captioned with its one-based number, and active = 0 reads "Off".
    EXPECT_EQ (editor->screen.cells[6].caption, "TRACK 3");
    EXPECT_EQ (editor->screen.cells[6].valueText, "Off");
    EXPECT_EQ (editor->screen.cells[7].valueText, "press");

    // Sampler pages: the zone list, the selection pulled back into it, the slicing settings.
    show ("WAVE");
    EXPECT_EQ (editor->screen.cells[3].valueText, "none");
    EXPECT_EQ (editor->screen.cells[0].valueText, "--");
    ulka::SampleZone low, high;
    low.root = 48;
    low.crossfade = 441;
    high.pan = -0.25f;
    processor.sampleMap.zones = {low, high};
    // Index 7 lies past the two zones, so refreshing pulls it back to the last index, 1, writes it
    // back into the editor, and shows it as "2/2" (position over count).
    editor->selectedZone = 7;
    editor->sliceCount = 12;
    editor->sliceBaseNote = 40;
    editor->refreshScreen();
    // The pulled-back index is stored in the editor itself, not only used for display.
    EXPECT_EQ (editor->selectedZone, 1) << "the selection is pulled back and stored";
    EXPECT_EQ (editor->screen.cells[3].valueText, "2/2");
    EXPECT_EQ (editor->screen.cells[4].valueText, "12");
    EXPECT_EQ (editor->screen.cells[5].valueText, "E1");
    editor->selectedZone = 0;
    editor->refreshScreen();
    EXPECT_EQ (editor->screen.cells[0].valueText, "C2");
    EXPECT_EQ (editor->screen.cells[2].valueText, "10 ms");

    show ("KEY MAP");
    editor->selectedZone = 1;
    editor->refreshScreen();
    // A pan of -0.25 on zone 1 reads "L 25".
    EXPECT_EQ (editor->screen.cells[5].valueText, "L 25");
    EXPECT_EQ (editor->screen.cells[7].valueText, "press");

    // The source page counts the sources that are on.
    show ("SOURCE");
    // Osc 1 and osc 3 are the only sources of these seven switched on, so the count cell reads "2
    // on".
    setParameter ("osc1On", 1.0f);
    setParameter ("osc2On", 0.0f);
    setParameter ("osc3On", 1.0f);
    setParameter ("osc4On", 0.0f);
    setParameter ("subOn", 0.0f);
    setParameter ("h1On", 0.0f);
    setParameter ("noiseOn", 0.0f);
    editor->refreshScreen();
    EXPECT_EQ (editor->screen.cells[6].valueText, "press");
    EXPECT_EQ (editor->screen.cells[7].valueText, "2 on");

    // The pressed cell is highlighted until the sub-page changes.
    editor->pressCell (3);
    // Pressing a cell highlights it on the screen.
    EXPECT_EQ (editor->screen.highlightedCell, 3);
    show ("OSC 2");
    // Changing to another sub-page resets both the pressed cell and the highlight to -1.
    EXPECT_EQ (editor->pressedCell, -1);
    EXPECT_EQ (editor->screen.highlightedCell, -1);
}

TEST_F (WindowScreenFixture, EverySubPageBindsItsOwnKnobsKeysAndCellsOnly)
{
    const auto isKnob = [] (juce::Component* c) { return dynamic_cast<ulka::Knob*> (c) != nullptr; };
    const auto& pages = ulka::panel::pageTable();
    // Giving the map a single zone lets the sampler sub-pages bind with a zone present.
    processor.sampleMap.zones.resize (1);

    // SafePointer becomes null when its component is deleted, so any pointer still set after the
    // next sub-page is selected shows that a knob or key was left over.
    std::vector<juce::Component::SafePointer<juce::Component>> previous;
    std::vector<juce::Component*> cellKeys;
    for (size_t p = 0; p < pages.size(); ++p)
        for (size_t s = 0; s < pages[p].subPages.size(); ++s)
        {
            const auto& spec = pages[p].subPages[s];
            editor->selectPage ((int)p);
            editor->selectSubPage ((int)s);

            // This check runs after the select calls, so the previous sub-page's controls must
            // already have been deleted by then.
            for (auto& old : previous)
                EXPECT_EQ (old.getComponent(), nullptr) << "a knob or key of the sub-page before " << spec.title;
            previous.clear();

            int knobs = 0;
            for (int i = 0; i < 8; ++i)
            {
                const int index = spec.cells[i].parameterIndex;
                const auto& cell = editor->cells[i];
                SCOPED_TRACE (std::string (spec.title) + " cell " + std::to_string (i));
                EXPECT_EQ (cell.parameterIndex, index);
                EXPECT_EQ (cell.active, ulka::isCellActive (spec, i));
                EXPECT_EQ ((bool)cell.action, ulka::cellFieldFor (spec, i) != ulka::CellField::none);
                // Every rebinding is expected to reset the cell's remainder to 0.
                EXPECT_EQ (cell.remainder, 0.0f);
                if (index >= 0)
                {
                    EXPECT_EQ (cell.parameter, processor.parameters.getParameter (ulka::kParameterIds[index]));
                    ASSERT_NE (editor->cellKnobs[i], nullptr);
                    EXPECT_EQ (editor->cellKnobs[i]->parameterId, juce::String (ulka::kParameterIds[index]));
                    // The knob's lock and learn flags point into the editor's masks at the
                    // parameter's index, so marks follow the parameter and not the cell position.
                    EXPECT_EQ (editor->cellKnobs[i]->lockedFlag, &editor->lockedMask[index]);
                    EXPECT_EQ (editor->cellKnobs[i]->learnFlag, &editor->learnMask[index]);
                    EXPECT_EQ (editor->cellKnobs[i]->getParentComponent(), editor.get());
                    EXPECT_EQ (editor->cellKeys[i], nullptr);
                    previous.emplace_back (editor->cellKnobs[i].get());
                    ++knobs;
                }
                else
                {
                    EXPECT_EQ (cell.parameter, nullptr);
                    EXPECT_EQ (editor->cellKnobs[i], nullptr);
                    // A cell without a parameter gets a key exactly when its text reads "press".
                    const bool press = editor->screen.cells[i].valueText == "press";
                    EXPECT_EQ (editor->cellKeys[i] != nullptr, press);
                    if (press)
                    {
                        EXPECT_EQ (editor->cellKeys[i]->text, juce::String (spec.cells[i].caption));
                        EXPECT_EQ (editor->cellKeys[i]->getParentComponent(), editor.get());
                        previous.emplace_back (editor->cellKeys[i].get());
                    }
                }
            }
            // Counting the editor's Knob children catches knobs that are still attached even when
            // cellKnobs no longer lists them.
            EXPECT_EQ (countChildren (*editor, isKnob), knobs) << spec.title;
        }
}

TEST_F (WindowScreenFixture, CellKeysPressTheirCells)
{
    show ("SEQUENCER");
    step (0, 3).noteTrig = 1;
    ASSERT_NE (editor->cellKeys[7], nullptr);
    // Clicking the key runs the same press as pressCell: it clears step 3 of track 0 and
    // highlights cell 7.
    editor->cellKeys[7]->onClick(); // CLEAR
    EXPECT_EQ (step (0, 3).noteTrig, 0);
    EXPECT_EQ (editor->pressedCell, 7);
    EXPECT_EQ (editor->screen.highlightedCell, 7);

    // CLEAR on a step page clears the selected step only.
    step (0, 18).noteTrig = 1;
    // Step 19 is set as a neighbour that must survive clearing step 18.
    step (0, 19).noteTrig = 1;
    show ("STEP");
    editor->pressCell (7);
    // With no step selected, CLEAR on the STEP page leaves every step as it was.
    EXPECT_EQ (step (0, 18).noteTrig, 1) << "no step selected: nothing is cleared";
    editor->selectStep (18);
    // Step 18 is selected and step page 0 is set before the press, and only step 18 is cleared.
    editor->setStepPage (0);
    editor->pressCell (7);
    EXPECT_EQ (step (0, 18).noteTrig, 0);
    EXPECT_EQ (step (0, 19).noteTrig, 1);
}

TEST (ContentCursor, HandOverTheKeyStripArrowsOverTheZones)
{
    // In this area, rows from the top edge down to y 53 give the hand and rows from y 54 give the
    // arrows. In an area 20 pixels high, the bottom row 39 still gives the hand, and an empty area
    // gives the arrows.
    const juce::Rectangle<int> area (10, 20, 300, 100);
    EXPECT_EQ (ulka::zoneMapCursorAt (area, {10, 20}), juce::MouseCursor::PointingHandCursor);
    EXPECT_EQ (ulka::zoneMapCursorAt (area, {309, 53}), juce::MouseCursor::PointingHandCursor);
    EXPECT_EQ (ulka::zoneMapCursorAt (area, {100, 54}), juce::MouseCursor::LeftRightResizeCursor);
    EXPECT_EQ (ulka::zoneMapCursorAt (area, {100, 119}), juce::MouseCursor::LeftRightResizeCursor);
    EXPECT_EQ (ulka::zoneMapCursorAt (area.withHeight (20), {100, 39}), juce::MouseCursor::PointingHandCursor);
    EXPECT_EQ (ulka::zoneMapCursorAt ({}, {0, 0}), juce::MouseCursor::LeftRightResizeCursor);
}

TEST_F (WindowScreenFixture, HoverSetsTheCursorOnTheZoneMapPagesOnly)
{
    const juce::MouseCursor hand (juce::MouseCursor::PointingHandCursor);
    const juce::MouseCursor arrows (juce::MouseCursor::LeftRightResizeCursor);
    show ("ZONE 1 - 2");
    // No painting happens here, so zoneMapArea is set by hand to where the map would be.
    editor->zoneMapArea = {14, 32, 1000, 80}; // as the zone map was last painted
    editor->screen.onContentHover ({100, 40});
    // ZONE 1 - 2 is a zone map page, yet hovering there must not give the hand.
    EXPECT_NE (editor->screen.getMouseCursor(), hand) << "the oscillator ranges have no strip to point at";

    show ("KEY MAP");
    editor->zoneMapArea = {14, 32, 1000, 80};
    editor->screen.onContentHover ({100, 40});
    EXPECT_EQ (editor->screen.getMouseCursor(), hand);
    // Inside the 32 to 112 band, y 40 falls in the upper strip (hand) and y 90 in the lower part
    // (arrows).
    editor->screen.onContentHover ({100, 90});
    EXPECT_EQ (editor->screen.getMouseCursor(), arrows);
}

TEST_F (WindowScreenFixture, PressCellsRunTheSamplerActions)
{
    int launches = 0;
    // Replacing launchChooser keeps any dialog from opening and counts each request for a file.
    editor->launchChooser = [&launches] (juce::FileChooser&, auto) { ++launches; };
    setParameter ("osc2On", 1.0f);
    // allSourcesOff is expected to switch off the osc 2 that was just turned on.
    editor->allSourcesOff();
    ASSERT_LT (processor.getParameterValue (ulka::param::osc2On), 0.5f);

    show ("WAVE");
    editor->pressCell (6); // REPLACE ALL asks for a file
    EXPECT_EQ (launches, 1);
    editor->pressCell (7); // SLICE without a sample
    // SLICE with no sample loaded only sets this status text.
    EXPECT_EQ (editor->statusText, "load a sample first");

    show ("KEY MAP");
    editor->pressCell (6); // ADD asks for a file
    EXPECT_EQ (launches, 2);
    processor.sampleMap.zones.resize (2);
    editor->selectedZone = 1;
    editor->pressCell (7); // REMOVE
    // REMOVE deletes the selected zone, zone 1, leaving one.
    EXPECT_EQ (processor.sampleMap.zones.size(), 1u);

    show ("ZONE VEL");
    editor->pressCell (6); // REPLACE asks for a file for the selected zone
    EXPECT_EQ (launches, 3);
    processor.sampleMap.zones.clear();
    // With the zones cleared there is no selected zone, so REPLACE asks for no file and the count
    // stays at 3.
    editor->pressCell (6);
    EXPECT_EQ (launches, 3) << "no zone selected: no file is asked for";

    show ("SOURCE");
    setParameter ("osc3On", 1.0f);
    editor->pressCell (7); // SOURCES
    // SOURCES switches the sources off, as seen on osc 3.
    EXPECT_LT (processor.getParameterValue (ulka::param::osc3On), 0.5f);
    setParameter ("sampleOn", 0.0f);
    editor->pressCell (6); // CLEAN
    // CLEAN switches the sample voice on and reports it in the status text, and the cell stays
    // pressed.
    EXPECT_GT (processor.getParameterValue (ulka::param::sampleOn), 0.5f);
    EXPECT_EQ (editor->statusText, "clean sample voice");
    EXPECT_EQ (editor->pressedCell, 6);
}
