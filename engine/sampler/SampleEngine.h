#pragma once

// The sampler's back end: decodes sample files through the processor's format
// manager, keeps every decoded sample in a cache keyed by the exact path text,
// and holds the zone list that the voices search when a note starts.
//
// Threads: setZones, getSample and loadSample run on the message thread (the
// cache has no lock, so they must not run at the same time); findZone runs on
// the audio thread and only takes the zone lock, which setZones holds just
// long enough to swap the lists.

#include "engine/sampler/LoadedSample.h"
#include "engine/sampler/SampleZone.h"
#include "engine/sampler/ZoneSource.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace juce
{
class AudioFormatManager;
}

namespace ulka
{
class SampleEngine : public ZoneSource
{
public:
    // Files longer than this many frames are refused.
    static constexpr int64_t kMaxFrames = 200000000;

    SampleEngine() = default;
    ~SampleEngine() override;

    // The processor binds its format manager once its formats are registered.
    void setFormatManager (juce::AudioFormatManager* manager) noexcept { formatManager = manager; }

    // Audio thread. Copies the first zone in list order whose keys and
    // velocities hold the note and whose sample decoded. The copy goes into
    // the room that `out` already has: its two texts are cut to the capacity
    // its strings reserved (a voice reserves enough once, up front), so the
    // lookup never allocates, and the sample reference it replaces is never
    // the last one (the cache keeps every sample), so it frees nothing.
    bool findZone (int note, int velocity, SampleZone& out) override;

    // Gives every zone its decoded sample (decoding files not seen before,
    // here, outside the lock) and makes the list the one the voices search.
    // The previous list is destroyed after the lock is released.
    void setZones (std::vector<SampleZone> newZones);

    // The cached sample of a path, decoded on first request; failures are
    // cached too. Never empty: the caller tests `loaded`.
    std::shared_ptr<LoadedSample> getSample (const std::string& path);

    // Decodes one file, bypassing the cache. Never empty: a failure comes back
    // with `loaded` false and the reason in `error`.
    std::shared_ptr<LoadedSample> loadSample (const std::string& path) const;

    // Number of zones the voices search.
    int getNumZones() const noexcept;

private:
    juce::AudioFormatManager* formatManager = nullptr;
    mutable juce::SpinLock zoneLock;
    std::vector<SampleZone> zones;
    std::unordered_map<std::string, std::shared_ptr<LoadedSample>> sampleCache;

    JUCE_DECLARE_NON_COPYABLE (SampleEngine)
};
} // namespace ulka
