/*
 * Maps each non-parameter cell of a sub-page to the field it edits or the press it runs, sorts
 * fields by the record they change, and forwards whole-step changes to the per-field adjusters. A
 * caller goes from cellFieldFor to targetOf to choose the record, then to the matching adjust
 * function. pressActionFor and isCellActive answer for the same cell whether a press runs
 * something and whether input is taken at all. Cells range over 0..7, and any cell with a
 * parameter index of 0 or more gets no field and no press.
 */
#include "editor/screen/CellFields.h"

#include "editor/screen/StepFieldAdjusters.h"
#include "editor/screen/StepScreen.h"
#include "editor/screen/TrackFieldAdjusters.h"
#include "editor/screen/ZoneFieldAdjusters.h"
#include "editor/screen/ZoneScreen.h"

namespace ulka
{
namespace
{
template <size_t N> CellField pick (const CellField (&fields)[N], int cell)
{
    // Cells past the end of a table are blank; the step table has 6 entries, so cells 6 and 7 give
    // none.
    return cell >= 0 && static_cast<size_t> (cell) < N ? fields[cell] : CellField::none;
}

CellField stepPageField (StepLayout layout, int cell)
{
    using F = CellField;
    // Table positions are cell numbers, so cell 0 is the step selection on all three layouts.
    static const F stepFields[] = {F::stepSelection, F::stepNotes, F::stepVelocity,
                                   F::stepLength,    F::stepSlide, F::stepAccent};
    static const F conditionFields[] = {F::stepSelection, F::stepChance, F::stepEvery, F::stepOf, F::stepMicroTiming};
    static const F retriggerFields[] = {F::stepSelection, F::stepRetrigRate, F::stepRetrigCount, F::stepRetrigDecay};
    if (layout == StepLayout::condition)
        return pick (conditionFields, cell);
    if (layout == StepLayout::retrigger)
        return pick (retriggerFields, cell);
    return pick (stepFields, cell);
}
} // namespace

CellField cellFieldFor (const panel::SubPageSpec& spec, int cell)
{
    using F = CellField;
    // A parameter cell gets no field even where a table lists one at its position.
    if (cell < 0 || cell > 7 || spec.cells[cell].parameterIndex >= 0)
        return F::none;
    static const F waveFields[] = {F::zoneRoot,      F::zoneLoop,   F::zoneCrossfade,
                                   F::zoneSelection, F::sliceCount, F::sliceBaseNote};
    // The track page's first four cells stay none, and cell 7 lies past this 7-entry table.
    static const F trackFields[] = {F::none, F::none, F::none, F::none, F::trackLength, F::trackScale, F::trackActive};
    static const F keyMapFields[] = {F::zoneSelection, F::zoneLowKey, F::zoneHighKey,
                                     F::zoneRoot,      F::zoneGain,   F::zonePan};
    static const F velocityFields[] = {F::zoneSelection, F::zoneLowVelocity, F::zoneHighVelocity, F::zoneTune};
    switch (spec.kind)
    {
    case panel::kindSampleWave:
        return pick (waveFields, cell);
    case panel::kindSequencerTrack:
        return pick (trackFields, cell);
    case panel::kindZoneMap:
        // The zone map has two kinds of page, told apart by title: velocity pages use the velocity
        // table, all others the key table.
        return isVelocityZonePage (spec.title) ? pick (velocityFields, cell) : pick (keyMapFields, cell);
    case panel::kindStep:
        // Step pages choose their table from the layout that their title names.
        return stepPageField (stepLayoutFor (spec.title), cell);
    default:
        return F::none;
    }
}

FieldTarget targetOf (CellField field)
{
    using F = CellField;
    switch (field)
    {
    case F::none:
        return FieldTarget::none;
    case F::stepSelection:
        return FieldTarget::stepSelection;
    case F::stepNotes:
    case F::stepVelocity:
    case F::stepLength:
    case F::stepSlide:
    case F::stepAccent:
    case F::stepChance:
    case F::stepEvery:
    case F::stepOf:
    case F::stepMicroTiming:
    case F::stepRetrigRate:
    case F::stepRetrigCount:
    case F::stepRetrigDecay:
        return FieldTarget::step;
    case F::trackLength:
    case F::trackScale:
    case F::trackActive:
        return FieldTarget::track;
    case F::zoneRoot:
    case F::zoneLoop:
    case F::zoneCrossfade:
    case F::zoneLowKey:
    case F::zoneHighKey:
    case F::zoneGain:
    case F::zonePan:
    case F::zoneLowVelocity:
    case F::zoneHighVelocity:
    case F::zoneTune:
        return FieldTarget::zone;
    // Selection and slice settings go to the editor target rather than the zone record, whatever
    // their names suggest.
    case F::zoneSelection:
    case F::sliceCount:
    case F::sliceBaseNote:
        return FieldTarget::editor;
    }
    // This return is reached only for a value outside the enum's named members, which the switch
    // does not list.
    return FieldTarget::none;
}

PressAction pressActionFor (const panel::SubPageSpec& spec, int cell)
{
    using P = PressAction;
    if (cell < 0 || cell > 7 || spec.cells[cell].parameterIndex >= 0)
        return P::none;
    // Press cells are 6 and 7, past the field tables of the same pages (the track fields end at
    // cell 6), so no cell has both a field and a press.
    switch (spec.kind)
    {
    case panel::kindSampleWave:
        return cell == 6 ? P::replaceAllWithSample : (cell == 7 ? P::sliceSample : P::none);
    case panel::kindSequencerTrack:
        return cell == 7 ? P::clearTrack : P::none;
    case panel::kindZoneMap:
        if (isVelocityZonePage (spec.title))
            return cell == 6 ? P::replaceZoneSample : P::none;
        return cell == 6 ? P::addSampleAsZone : (cell == 7 ? P::removeZone : P::none);
    case panel::kindStep:
        return cell == 7 ? P::clearStep : P::none;
    default:
        // Pages of any other kind are matched by the title SOURCE alone.
        if (juce::String (spec.title) == "SOURCE")
            return cell == 6 ? P::cleanSampleVoice : (cell == 7 ? P::allSourcesOff : P::none);
        return P::none;
    }
}

bool isCellActive (const panel::SubPageSpec& spec, int cell)
{
    if (cell < 0 || cell > 7)
        return false;
    // Any parameter cell takes input, whatever the page kind.
    if (spec.cells[cell].parameterIndex >= 0)
        return true;
    switch (spec.kind)
    {
    case panel::kindSampleWave:
    case panel::kindSequencerTrack:
    case panel::kindZoneMap:
    case panel::kindStep:
        // On these kinds every cell takes input, including blanks with neither field nor press,
        // such as cells 4 and 5 of the velocity page.
        return true;
    default:
        return juce::String (spec.title) == "SOURCE" && (cell == 6 || cell == 7);
    }
}

void adjustStepField (CellField field, Step& step, int n)
{
    using F = CellField;
    // Each step field goes to its own function with n unchanged; fields of other targets fall to
    // the default and leave the step as it is.
    switch (field)
    {
    case F::stepNotes:
        return adjustStepNotes (step, n);
    case F::stepVelocity:
        return adjustStepVelocity (step, n);
    case F::stepLength:
        return adjustStepLength (step, n);
    case F::stepSlide:
        return setStepSlide (step, n);
    case F::stepAccent:
        return setStepAccent (step, n);
    case F::stepChance:
        return adjustStepChance (step, n);
    case F::stepEvery:
        return adjustStepEvery (step, n);
    case F::stepOf:
        return adjustStepOf (step, n);
    case F::stepMicroTiming:
        return adjustStepMicroTiming (step, n);
    case F::stepRetrigRate:
        return adjustStepRetrigRate (step, n);
    case F::stepRetrigCount:
        return adjustStepRetrigCount (step, n);
    case F::stepRetrigDecay:
        return adjustStepRetrigDecay (step, n);
    default:
        return;
    }
}

void adjustTrackField (CellField field, Track& track, int n)
{
    using F = CellField;
    switch (field)
    {
    case F::trackLength:
        return adjustTrackLength (track, n);
    case F::trackScale:
        return adjustTrackScale (track, n);
    case F::trackActive:
        return setTrackActive (track, n);
    default:
        return;
    }
}

void adjustZoneField (CellField field, SampleZone& zone, int n, double shownSampleRate)
{
    using F = CellField;
    switch (field)
    {
    case F::zoneRoot:
        return adjustZoneRoot (zone, n);
    case F::zoneLoop:
        return adjustZoneLoop (zone, n);
    case F::zoneCrossfade:
        // Only the crossfade also takes the shown sample's rate, which is passed through
        // unchanged.
        return adjustZoneCrossfade (zone, n, shownSampleRate);
    case F::zoneLowKey:
        return adjustZoneLowKey (zone, n);
    case F::zoneHighKey:
        return adjustZoneHighKey (zone, n);
    case F::zoneGain:
        return adjustZoneGain (zone, n);
    case F::zonePan:
        return adjustZonePan (zone, n);
    case F::zoneLowVelocity:
        return adjustZoneLowVelocity (zone, n);
    case F::zoneHighVelocity:
        return adjustZoneHighVelocity (zone, n);
    case F::zoneTune:
        return adjustZoneTune (zone, n);
    default:
        return;
    }
}
} // namespace ulka
