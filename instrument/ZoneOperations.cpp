// The processor's sampler zone operations (message thread). Each one changes
// the editable zone list and then hands a copy to the sample engine, which
// decodes what it has not seen yet and swaps the copy in for the voices. An
// operation on a file that does not decode changes nothing.

#include "instrument/UlkaProcessor.h"

#include "engine/sampler/SampleFileName.h"
#include "engine/sampler/Slicing.h"

#include <algorithm>
#include <utility>

void UlkaProcessor::syncSampleEngine()
{
    sampleEngine.setZones (sampleMap.zones);
}

void UlkaProcessor::removeZone (int index)
{
    auto& zones = sampleMap.zones;
    if (index < 0 || index >= (int)zones.size())
        return;
    zones.erase (zones.begin() + index);
    syncSampleEngine();
}

bool UlkaProcessor::replaceZoneSample (int index, const std::string& path)
{
    if (index < 0 || index >= (int)sampleMap.zones.size())
        return false;
    if (!sampleEngine.getSample (path)->loaded)
        return false;

    auto& zone = sampleMap.zones[(std::size_t)index];
    zone.file = path;
    zone.name = ulka::sampleDisplayName (path);
    zone.start = 0;
    zone.end = -1;
    zone.loopStart = 0;
    zone.loopEnd = 0;
    syncSampleEngine();
    return true;
}

int UlkaProcessor::addZoneFromFile (const std::string& path, int lowKey, int highKey, int rootKey)
{
    if (!sampleEngine.getSample (path)->loaded)
        return -1;

    ulka::SampleZone zone;
    zone.file = path;
    zone.loNote = std::clamp (std::min (lowKey, highKey), 0, 127);
    zone.hiNote = std::clamp (std::max (lowKey, highKey), 0, 127);
    zone.root = std::clamp (rootKey, 0, 127);
    zone.name = ulka::sampleDisplayName (path);
    // At the front, so it wins over older zones on the keys they share.
    sampleMap.zones.insert (sampleMap.zones.begin(), std::move (zone));
    syncSampleEngine();
    return 0;
}

bool UlkaProcessor::replaceZonesWithSample (const std::string& path)
{
    if (!sampleEngine.getSample (path)->loaded)
        return false;

    ulka::SampleZone zone;
    zone.file = path;
    zone.name = ulka::sampleDisplayName (path);
    sampleMap = ulka::SampleMap();
    sampleMap.zones.push_back (std::move (zone));
    syncSampleEngine();
    return true;
}

int UlkaProcessor::sliceSample (const std::string& path, int slices, int baseKey)
{
    const auto sample = sampleEngine.getSample (path);
    if (!sample->loaded)
        return 0;

    const int64_t frames = sample->numFrames();
    auto markers = slices <= 0 ? ulka::detectTransients (*sample) : ulka::equalSlices (frames, slices);
    auto sliceZones = ulka::makeSliceZones (path, markers, frames, baseKey);

    // The file's earlier zones (an earlier slicing, say) make way for the new
    // slices, which go after every other zone.
    std::vector<ulka::SampleZone> zones;
    zones.reserve (sampleMap.zones.size() + sliceZones.size());
    for (auto& zone : sampleMap.zones)
        if (zone.file != path)
            zones.push_back (std::move (zone));
    for (auto& zone : sliceZones)
        zones.push_back (std::move (zone));

    sampleMap.zones = std::move (zones);
    sampleMap.sliceSourcePath = path;
    sampleMap.sliceMarkers = markers;
    sampleMap.sliceBaseNote = baseKey;
    syncSampleEngine();
    return (int)markers.size();
}
