/*
 * Builds the track sub-page: cells 0..3 from the sub-page's parameters, then length, scale, track
 * on/off and a clear press cell from the track's fields, each limited again before display.
 */
#include "editor/screen/TrackScreen.h"

#include "editor/screen/FieldClamp.h"
#include "editor/panel/PanelTexts.h"

namespace ulka
{
int shownTrackIndex (int currentTrack)
{
    return static_cast<int> (clampField (currentTrack, 0, kNumTracks - 1));
}

TrackFields trackFieldsOf (const Track& track, int trackIndex)
{
    return {shownTrackIndex (trackIndex), track.clampedLength(), static_cast<int> (clampField (track.scale, 0, 2)),
            track.active != 0};
}

ScreenCells trackScreenCells (const panel::SubPageSpec& spec, const TrackFields& fields,
                              const ParameterScreenInputs& inputs)
{
    ScreenCells cells;
    for (int i = 0; i < 4; ++i)
    {
        const auto& cellSpec = spec.cells[i];
        const int p = cellSpec.parameterIndex;
        const ParameterReading reading = p >= 0 && inputs.readParameter ? inputs.readParameter (p) : ParameterReading{};
        // isMarkedLocked gives false for a negative index, so cells without a parameter are never
        // locked.
        cells[(size_t)i] = parameterCell (cellSpec.caption, reading, isMarkedLocked (inputs.lockedMask, p), false);
        // A cell without a parameter, or with one the tree lacks, is drawn inactive.
        cells[(size_t)i].inactive = !reading.exists;
    }
    const int length = static_cast<int> (clampField (fields.length, 1, kNumSteps));
    const int scale = static_cast<int> (clampField (fields.scale, 0, 2));
    // Length 1 gives an empty bar and 65 fills (65 - 1) / 127, about half.
    cells[4] = fieldCell ("LENGTH", juce::String (length) + " st", false, (length - 1) / 127.0, true);
    cells[5] = fieldCell ("SCALE", trackScaleText (scale), false, scale / 2.0, true);
    // The caption shows the one-based track number, so track index 0 reads TRACK 1.
    cells[6] = fieldCell ("TRACK " + juce::String (shownTrackIndex (fields.trackIndex) + 1),
                          fields.active ? "On" : "Off", false, fields.active ? 1.0 : 0.0, true);
    cells[7] = fieldCell ("CLEAR", "press", false);
    return cells;
}
} // namespace ulka
