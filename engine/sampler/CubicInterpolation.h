#pragma once

// Four-point, third-order Lagrange interpolation of a sample channel.

#include <cmath>

namespace ulka
{
// The value at fractional frame x of `count` frames. The four points around x
// are clamped to the channel, so reads at and past its ends repeat the edge
// frames; null data or no frames read as 0.
inline float interpolateCubic (const float* data, long long count, double x) noexcept
{
    if (data == nullptr || count <= 0)
        return 0.0f;
    // Keeps the index in range (and a NaN position at the start).
    if (!(x >= -1.0))
        x = -1.0;
    if (x > (double)count)
        x = (double)count;

    const long long i = (long long)std::floor (x);
    const float d = (float)(x - (double)i);
    const long long last = count - 1;
    const auto at = [data, last] (long long k) noexcept { return data[k < 0 ? 0 : (k > last ? last : k)]; };

    const float dm1 = d - 1.0f, dm2 = d - 2.0f, dp1 = d + 1.0f;
    return -d * dm1 * dm2 * (1.0f / 6.0f) * at (i - 1) + dp1 * dm1 * dm2 * 0.5f * at (i) -
           dp1 * d * dm2 * 0.5f * at (i + 1) + dp1 * d * dm1 * (1.0f / 6.0f) * at (i + 2);
}
} // namespace ulka
