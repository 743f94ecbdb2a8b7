// The screen's cells: their texts for the current sub-page, and the wiring of
// the screen's gestures to the window's operations.

#include "editor/window/UlkaEditor.h"

#include "instrument/UlkaProcessor.h"
#include "editor/sampler/ContentCursor.h"
#include "editor/screen/ScreenContents.h"

// Called once from the constructor, before the screen is made visible. From then on each cell
// gesture the screen reports goes to the editor operation that handles it.
void UlkaEditor::wireScreen()
{
    screen.onCellPress = [this] (int cell) { pressCell (cell); };
    screen.onCellGestureStart = [this] (int cell) { beginCellGesture (cell); };
    screen.onCellDrag = [this] (int cell, float delta, bool fine) { dragScreenCell (cell, delta, fine); };
    screen.onCellGestureEnd = [this] (int cell) { endCellGesture (cell); };
    screen.onCellWheel = [this] (int cell, float wheelDelta, bool fine) { turnCellWheel (cell, wheelDelta, fine); };
    screen.onCellDoubleClick = [this] (int cell) { resetCellToDefault (cell); };
    screen.onCellAltClick = [this] (int cell) { showValueEntry (cell); };
    screen.onCellMenu = [this] (int cell)
    {
        // A menu opens only for a cell index 0..7 whose binding has a parameter. Cells bound to an
        // action or to nothing have parameterIndex -1 and open no menu.
        if (cell >= 0 && cell < 8 && cells[cell].parameterIndex >= 0)
            showParameterMenu (cells[cell].parameterIndex);
    };
    // The returned bool tells the screen whether the zone map took the press. It is false off the
    // zone-map sub-page or when the press hits nothing.
    screen.onContentPress = [this] (juce::Point<int> p, const juce::MouseEvent& e) { return pressZoneMap (p, e); };
    screen.onContentDrag = [this] (juce::Point<int> p) { dragZoneMap (p); };
    screen.onContentHover = [this] (juce::Point<int> p) { pointContentAt (p); };
    screen.onContentRelease = [this] { releaseZoneMap(); };
}

void UlkaEditor::pointContentAt (juce::Point<int> p)
{
    // Only the zone-map sub-page sets a cursor from the hover position. On other sub-pages
    // hovering leaves the cursor unchanged.
    if (currentSubPageSpec().kind == ulka::panel::kindZoneMap)
        screen.setMouseCursor (ulka::zoneMapCursorAt (zoneMapArea, p));
}

// The timer calls this every 50 ms, and edits call it too. It gathers the editor's and processor's
// state into ScreenInputs, and buildScreenContents turns that into the eight cells' texts.
void UlkaEditor::refreshScreen()
{
    const auto& spec = currentSubPageSpec();
    const int track = ulka::shownTrackIndex (getCurrentTrack());

    ulka::ScreenInputs inputs;
    // Parameters are read through callbacks only when the builder asks for them. rawValue gives 0
    // for an index outside 0..kNumParameters-1, such as -1.
    inputs.parameters.readParameter = [this] (int index) { return ulka::readParameter (processor.parameters, index); };
    inputs.parameters.rawValue = [this] (int index)
    { return index >= 0 && index < ulka::kNumParameters ? processor.getParameterValue (index) : 0.0f; };
    inputs.parameters.lockedMask = lockedMask;
    inputs.selectedStep = selectedStep;
    // The step or track is copied only on the sub-page kinds that show it. Each copy is taken
    // under the tracks lock so the audio thread cannot change it halfway, and the lock ends with
    // the block, before the contents are built.
    if (spec.kind == ulka::panel::kindStep)
    {
        const juce::SpinLock::ScopedLockType lock (processor.tracksLock);
        inputs.step = processor.workingPattern.tracks[track].steps[ulka::shownStepIndex (selectedStep)];
    }
    else if (spec.kind == ulka::panel::kindSequencerTrack)
    {
        const juce::SpinLock::ScopedLockType lock (processor.tracksLock);
        inputs.track = ulka::trackFieldsOf (processor.workingPattern.tracks[track], track);
    }
    inputs.zones = &processor.sampleMap.zones;
    inputs.selectedZone = selectedZone;
    inputs.slicing = {sliceCount, sliceBaseNote};
    // The rate is 0 when no sample is shown.
    inputs.shownSampleRate = waveDisplay.shownSample != nullptr ? waveDisplay.shownSample->sampleRate : 0.0;

    const auto contents = ulka::buildScreenContents (spec, inputs);
    // The builder may move the selected zone, for example when the old index no longer fits. It is
    // written back so later zone edits act on the zone shown.
    selectedZone = contents.selectedZone;
    for (int i = 0; i < 8; ++i)
        screen.cells[i] = contents.cells[(size_t)i];
    // Envelope texts are copied only on pages that show envelopes. Elsewhere the screen keeps its
    // previous ones.
    if (contents.showsEnvelopes)
    {
        for (int e = 0; e < 2; ++e)
        {
            screen.envelopeLabels[e] = contents.envelopeLabels[e];
            for (int v = 0; v < 4; ++v)
                screen.envelopeValues[e][v] = contents.envelopeValues[e][v];
        }
    }
    // The pressed cell stays highlighted across every refresh.
    screen.highlightedCell = pressedCell;
    screen.repaint();
}
