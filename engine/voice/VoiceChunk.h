#pragma once

// What a voice hands from one stage of its render to the next, for a chunk of
// up to kMaxSamples host samples: its mixed signal and per-sample settings
// for the filters, their output for the decimators, the amplifier gain, and
// the few states a voice that goes silent mid-chunk has to roll back to.

#include <cstdint>

namespace ulka
{
struct VoiceChunk
{
    static constexpr int kMaxSamples = 32;
    static constexpr int kMaxSubSamples = 4 * kMaxSamples;

    // Host samples before the amplifier envelope went idle; only these carry sound.
    int32_t active = 0;

    // The settings of the whole render call.
    int32_t mode[2] = {};
    bool serial = false;

    // Per oversampled sample: the voice's signal (left, right) before the
    // filters, whether the two sides were equal, and what the filters gave.
    float in[2][kMaxSubSamples];
    bool mono[kMaxSubSamples];
    float out[2][kMaxSubSamples];

    // Per host sample, for filter A and B.
    float cutoff[2][kMaxSamples];
    float resonance[2][kMaxSamples];
    float drive[2][kMaxSamples];
    float makeUp[2][kMaxSamples];
    bool run[2][kMaxSamples];
    float blend[kMaxSamples];
    float amp[kMaxSamples];

    // After each host sample: the states a voice's silence leaves alone.
    uint32_t rng[kMaxSamples];
    uint32_t noiseRng[kMaxSamples];
    int32_t driftCountdown[kMaxSamples];
    uint32_t lfoRng[2][kMaxSamples];
    float lfoFade[2][kMaxSamples];
};
} // namespace ulka
