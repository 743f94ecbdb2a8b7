#pragma once

// The eight cells of the screen for one sub-page, made from values the editor
// copies out of the processor (a step and track fields under the tracks lock,
// the zone list, parameter readings) and its own selections.

#include "editor/screen/ParameterScreen.h"
#include "editor/screen/StepScreen.h"
#include "editor/screen/TrackScreen.h"
#include "editor/screen/ZoneScreen.h"

namespace ulka
{
struct ScreenInputs
{
    ParameterScreenInputs parameters;

    // Step sub-pages: a copy of step shownStepIndex (selectedStep) of the current track.
    Step step;
    int selectedStep = -1;

    // Track sub-page: the current track's fields (trackFieldsOf).
    TrackFields track;

    // Sampler sub-pages: the processor's zone list (null: none), the editor's
    // selection and slicing settings, and the rate of the sample the wave
    // display shows (0 when it shows none).
    const std::vector<SampleZone>* zones = nullptr;
    int selectedZone = 0;
    SliceSettings slicing;
    double shownSampleRate = 0.0;
};

struct ScreenContents
{
    ScreenCells cells;
    int selectedZone = 0;        // the selection as the sampler pages pulled it back; the editor stores it
    bool showsEnvelopes = false; // the envelope labels and values below belong on the screen
    juce::String envelopeLabels[2] = {"ENV FILTER", "ENV AMP"};
    float envelopeValues[2][4] = {};
};

// What the screen shows on sub-page `spec`, by its kind.
ScreenContents buildScreenContents (const panel::SubPageSpec& spec, const ScreenInputs& inputs);
} // namespace ulka
