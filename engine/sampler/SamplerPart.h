#pragma once

// The sample player inside a voice. At note start it copies the zone of the
// note (with its shared decoded sample, which stays alive while the note
// plays whatever happens to the zone list); per oversampled sub-sample it
// reads the sample with cubic interpolation, loops forward or back and forth
// with an optional equal-power crossfade, band-limits each channel with a
// sixth-order Butterworth low-pass and quantises to 12 bits. The voice applies
// gain, pan and pitch.
//
// A voice owns one, built with the voice off the audio thread. At note start
// it calls start (when the sampler is on); per output sample it reads
// zone.pan, zoneGain() and sourceStep(); per sub-sample it calls render while
// `playing`. Audio thread, apart from construction: nothing here allocates or
// frees.

#include "engine/sampler/Butterworth6.h"
#include "engine/sampler/LoadedSample.h"
#include "engine/sampler/SampleZone.h"
#include "engine/sampler/ZoneSource.h"

#include <cstddef>
#include <memory>

namespace ulka
{
struct SamplerPart
{
    // Room reserved up front for the texts of a zone copy, so that a lookup
    // on the audio thread never allocates (longer texts are cut; playback
    // reads neither).
    static constexpr std::size_t kReservedFileBytes = 4096;
    static constexpr std::size_t kReservedNameBytes = 256;

    SamplerPart();

    // No sample, no playback, filters cleared (the first thing a voice start
    // does). The sample reference it drops is never the last one while the
    // sample engine lives.
    void reset() noexcept;

    // Voice start: resets, then asks the zone source for the zone of the note
    // (velocity on the 0..127 scale) and begins it. sampleStart is the
    // fraction of the way from the zone's start to its end to begin at.
    // Returns whether the sample plays.
    bool start (ZoneSource* zones, int note, int velocity, float sampleStart) noexcept;

    // Begins playing the zone held in `zone`, when its sample is decoded and
    // has frames. Returns whether it plays.
    bool begin (float sampleStart) noexcept;

    // One oversampled sub-sample. step: source frames per call; rate: the
    // oversampled rate. Writes 0 to both when not playing.
    void render (float step, float bandwidthHz, float rate, float& left, float& right) noexcept;

    // For the voice: the frequency of the zone's root with its tuning, the
    // zone's gain as a factor, and the source frames per sub-sample that play
    // the note at baseHz (at the root's pitch without key tracking).
    float rootFrequency() const noexcept;
    float zoneGain() const noexcept;
    float sourceStep (float baseHz, bool keyTrack, int oversampling, float hostRate) const noexcept;

    bool playing = false;
    std::shared_ptr<LoadedSample> sample;
    SampleZone zone;
    double position = 0.0; // read position in source frames
    float direction = 1.0f;
    Butterworth6 lowpass[2];

private:
    void advance (float step) noexcept;

    // Fixed at begin: the channels read, the play range and the loop.
    const float* leftData = nullptr;
    const float* rightData = nullptr;
    long long frames = 0;
    long long endLimit = 0;
    bool looping = false;
    bool pingPong = false;
    double loopStart = 0.0, loopEnd = 0.0, loopLength = 0.0;
    double fadeFrames = 0.0;
};
} // namespace ulka
