#pragma once

// One sampler zone: a file played over a key and velocity range. A plain value
// record; a copy shares the decoded sample with its original.

#include "engine/sampler/LoadedSample.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ulka
{
struct SampleZone
{
    enum LoopMode : int32_t
    {
        loopOff = 0,
        loopForward = 1,
        loopPingPong = 2 // also every other value
    };

    std::string file; // full path in UTF-8, as given; the key of the sample cache
    int32_t loNote = 0;
    int32_t hiNote = 127;
    int32_t loVel = 0; // velocities on the 0..127 scale
    int32_t hiVel = 127;
    int32_t root = 60;
    float tune = 0.0f; // cents
    float gain = 0.0f; // decibels
    float pan = 0.0f;  // -1 left .. 1 right
    int32_t loop = loopOff;
    int64_t loopStart = 0; // frames
    int64_t loopEnd = 0;   // frame after the loop
    int32_t crossfade = 0; // frames
    int64_t start = 0;     // first frame played
    int64_t end = -1;      // frame after the last one played; -1 or past the sample: its end
    std::string name;
    std::shared_ptr<LoadedSample> sample; // filled by the sample engine in its own copies

    bool matches (int note, int velocity) const noexcept
    {
        return note >= loNote && note <= hiNote && velocity >= loVel && velocity <= hiVel;
    }

    // The frame after the last one played, for a sample of `length` frames.
    int64_t playEnd (int64_t length) const noexcept { return end < 0 || end > length ? length : end; }

    // A loop plays only when its points lie inside the sample in order.
    bool loopPlays (int64_t length) const noexcept
    {
        return loop != loopOff && loopStart >= 0 && loopStart < loopEnd && loopEnd <= length;
    }
};
} // namespace ulka
