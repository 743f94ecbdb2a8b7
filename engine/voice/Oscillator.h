#pragma once

// One oscillator of a voice, producing one sample per call at the voice's
// oversampled rate: saw, pulse, triangle and sine with polynomial band-limited
// steps, or one of the four wavetables.

namespace ulka
{
struct Oscillator
{
    enum Wave
    {
        saw = 0,
        pulse = 1,
        triangle = 2,
        sine = 3,
        firstWavetable = 4,
        lastWavetable = 7
    };

    float sampleRate = 48000.0f;
    float phase = 0.0f; // 0 <= phase < 1
    float triangleState = 0.0f;
    bool wrapped = false; // the phase wrapped during the last call

    // shape 0..1 is the pulse width or the wavetable frame; phaseMod in cycles
    // shifts the output only, not the running phase. A wave outside 0..7 is
    // held to that list.
    float tick (float frequencyHz, int wave, float shape, float phaseMod) noexcept;

    // count calls of tick without phase modulation into out; the saw works
    // on four calls' phases at once, with the same sums per call.
    void tickRun (float frequencyHz, int wave, float shape, int count, float* out) noexcept;

    // tickRun for numSamples host samples of `factor` calls each, sample j at
    // frequencies[j] and shapes[j], into out[j * factor + k]. At most
    // kMaxRun calls in all.
    static constexpr int kMaxRun = 128;
    void runChunk (const float* frequencies, int wave, const float* shapes, int numSamples, int factor,
                   float* out) noexcept;
    // runChunk of up to four different oscillators, oscillator i with
    // waves[i], frequencies[i], shapes[i] into outs[i].
    static void runChunks (Oscillator* const* oscillators, int numOscillators, const int* waves,
                           const float* const* frequencies, const float* const* shapes, int numSamples, int factor,
                           float* const* outs) noexcept;

    // Width of the pulse for a shape: 0.05 to 0.95 in steps of 1/256.
    static float pulseWidth (float shape) noexcept;

    // The wavetable level whose harmonics all stay below half the rate for a
    // phase increment dt.
    static int wavetableLevel (float dt) noexcept;
};
} // namespace ulka
