#pragma once

// 2^x for the voices' per-sample pitch and cutoff exponents: the nearest
// integer goes into the float's exponent, the rest (within +-0.5) through a
// sixth-order series. Relative error below 2e-7 (about 0.0003 cents), at a
// fraction of the library call's cost. x is held to -126 .. 126.

#include <cmath>
#include <cstdint>
#include <cstring>

namespace ulka
{
inline float fastExp2 (float x) noexcept
{
    x = x > -126.0f ? (x < 126.0f ? x : 126.0f) : -126.0f; // a NaN lands on -126
    // x + 126.5 is positive here, so truncation rounds down.
    const float whole = static_cast<float> (static_cast<int32_t> (x + 126.5f) - 126);
    const float f = x - whole;
    const float p =
        1.0f + f * (0.69314718f +
                    f * (0.24022651f + f * (0.05550411f + f * (0.00961813f + f * (0.00133336f + f * 0.00015404f)))));
    const int32_t bits = (static_cast<int32_t> (whole) + 127) << 23;
    float scale;
    std::memcpy (&scale, &bits, sizeof scale);
    return p * scale;
}
} // namespace ulka
