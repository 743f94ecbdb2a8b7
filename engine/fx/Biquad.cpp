/*
 * Designs the master EQ's second-order sections from the audio EQ cookbook formulas, in double
 * precision. Each design turns the rate and frequency into an angle w, builds six raw coefficients
 * and passes them to normalise, which divides by a0 so that biquadProcess can treat a0 as 1.
 */
#include "engine/fx/Biquad.h"

#include <algorithm>
#include <cmath>

namespace ulka
{
namespace
{
constexpr double kTwoPi = 6.283185307179586;

// Returns b0, b1, b2, a1 and a2 divided by a0; a0 itself is dropped because it becomes 1.
BiquadCoefficients normalise (double b0, double b1, double b2, double a0, double a1, double a2) noexcept
{
    return {b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0};
}

// Shelf bandwidth from the slope S: at S = 1 the radicand is (a + 1/a) * 0 + 2, so alpha = sin w /
// sqrt 2; max keeps a steep S from taking the root of a negative number.
double shelfAlpha (double sinW, double a, double slope) noexcept
{
    return sinW / 2.0 * std::sqrt (std::max (0.0, (a + 1.0 / a) * (1.0 / slope - 1.0) + 2.0));
}
} // namespace

BiquadCoefficients designHighPass (double rate, double freq, double q) noexcept
{
    const double w = kTwoPi * freq / rate;
    const double cosW = std::cos (w);
    const double alpha = std::sin (w) / (2.0 * q);
    return normalise ((1.0 + cosW) / 2.0, -(1.0 + cosW), (1.0 + cosW) / 2.0, 1.0 + alpha, -2.0 * cosW, 1.0 - alpha);
}

BiquadCoefficients designLowShelf (double rate, double freq, double gainDb, double slope) noexcept
{
    // Amplitude root of the gain, so +6 dB gives a = 10^0.15, about 1.41.
    const double a = std::pow (10.0, gainDb / 40.0);
    const double w = kTwoPi * freq / rate;
    const double cosW = std::cos (w);
    const double k = 2.0 * std::sqrt (a) * shelfAlpha (std::sin (w), a, slope);
    return normalise (a * ((a + 1.0) - (a - 1.0) * cosW + k), 2.0 * a * ((a - 1.0) - (a + 1.0) * cosW),
                      a * ((a + 1.0) - (a - 1.0) * cosW - k), (a + 1.0) + (a - 1.0) * cosW + k,
                      -2.0 * ((a - 1.0) + (a + 1.0) * cosW), (a + 1.0) + (a - 1.0) * cosW - k);
}

BiquadCoefficients designHighShelf (double rate, double freq, double gainDb, double slope) noexcept
{
    const double a = std::pow (10.0, gainDb / 40.0);
    const double w = kTwoPi * freq / rate;
    const double cosW = std::cos (w);
    const double k = 2.0 * std::sqrt (a) * shelfAlpha (std::sin (w), a, slope);
    return normalise (a * ((a + 1.0) + (a - 1.0) * cosW + k), -2.0 * a * ((a - 1.0) + (a + 1.0) * cosW),
                      a * ((a + 1.0) + (a - 1.0) * cosW - k), (a + 1.0) - (a - 1.0) * cosW + k,
                      2.0 * ((a - 1.0) - (a + 1.0) * cosW), (a + 1.0) - (a - 1.0) * cosW - k);
}

BiquadCoefficients designPeak (double rate, double freq, double gainDb, double q) noexcept
{
    const double a = std::pow (10.0, gainDb / 40.0);
    const double w = kTwoPi * freq / rate;
    const double cosW = std::cos (w);
    const double alpha = std::sin (w) / (2.0 * q);
    // At 0 dB a is 1, so the b and a terms match one for one and the section passes the signal
    // unchanged.
    return normalise (1.0 + alpha * a, -2.0 * cosW, 1.0 - alpha * a, 1.0 + alpha / a, -2.0 * cosW, 1.0 - alpha / a);
}
} // namespace ulka
