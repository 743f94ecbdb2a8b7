#pragma once

// One sound in the units the voices work in: linear gains, fractions, choice
// indices and hertz. Every conversion from the raw parameter values happens
// here, once per block or per sequencer note, never per sample.

#include <cstdint>

namespace ulka
{
struct OscParams
{
    bool on = true;
    int32_t wave = 0; // 0 saw, 1 pulse, 2 triangle, 3 sine, 4..7 wavetables
    int32_t octave = 0;
    float detune = 0.0f; // cents
    float shape = 0.5f;
    float fmAmount = 0.0f;
    int32_t fmSource = 0; // 0 pair, 1..4 oscillators, 5 sub, 6 noise
    float ratio = 1.0f;
    float level = 1.0f;
    float pan = 0.0f;
    bool sync = false;
    int32_t keyLow = 0;
    int32_t keyHigh = 127;
    int32_t fadeIn = 0;
    int32_t fadeOut = 0;
};

struct EnvelopeParams
{
    float attack = 0.012f; // seconds
    float decay = 0.34f;
    float sustain = 0.6f; // 0..1
    float release = 0.8f;
};

struct ModSlot
{
    int32_t source = 0;
    int32_t destination = 0;
    float amount = 0.0f;
};

constexpr int kNumOscillators = 4;
constexpr int kNumModSlots = 12;

struct VoiceParams
{
    OscParams osc[kNumOscillators];

    bool subOn = false;
    int32_t subOctave = 1;
    bool subSquare = true;
    float subLevel = 0.5f;
    float subPan = 0.0f;
    bool h1On = false;
    float h1Level = 0.25f;
    bool noiseOn = false;
    float noiseLevel = 0.06f;
    float noisePan = 0.0f;
    bool oscReset = true;
    float analogue = 0.0f;

    int32_t filterAMode = 0;
    float filterACutoff = 1800.0f;
    float filterARes = 0.0f;
    float filterAEnv = 0.0f;
    float filterAKey = 0.5f;
    float filterALevel = 1.0f;
    float filterADrive = 1.0f;
    int32_t filterBMode = 0;
    float filterBCutoff = 1800.0f;
    float filterBRes = 0.0f;
    float filterBEnv = 0.0f;
    float filterBKey = 0.5f;
    float filterBLevel = 1.0f;
    float filterBDrive = 1.0f;

    float blend = 0.0f;
    bool serial = false;
    float pan = 0.0f;
    float spread = 0.0f;

    EnvelopeParams envFilter;
    EnvelopeParams envAmp;
    EnvelopeParams env3{0.5f, 1.0f, 0.0f, 0.5f};

    float velAmp = 0.8f;
    float velFilter = 0.35f;
    float atFilter = 0.3f;
    float atVibrato = 0.2f;

    int32_t lfo1Wave = 1; // 0 sine, 1 triangle, 2 square, 3 sample and hold
    bool lfo1Sync = false;
    float lfo1Rate = 2.4f; // hertz, tempo already applied when synced
    float lfo1Depth = 0.0f;
    float lfo1Delay = 0.0f; // seconds
    int32_t lfo1Dest = 2;   // 0 pitch, 1 shape, 2 filter, 3 amplifier
    float lfo2Rate = 5.0f;
    float lfo2Depth = 0.0f;
    int32_t lfo2Dest = 0; // 0 pitch, 1 filter

    float bendRange = 2.0f; // semitones

    ModSlot mod[kNumModSlots];

    bool sampleOn = false;
    float sampleLevel = 1.0f;
    float samplePan = 0.0f;
    bool sampleKeyTrack = true;
    float sampleStart = 0.0f;
    float sampleBandwidth = 19200.0f; // hertz
};

// Fills every field of out from a sound given as the 208 raw parameter values
// in index order and the tempo used by the synced LFO rates. Values that are
// not finite take their parameter's default; every value is held to its
// parameter's range and every choice to its list.
void buildVoiceParams (const float* values, double bpm, VoiceParams& out) noexcept;
} // namespace ulka
