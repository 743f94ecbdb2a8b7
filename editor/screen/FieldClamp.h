#pragma once

// Limits for the fields the screen edits. Zone and step records can come from
// host states and preset files without checks, so a field may hold any value
// and a limit taken from another field may lie on the wrong side of its
// partner. These helpers work in 64-bit integers and never assert.

#include <cmath>
#include <cstdint>

namespace ulka
{
// value limited to lo..hi; when the bounds cross, the lower bound wins.
constexpr int64_t clampField (int64_t value, int64_t lo, int64_t hi) noexcept
{
    return value > hi ? (hi < lo ? lo : hi) : (value < lo ? lo : value);
}

// value limited to lo..hi in floating point; a value that is not a number gives lo.
constexpr double clampReal (double value, double lo, double hi) noexcept
{
    return value > hi ? (hi < lo ? lo : hi) : (value >= lo ? value : lo);
}

// A stored float as the screen uses it: fallback when it is not finite.
inline float finiteOr (float value, float fallback) noexcept
{
    return std::isfinite (value) ? value : fallback;
}

// The whole number of steps an adjuster is handed (a float holding a whole
// number): truncated towards zero and kept inside the int range; a value that
// is not a number gives 0.
inline int wholeSteps (double n) noexcept
{
    if (!(n == n))
        return 0;
    return static_cast<int> (clampReal (n, -2147483647.0, 2147483647.0));
}
} // namespace ulka
