#pragma once

#include <array>
#include <cmath>

// Second-order sections of the master EQ, in double precision.

namespace ulka
{
// b0, b1, b2, a1, a2 with a0 normalised to 1. The default passes the signal.
using BiquadCoefficients = std::array<double, 5>;

constexpr BiquadCoefficients kBiquadIdentity{1.0, 0.0, 0.0, 0.0, 0.0};

// Transposed direct form II. A result that is not finite clears the section's
// state and comes back as 0, so one bad sample cannot lock the section up.
inline double biquadProcess (double x, double state[2], const double coef[5]) noexcept
{
    const double y = coef[0] * x + state[0];
    state[0] = coef[1] * x - coef[3] * y + state[1];
    state[1] = coef[2] * x - coef[4] * y;
    if (!std::isfinite (y))
    {
        state[0] = state[1] = 0.0;
        return 0.0;
    }
    return y;
}

// Audio EQ cookbook designs. Shelves take a slope S; the frequency is used as
// given (callers keep it below Nyquist).
BiquadCoefficients designHighPass (double rate, double freq, double q) noexcept;
BiquadCoefficients designLowShelf (double rate, double freq, double gainDb, double slope) noexcept;
BiquadCoefficients designHighShelf (double rate, double freq, double gainDb, double slope) noexcept;
BiquadCoefficients designPeak (double rate, double freq, double gainDb, double q) noexcept;
} // namespace ulka
