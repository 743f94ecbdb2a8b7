#include "engine/sampler/SamplerPart.h"

#include "engine/sampler/CubicInterpolation.h"

#include <algorithm>
#include <cmath>

namespace ulka
{
namespace
{
// Clamp to full scale and round (half away from zero) to one of 4095 steps.
inline float quantise12 (float x) noexcept
{
    x = x < -1.0f ? -1.0f : (x > 1.0f ? 1.0f : x);
    return std::round (x * 2047.0f) * (1.0f / 2047.0f);
}
} // namespace

SamplerPart::SamplerPart()
{
    zone.file.reserve (kReservedFileBytes);
    zone.name.reserve (kReservedNameBytes);
}

void SamplerPart::reset() noexcept
{
    playing = false;
    sample.reset();
    zone.sample.reset();
    leftData = rightData = nullptr;
    lowpass[0].clear();
    lowpass[1].clear();
}

bool SamplerPart::start (ZoneSource* zones, int note, int velocity, float sampleStart) noexcept
{
    reset();
    if (zones == nullptr || !zones->findZone (note, velocity, zone))
        return false;
    return begin (sampleStart);
}

bool SamplerPart::begin (float sampleStart) noexcept
{
    playing = false;
    sample = zone.sample;
    if (sample == nullptr || !sample->loaded || sample->channels.empty() || sample->channels.front().empty())
        return false;

    const auto& channels = sample->channels;
    frames = (long long)channels[0].size();
    leftData = channels[0].data();
    // A second channel shorter than the first is not trusted.
    rightData = channels.size() > 1 && (long long)channels[1].size() >= frames ? channels[1].data() : leftData;

    endLimit = zone.end < 0 ? frames : std::min<long long> (zone.end, frames);
    const long long startPos = zone.start < 0 ? 0 : std::min<long long> (zone.start, endLimit);
    position = (double)startPos + (double)(endLimit - startPos) * std::clamp (sampleStart, 0.0f, 1.0f);
    direction = 1.0f;

    looping = zone.loopPlays (frames);
    pingPong = zone.loop != SampleZone::loopForward;
    loopStart = (double)zone.loopStart;
    loopEnd = (double)zone.loopEnd;
    loopLength = loopEnd - loopStart;
    // The end of the loop fades into the frames just before its start, which
    // are exactly where the wrap lands; so the fade is at most half the loop
    // and at most the frames that precede the loop.
    fadeFrames = 0.0;
    if (looping && zone.crossfade > 0)
        fadeFrames = (double)std::min<long long> (
            {(long long)zone.crossfade, (zone.loopEnd - zone.loopStart) / 2, zone.loopStart});

    lowpass[0].clear();
    lowpass[1].clear();

    // A one-shot that starts at its end has nothing to play.
    playing = looping || position < (double)endLimit;
    return playing;
}

void SamplerPart::render (float step, float bandwidthHz, float rate, float& left, float& right) noexcept
{
    if (!playing)
    {
        left = right = 0.0f;
        return;
    }

    const bool mono = rightData == leftData;
    float l = interpolateCubic (leftData, frames, position);
    float r = mono ? l : interpolateCubic (rightData, frames, position);

    if (fadeFrames > 0.0 && position >= loopEnd - fadeFrames && position < loopEnd)
    {
        const float t = (float)((position - (loopEnd - fadeFrames)) / fadeFrames);
        const double q = position - loopLength;
        const float in = std::sqrt (t), out = std::sqrt (1.0f - t);
        l = interpolateCubic (leftData, frames, q) * in + l * out;
        r = mono ? l : interpolateCubic (rightData, frames, q) * in + r * out;
    }

    lowpass[0].design (bandwidthHz, rate);
    l = lowpass[0].process (l);
    if (mono)
    {
        r = l;
    }
    else
    {
        lowpass[1].design (bandwidthHz, rate);
        r = lowpass[1].process (r);
    }

    left = quantise12 (l);
    right = quantise12 (r);
    advance (step);
}

void SamplerPart::advance (float step) noexcept
{
    const double next = position + (double)direction * (double)step;

    if (!looping)
    {
        position = next;
        if (next < 0.0 || next >= (double)endLimit)
            playing = false;
        return;
    }

    // Frames before the loop are played on the way in.
    if (next < loopEnd && (next >= loopStart || direction > 0.0f))
    {
        position = next;
        return;
    }

    if (!pingPong)
    {
        // Past the end: back into the loop by whole loop lengths.
        position = loopStart + std::fmod (next - loopStart, loopLength);
        return;
    }

    // Back and forth: fold by twice the loop length; an odd number of
    // reflections turns the direction.
    double m = std::fmod (next - loopStart, 2.0 * loopLength);
    if (m < 0.0)
        m += 2.0 * loopLength;
    if (m < loopLength)
    {
        position = loopStart + m;
    }
    else
    {
        position = loopStart + 2.0 * loopLength - m;
        direction = -direction;
    }
}

float SamplerPart::rootFrequency() const noexcept
{
    return 440.0f * std::exp2 (((float)(zone.root - 69) + zone.tune / 100.0f) / 12.0f);
}

float SamplerPart::zoneGain() const noexcept
{
    return std::pow (10.0f, zone.gain / 20.0f);
}

float SamplerPart::sourceStep (float baseHz, bool keyTrack, int oversampling, float hostRate) const noexcept
{
    if (sample == nullptr || oversampling <= 0 || !(hostRate > 0.0f))
        return 0.0f;
    const float rootHz = rootFrequency();
    const float ratio = keyTrack && rootHz > 1.0f ? baseHz / rootHz : 1.0f;
    return (float)sample->sampleRate / ((float)oversampling * hostRate) * ratio;
}
} // namespace ulka
