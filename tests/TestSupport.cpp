/*
 * Measures blocks of float samples. Each function returns 0 for an empty block: rms and
 * toneMagnitude by an early return, and peak because its loop never runs.
 */
#include "TestSupport.h"

#include <algorithm>
#include <cmath>

namespace ulka::test
{
double toneMagnitude (const float* samples, std::size_t count, double frequency, double sampleRate)
{
    if (count == 0)
        return 0.0;
    const double w = 2.0 * 3.14159265358979323846 * frequency / sampleRate;
    const double coeff = 2.0 * std::cos (w);
    double s1 = 0.0, s2 = 0.0;
    for (std::size_t i = 0; i < count; ++i)
    {
        const double s0 = samples[i] + coeff * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    // This is the squared magnitude of the bin at w. Doubled and divided by count it becomes an
    // amplitude, so a full-scale sine over whole periods reads about 1.
    const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
    return 2.0 * std::sqrt (std::max (0.0, power)) / static_cast<double> (count);
}

double rms (const float* samples, std::size_t count)
{
    if (count == 0)
        return 0.0;
    double sum = 0.0;
    for (std::size_t i = 0; i < count; ++i)
        sum += static_cast<double> (samples[i]) * samples[i];
    return std::sqrt (sum / static_cast<double> (count));
}

float peak (const float* samples, std::size_t count)
{
    float p = 0.0f;
    for (std::size_t i = 0; i < count; ++i)
        p = std::max (p, std::abs (samples[i]));
    return p;
}
} // namespace ulka::test
