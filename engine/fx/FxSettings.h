#pragma once

// Per-block settings of the master EQ and of the space reverb with its dual
// delay, built from the master-effect parameter values, the effect modulation
// held by the voice pool and the tempo.

namespace ulka
{
// The EQ with drive, in the EQ's own units (decibels, hertz, Q).
struct EqSettings
{
    bool on = false;
    double rumbleHz = 0.0;
    double lowGainDb = 0.0;
    double lowHz = 300.0;
    double midGainDb = 0.0;
    double midHz = 4000.0;
    double midQ = 1.2;
    double highGainDb = 0.0;
    double highHz = 10000.0;
    double driveDb = 0.0;
};

// The space reverb and the dual delay. Percentages stay 0..100 where the
// processor expects them, fractions are 0..1.
struct SpaceParams
{
    int room = 3;             // 0 Chamber, 1 Broadcast, 2 Wide, 3 Luxe
    float decay = 58.0f;      // percent
    float preDelayMs = 18.0f; // added to the room's own pre-delay
    float size = 68.0f;       // percent
    float character = 40.0f;  // percent
    float wet = 20.0f;        // percent
    float level = 0.0f;       // 0..1, 0 while the space is off
    float early = 0.405f;     // 0..0.9
    float modDepth = 42.0f;   // percent
    float modRate = 0.1f;     // hertz scale
    float detune = 0.0f;      // cents
    float link = 0.6f;        // 0..0.7
    float lowCutHz = 60.0f;
    float rtLow = 1.15f;
    float rtHigh = 0.5f;
    float outputGain = 1.18f; // set by the block processing, never by a parameter
    bool vintage = false;
    int delayMode = 0; // 0 off, 1 mono, 2 stereo
    float delayMs1 = 375.0f;
    float delayMs2 = 250.0f;
    float feedback1 = 0.35f; // 0..1
    float feedback2 = 0.35f; // 0..1
    float delayMix = 1.0f;   // 0..1
    float delayTone = 55.0f; // percent
    bool pingPong = false;
    int routing = 0; // 0 parallel, 1 delay into space, 2 space into delay
};

// Number of effect-modulation values the voices hold for the master bus, in
// destination order: space decay, space level, wet balance, space size, space
// modulation, delay time, delay feedback, delay mix, EQ low, EQ high, EQ drive.
constexpr int kNumEffectModulations = 11;

// values: the block's 208 parameter values in index order. Master values are
// clamped to their parameter ranges first, so locks or restored state out of
// range cannot reach the effects. heldEffectMod: the 11 values above. Every
// field of space except outputGain is overwritten.
void buildFxSettings (const float* values, const float* heldEffectMod, double bpm, SpaceParams& space,
                      EqSettings& eq) noexcept;

// The chorus mode (0 off .. 3) from the 208 values: "chorusMode" clamped to its
// range and truncated; a value that is not finite counts as off.
int chorusModeFromValues (const float* values) noexcept;
} // namespace ulka
