/*
 * Runs the space effect's dual delay one sample at a time. prepare sizes two 1.1 s lines. process
 * reads both lines with Lagrange interpolation through tone lowpasses, feeds the filtered reads
 * back (crossed for ping-pong) with an optional reverb send, and writes soft-limited values at 1/8
 * level. reset only marks the delay inactive; the next active process call runs start, which
 * clears the lines and filters so old echoes do not return after the delay was off.
 */
#include "engine/fx/DualDelay.h"

#include "engine/fx/CircularRead.h"
#include "engine/fx/WrappedPhase.h"

#include <algorithm>
#include <cmath>

namespace ulka
{
namespace
{
// Beyond +-0.8 the value bends smoothly toward +-1.
float limitWrite (float v) noexcept
{
    const float a = std::abs (v);
    // A NaN fails both tests, since it compares unequal to itself, and is written as 0; values
    // within +-0.8 pass unchanged.
    if (!(a > 0.8f))
        return a == a ? v : 0.0f;
    // Stays below 1: e.g. 1.2 gives 0.8 + 0.2 * tanh(2), about 0.993.
    const float limited = 0.8f + 0.2f * std::tanh ((a - 0.8f) / 0.2f);
    return v < 0.0f ? -limited : limited;
}
} // namespace

void DualDelay::prepare (double rate)
{
    sampleRate = (float)rate;
    rateScale = (float)(rate / 48000.0);
    // At 48 kHz this is 52800 samples, more than the 47952 that the 999 ms clamp on the first time
    // can ask for.
    const auto length = (std::size_t)std::max (8L, std::lround (1.1 * rate));
    line1.assign (length, 0.0f);
    line2.assign (length, 0.0f);
    reset();
    start();
    active = false;
}

void DualDelay::reset() noexcept
{
    active = false;
    lastOutL = lastOutR = 0.0f;
    wowPhase = 0.0;
    time1.unprime();
    time2.unprime();
    feedback1.unprime();
    feedback2.unprime();
}

void DualDelay::start() noexcept
{
    std::fill (line1.begin(), line1.end(), 0.0f);
    std::fill (line2.begin(), line2.end(), 0.0f);
    toneL.reset();
    toneR.reset();
    fbToneL.reset();
    fbToneR.reset();
    writeIndex = 0;
    time1.unprime();
    time2.unprime();
}

void DualDelay::process (float inR, float mono, float reverbL, float reverbR, const SpaceParams& p,
                         float smooth) noexcept
{
    const int mode = std::min (p.delayMode, 2);
    const int n = (int)line1.size();
    if (mode <= 0 || n == 0)
    {
        active = false;
        lastOutL = lastOutR = 0.0f;
        return;
    }
    if (!active)
        start();
    active = true;
    const bool stereo = mode == 2;

    const float t1 = time1.next (std::clamp (p.delayMs1, 0.0f, 999.0f), smooth);
    const float t2 = time2.next (std::clamp (p.delayMs2, 0.0f, 499.0f), smooth);
    const float maxDelay = (float)(n - 2);
    // maxDelay leaves two samples of room for the interpolated read; e.g. 375 ms at 48 kHz is
    // 18000 samples.
    const float d1 = std::clamp (t1 * 0.001f * sampleRate, 1.0f, maxDelay);
    const float d2 = std::clamp (t2 * 0.001f * sampleRate, 1.0f, maxDelay);

    advanceWrappedPhase (wowPhase, 0.691150426864624 / sampleRate);
    const float wow = (float)std::sin (wowPhase) * 2.2f * rateScale;

    // Tone 0 gives 1500 Hz, 100 gives 12000 Hz, and the default 55 gives about 4700 Hz; the
    // feedback path filters again at 0.55 of this.
    const float cutoff = std::pow (8.0f, std::clamp (p.delayTone, 0.0f, 100.0f) / 100.0f) * 1500.0f;

    // The wow never pulls a read ahead of the newest sample.
    const double back1 = std::clamp (d1 - wow, 1.0f, maxDelay);
    const double back2 = std::clamp (d2 - wow, 1.0f, maxDelay);
    const float s =
        toneL.process (circular::readLagrange (line1.data(), n, writeIndex - back1), cutoff, sampleRate) * 8.0f;
    const float u =
        toneR.process (circular::readLagrange (line2.data(), n, writeIndex - back2), cutoff, sampleRate) * 8.0f;

    const float fb1 = std::clamp (feedback1.next (p.feedback1, smooth), 0.0f, 0.95f);
    float fb2 = 0.0f;
    float right = s;
    if (stereo)
    {
        fb2 = std::clamp (feedback2.next (p.feedback2, smooth), 0.0f, 0.95f);
        right = u;
    }

    const bool crossed = stereo && p.pingPong;
    const float fbCut = 0.55f * cutoff;
    const float fbIn1 = fbToneL.process (crossed ? u : s, fbCut, sampleRate);
    const float fbIn2 = fbToneR.process (crossed ? s : u, fbCut, sampleRate);

    const float send = p.routing == 2 ? (reverbL + reverbR) / 2.0f * 0.35f : 0.0f;
    line1[(std::size_t)writeIndex] = limitWrite (fb1 * fbIn1 + send + mono) * 0.125f;
    line2[(std::size_t)writeIndex] = limitWrite (send + (stereo ? inR : mono) + fbIn2 * fb2) * 0.125f;
    if (++writeIndex >= n)
        writeIndex = 0;

    lastOutL = 0.78f * s;
    lastOutR = 0.78f * right;
}
} // namespace ulka
