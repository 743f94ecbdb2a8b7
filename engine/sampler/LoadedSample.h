#pragma once

// One decoded audio file. Always made with std::make_shared and never changed
// after the decoder returns it; the engine's cache, its zone list, the voices
// and the waveform display share it.

#include <cstdint>
#include <string>
#include <vector>

namespace ulka
{
struct LoadedSample
{
    std::vector<std::vector<float>> channels; // at most two, every frame as floats
    double sampleRate = 44100.0;
    bool loaded = false;
    std::string error; // why decoding failed

    int64_t numFrames() const noexcept { return channels.empty() ? 0 : static_cast<int64_t> (channels.front().size()); }
};
} // namespace ulka
