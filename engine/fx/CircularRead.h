#pragma once

// Fractional reads from a circular line of n samples. The position is wrapped
// once into 0..n and clamped at 0; every integer index wraps, so rounding can
// never read past the line.

#include <cmath>

namespace ulka
{
namespace circular
{
inline int wrapIndex (int i, int n) noexcept
{
    while (i >= n)
        i -= n;
    while (i < 0)
        i += n;
    return i;
}

inline double wrapPosition (double p, int n) noexcept
{
    if (p < 0.0)
        p += n;
    else if (p >= n)
        p -= n;
    if (!(p > 0.0)) // below the line, or not a number
        return 0.0;
    return p < n ? p : std::fmod (p, (double)n);
}

inline float readLinear (const float* line, int n, double position) noexcept
{
    const double p = wrapPosition (position, n);
    const int i = (int)p;
    const float f = (float)(p - i);
    const float x1 = line[wrapIndex (i, n)];
    const float x2 = line[wrapIndex (i + 1, n)];
    return x1 + (x2 - x1) * f;
}

// Four-point, third-order Lagrange over the points i - 1 .. i + 2.
inline float readLagrange (const float* line, int n, double position) noexcept
{
    const double p = wrapPosition (position, n);
    const int i = (int)p;
    const float d = (float)(p - i);
    float v0, v1, v2, v3;
    if (i >= 1 && i + 2 < n)
    {
        v0 = line[i - 1];
        v1 = line[i];
        v2 = line[i + 1];
        v3 = line[i + 2];
    }
    else
    {
        v0 = line[wrapIndex (i - 1, n)];
        v1 = line[wrapIndex (i, n)];
        v2 = line[wrapIndex (i + 1, n)];
        v3 = line[wrapIndex (i + 2, n)];
    }
    const float dm1 = d - 1.0f;
    const float dm2 = d - 2.0f;
    const float dp1 = d + 1.0f;
    return -d * dm1 * dm2 / 6.0f * v0 + dp1 * dm1 * dm2 / 2.0f * v1 - dp1 * d * dm2 / 2.0f * v2 +
           dp1 * d * dm1 / 6.0f * v3;
}

// Four-point cubic: a f^3 + b f^2 + c f + x1.
inline float readCubic (const float* line, int n, double position) noexcept
{
    const double p = wrapPosition (position, n);
    const int i = (int)p;
    const float f = (float)(p - i);
    const float x0 = line[wrapIndex (i - 1, n)];
    const float x1 = line[wrapIndex (i, n)];
    const float x2 = line[wrapIndex (i + 1, n)];
    const float x3 = line[wrapIndex (i + 2, n)];
    const float a = x3 - x2 - x0 + x1;
    const float b = x0 - x1 - a;
    const float c = x2 - x0;
    return ((a * f + b) * f + c) * f + x1;
}
} // namespace circular
} // namespace ulka
