/*
 * Computes the three low-pass sections from a cutoff and a rate, skipping the work when neither
 * changed.
 */
#include "engine/sampler/Butterworth6.h"

#include <cmath>

namespace ulka
{
void Butterworth6::design (float cutoffHz, float rate) noexcept
{
    if (std::abs (cutoffHz - lastCutoff) < 1e-6f && std::abs (rate - lastRate) < 1e-6f)
        return;
    if (!(rate > 0.0f))
        return;
    lastCutoff = cutoffHz;
    lastRate = rate;

    // A cutoff below 20 Hz (or NaN) becomes 20 Hz, and one above 0.49 of the rate is held there;
    // for example, 30000 Hz at 48000 becomes 23520 Hz.
    const double fc = cutoffHz >= 20.0f ? std::fmin ((double)cutoffHz, 0.49 * (double)rate) : 20.0;
    const double w = 2.0 * 3.141592653589793 * fc / (double)rate;
    const double cosW = std::cos (w), sinW = std::sin (w);
    static constexpr double qs[3] = {0.5176381, 0.7071068, 1.9318517};

    for (int k = 0; k < 3; ++k)
    {
        const double alpha = sinW / (2.0 * qs[k]);
        const double a0 = 1.0 + alpha;
        auto& s = sections[k];
        s.b0 = (float)((1.0 - cosW) * 0.5 / a0);
        s.b1 = (float)((1.0 - cosW) / a0);
        s.b2 = s.b0;
        s.a1 = (float)(-2.0 * cosW / a0);
        s.a2 = (float)((1.0 - alpha) / a0);
    }
}
} // namespace ulka
