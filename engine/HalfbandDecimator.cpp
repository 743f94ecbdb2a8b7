/*
 * Decimates by 1, 2 or 4 with Kaiser-windowed half-band lowpass stages that each take two inputs
 * per call and return one sample. Factor 4 feeds the 23-tap stage twice and passes its two outputs
 * to the 47-tap stage; factor 2 uses the 47-tap stage alone. design must run before decimate,
 * since it fills both coefficient sets and resets the rings to factor 1.
 */
#include "engine/HalfbandDecimator.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace ulka
{
namespace
{
// A power of two so the mask wraps the index; each sample is written at i and at i + 64, so reads
// up to 47 back from the second copy stay in bounds.
constexpr int kRingSize = 64;
constexpr int kRingMask = kRingSize - 1;

void designStage (float* coef, int taps, float beta) noexcept
{
    const int centre = (taps - 1) / 2;
    const double i0Beta = besselI0 (beta);
    for (int n = 0; n < taps; ++n)
    {
        const int k = n - centre;
        const double pi = 3.14159265358979323846;
        // Ideal half-band taps: every even k other than 0 gives the sine of a whole multiple of
        // pi, zero up to rounding, so runStage reads only the centre and odd offsets.
        const double h = k == 0 ? 0.5 : std::sin (k * pi / 2.0) / (k * pi);
        const double r = 2.0 * n / (taps - 1) - 1.0;
        const double w = besselI0 (static_cast<float> (beta * std::sqrt (std::max (0.0, 1.0 - r * r)))) / i0Beta;
        coef[n] = static_cast<float> (h * w);
    }
}

// Symmetric half-band form: the centre tap and the taps at odd distances.
template <int Pairs> inline float runStage (float* ring, int32_t& index, const float* coef, float a, float b) noexcept
{
    constexpr int delay = 2 * Pairs;
    constexpr int centre = 2 * Pairs - 1;
    int i = index;
    ring[i] = ring[i + kRingSize] = a;
    i = (i + 1) & kRingMask;
    ring[i] = ring[i + kRingSize] = b;
    i = (i + 1) & kRingMask;
    index = i;

    // The newest input is at i - 1, the oldest tap at i - 2 * delay; seen
    // from the second copy none of them wraps.
    const float* const now = ring + i + kRingSize;
    float out = 0.5f * now[-delay];
    for (int j = 0; j < Pairs; ++j)
    {
        const int d = 2 * j + 1;
        out += (now[-delay - d] + now[-delay + d]) * coef[centre - d];
    }
    return out;
}
} // namespace

float besselI0 (float x) noexcept
{
    const float y = x * x * 0.25f;
    float sum = 1.0f;
    float term = 1.0f;
    // Each term is the previous times (x/2)^2 / k^2; the loop stops once a term adds less than
    // 1e-8 of the sum, e.g. x = 0 stops at k = 1 with sum 1.
    for (int k = 1; k <= 29; ++k)
    {
        term *= y / static_cast<float> (k * k);
        sum += term;
        if (term < sum * 1e-8f)
            break;
    }
    return sum;
}

void HalfbandDecimator::design() noexcept
{
    designStage (coef23, 23, 6.0f);
    designStage (coef47, 47, 8.0f);
    reset (1);
}

void HalfbandDecimator::reset (int newFactor) noexcept
{
    // 3 becomes 2, 8 becomes 4, and 0 or less becomes 1.
    factor = newFactor >= 4 ? 4 : (newFactor >= 2 ? 2 : 1);
    std::fill (std::begin (ring23), std::end (ring23), 0.0f);
    std::fill (std::begin (ring47), std::end (ring47), 0.0f);
    index23 = 0;
    index47 = 0;
}

float HalfbandDecimator::process23 (float a, float b) noexcept
{
    return runStage<6> (ring23, index23, coef23, a, b);
}

float HalfbandDecimator::process47 (float a, float b) noexcept
{
    return runStage<12> (ring47, index47, coef47, a, b);
}

float HalfbandDecimator::decimate (const float* sub) noexcept
{
    if (factor == 4)
    {
        const float first = process23 (sub[0], sub[1]);
        const float second = process23 (sub[2], sub[3]);
        return process47 (first, second);
    }
    if (factor == 2)
        return process47 (sub[0], sub[1]);
    return sub[0];
}
} // namespace ulka
