/*
 * Widens a stereo pair in place from a 70 ms history of both channels. A short echo and a longer,
 * size-dependent echo feed the mid and the side, alongside a filtered high band. The side limiter
 * then holds the side against the mid, and both outputs are divided by the side gain c. prepare
 * must run first; while the lines are empty, process leaves the samples unchanged.
 */
#include "engine/fx/Widener.h"

#include "engine/fx/CircularRead.h"

#include <algorithm>
#include <cmath>

namespace ulka
{
void Widener::prepare (double rate)
{
    sampleRate = (float)rate;
    // 70 ms is 3360 samples at 48 kHz. The longest read, 42 ms plus 16 samples, stays inside it.
    const auto length = (std::size_t)std::max (8L, std::lround (0.07 * rate));
    lineL.assign (length, 0.0f);
    lineR.assign (length, 0.0f);
    reset();
}

void Widener::reset() noexcept
{
    std::fill (lineL.begin(), lineL.end(), 0.0f);
    std::fill (lineR.begin(), lineR.end(), 0.0f);
    writeIndex = 0;
    echoToneL.reset();
    echoToneR.reset();
    airL.reset();
    airR.reset();
    echoSideL.reset();
    echoSideR.reset();
    limiter.reset();
}

void Widener::process (float& a, float& b, float amount, float sizeFraction, const SideLimiterTimes& times) noexcept
{
    const int n = (int)lineL.size();
    if (n == 0)
        return;
    const float rate = sampleRate;
    const float h = std::clamp (amount, 0.0f, 1.0f);
    const float z = std::clamp (sizeFraction, 0.0f, 1.0f);

    // e1 is 0.34 ms (16 samples at 48 kHz, and at least 1). e2 runs from 18 ms at size 0 to 42 ms
    // at size 100.
    const int e1 = std::max (1, (int)std::lround (0.00034f * rate));
    const int e2 = (int)std::lround ((z * 0.024f + 0.018f) * rate);
    const int i1 = circular::wrapIndex (n - e1 + writeIndex, n);
    // i2 sits e2 + e1 samples back, wrapped after each step so both steps stay in range.
    const int i2 = circular::wrapIndex (circular::wrapIndex (n - e2 + writeIndex, n) + n - e1, n);
    const float l1 = lineL[(std::size_t)i1], r1 = lineR[(std::size_t)i1];
    const float l2 = lineL[(std::size_t)i2], r2 = lineR[(std::size_t)i2];
    lineL[(std::size_t)writeIndex] = a;
    lineR[(std::size_t)writeIndex] = b;
    if (++writeIndex >= n)
        writeIndex = 0;

    const float mid =
        (echoToneR.process (r2, 2600.0f, rate) + echoToneL.process (l2, 2600.0f, rate)) / 2.0f * h * 0.12f +
        (a + b) / 2.0f;
    // c raises the direct side by up to 8%, and the final division by c lowers both outputs to
    // match: at h = 1 both are divided by 1.08.
    const float c = 0.08f * h + 1.0f;
    const float side =
        (airL.process (a, 5200.0f, rate) - airR.process (b, 5200.0f, rate)) / 2.0f * h * 0.045f +
        (echoSideL.process (l2, 1700.0f, rate) - echoSideR.process (r2, 1700.0f, rate)) / 2.0f * h * 0.2f +
        (a - b) / 2.0f * c + (l1 - r1) / 2.0f * h * 0.09f;
    // The side may reach 1.35..1.85 times the mid envelope as h goes from 0 to 1.
    const float s = limiter.limit (mid, side, 0.5f * h + 1.35f, times);
    a = (mid + s) / c;
    b = (mid - s) / c;
}
} // namespace ulka
