/*
 * Generates an oscillator's samples, one call at a time or in runs. tick picks the wave, reads the
 * phase (shifted by any phase modulation), then moves it on with stepPhase and records a wrap for
 * sync. tickRun and runChunk lead into runChunks. runChunks sends non-saw waves through tick and
 * batches up to four saws: their phases are first stepped exactly as tick would step them, then
 * saw4 evaluates four sub-samples at a time from the stored phases and increments.
 */
#include "engine/voice/Oscillator.h"

#include "engine/voice/Float4.h"
#include "engine/voice/PolyBlep.h"
#include "engine/voice/WavetableBank.h"

#include <algorithm>
#include <cmath>

namespace ulka
{
namespace
{
constexpr float kTwoPi = 6.28318530717958647692f;
// The saw and triangle are corrected into a staircase of this many steps.
constexpr float kStairs = 256.0f;

inline bool inUnitRange (float p) noexcept
{
    return p >= 0.0f && p < 1.0f;
}

// Moves the phase on by dt and wraps it into 0..1; true when it wrapped.
inline bool stepPhase (float& phase, float dt) noexcept
{
    phase += dt;
    if (inUnitRange (phase))
        return false;
    // Wraps any overshoot, including a negative step or several cycles at once: 1.3 becomes 0.3,
    // and -0.2 becomes 0.8.
    phase -= std::floor (phase);
    // A tiny negative phase can round up to exactly 1 after the floor, and an infinite or NaN
    // phase stays NaN; both restart at 0.
    if (!inUnitRange (phase))
        phase = 0.0f;
    return true;
}
// polyBlep on four phases, each with its own increment: both of its sides
// worked out where a lane needs one and the one that applies kept; lanes
// away from both edges are 0.
inline Float4 polyBlep4 (Float4 t, Float4 d) noexcept
{
    const Float4 one = Float4::broadcast (1.0f);
    const Float4 two = Float4::broadcast (2.0f);
    const Float4 nearStart = lessThan (t, d);
    const Float4 nearEnd = greaterThan (t, one - d);
    // Selecting the start mask over itself and the end mask gives a lane-wise or, so when no lane
    // is near an edge the divisions are skipped.
    if (!anyLane (select (nearStart, nearStart, nearEnd)))
        return Float4::zero();
    const Float4 x1 = t / d;
    const Float4 rising = two * x1 - x1 * x1 - one;
    const Float4 x2 = (t - one) / d;
    const Float4 falling = x2 * x2 + two * x2 + one;
    return select (nearStart, rising, select (nearEnd, falling, Float4::zero()));
}

// tick's saw on four phases with their increments: the same sums lane by
// lane, the staircase dropped where it would reach too near half the rate.
inline Float4 saw4 (Float4 p, Float4 dt) noexcept
{
    const Float4 one = Float4::broadcast (1.0f);
    const Float4 two = Float4::broadcast (2.0f);
    const Float4 stairs = Float4::broadcast (kStairs);
    // Increment of the 256-times saw. With dt 0.001 it is 0.256, which keeps the staircase; with
    // dt 0.002 it is 0.512, above 0.45, so the staircase is dropped.
    const Float4 mdt = stairs * dt;
    const Float4 tooFast = greaterThan (mdt, Float4::broadcast (0.45f));
    Float4 staircase = Float4::zero();
    if (!allLanes (tooFast))
    {
        const Float4 scaled = p * stairs;
        const Float4 q = scaled - floorNonNegative (scaled);
        staircase = select (tooFast, Float4::zero(), two * q - one - polyBlep4 (q, mdt));
    }
    // Subtracting 1/256 of the fast saw leaves 256 flat steps per cycle with band-limited edges.
    return two * p - one - polyBlep4 (p, dt) - staircase * Float4::broadcast (1.0f / kStairs);
}
} // namespace

float Oscillator::pulseWidth (float shape) noexcept
{
    // Shape 0.5 gives exactly 0.5, shape 0 gives 13/256 and shape 1 gives 243/256.
    return std::round ((shape * 0.9f + 0.05f) * 256.0f) / 256.0f;
}

int Oscillator::wavetableLevel (float dt) noexcept
{
    // Each level halves the harmonic count tested, and the first level whose top harmonic moves at
    // most half a cycle per sample is chosen; with dt 0.01 that is the first level with at most
    // 50.
    for (int k = 0; k < WavetableBank::kLevels; ++k)
        if (static_cast<float> (WavetableBank::kMaxHarmonics >> k) * dt <= 0.5f)
            return k;
    return WavetableBank::kLevels - 1;
}

float Oscillator::tick (float frequencyHz, int wave, float shape, float phaseMod) noexcept
{
    const float dt = frequencyHz / sampleRate;
    wrapped = false;

    float p = phase;
    if (phaseMod != 0.0f)
    {
        // Only the read position moves. A sum that rounds to 1 or is NaN reads from 0.
        p = frac (phase + phaseMod);
        if (!inUnitRange (p))
            p = 0.0f;
    }

    // Out-of-range waves are clamped: -3 plays a saw and 9 plays the last wavetable.
    const int w = std::clamp (wave, 0, static_cast<int> (lastWavetable));
    float out;
    switch (w)
    {
    case saw:
        out = 2.0f * p - 1.0f - polyBlep (p, dt) - bandLimitedSaw (p, dt, kStairs) * (1.0f / kStairs);
        break;
    case pulse:
    {
        const float width = pulseWidth (shape);
        out = (p < width ? 1.0f : -1.0f) + polyBlep (p, dt) - polyBlep (frac (p - width), dt);
        break;
    }
    case triangle:
    {
        const float q = (p < 0.5f ? 1.0f : -1.0f) + polyBlep (p, dt) - polyBlep (frac (p - 0.5f), dt);
        // Leaky integration of the band-limited square. Over half a cycle, 1/(2dt) samples at +4dt
        // each, the state climbs by 2, from -1 to 1.
        triangleState = 4.0f * dt * q + 0.999f * triangleState;
        // The staircase correction follows the slope: negative on the rising half, positive on the
        // falling half.
        out = triangleState + bandLimitedSaw (p, dt, kStairs) * (p < 0.5f ? -2.0f / kStairs : 2.0f / kStairs);
        break;
    }
    case sine:
        out = std::sin (kTwoPi * p);
        break;
    default:
    {
        const auto& bank = WavetableBank::get();
        const int level = wavetableLevel (dt);
        const float s = shape > 0.0f ? (shape < 1.0f ? shape : 1.0f) : 0.0f;
        // With f at 2.3, frames 2 and 3 are read and frame 3 is weighted 0.3; at the last frame j2
        // stays j.
        const float f = s * static_cast<float> (WavetableBank::kFrames - 1);
        const int j = static_cast<int> (f);
        const int j2 = j + 1 < WavetableBank::kFrames ? j + 1 : j;
        const float x = p * static_cast<float> (WavetableBank::kSize);
        const int n = static_cast<int> (x);
        const float a = x - static_cast<float> (n);
        const int table = w - firstWavetable;
        const float* f1 = bank.frame (table, j, level);
        const float* f2 = bank.frame (table, j2, level);
        const int i0 = n & WavetableBank::kMask;
        const int i1 = (n + 1) & WavetableBank::kMask;
        const float v1 = f1[i0] + (f1[i1] - f1[i0]) * a;
        const float v2 = f2[i0] + (f2[i1] - f2[i0]) * a;
        out = v1 + (v2 - v1) * (f - static_cast<float> (j));
        break;
    }
    }

    // The phase moves on only after the output is taken, so the output uses the phase as it stood
    // at the start of the call.
    if (stepPhase (phase, dt))
        wrapped = true;
    return out;
}

void Oscillator::tickRun (float frequencyHz, int wave, float shape, int count, float* out) noexcept
{
    // A single frequency and shape stand for one host sample of count sub-samples, capped at
    // kMaxRun.
    runChunk (&frequencyHz, wave, &shape, 1, std::min (count, kMaxRun), out);
}

void Oscillator::runChunk (const float* frequencies, int wave, const float* shapes, int numSamples, int factor,
                           float* out) noexcept
{
    Oscillator* self = this;
    runChunks (&self, 1, &wave, &frequencies, &shapes, numSamples, factor, &out);
}

namespace
{
// The phases of n saws in turn, as tick moves them on, the saws' steps
// interleaved so that one's addition does not wait for another's.
template <int N>
void stepSawPhases (Oscillator* const* saws, float (*phases)[Oscillator::kMaxRun + 3],
                    const float (*steps)[Oscillator::kMaxRun + 3], int count) noexcept
{
    float phase[N];
    bool wrapped[N];
    for (int s = 0; s < N; ++s)
    {
        phase[s] = saws[s]->phase;
        wrapped[s] = saws[s]->wrapped;
    }
    for (int n = 0; n < count; ++n)
        for (int s = 0; s < N; ++s)
        {
            // The phase is recorded before the step, just as tick reads the phase before moving it
            // on.
            phases[s][n] = phase[s];
            // wrapped ends up holding the last step's result, as after tick's last call.
            wrapped[s] = stepPhase (phase[s], steps[s][n]);
        }
    for (int s = 0; s < N; ++s)
    {
        saws[s]->phase = phase[s];
        saws[s]->wrapped = wrapped[s];
    }
}
} // namespace

void Oscillator::runChunks (Oscillator* const* oscillators, int numOscillators, const int* waves,
                            const float* const* frequencies, const float* const* shapes, int numSamples, int factor,
                            float* const* outs) noexcept
{
    constexpr int kMost = 4;
    const int count = std::min (numSamples * factor, kMaxRun);
    Oscillator* saws[kMost];
    float* sawOuts[kMost];
    alignas (16) float phases[kMost][kMaxRun + 3];
    alignas (16) float steps[kMost][kMaxRun + 3];
    int numSaws = 0;
    for (int i = 0; i < std::min (numOscillators, kMost); ++i)
    {
        Oscillator& osc = *oscillators[i];
        // The wave is clamped the same way tick clamps it, so any value that tick would play as a
        // saw joins the batch.
        if (std::clamp (waves[i], 0, static_cast<int> (lastWavetable)) != saw)
        {
            for (int j = 0; j < numSamples; ++j)
                for (int k = 0; k < factor; ++k)
                    outs[i][j * factor + k] = osc.tick (frequencies[i][j], waves[i], shapes[i][j], 0.0f);
            continue;
        }
        // Each sub-sample's phase step; the spare lanes of the last four get
        // harmless values.
        float* step = steps[numSaws];
        // Host sample j's increment fills its factor sub-samples. With factor 4 and count 10, j
        // runs 0 to 2, and the last fills only sub-samples 8 and 9.
        for (int j = 0; j * factor < count; ++j)
        {
            const float dt = frequencies[i][j] / osc.sampleRate;
            for (int at = j * factor; at < std::min ((j + 1) * factor, count); ++at)
                step[at] = dt;
        }
        for (int n = count; n < count + 3; ++n)
        {
            // Phase 0.5 with step 0.25 sits away from both blep edges and makes the staircase too
            // fast, so the padding lanes never divide by zero.
            phases[numSaws][n] = 0.5f;
            step[n] = 0.25f;
        }
        saws[numSaws] = &osc;
        sawOuts[numSaws] = outs[i];
        ++numSaws;
    }

    switch (numSaws)
    {
    case 1:
        stepSawPhases<1> (saws, phases, steps, count);
        break;
    case 2:
        stepSawPhases<2> (saws, phases, steps, count);
        break;
    case 3:
        stepSawPhases<3> (saws, phases, steps, count);
        break;
    case 4:
        stepSawPhases<4> (saws, phases, steps, count);
        break;
    default:
        break;
    }

    // The saws four calls at a time.
    for (int s = 0; s < numSaws; ++s)
    {
        float* out = sawOuts[s];
        for (int n = 0; n + 4 <= count; n += 4)
            saw4 (Float4::load (phases[s] + n), Float4::load (steps[s] + n)).store (out + n);
        if (const int rest = count % 4; rest != 0)
        {
            float ys[4];
            const int n = count - rest;
            // The partial group is computed over the padding lanes, but only rest values are
            // copied, so out is never written past count.
            saw4 (Float4::load (phases[s] + n), Float4::load (steps[s] + n)).store (ys);
            for (int i = 0; i < rest; ++i)
                out[n + i] = ys[i];
        }
    }
}
} // namespace ulka
