/*
 * Helpers that render a voice pool offline for the voice tests. PoolRig owns a prepared pool: play
 * copies a sound into the pool's shared snapshot, starts a live note and renders. render fills two
 * zeroed buffers. Rendered keeps the stereo result and measures tone magnitude or RMS over its
 * last samples. noteHz converts a note number to Hz for those measurements.
 */
#pragma once

// Offline renders through a voice pool, with a plain test sound: one sine
// oscillator through a wide-open filter, flat envelopes, no velocity or
// expression response and no drift.

#include <cmath>
#include <memory>
#include <vector>

#include "TestSupport.h"
#include "engine/voice/VoicePool.h"

namespace ulka::test
{
inline VoiceParams plainSound()
{
    VoiceParams p;
    for (int i = 0; i < kNumOscillators; ++i)
    {
        auto& o = p.osc[i];
        // Only oscillator 0 sounds, with its zone covering all keys 0..127.
        o.on = i == 0;
        o.wave = Oscillator::sine;
        o.octave = 0;
        o.detune = 0.0f;
        o.shape = 0.5f;
        o.fmAmount = 0.0f;
        o.fmSource = 0;
        o.ratio = 1.0f;
        o.level = 1.0f;
        o.pan = 0.0f;
        o.sync = false;
        o.keyLow = 0;
        o.keyHigh = 127;
        o.fadeIn = o.fadeOut = 0;
    }
    p.subOn = p.h1On = p.noiseOn = false;
    p.analogue = 0.0f;
    p.filterAMode = p.filterBMode = 0;
    p.filterACutoff = p.filterBCutoff = 17000.0f;
    p.filterARes = p.filterBRes = 0.0f;
    p.filterAEnv = p.filterBEnv = 0.0f;
    p.filterAKey = p.filterBKey = 0.0f;
    p.filterALevel = p.filterBLevel = 1.0f;
    p.filterADrive = p.filterBDrive = 1.0f;
    p.blend = 0.0f;
    p.serial = false;
    p.pan = p.spread = 0.0f;
    p.envAmp = {0.0f, 0.1f, 1.0f, 0.05f};
    p.envFilter = {0.0f, 0.1f, 1.0f, 0.05f};
    p.env3 = {0.0f, 0.1f, 1.0f, 0.05f};
    p.velAmp = p.velFilter = p.atFilter = p.atVibrato = 0.0f;
    p.lfo1Depth = p.lfo2Depth = 0.0f;
    p.lfo1Delay = 0.0f;
    p.bendRange = 2.0f;
    for (auto& m : p.mod)
        m = {};
    p.sampleOn = false;
    return p;
}

struct Rendered
{
    std::vector<float> left, right;

    // The last `count` samples (all when count is 0).
    const float* tail (const std::vector<float>& ch, std::size_t count) const
    {
        // count must not exceed the channel length.
        return ch.data() + (count == 0 ? 0 : ch.size() - count);
    }
    double toneLeft (double hz, std::size_t count = 4800) const
    {
        // The rate is fixed at 48 kHz here, whatever rate the rig was prepared with.
        return toneMagnitude (tail (left, count), count == 0 ? left.size() : count, hz, 48000.0);
    }
    double rmsLeft (std::size_t count = 4800) const { return rms (tail (left, count), count); }
    double rmsRight (std::size_t count = 4800) const { return rms (tail (right, count), count); }
};

struct PoolRig
{
    // Each rig owns a separate pool, so tests never share voices.
    std::unique_ptr<VoicePool> pool = std::make_unique<VoicePool>();

    // The pool is prepared before any render, with the given oversampling factor.
    explicit PoolRig (int factor = 1, float rate = 48000.0f) { pool->prepare (rate, factor); }

    Rendered render (int numSamples)
    {
        Rendered r;
        r.left.assign ((std::size_t)numSamples, 0.0f);
        r.right.assign ((std::size_t)numSamples, 0.0f);
        pool->render (r.left.data(), r.right.data(), numSamples);
        return r;
    }

    // Plays one note of a sound (as the shared snapshot) and renders it.
    Rendered play (const VoiceParams& p, int note, int numSamples, float velocity = 1.0f)
    {
        pool->shared = p;
        // Uses the live source, so playing the same key again reuses its voice.
        pool->startVoice (note, velocity, VoicePool::liveSource);
        return render (numSamples);
    }
};

inline double noteHz (double note)
{
    // Note 69 is 440 Hz, with 12 notes per octave. For example, note 57 gives 220 Hz and note 72
    // gives about 523.25 Hz.
    return 440.0 * std::pow (2.0, (note - 69.0) / 12.0);
}
} // namespace ulka::test
