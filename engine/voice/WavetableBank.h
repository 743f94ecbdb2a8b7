#pragma once

// The process-wide bank of band-limited single-cycle waves behind the four
// wavetable oscillator waves ("Vox", "Bell", "Organ", "Digi"): eight frames per
// table, each at ten levels that keep the first 1024, 512, ... 2 harmonics.
// Built once per process, on the first call of get() or prepare().

namespace ulka
{
class WavetableBank
{
public:
    static constexpr int kTables = 4;
    static constexpr int kFrames = 8;
    static constexpr int kLevels = 10;
    static constexpr int kSize = 2048; // samples per frame
    static constexpr int kMask = kSize - 1;
    static constexpr int kMaxHarmonics = 1024; // harmonics kept by level 0
    static constexpr int kTotalSamples = kTables * kFrames * kLevels * kSize;

    // The bank, built on the first call (thread-safe one-time initialisation).
    static const WavetableBank& get() noexcept;

    // Builds the bank ahead of playback so the first wavetable note does not
    // build it on the audio thread.
    static void prepare() noexcept { get(); }

    // Computes a whole bank into destination (kTotalSamples floats, in
    // [table][frame][level][sample] order). Allocates its working space.
    static void render (float* destination);

    // One frame at one level: kSize samples.
    const float* frame (int table, int frameIndex, int level) const noexcept
    {
        return data + ((table * kFrames + frameIndex) * kLevels + level) * kSize;
    }

    WavetableBank (const WavetableBank&) = delete;
    WavetableBank& operator= (const WavetableBank&) = delete;

private:
    WavetableBank();

    alignas (32) float data[kTotalSamples];
};

// Harmonic amplitudes of one frame: amplitudes[i] for harmonic i = 1..1024
// (amplitudes[0] is unused and 0).
void wavetableHarmonics (int table, int frameIndex, double* amplitudes) noexcept;
} // namespace ulka
