// Pages, sub-pages and what the screen's cells are bound to: the page keys,
// the cell bindings of each sub-page kind (parameters, field adjusters, press
// cells), the knobs and keys over the cells, and what a press cell does.

#include "editor/window/UlkaEditor.h"

#include "core/ParameterTable.h"
#include "instrument/UlkaProcessor.h"
#include "editor/screen/CellDrag.h"
#include "editor/screen/FieldClamp.h"
#include "editor/screen/PageNavigation.h"
#include "editor/screen/SamplerSettingAdjusters.h"
#include "editor/screen/StepFieldAdjusters.h"
#include "editor/screen/ZoneScreen.h"

namespace
{
// Only keys whose lit state changes are repainted.
void lightKeys (std::vector<std::unique_ptr<ulka::panel::Key>>& keys, int litIndex)
{
    for (size_t i = 0; i < keys.size(); ++i)
    {
        const bool lit = (int)i == litIndex;
        if (keys[i]->lit != lit)
        {
            keys[i]->lit = lit;
            keys[i]->repaint();
        }
    }
}
} // namespace

const ulka::panel::SubPageSpec& UlkaEditor::currentSubPageSpec() const
{
    const auto& pages = ulka::panel::pageTable();
    // clampedSubPage keeps both indices inside the page table even when the stored values are out
    // of range.
    const auto choice = ulka::clampedSubPage (pages, currentPage, currentSubPage);
    return pages[(size_t)choice.page].subPages[(size_t)choice.subPage];
}

void UlkaEditor::pageKeyPressed (int page)
{
    const auto& pages = ulka::panel::pageTable();
    // A page outside the table passes 0 sub-pages, and pageKeyAction then decides between
    // selecting a sub-page and selecting a page.
    const int subPages = page >= 0 && page < (int)pages.size() ? (int)pages[(size_t)page].subPages.size() : 0;
    const auto action = ulka::pageKeyAction (currentPage, currentSubPage, page, subPages);
    if (action.selectsSubPage)
        selectSubPage (action.index);
    else
        selectPage (action.index);
}

void UlkaEditor::selectPage (int page)
{
    const auto& pages = ulka::panel::pageTable();
    // The page is clamped to the table, so the index into rememberedSubPages and pages below is
    // valid.
    currentPage = ulka::clampedSubPage (pages, page, 0).page;
    lightKeys (pageKeys, currentPage);

    // Clearing the vector destroys the previous page's sub-page keys before the new ones are made.
    subPageKeys.clear();
    const auto& subPages = pages[(size_t)currentPage].subPages;
    for (size_t s = 0; s < subPages.size(); ++s)
    {
        auto key = std::make_unique<ulka::panel::Key> (subPages[s].title, true);
        key->onClick = [this, index = (int)s] { selectSubPage (index); };
        addAndMakeVisible (*key);
        subPageKeys.push_back (std::move (key));
    }
    // The new keys are laid out before the remembered sub-page of this page is selected.
    resized();
    selectSubPage (rememberedSubPages[(size_t)currentPage]);
}

void UlkaEditor::selectSubPage (int subPage)
{
    releaseZoneMap(); // a page change ends an audition or zone drag: no note is left sounding

    // The clamped sub-page is stored for this page, so returning to the page reopens it.
    currentSubPage = ulka::clampedSubPage (ulka::panel::pageTable(), currentPage, subPage).subPage;
    rememberedSubPages[(size_t)currentPage] = currentSubPage;
    lightKeys (subPageKeys, currentSubPage);

    pressedCell = -1;
    // The order matters. bindScreenCells reads screen.cells to find "press" cells, so
    // refreshScreen must fill them after buildPageControls and before binding.
    buildPageControls();
    refreshScreen();
    bindScreenCells();
}

void UlkaEditor::buildPageControls()
{
    // Nothing of the previous sub-page stays reachable: the gesture its press
    // opened is closed, and the screen's drag in progress ends here, so later
    // drag events and the release reach no cell of the new sub-page.
    cellGesture.close();
    screen.dragCell = -1;
    screen.contentDragging = false;

    const auto& spec = currentSubPageSpec();
    const int kind = spec.kind;
    // The sub-page kind selects the display mode and at most one painter. Both painters are
    // cleared first, so a previous page's painter never runs.
    screen.displayMode = ulka::screenDisplayModeFor (kind);
    screen.paintWave = nullptr;
    screen.paintMap = nullptr;
    if (kind == ulka::panel::kindSampleWave)
        screen.paintWave = [this] (juce::Graphics& g, juce::Rectangle<int> area) { paintSampleScreen (g, area); };
    else if (kind == ulka::panel::kindOscillatorZones)
        screen.paintMap = [this] (juce::Graphics& g, juce::Rectangle<int> area) { paintOscillatorScreen (g, area); };
    else if (kind == ulka::panel::kindZoneMap)
        screen.paintMap = [this] (juce::Graphics& g, juce::Rectangle<int> area) { paintZoneMap (g, area); };

    for (int i = 0; i < 8; ++i)
    {
        auto& cell = cells[i];
        // Every cell is reset first. A parameter index inside the table binds the parameter;
        // otherwise a field, if the spec has one, gets an action that turns the drag amount into
        // whole steps.
        cell = CellBinding();
        const int p = spec.cells[i].parameterIndex;
        if (p >= 0 && p < ulka::kNumParameters)
        {
            cell.parameter = processor.parameters.getParameter (ulka::kParameterIds[p]);
            cell.parameterIndex = p;
        }
        else if (const auto field = ulka::cellFieldFor (spec, i); field != ulka::CellField::none)
        {
            cell.action = [this, field] (float n) { adjustCellField (field, ulka::wholeSteps (n)); };
        }
        cell.active = ulka::isCellActive (spec, i);
    }
}

void UlkaEditor::adjustCellField (ulka::CellField field, int n)
{
    // Each field is routed to what it changes: the step selection, the selected step, the track,
    // the selected zone, or values the window holds itself.
    switch (ulka::targetOf (field))
    {
    case ulka::FieldTarget::stepSelection:
        selectStep (ulka::movedStepSelection (selectedStep, n));
        break;
    case ulka::FieldTarget::step:
        editSelectedStep ([field, n] (ulka::Step& step) { ulka::adjustStepField (field, step, n); });
        break;
    case ulka::FieldTarget::track:
        editTrack ([field, n] (ulka::Track& track) { ulka::adjustTrackField (field, track, n); });
        break;
    case ulka::FieldTarget::zone:
    {
        // The rate is 0 when no sample is shown.
        const double rate = waveDisplay.shownSample != nullptr ? waveDisplay.shownSample->sampleRate : 0.0;
        editSelectedZone ([field, n, rate] (ulka::SampleZone& zone) { ulka::adjustZoneField (field, zone, n, rate); });
        break;
    }
    case ulka::FieldTarget::editor:
        if (field == ulka::CellField::zoneSelection)
        {
            const auto count = processor.sampleMap.zones.size();
            // With no zones, the selection does not move and the screen is not refreshed.
            if (count == 0)
                return;
            selectedZone = ulka::movedZoneSelection (selectedZone, n, count);
            // The wave display's peak width is zeroed only on a zone map page.
            if (currentSubPageSpec().kind == ulka::panel::kindZoneMap)
                waveDisplay.wavePeaksWidth = 0;
        }
        else if (field == ulka::CellField::sliceCount)
        {
            sliceCount = ulka::adjustedSliceCount (sliceCount, n);
        }
        else if (field == ulka::CellField::sliceBaseNote)
        {
            sliceBaseNote = ulka::adjustedSliceBaseNote (sliceBaseNote, n);
        }
        // Only the window-held fields refresh the screen here.
        refreshScreen();
        break;
    case ulka::FieldTarget::none:
        break;
    }
}

void UlkaEditor::bindScreenCells()
{
    const auto& spec = currentSubPageSpec();
    for (int i = 0; i < 8; ++i)
    {
        // Every knob and key over the cells is destroyed before the new ones are made.
        cellKnobs[i].reset();
        cellKeys[i].reset();
    }

    for (int i = 0; i < 8; ++i)
    {
        const int p = spec.cells[i].parameterIndex;
        if (p < 0 || p >= ulka::kNumParameters)
        {
            // A cell without a parameter gets a key only when the screen currently shows "press"
            // in it; this depends on the preceding refreshScreen.
            if (screen.cells[i].valueText == "press")
            {
                cellKeys[i] = std::make_unique<ulka::panel::Key> (spec.cells[i].caption, false);
                // The key forwards to screen.onCellPress, so a key click and a press on the screen
                // take the same path.
                cellKeys[i]->onClick = [this, i]
                {
                    if (screen.onCellPress)
                        screen.onCellPress (i);
                };
                addAndMakeVisible (*cellKeys[i]);
            }
            continue;
        }

        // The range stays 0..1 when the parameter is missing. The range also decides whether the
        // knob is drawn bipolar.
        juce::NormalisableRange<float> range (0.0f, 1.0f);
        if (auto* parameter = processor.parameters.getParameter (ulka::kParameterIds[p]))
            range = parameter->getNormalisableRange();
        auto knob = std::make_unique<ulka::Knob> (processor.parameters, ulka::kParameterIds[p], spec.cells[i].caption,
                                                  ulka::Palette::ledRed, ulka::isBipolarRange (range));
        // The knob reads its lock and learn flags from the window's masks, indexed by parameter.
        knob->lockedFlag = &lockedMask[p];
        knob->learnFlag = &learnMask[p];
        knob->onRightClick = [this, p] { showParameterMenu (p); };
        // A double-click on a locked knob removes that parameter's lock from the held step. When
        // no step is held, the held value is negative and nothing happens.
        knob->onLockedDoubleClick = [this, p]
        {
            const int held = processor.heldStep.load();
            if (held >= 0)
                processor.removeStepLock (held, p);
        };
        addAndMakeVisible (*knob);
        cellKnobs[i] = std::move (knob);
    }
    // The new knobs and keys get their positions here.
    resized();
}

void UlkaEditor::pressCell (int cell)
{
    pressedCell = cell;
    const auto& spec = currentSubPageSpec();
    const juce::Component::SafePointer<UlkaEditor> safe (this);
    // The chosen file arrives later: it is used only while the window is open.
    const auto whenChosen = [safe] (void (UlkaEditor::*use) (const juce::String&))
    {
        return [safe, use] (const juce::String& path)
        {
            if (auto* editor = safe.getComponent())
                (editor->*use) (path);
        };
    };

    switch (ulka::pressActionFor (spec, cell))
    {
    case ulka::PressAction::replaceAllWithSample:
        chooseSampleFile ("Load a sample", whenChosen (&UlkaEditor::loadSample));
        break;
    case ulka::PressAction::sliceSample:
        sliceSample();
        break;
    case ulka::PressAction::clearTrack:
        clearTrack();
        break;
    case ulka::PressAction::addSampleAsZone:
        chooseSampleFile ("Add a sample as a new zone", whenChosen (&UlkaEditor::addSampleAsZone));
        break;
    case ulka::PressAction::removeZone:
        removeZone();
        break;
    case ulka::PressAction::replaceZoneSample:
        // A sample file is asked for only when the selection names an existing zone.
        if (selectedZone >= 0 && (size_t)selectedZone < processor.sampleMap.zones.size())
            chooseSampleFile ("Put a different sample under this zone", whenChosen (&UlkaEditor::replaceZoneSample));
        break;
    case ulka::PressAction::cleanSampleVoice:
        cleanSampleVoice();
        break;
    case ulka::PressAction::allSourcesOff:
        allSourcesOff();
        break;
    case ulka::PressAction::clearStep:
        // clearStep takes a page index, so the absolute selection has the page offset removed. For
        // example, step 35 on stepPage 2 becomes 3.
        if (selectedStep >= 0)
            clearStep (selectedStep - stepPage * 16);
        break;
    case ulka::PressAction::none:
        break;
    }
    // The screen is refreshed after every press, including a press with no action.
    refreshScreen();
}
