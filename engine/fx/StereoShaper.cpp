/*
 * Reshapes a stereo pair in place, one sample at a time. Each call reads cross-fed echoes from two
 * delay lines, rotates the mid/side pair, and adds a diffused, band-limited side layer, and the
 * side limiter then holds the side against the mid. prepare sizes the lines to 44 ms (at least 8
 * samples) and must run first; with empty lines, process returns without touching the samples. The
 * delay lines, write index, filters, diffusers and limiter all keep state between calls.
 */
#include "engine/fx/StereoShaper.h"

#include "engine/fx/CircularRead.h"

#include <algorithm>
#include <cmath>

namespace ulka
{
void StereoShaper::prepare (double rate)
{
    sampleRate = (float)rate;
    // 44 ms is 2112 samples at 48 kHz, well above the longest echo of 24 ms.
    const auto length = (std::size_t)std::max (8L, std::lround (0.044 * rate));
    lineA.assign (length, 0.0f);
    lineB.assign (length, 0.0f);
    diffuserA.prepare (rate, 5.9f, 0.62f, 17.3f, 0.54f);
    diffuserB.prepare (rate, 7.1f, 0.61f, 19.7f, 0.53f);
    reset();
}

void StereoShaper::reset() noexcept
{
    std::fill (lineA.begin(), lineA.end(), 0.0f);
    std::fill (lineB.begin(), lineB.end(), 0.0f);
    writeIndex = 0;
    echoToneA.reset();
    echoToneB.reset();
    sideHighA.reset();
    sideHighB.reset();
    diffuserA.reset();
    diffuserB.reset();
    layerHigh.reset();
    layerLow.reset();
    layerTop.reset();
    limiter.reset();
}

void StereoShaper::process (float& a, float& b, float amount, float tilt, float wobble,
                            const SideLimiterTimes& times) noexcept
{
    const int n = (int)lineA.size();
    if (n == 0)
        return;
    const float rate = sampleRate;
    const float f = std::clamp (amount, 0.0f, 1.0f);
    const float s = std::clamp (tilt * f, 0.0f, 1.0f);

    // Cross-fed short echoes.
    const int d1 = (int)std::lround ((0.006f * f + 0.006f) * rate);
    const int d2 = (int)std::lround ((0.008f * f + 0.016f) * rate);
    // Cross-feed: the A echo comes from line B and the B echo from line A. Adding n keeps the
    // argument non-negative, since d1 and d2 are shorter than the line.
    const float p = lineB[(std::size_t)circular::wrapIndex (n + writeIndex - d1, n)];
    const float q = lineA[(std::size_t)circular::wrapIndex (n + writeIndex - d2, n)];
    const float cut = 1700.0f * f + 4300.0f;
    const float echoB = echoToneB.process (p, cut, rate);
    const float echoA = echoToneA.process (q, cut, rate);
    // The write comes after the reads, so a delay of d returns the sample written d calls earlier.
    lineA[(std::size_t)writeIndex] = a;
    lineB[(std::size_t)writeIndex] = b;
    if (++writeIndex >= n)
        writeIndex = 0;

    // Rotation of the mid/side pair.
    const float side = (a - b) / 2.0f;
    const float mid = (a + b) / 2.0f;
    // The angle reaches up to 0.16 rad and is nudged by the wobble. At f = 1 and wobble 0, cos ≈
    // 0.987 and sin ≈ 0.159.
    const float angle = (wobble * 0.035f + 0.16f) * f;
    const float cosA = std::cos (angle);
    const float sinA = std::sin (angle);
    const float newMid = (cosA * mid - sinA * side) * (1.0f - 0.16f * f) + (echoA + echoB) / 2.0f * f * 0.24f;
    const float newSide =
        (sideHighA.process (a, 2200.0f, rate) - sideHighB.process (b, 2200.0f, rate)) / 2.0f * f * 0.08f +
        (cosA * side + sinA * mid) * (0.42f * f + 1.0f) + (echoB - echoA) / 2.0f * f * 0.72f;

    // Diffused side layer.
    const float o = newSide * 0.08f + newMid;
    // The difference of two differently tuned diffusers at full amount forms a side component from
    // the mid-heavy signal o.
    const float k = (diffuserA.diffuse (o, 1.0f) - diffuserB.diffuse (o, 1.0f)) / 2.0f;
    const float y = layerTop.process (
        layerHigh.process (k, 1700.0f, rate) * 0.42f + layerLow.process (k, 760.0f, rate) * 0.36f, 6200.0f, rate);

    // Before the wobble, the sine's argument runs from 0.12 to 0.30 as s goes from 0 to 1, so tilt
    // raises the layer's weight.
    const float z = std::sin (s * 0.18f + 0.12f + wobble * 0.018f);
    const float m2 = (s * 0.018f + 1.0f) * newMid;
    // The side may reach 1.25..1.8 times the mid envelope, plus the limiter's small fixed
    // allowance.
    const float s2 =
        limiter.limit (m2, y * z * (s * 0.35f + 0.45f) + (s * 0.08f + 1.0f) * newSide, s * 0.55f + 1.25f, times);

    // Divides out the level rise: at f = 1 both outputs are scaled by 1/1.18.
    const float g = 1.0f / (0.18f * f + 1.0f);
    a = (m2 + s2) * g;
    b = (m2 - s2) * g;
}
} // namespace ulka
