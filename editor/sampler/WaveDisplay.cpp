/*
 * Keeps the sample screen's cached sample and peaks in step with the selected zone and the paint
 * width, then fills a view with pointers into that cache and into the map. The path is compared
 * first. A new path replaces the sample and zeroes wavePeaksWidth, so the width check further down
 * rebuilds the peaks in the same call.
 */
#include "editor/sampler/WaveDisplay.h"

#include "editor/sampler/ZoneEdits.h"

#include <algorithm>

namespace ulka
{
SampleScreenView prepareSampleScreen (WaveDisplay& display, const SampleMap& map, int selectedZone,
                                      SampleEngine& engine, int width, const juce::String& statusText,
                                      bool filesHovering, const juce::File& samplesFolder)
{
    const int count = (int)map.zones.size();
    // The clamped index picks a file even when the selection is out of range: -1 or 9 with 3 zones
    // gives zone 0 or zone 2.
    const std::string path = count > 0 ? map.zones[(size_t)clampZoneIndex (selectedZone, count)].file : std::string();
    if (path != display.shownPath)
    {
        display.shownPath = path;
        display.shownSample = path.empty() ? nullptr : engine.getSample (path);
        display.wavePeaksWidth = 0;
    }

    SampleScreenView view;
    view.filesHovering = filesHovering;
    if (!hasWaveform (display.shownSample.get()))
    {
        view.message = sampleScreenMessage (statusText, count, path, samplesFolder);
        return view;
    }

    // A width of 0 or less still builds one column, so peaks are never made for zero columns.
    const int columns = std::max (1, width);
    if (columns != display.wavePeaksWidth)
    {
        display.wavePeaks = makeWavePeaks (*display.shownSample, columns);
        display.wavePeaksWidth = columns;
    }
    view.sample = display.shownSample.get();
    view.peaks = &display.wavePeaks;
    // The zone is used unclamped here, unlike the path above, so an out-of-range selection shows
    // its file without a range or loop.
    if (selectedZone >= 0 && selectedZone < count)
        view.zone = &map.zones[(size_t)selectedZone];
    if (map.sliceSourcePath == path)
        view.sliceMarkers = &map.sliceMarkers;
    return view;
}
} // namespace ulka
