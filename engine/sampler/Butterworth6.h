#pragma once

// Sixth-order Butterworth low-pass: three second-order sections in transposed
// direct form II. The sampler band-limits each channel with one.

namespace ulka
{
struct Butterworth6
{
    struct Section
    {
        float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
        float z1 = 0.0f, z2 = 0.0f;
    };

    // Recomputes the sections only when the cutoff or the rate moved. The
    // cutoff is held between 20 Hz and 0.49 of the rate; a rate that is not
    // above 0 leaves the filter as it was.
    void design (float cutoffHz, float rate) noexcept;

    float process (float x) noexcept
    {
        for (auto& s : sections)
        {
            const float y = s.b0 * x + s.z1;
            s.z1 = s.b1 * x + s.z2 - s.a1 * y;
            s.z2 = s.b2 * x - s.a2 * y;
            x = y;
        }
        return x;
    }

    // Silences the filter's memory; the design stays.
    void clear() noexcept
    {
        for (auto& s : sections)
            s.z1 = s.z2 = 0.0f;
    }

    Section sections[3]; // pass-through until the first design
    float lastCutoff = -1.0f;
    float lastRate = -1.0f;
};
} // namespace ulka
