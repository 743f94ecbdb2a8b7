#pragma once

// Which field each screen cell without a parameter edits, and which press
// action each press cell runs, by sub-page and cell; and the dispatch of a
// whole-step change to the field's adjuster. The editor binds each cell's
// action to the field given here and runs it on the record under the lock the
// record needs.

#include "core/SequencerRecords.h"
#include "editor/panel/PageTable.h"
#include "engine/sampler/SampleZone.h"

namespace ulka
{
enum class CellField
{
    none,
    // the step selection
    stepSelection,
    // the selected step
    stepNotes,
    stepVelocity,
    stepLength,
    stepSlide,
    stepAccent,
    stepChance,
    stepEvery,
    stepOf,
    stepMicroTiming,
    stepRetrigRate,
    stepRetrigCount,
    stepRetrigDecay,
    // the current track
    trackLength,
    trackScale,
    trackActive,
    // the selected zone
    zoneRoot,
    zoneLoop,
    zoneCrossfade,
    zoneLowKey,
    zoneHighKey,
    zoneGain,
    zonePan,
    zoneLowVelocity,
    zoneHighVelocity,
    zoneTune,
    // the editor's sampler settings
    zoneSelection,
    sliceCount,
    sliceBaseNote
};

enum class FieldTarget
{
    none,
    stepSelection, // movedStepSelection, then the editor selects that step
    step,          // the selected step, through the editor's step edit
    track,         // the current track, through the editor's track edit
    zone,          // the selected zone of the processor's list, then a sample engine sync
    editor         // the editor's own sampler settings
};

enum class PressAction
{
    none,
    replaceAllWithSample, // sample chooser "Load a sample"
    sliceSample,
    clearTrack,
    addSampleAsZone, // sample chooser "Add a sample as a new zone"
    removeZone,
    replaceZoneSample, // sample chooser "Put a different sample under this zone", only for an existing zone
    cleanSampleVoice,
    allSourcesOff,
    clearStep // only when a step is selected
};

// The field a cell edits; none for parameter cells, press cells and blanks.
CellField cellFieldFor (const panel::SubPageSpec& spec, int cell);

FieldTarget targetOf (CellField field);

// The press action of a cell; none where a press does nothing of its own.
PressAction pressActionFor (const panel::SubPageSpec& spec, int cell);

// Whether a cell takes input: parameter cells always; cells without a
// parameter on the sampler, track and step sub-pages, and the two press
// cells of the source page; no other cell.
bool isCellActive (const panel::SubPageSpec& spec, int cell);

// The change of one field by n whole steps. Each does nothing for a field of
// another target.
void adjustStepField (CellField field, Step& step, int n);
void adjustTrackField (CellField field, Track& track, int n);
void adjustZoneField (CellField field, SampleZone& zone, int n, double shownSampleRate);
} // namespace ulka
