/*
 * Keeps one second of the space input in a circular line. process writes each sample and returns
 * it pre-delayed by a whole number of samples. earlyReflections reads each room's fixed taps from
 * the same line with linear interpolation. prepare converts every room's taps to sample delays and
 * constant-power pan gains once per rate.
 */
#include "engine/fx/PreDelayLine.h"

#include "engine/fx/CircularRead.h"

#include <algorithm>
#include <cmath>

namespace ulka
{
void PreDelayLine::prepare (double rate)
{
    sampleRate = (float)rate;
    line.assign ((std::size_t)std::max (8L, std::lround (rate)), 0.0f);
    const int n = (int)line.size();
    for (int r = 0; r < kNumRooms; ++r)
    {
        const auto& room = roomModel (r);
        numTaps[r] = 0;
        for (int t = 0; t < room.numTaps; ++t)
        {
            const auto& tap = room.taps[t];
            const double samples = tap.delayMs * 0.001 * rate;
            // Taps that would reach past the one-second line are dropped for this rate.
            if (samples >= n)
                continue;
            // Pan -1..1 maps onto a quarter turn, so cos and sin split the power evenly; pan 0
            // puts about 0.707 of the tap gain on each side.
            const double angle = (tap.pan * 0.5 + 0.5) * 1.5707963267948966;
            taps[r][numTaps[r]++] = {samples, (float)std::cos (angle) * tap.gain, (float)std::sin (angle) * tap.gain};
        }
    }
    reset();
}

void PreDelayLine::reset() noexcept
{
    std::fill (line.begin(), line.end(), 0.0f);
    writeIndex = 0;
}

float PreDelayLine::process (float x, float delayMs) noexcept
{
    const int n = (int)line.size();
    if (n == 0)
        return x;
    const float wanted = std::round (delayMs * 0.001f * sampleRate);
    // Because the read comes before the write, d = 1 is the previous sample; 18 ms at 48 kHz is
    // 864 samples.
    const int d = wanted >= 1.0f ? (int)std::min (wanted, (float)(n - 1)) : 1;
    const float delayed = line[(std::size_t)circular::wrapIndex (n - d + writeIndex, n)];
    line[(std::size_t)writeIndex] = x;
    if (++writeIndex >= n)
        writeIndex = 0;
    return delayed;
}

void PreDelayLine::earlyReflections (int room, float& left, float& right) const noexcept
{
    left = right = 0.0f;
    const int n = (int)line.size();
    if (n == 0)
        return;
    room = std::clamp (room, 0, kNumRooms - 1);
    for (int t = 0; t < numTaps[room]; ++t)
    {
        const auto& tap = taps[room][t];
        const float v = circular::readLinear (line.data(), n, writeIndex - tap.delaySamples);
        left += tap.gainLeft * v;
        right += tap.gainRight * v;
    }
}
} // namespace ulka
