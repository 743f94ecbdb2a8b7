/*
 * Chooses which builder makes the screen's cells from the sub-page's kind, passing each the part
 * of the inputs it needs. Sampler pages may pull the zone selection back into range, and the
 * result carries that selection for the editor to store; envelope pages also get their graph
 * values.
 */
#include "editor/screen/ScreenContents.h"

#include "core/ParameterIndex.h"

namespace ulka
{
ScreenContents buildScreenContents (const panel::SubPageSpec& spec, const ScreenInputs& inputs)
{
    // A null zone list is read as this shared empty list, so the sampler builders always get a
    // vector.
    static const std::vector<SampleZone> noZones;
    const auto& zones = inputs.zones != nullptr ? *inputs.zones : noZones;
    const auto& readParameter = inputs.parameters.readParameter;

    ScreenContents contents;
    contents.selectedZone = inputs.selectedZone;
    switch (spec.kind)
    {
    case panel::kindStep:
        contents.cells = stepScreenCells (stepLayoutFor (spec.title), inputs.step, shownStepIndex (inputs.selectedStep),
                                          readParameter ? readParameter (param::glideTime) : ParameterReading{});
        break;
    case panel::kindSequencerTrack:
        contents.cells = trackScreenCells (spec, inputs.track, inputs.parameters);
        break;
    case panel::kindSampleWave:
        contents.selectedZone = sourcePageZone (inputs.selectedZone, zones.size());
        contents.cells = sourcePageCells (zones, contents.selectedZone, inputs.slicing, inputs.shownSampleRate);
        break;
    case panel::kindZoneMap:
        contents.selectedZone = zoneMapPageZone (inputs.selectedZone, zones.size());
        contents.cells = zoneMapPageCells (isVelocityZonePage (spec.title), zones, contents.selectedZone);
        break;
    default:
        // Envelope pages go through this default branch, so their cells are built like plain
        // parameter pages.
        contents.cells = parameterScreenCells (spec, inputs.parameters);
        if (spec.kind == panel::kindEnvelopes)
        {
            contents.showsEnvelopes = true;
            fillEnvelopeValues (spec, readParameter, contents.envelopeValues);
        }
        break;
    }
    return contents;
}
} // namespace ulka
