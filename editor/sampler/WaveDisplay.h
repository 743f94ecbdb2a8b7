#pragma once

// What the sample screen keeps between paints: the path and decoded sample it
// shows and the waveform peaks made for the last width. Any change of the
// zones resets wavePeaksWidth to 0 so that the next paint rebuilds the peaks.

#include "editor/sampler/SampleScreenPainter.h"
#include "engine/sampler/LoadedSample.h"
#include "engine/sampler/SampleEngine.h"
#include "engine/sampler/SampleMap.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <string>

namespace ulka
{
struct WaveDisplay
{
    std::string shownPath;
    std::shared_ptr<LoadedSample> shownSample;
    WavePeaks wavePeaks;
    int wavePeaksWidth = 0; // 0 forces a rebuild
};

// Brings the display up to date for a paint `width` pixels wide and returns
// what to draw. The shown file is that of the selected zone (the index kept
// inside the list; none when the list is empty); a new path is fetched from
// the engine's cache, which decodes it here on first use. The range and loop
// belong to the selected zone only when it exists; slice markers show while
// the shown file is the one sliced last. The view points into `display` and
// `map`, so it is valid while both stay unchanged.
SampleScreenView prepareSampleScreen (WaveDisplay& display, const SampleMap& map, int selectedZone,
                                      SampleEngine& engine, int width, const juce::String& statusText,
                                      bool filesHovering, const juce::File& samplesFolder);
} // namespace ulka
