#include "engine/voice/HalfbandDecimator.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/voice/Float4.h"

namespace ulka
{
namespace
{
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
// The largest run a stage takes: 64 outputs from 128 inputs.
constexpr int kMaxRunOutputs = 64;

// runStage over `outputs` outputs in a row, four at a time. The history the
// taps reach (the stage's last 4 * Pairs inputs) and the new inputs are split
// into even and odd places: every output reads its centre tap from the even
// ones and its tap pairs from the odd ones, each at consecutive places for
// consecutive outputs. The new inputs then go to the ring as runStage would
// have left them.
template <int Pairs>
void runStageRun (float* ring, int32_t& index, const float* coef, const float* in, int outputs, float* out) noexcept
{
    constexpr int history = 4 * Pairs;
    constexpr int centre = 2 * Pairs - 1;
    constexpr int size = 2 * Pairs + kMaxRunOutputs + 4;
    float even[size];
    float odd[size];
    // Eight inputs at a time split by vector shuffles and stored whole: the
    // vector loads below would wait on a run of one-float stores.
    const float* const past = ring + index + kRingSize - history;
    for (int k = 0; k < 2 * Pairs; k += 4)
    {
        Float4 e, o;
        Float4::deinterleave (past + 2 * k, e, o);
        e.store (even + k);
        o.store (odd + k);
    }
    int m4 = 0;
    for (; m4 + 4 <= outputs; m4 += 4)
    {
        Float4 e, o;
        Float4::deinterleave (in + 2 * m4, e, o);
        e.store (even + 2 * Pairs + m4);
        o.store (odd + 2 * Pairs + m4);
    }
    for (int m = m4; m < outputs; ++m)
    {
        even[2 * Pairs + m] = in[2 * m];
        odd[2 * Pairs + m] = in[2 * m + 1];
    }
    const int rounded = (outputs + 3) & ~3;
    for (int m = outputs; m < rounded; ++m)
        even[2 * Pairs + m] = odd[2 * Pairs + m] = 0.0f;

    for (int m = 0; m < rounded; m += 4)
    {
        Float4 sum = Float4::broadcast (0.5f) * Float4::load (even + Pairs + 1 + m);
        for (int j = 0; j < Pairs; ++j)
        {
            const Float4 pair = Float4::load (odd + Pairs + m - j) + Float4::load (odd + Pairs + 1 + m + j);
            sum = sum + pair * Float4::broadcast (coef[centre - (2 * j + 1)]);
        }
        if (m + 4 <= outputs)
            sum.store (out + m);
        else
        {
            float last[4];
            sum.store (last);
            for (int l = 0; m + l < outputs; ++l)
                out[m + l] = last[l];
        }
    }

    // Only the newest kRingSize inputs survive in the ring; they go in as at
    // most two straight copies per half.
    const int total = 2 * outputs;
    const int keep = std::min (total, kRingSize);
    const int start = (index + total - keep) & kRingMask;
    const float* const newest = in + total - keep;
    const int first = std::min (keep, kRingSize - start);
    std::copy (newest, newest + first, ring + start);
    std::copy (newest, newest + first, ring + start + kRingSize);
    std::copy (newest + first, newest + keep, ring);
    std::copy (newest + first, newest + keep, ring + kRingSize);
    index = (index + total) & kRingMask;
}
} // namespace

float besselI0 (float x) noexcept
{
    const float y = x * x * 0.25f;
    float sum = 1.0f;
    float term = 1.0f;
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

void HalfbandDecimator::decimateRun (const float* sub, int count, float* out) noexcept
{
    const int n = std::clamp (count, 0, kMaxRunOutputs / 2);
    if (factor == 4)
    {
        float half[kMaxRunOutputs];
        runStageRun<6> (ring23, index23, coef23, sub, 2 * n, half);
        runStageRun<12> (ring47, index47, coef47, half, n, out);
    }
    else if (factor == 2)
        runStageRun<12> (ring47, index47, coef47, sub, n, out);
    else
        std::copy (sub, sub + n, out);
}
} // namespace ulka
