/*
 * Shifts pitch by a few cents with two read heads that chase a 90 ms circular buffer half a buffer
 * apart. Triangular windows crossfade the heads and fall to 0 where a head meets the write point.
 */
#include "engine/fx/DetuneShifter.h"

#include "engine/fx/CircularRead.h"

#include <algorithm>
#include <cmath>

namespace ulka
{
void DetuneShifter::prepare (double rate)
{
    buffer.assign ((std::size_t)std::max (8L, std::lround (0.09 * rate)), 0.0f);
    reset();
}

void DetuneShifter::reset() noexcept
{
    std::fill (buffer.begin(), buffer.end(), 0.0f);
    writeIndex = 0;
    read1 = 0.0;
    read2 = buffer.size() / 2.0;
}

float DetuneShifter::process (float x, float cents) noexcept
{
    const int n = (int)buffer.size();
    if (n == 0)
        return x;
    buffer[(std::size_t)writeIndex] = x;
    if (++writeIndex >= n)
        writeIndex = 0;

    // Each head moves speed samples per step against the writer's one: 10 cents gives about
    // 1.0058, a drift of 0.0058 samples per sample.
    const double speed = std::exp2 (cents / 1200.0);
    read1 = std::fmod (read1 + speed + n, (double)n);
    read2 = std::fmod (read2 + speed + n, (double)n);

    const auto window = [this, n] (double r)
    {
        double distance = writeIndex - r;
        if (distance < 0.0)
            distance += n;
        return (float)(1.0 - std::abs (distance / n * 2.0 - 1.0));
    };
    const float t1 = window (read1);
    const float t2 = window (read2);
    const float sum = t1 + t2;
    const float mixed =
        circular::readCubic (buffer.data(), n, read1) * t1 + circular::readCubic (buffer.data(), n, read2) * t2;
    // Dividing by the sum of the weights keeps the level steady across the crossfade.
    return mixed / (sum > 1e-9f ? sum : 1.0f);
}
} // namespace ulka
