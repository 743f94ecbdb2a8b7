#pragma once

#include <cmath>

namespace ulka
{
constexpr double kPhaseTwoPi = 6.283185307179586;

// Advances an oscillator phase in radians and keeps it in 0 .. 2 pi, in double
// precision, so a slow rate neither drifts nor stalls after hours of playing.
inline void advanceWrappedPhase (double& phase, double step) noexcept
{
    phase += step;
    if (phase >= kPhaseTwoPi || phase < 0.0)
    {
        phase = std::fmod (phase, kPhaseTwoPi);
        if (phase < 0.0)
            phase += kPhaseTwoPi;
    }
}
} // namespace ulka
