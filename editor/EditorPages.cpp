// Pages, sub-pages and what the screen's cells are bound to.

#include "editor/UlkaEditor.h"

#include "core/ParameterTable.h"
#include "core/UlkaProcessor.h"

// Both indices are clamped, so a stale page or sub-page number still gives a valid spec; every
// page must have at least one sub-page.
const ulka::panel::SubPageSpec& UlkaEditor::currentSubPageSpec() const
{
    const auto& pages = ulka::panel::pageTable();
    const auto& page = pages[(size_t)juce::jlimit (0, (int)pages.size() - 1, currentPage)];
    const int last = (int)page.subPages.size() - 1;
    return page.subPages[(size_t)juce::jlimit (0, last, currentSubPage)];
}

void UlkaEditor::pageKeyPressed (int page)
{
    const auto& pages = ulka::panel::pageTable();
    // Pressing the lit page's key again cycles its sub-pages: with 3 sub-pages, sub-page 2 wraps
    // to 0. A page with a single sub-page is simply selected again.
    if (page == currentPage && page >= 0 && page < (int)pages.size() && pages[(size_t)page].subPages.size() > 1)
        selectSubPage ((currentSubPage + 1) % (int)pages[(size_t)page].subPages.size());
    else
        selectPage (page);
}

void UlkaEditor::selectPage (int page)
{
    const auto& pages = ulka::panel::pageTable();
    // An out-of-range page is clamped to the first or last page.
    currentPage = juce::jlimit (0, (int)pages.size() - 1, page);
    for (size_t i = 0; i < pageKeys.size(); ++i)
    {
        const bool lit = (int)i == currentPage;
        if (pageKeys[i]->lit != lit)
        {
            pageKeys[i]->lit = lit;
            pageKeys[i]->repaint();
        }
    }

    // Sub-page keys are rebuilt on each page change; destroying the old keys also takes them off
    // the window.
    subPageKeys.clear();
    const auto& subPages = pages[(size_t)currentPage].subPages;
    for (size_t s = 0; s < subPages.size(); ++s)
    {
        auto key = std::make_unique<ulka::panel::Key> (subPages[s].title, true);
        key->onClick = [this, index = (int)s] { selectSubPage (index); };
        addAndMakeVisible (*key);
        subPageKeys.push_back (std::move (key));
    }
    // Layout runs before the sub-page is chosen, so the new keys have their bounds.
    resized();
    // Returns to the sub-page last used on this page; selectSubPage clamps a stale value.
    selectSubPage (rememberedSubPages[(size_t)currentPage]);
}

void UlkaEditor::selectSubPage (int subPage)
{
    releaseZoneMap(); // a page change ends an audition or zone drag: no note is left sounding
    const auto& page = ulka::panel::pageTable()[(size_t)currentPage];
    // A negative value becomes 0, and a value too large becomes the last sub-page.
    currentSubPage = subPage < 0 ? 0 : juce::jmin (subPage, (int)page.subPages.size() - 1);
    rememberedSubPages[(size_t)currentPage] = currentSubPage;
    for (size_t i = 0; i < subPageKeys.size(); ++i)
    {
        const bool lit = (int)i == currentSubPage;
        if (subPageKeys[i]->lit != lit)
        {
            subPageKeys[i]->lit = lit;
            subPageKeys[i]->repaint();
        }
    }
    pressedCell = -1;
    // The order matters: the cells are bound, then refreshScreen writes the cell texts, and
    // bindScreenCells reads those texts to decide which cells become keys.
    buildPageControls();
    refreshScreen();
    bindScreenCells();
}

void UlkaEditor::buildPageControls()
{
    const auto& spec = currentSubPageSpec();
    const int kind = spec.kind;
    // Envelopes and the sample wave have their own screen modes, both zone kinds share the map
    // mode, and every other kind shows cells.
    screen.displayMode = kind == ulka::panel::kindEnvelopes    ? ulka::panel::Screen::envelopeMode
                         : kind == ulka::panel::kindSampleWave ? ulka::panel::Screen::waveMode
                         : (kind == ulka::panel::kindOscillatorZones || kind == ulka::panel::kindZoneMap)
                             ? ulka::panel::Screen::mapMode
                             : ulka::panel::Screen::cellsMode;
    screen.paintWave = nullptr;
    screen.paintMap = nullptr;

    for (int i = 0; i < 8; ++i)
    {
        // Each cell is reset first; only a cell whose spec names a valid parameter index gets a
        // parameter.
        cells[i] = CellBinding();
        const int p = spec.cells[i].parameterIndex;
        if (p >= 0 && p < ulka::kNumParameters)
        {
            cells[i].parameter = processor.parameters.getParameter (ulka::kParameterIds[p]);
            cells[i].parameterIndex = p;
            cells[i].active = true;
        }
    }
}

void UlkaEditor::bindScreenCells()
{
    const auto& spec = currentSubPageSpec();
    for (int i = 0; i < 8; ++i)
    {
        // All old knobs and keys are destroyed before any new ones are made, so no cell keeps a
        // control from the previous sub-page.
        cellKnobs[i].reset();
        cellKeys[i].reset();
    }

    for (int i = 0; i < 8; ++i)
    {
        const int p = spec.cells[i].parameterIndex;
        if (p < 0 || p >= ulka::kNumParameters)
        {
            // A cell without a parameter becomes a key only when the screen text written earlier
            // shows it as "press".
            if (screen.cells[i].valueText == "press")
            {
                cellKeys[i] = std::make_unique<ulka::panel::Key> (spec.cells[i].caption, false);
                cellKeys[i]->onClick = [this, i]
                {
                    if (screen.onCellPress)
                        screen.onCellPress (i);
                };
                addAndMakeVisible (*cellKeys[i]);
            }
            continue;
        }

        juce::NormalisableRange<float> range (0.0f, 1.0f);
        if (auto* parameter = processor.parameters.getParameter (ulka::kParameterIds[p]))
            range = parameter->getNormalisableRange();
        // A knob is drawn bipolar only when its range spans zero with a small margin: -1..1 is
        // bipolar and 0..1 is not.
        const bool bipolar = range.start < -0.001f && range.end > 0.001f;
        auto knob = std::make_unique<ulka::Knob> (processor.parameters, ulka::kParameterIds[p], spec.cells[i].caption,
                                                  ulka::Palette::ledRed, bipolar);
        // The knob points at the editor's per-parameter flags, so it shows the current lock and
        // learn state without copying it.
        knob->lockedFlag = &lockedMask[p];
        knob->learnFlag = &learnMask[p];
        knob->onRightClick = [this, p] { showParameterMenu (p); };
        knob->onLockedDoubleClick = [this, p]
        {
            const int held = processor.heldStep.load();
            // A double click removes the lock only from the held step; when no step is held (-1)
            // it does nothing.
            if (held >= 0)
                processor.removeStepLock (held, p);
        };
        addAndMakeVisible (*knob);
        cellKnobs[i] = std::move (knob);
    }
    // Layout runs again to place the new knobs and keys.
    resized();
}

void UlkaEditor::pressCell (int cell)
{
    pressedCell = cell;
    refreshScreen();
}
