/*
 * Runs an eight-line feedback delay network. For each sample, process turns each line's modulation
 * phasor and reads the lines at their modulated, size-scaled delays. It mixes the reads with a
 * normalised Hadamard matrix, then for each line applies the decay gain, reshapes three bands
 * split at 200 Hz and 2500 Hz, adds the input and soft-clips before writing. Decay gains are
 * recomputed only when length, decay or band ratios change.
 */
#include "engine/fx/ReverbTank.h"

#include "engine/fx/CircularRead.h"
#include "engine/fx/WrappedPhase.h"

#include <algorithm>
#include <cmath>

namespace ulka
{
namespace
{

// Sylvester-order Hadamard transform of eight values, scaled by 1 / sqrt 8.
void hadamard8 (const float* in, float* out) noexcept
{
    // The input is copied first, so in and out may be the same array.
    float a[8];
    for (int i = 0; i < 8; ++i)
        a[i] = in[i];
    for (int half = 1; half < 8; half *= 2)
        for (int i = 0; i < 8; i += 2 * half)
            for (int j = i; j < i + half; ++j)
            {
                const float u = a[j];
                const float v = a[j + half];
                a[j] = u + v;
                a[j + half] = u - v;
            }
    // 1/sqrt 8 makes the matrix orthonormal, so the mix neither gains nor loses energy and only
    // the decay gains shape the tail.
    constexpr float scale = 0.35355339f;
    for (int i = 0; i < 8; ++i)
        out[i] = a[i] * scale;
}

// Turns a line's modulation phasor by step radians. The phasor stands for the
// line's phase, so no sine is evaluated per sample; it is kept on the unit
// circle at every step.
void rotate (double& cosPhase, double& sinPhase, double step) noexcept
{
    double cosStep, sinStep;
    if (std::abs (step) < 0.05)
    {
        // Below 0.05 rad, short Taylor series replace cos and sin; at 0.05 the first dropped
        // cosine term is about 2e-11.
        const double step2 = step * step;
        cosStep = 1.0 - step2 * (0.5 - step2 / 24.0);
        sinStep = step * (1.0 - step2 * (1.0 / 6.0 - step2 / 120.0));
    }
    else
    {
        cosStep = std::cos (step);
        sinStep = std::sin (step);
    }
    const double c = cosPhase * cosStep - sinPhase * sinStep;
    const double s = sinPhase * cosStep + cosPhase * sinStep;
    // One Newton step toward radius 1: a squared radius of 1.001 gives a factor of 0.9995, pulling
    // rounding drift back at every step.
    const double norm = 1.5 - 0.5 * (c * c + s * s);
    cosPhase = c * norm;
    sinPhase = s * norm;
}

float softClip (float v) noexcept
{
    const float a = std::abs (v);
    if (a <= 0.92f)
        return v;
    // The magnitude never exceeds 1.1; values up to 0.92 pass unchanged.
    const float limited = 0.92f + 0.18f * std::tanh ((a - 0.92f) * 5.0f);
    return v < 0.0f ? -limited : limited;
}
} // namespace

void ReverbTank::prepare (double rate, const int (&delays48k)[kNumLines], double phase0, double phaseStep,
                          float rateMul0, float rateMulStep)
{
    sampleRate = (float)rate;
    rateScale = (float)(rate / 48000.0);
    const auto length = (std::size_t)std::max (8L, std::lround (rate));
    for (int i = 0; i < kNumLines; ++i)
    {
        auto& line = lines[i];
        line.buffer.assign (length, 0.0f);
        // E.g. 1000 samples at 48 kHz become 919 at 44.1 kHz.
        line.baseDelay = (float)std::lround (delays48k[i] * rate / 48000.0);
        line.startPhase = phase0 + i * phaseStep;
        line.modRateMul = rateMul0 + (float)i * rateMulStep;
    }
    reset();
}

void ReverbTank::reset() noexcept
{
    for (auto& line : lines)
    {
        std::fill (line.buffer.begin(), line.buffer.end(), 0.0f);
        line.writeIndex = 0;
        line.lowSplit.reset();
        line.highSplit.reset();
        line.modCos = std::cos (line.startPhase);
        line.modSin = std::sin (line.startPhase);
        line.cachedLength = -1;
    }
    cachedSizeScale = -1.0f;
}

void ReverbTank::updateDecay (Line& line, int length, const TankControls& c) const noexcept
{
    if (length == line.cachedLength && c.decaySec == line.cachedDecay && c.lowRatio == line.cachedLow &&
        c.highRatio == line.cachedHigh)
        return;
    line.cachedLength = length;
    line.cachedDecay = c.decaySec;
    line.cachedLow = c.lowRatio;
    line.cachedHigh = c.highRatio;

    // The gain falls 60 dB over decaySec: a 2400-sample line at 48 kHz (50 ms) with a 2 s decay
    // gets 10^-0.075, about 0.84. The decay is floored at 0.15 s and the gain is capped below 1.
    line.decayGain =
        std::min (0.9995f, std::pow (10.0f, -3.0f * (float)length / sampleRate / std::max (c.decaySec, 0.15f)));
    // Lows above a ratio of 1 are stretched further, so the longest setting reads as a long bass tail.
    const float lowRatio = c.lowRatio > 1.0f ? (c.lowRatio - 1.0f) * 1.9f + 1.0f : c.lowRatio;
    // After stretching, a ratio r gives lows a per-pass gain of decayGain^(1/r), which is r times
    // the decay time; a lowRatio of 1.5 becomes 1.95. A highRatio of 0.5 halves the highs' time.
    line.lowMul = std::pow (line.decayGain, 1.0f / lowRatio - 1.0f);
    line.highMul = std::pow (line.decayGain, 1.0f / c.highRatio - 1.0f);
}

float ReverbTank::process (float x, const TankControls& c) noexcept
{
    const int n = (int)lines[0].buffer.size();
    if (n == 0)
        return 0.0f;

    const float depthSamples = (c.character * 0.9f + 1.3f) * c.depth / 100.0f * rateScale;
    const double phaseStep = kPhaseTwoPi * c.modRate / sampleRate;

    if (c.sizeScale != cachedSizeScale)
    {
        cachedSizeScale = c.sizeScale;
        for (auto& line : lines)
            line.length = std::max (8, (int)std::lround (line.baseDelay * c.sizeScale));
    }

    float read[kNumLines];
    float sum = 0.0f;
    for (int i = 0; i < kNumLines; ++i)
    {
        auto& line = lines[i];
        rotate (line.modCos, line.modSin, phaseStep * line.modRateMul);
        const float delay = (float)line.modSin * depthSamples + line.baseDelay * c.sizeScale;
        // The read never comes closer than 8 samples to the write head, even when modulation
        // swings the delay down.
        read[i] = circular::readLagrange (line.buffer.data(), n, (double)line.writeIndex - std::max (8.0f, delay));
        sum += read[i];
    }

    float mixed[kNumLines];
    hadamard8 (read, mixed);

    const float inputGain = (c.character * 0.05f + 0.13f) * 0.125f;
    for (int i = 0; i < kNumLines; ++i)
    {
        auto& line = lines[i];
        updateDecay (line, line.length, c);

        float v = mixed[i] * line.decayGain;
        // The input minus its high-passed part is the band below 200 Hz; adding it times lowMul -
        // 1 scales that band by lowMul.
        const float belowLow = v - line.lowSplit.process (v, 200.0f, sampleRate);
        v += belowLow * (line.lowMul - 1.0f);
        const float aboveHigh = line.highSplit.process (v, 2500.0f, sampleRate);
        v += aboveHigh * (line.highMul - 1.0f) + inputGain * x;

        line.buffer[(std::size_t)line.writeIndex] = softClip (v);
        if (++line.writeIndex >= n)
            line.writeIndex = 0;
    }
    // The sum is of the reads taken before this sample's writes.
    return 2.828427f * sum;
}
} // namespace ulka
