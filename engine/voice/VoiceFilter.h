#pragma once

// The voice's multimode filter: four one-pole stages in series with a
// saturating resonance loop solved sample by sample (zero-delay feedback).
// Modes: 0 "LP 24", 1 "BP 12", 2 "BP 6", 3 "HP 12"; any other value is "LP 24".

namespace ulka
{
struct VoiceFilter
{
    float sampleRate = 48000.0f;
    float s[4] = {};
    float y = 0.0f;           // last solved input of the stage chain
    float g = 0.0f;           // cached stage coefficient
    float lastCutoff = -1.0f; // cutoff g was computed for; -1 forces a new one

    // Clears the states and forces a new coefficient.
    void reset() noexcept;

    // Holds the cutoff to 5.04 .. 17646 Hz and below 0.49 of the sample rate,
    // and recomputes the coefficient when it moved by more than 0.1 %.
    void followCutoff (float cutoffHz) noexcept;

    // resonance 0..1; cutoffHz is held to 5.04 .. 17646 Hz and below 0.49 of
    // the sample rate. The coefficient is recomputed only when the cutoff
    // moves by more than 0.1 %.
    float process (float input, float cutoffHz, float resonance, int mode) noexcept;

    // Two filters with the same settings (a stereo pair), each exactly as
    // process would run it, with their solves interleaved.
    static void processPair (VoiceFilter& left, VoiceFilter& right, float inLeft, float inRight, float cutoffHz,
                             float resonance, int mode, float& outLeft, float& outRight) noexcept;
};
} // namespace ulka
