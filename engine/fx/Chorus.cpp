/*
 * Runs the stereo chorus. Each sample goes into a per-channel circular line and is read back at a
 * delay swung by one or two sine LFOs. The delayed signal is smoothed by a one-pole low-pass near
 * 7 kHz and mixed with the dry input. prepare must run first; until it sizes the lines, process
 * returns at once.
 */
#include "engine/fx/Chorus.h"

#include <algorithm>
#include <cmath>

namespace ulka
{
namespace
{
constexpr double kTwoPi = 6.283185307179586;

// Linear read at a position 0 <= d < n; both neighbours wrap.
float readLine (const std::vector<float>& line, double d) noexcept
{
    const int n = (int)line.size();
    int i0 = (int)d;
    const float f = (float)(d - i0);
    if (i0 >= n)
        i0 -= n;
    // Both indices wrap, so the interpolation between the last sample and the first stays on the
    // line.
    int i1 = i0 + 1;
    if (i1 >= n)
        i1 = 0;
    return line[(std::size_t)i0] + (line[(std::size_t)i1] - line[(std::size_t)i0]) * f;
}
} // namespace

void Chorus::prepare (double rate)
{
    if (!(rate > 0.0) || !std::isfinite (rate))
    {
        sampleRate = 0.0f;
        lineL.clear();
        lineR.clear();
        return;
    }
    sampleRate = (float)rate;
    // 30 ms plus 4 samples: at 48 kHz this gives 1444 samples, well above the deepest delay of 312
    // + 134.4 + 72 = 518.4 samples.
    const auto length = (std::size_t) (int)(0.03 * rate) + 4;
    lineL.assign (length, 0.0f);
    lineR.assign (length, 0.0f);
    writePos = 0;
    phase1 = 0.0;
    phase2 = 0.25;
    toneL = toneR = 0.0f;
    toneCoef = (float)(1.0 - std::exp (-kTwoPi * 7000.0 / rate));
}

void Chorus::process (float* left, float* right, int numSamples, int mode) noexcept
{
    if (mode <= 0 || numSamples <= 0 || lineL.empty())
        return;
    mode = std::min (mode, 3);
    // Mode 1 runs the 0.55 Hz LFO, mode 2 the 0.95 Hz one and mode 3 both; larger modes are
    // clamped to 3.
    const bool useSlow = mode == 1 || mode == 3;
    const bool useFast = mode >= 2;

    const int n = (int)lineL.size();
    const double rate = sampleRate;
    const double base = 0.0065 * rate;
    const double slowDepth = 0.0028 * rate;
    const double fastDepth = 0.0015 * rate;
    const double step1 = 0.55 / rate;
    const double step2 = 0.95 / rate;

    for (int s = 0; s < numSamples; ++s)
    {
        phase1 += step1;
        if (phase1 >= 1.0)
            phase1 -= 1.0;
        phase2 += step2;
        if (phase2 >= 1.0)
            phase2 -= 1.0;

        double mod = 0.0;
        if (useSlow)
            mod += std::sin (kTwoPi * phase1) * slowDepth;
        if (useFast)
            mod += std::sin (kTwoPi * phase2) * fastDepth;

        const float inL = left[s];
        const float inR = right[s];
        // The sample is written before the reads, so each delay is measured from the sample just
        // stored.
        lineL[(std::size_t)writePos] = inL;
        lineR[(std::size_t)writePos] = inR;

        // The left delay grows while the right shrinks, which spreads the two channels apart;
        // adding n wraps the position back into the line.
        double dL = writePos - (base + mod);
        double dR = writePos - (base - mod);
        while (dL < 0.0)
            dL += n;
        while (dR < 0.0)
            dR += n;

        toneL += (readLine (lineL, dL) - toneL) * toneCoef;
        toneR += (readLine (lineR, dR) - toneR) * toneCoef;

        left[s] = 0.7f * inL + 0.7f * toneL;
        right[s] = 0.7f * inR + 0.7f * toneR;

        if (++writePos >= n)
            writePos = 0;
    }
}
} // namespace ulka
