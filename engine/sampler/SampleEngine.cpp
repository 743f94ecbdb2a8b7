#include "engine/sampler/SampleEngine.h"

#include "engine/sampler/SampleFileName.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <new>
#include <system_error>

namespace ulka
{
namespace
{
constexpr int kReadChunkFrames = 1 << 16;

// Only an absolute path to an existing regular file is opened: a relative
// path would depend on the working directory, and a pipe or device could
// block the reader.
bool isRegularFile (const std::string& path)
{
    if (path.empty())
        return false;
    std::error_code error;
    const auto fsPath = std::filesystem::u8path (path);
    return fsPath.is_absolute() && std::filesystem::is_regular_file (fsPath, error) && !error;
}

// Texts go into the room the destination already has.
void copyTextInPlace (const std::string& from, std::string& to) noexcept
{
    to.assign (from, 0, std::min (from.size(), to.capacity()));
}

void copyZoneInPlace (const SampleZone& from, SampleZone& to) noexcept
{
    copyTextInPlace (from.file, to.file);
    to.loNote = from.loNote;
    to.hiNote = from.hiNote;
    to.loVel = from.loVel;
    to.hiVel = from.hiVel;
    to.root = from.root;
    to.tune = from.tune;
    to.gain = from.gain;
    to.pan = from.pan;
    to.loop = from.loop;
    to.loopStart = from.loopStart;
    to.loopEnd = from.loopEnd;
    to.crossfade = from.crossfade;
    to.start = from.start;
    to.end = from.end;
    copyTextInPlace (from.name, to.name);
    to.sample = from.sample;
}

// A malformed float file must not put NaN or infinity into the voices.
void clearNonFinite (float* data, int count) noexcept
{
    for (int i = 0; i < count; ++i)
        if (!std::isfinite (data[i]))
            data[i] = 0.0f;
}
} // namespace

SampleEngine::~SampleEngine() = default;

bool SampleEngine::findZone (int note, int velocity, SampleZone& out)
{
    const juce::SpinLock::ScopedLockType lock (zoneLock);
    for (const auto& zone : zones)
    {
        if (zone.matches (note, velocity) && zone.sample != nullptr && zone.sample->loaded)
        {
            copyZoneInPlace (zone, out);
            return true;
        }
    }
    return false;
}

void SampleEngine::setZones (std::vector<SampleZone> newZones)
{
    for (auto& zone : newZones)
        zone.sample = getSample (zone.file);

    {
        const juce::SpinLock::ScopedLockType lock (zoneLock);
        zones.swap (newZones);
    }
    // newZones now holds the previous list and is destroyed here, unlocked.
}

int SampleEngine::getNumZones() const noexcept
{
    const juce::SpinLock::ScopedLockType lock (zoneLock);
    return (int)zones.size();
}

std::shared_ptr<LoadedSample> SampleEngine::getSample (const std::string& path)
{
    if (const auto found = sampleCache.find (path); found != sampleCache.end())
        return found->second;
    auto sample = loadSample (path);
    sampleCache.emplace (path, sample);
    return sample;
}

std::shared_ptr<LoadedSample> SampleEngine::loadSample (const std::string& path) const
{
    auto sample = std::make_shared<LoadedSample>();

    if (!isRegularFile (path))
    {
        sample->error = "File not found: " + path;
        return sample;
    }
    if (formatManager == nullptr)
    {
        sample->error = "Sample engine not prepared.";
        return sample;
    }

    const auto fileName = sampleFileName (path);
    const juce::File file (juce::String::fromUTF8 (path.data(), (int)path.size()));
    const std::unique_ptr<juce::AudioFormatReader> reader (formatManager->createReaderFor (file));
    if (reader == nullptr || reader->numChannels < 1 || !(reader->sampleRate > 0.0) ||
        !std::isfinite (reader->sampleRate))
    {
        sample->error = "Could not read " + fileName + " (unsupported or corrupt file).";
        return sample;
    }

    const int64_t frames = reader->lengthInSamples;
    const std::string tooLong = fileName + " is empty or implausibly long.";
    if (frames <= 0 || frames > kMaxFrames)
    {
        sample->error = tooLong;
        return sample;
    }

    // The channels are decoded straight into their final vectors, a chunk at
    // a time, so a file never needs twice its size in memory.
    const int numChannels = std::min (2, (int)reader->numChannels);
    try
    {
        sample->channels.resize ((size_t)numChannels);
        for (auto& channel : sample->channels)
            channel.resize ((size_t)frames);
    }
    catch (const std::bad_alloc&)
    {
        std::vector<std::vector<float>>().swap (sample->channels);
        sample->error = tooLong;
        return sample;
    }

    for (int64_t position = 0; position < frames; position += kReadChunkFrames)
    {
        const int count = (int)std::min<int64_t> (kReadChunkFrames, frames - position);
        float* destinations[2] = {nullptr, nullptr};
        for (int c = 0; c < numChannels; ++c)
            destinations[c] = sample->channels[(size_t)c].data() + position;
        // Past the decodable end (a compressed file's estimated length) the
        // reader fills in silence.
        reader->read (destinations, numChannels, position, count);
        for (int c = 0; c < numChannels; ++c)
            clearNonFinite (destinations[c], count);
    }

    sample->sampleRate = reader->sampleRate;
    sample->loaded = true;
    return sample;
}
} // namespace ulka
