#pragma once

// Returns an oversampled voice channel to the host rate: two linear-phase
// half-band FIR stages with Kaiser windows, a 23-tap stage used first at
// factor 4 and a 47-tap stage used last at factors 2 and 4.

#include <cstdint>

namespace ulka
{
// Modified Bessel function of the first kind, order 0.
float besselI0 (float x) noexcept;

struct HalfbandDecimator
{
    int32_t factor = 1; // 1, 2 or 4
    // Each history holds its 64 latest inputs twice over (at i and i + 64),
    // so a stage reads its taps without wrapping.
    float coef23[23] = {};
    float ring23[128] = {};
    int32_t index23 = 0;
    float coef47[47] = {};
    float ring47[128] = {};
    int32_t index47 = 0;

    // Computes both tap sets, clears the histories, factor 1.
    void design() noexcept;

    // Stores the factor (held to 1, 2 or 4) and clears the histories; taps stay.
    void reset (int newFactor) noexcept;

    // Two input samples, older first, give one output sample.
    float process23 (float a, float b) noexcept;
    float process47 (float a, float b) noexcept;

    // One host-rate sample from `factor` oversampled ones: factor 1 passes
    // sub[0]; factor 2 runs the 47-tap stage; factor 4 runs the 23-tap stage
    // on both pairs, then the 47-tap stage on its two outputs.
    float decimate (const float* sub) noexcept;

    // decimate() on count host samples in a row (at most 32): sub holds
    // count * factor inputs, out receives count outputs. The same sums as
    // one call at a time, four outputs side by side.
    void decimateRun (const float* sub, int count, float* out) noexcept;
};
} // namespace ulka
