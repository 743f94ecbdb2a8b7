/*
 * Measures VoiceFilter from outside: gain at DC and at chosen frequencies, resonance peaking and
 * self-oscillation, exact silence, the range a cutoff is held to, when the coefficient is
 * recomputed, and what reset clears. gainAt and dcGain each build a fresh filter and let it
 * settle. gainAt then reads a sine's magnitude with toneMagnitude, and dcGain reads the last
 * output for a constant input. Both divide by the small input level.
 */
#include "engine/voice/VoiceFilter.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
using ulka::VoiceFilter;
using ulka::test::toneMagnitude;

constexpr double kPi = 3.14159265358979323846;
constexpr float kRate = 48000.0f;
// Small enough that the stages' bending does not count.
constexpr float kAmplitude = 0.01f;

// reset runs after the rate is set, so the filter starts cleared with lastCutoff at -1.
VoiceFilter makeFilter (float sampleRate = kRate)
{
    VoiceFilter f;
    f.sampleRate = sampleRate;
    f.reset();
    return f;
}

// Gain for a sine of hz through the filter, measured after it settled.
double gainAt (double hz, float cutoff, float resonance, int mode)
{
    auto f = makeFilter();
    // One second at 48 kHz to settle and one to measure, so a 1000 Hz tone fills the window with
    // 1000 whole cycles.
    const int settle = 48000, measure = 48000;
    std::vector<float> out ((size_t)measure);
    for (int i = 0; i < settle + measure; ++i)
    {
        const float x = kAmplitude * (float)std::sin (2.0 * kPi * hz * i / kRate);
        const float y = f.process (x, cutoff, resonance, mode);
        if (i >= settle)
            out[(size_t)(i - settle)] = y;
    }
    return toneMagnitude (out.data(), out.size(), hz, kRate) / kAmplitude;
}

double dcGain (float cutoff, float resonance, int mode)
{
    auto f = makeFilter();
    float y = 0.0f;
    // Two seconds of constant input; the result is the final output over the input.
    for (int i = 0; i < 96000; ++i)
        y = f.process (kAmplitude, cutoff, resonance, mode);
    return y / kAmplitude;
}

struct GainCase
{
    int mode;
    float resonance;
    double expected;
};

TEST (VoiceFilter, DcGain)
{
    // The chain input is the signal scaled by 1.2058823; resonance feeds back
    // the low-pass output against it and lowers the pass band.
    const GainCase cases[] = {
        {0, 0.0f, 1.2058823},
        {0, 0.5f, 1.2058823 / (1.0 + 2.2)},
        {0, 0.2f, 1.2058823 / (1.0 + 0.88)},
        {7, 0.0f, 1.2058823}, // unknown modes are "LP 24"
        {1, 0.0f, 0.0},
        {2, 0.5f, 0.0},
        {3, 0.5f, 0.0},
    };
    // The two resonant denominators, 2.2 and 0.88, are each 4.4 times their resonance. Modes 1, 2
    // and 3 pass no DC at all.
    for (const auto& c : cases)
        EXPECT_NEAR (dcGain (1000.0f, c.resonance, c.mode), c.expected, 0.002) << c.mode << " res " << c.resonance;
}

TEST (VoiceFilter, ResponseAtCutoff)
{
    // Without resonance every one-pole stage is 3 dB down at the cutoff: four
    // of them for "LP 24", two high-pass stages for "HP 12".
    for (float cutoff : {200.0f, 1000.0f, 5000.0f})
    {
        // Four stages at 1/sqrt(2) each leave 0.25 of the scaled input, and two stages leave 0.5.
        EXPECT_NEAR (gainAt (cutoff, cutoff, 0.0f, 0), 1.2058823 * 0.25, 0.004) << cutoff;
        EXPECT_NEAR (gainAt (cutoff, cutoff, 0.0f, 3), 1.2058823 * 0.5, 0.006) << cutoff;
    }
    // An octave above the cutoff "LP 24" is far down, "HP 12" near its pass band.
    EXPECT_LT (gainAt (8000.0, 1000.0f, 0.0f, 0), 0.01);
    EXPECT_GT (gainAt (8000.0, 1000.0f, 0.0f, 3), 1.1);
    // The band passes peak near the cutoff.
    EXPECT_GT (gainAt (1000.0, 1000.0f, 0.0f, 1), 3.0 * gainAt (100.0, 1000.0f, 0.0f, 1));
    EXPECT_GT (gainAt (1000.0, 1000.0f, 0.0f, 1), 3.0 * gainAt (10000.0, 1000.0f, 0.0f, 1));
}

TEST (VoiceFilter, ResonanceLiftsTheCutoff)
{
    // Dividing by the DC gain at the same resonance removes the lowered pass band, so the ratio
    // isolates the peak at the cutoff.
    EXPECT_GT (gainAt (1000.0, 1000.0f, 0.8f, 0) / dcGain (1000.0f, 0.8f, 0), 2.0);
}

TEST (VoiceFilter, FullResonanceSelfOscillatesNearTheCutoff)
{
    for (float cutoff : {500.0f, 1000.0f, 2000.0f})
    {
        auto f = makeFilter();
        f.process (0.1f, cutoff, 1.0f, 0); // one impulse, then silence
        std::vector<float> out (48000);
        // The first second lets the ringing build or settle; only the second second is measured.
        for (int i = 0; i < 48000; ++i)
            f.process (0.0f, cutoff, 1.0f, 0);
        for (auto& v : out)
            v = f.process (0.0f, cutoff, 1.0f, 0);
        EXPECT_GT (ulka::test::rms (out.data(), out.size()), 0.05) << cutoff;

        double best = 0.0, bestHz = 0.0;
        // Scans in 1 Hz steps from half to one and a half times the cutoff for the strongest
        // component, which must lie within 10 % of the cutoff.
        for (double hz = 0.5 * cutoff; hz <= 1.5 * cutoff; hz += 1.0)
        {
            const double m = toneMagnitude (out.data(), out.size(), hz, kRate);
            if (m > best)
            {
                best = m;
                bestHz = hz;
            }
        }
        EXPECT_NEAR (bestHz, cutoff, 0.1 * cutoff);
    }

    // Below full resonance the ringing dies away.
    auto f = makeFilter();
    f.process (0.1f, 1000.0f, 0.6f, 0);
    float last = 1.0f;
    for (int i = 0; i < 48000; ++i)
        last = f.process (0.0f, 1000.0f, 0.6f, 0);
    EXPECT_LT (std::abs (last), 1e-6f);
}

TEST (VoiceFilter, SilenceInSilenceOutAtAnyResonance)
{
    // Exact zero is required: with zero input and cleared state, no mode or resonance may produce
    // any output.
    for (int mode = 0; mode < 4; ++mode)
        for (float res : {0.0f, 0.5f, 1.0f})
        {
            auto f = makeFilter();
            for (int i = 0; i < 1000; ++i)
                ASSERT_EQ (f.process (0.0f, 1000.0f, res, mode), 0.0f);
        }
}

struct CutoffCase
{
    float sampleRate;
    float cutoff;
    float used;
};

TEST (VoiceFilter, CutoffIsHeldToItsRange)
{
    // NaN, zero and negative cutoffs all land on the same floor. In these cases the ceiling drops
    // at 16 kHz but is the same at 48 and 192 kHz.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const CutoffCase cases[] = {
        {48000.0f, 0.0f, 5.0417f},      {48000.0f, -50.0f, 5.0417f},   {48000.0f, nan, 5.0417f},
        {48000.0f, 20000.0f, 17646.0f}, {16000.0f, 20000.0f, 7840.0f}, {192000.0f, 1.0e6f, 17646.0f},
        {48000.0f, 440.0f, 440.0f},
    };
    for (const auto& c : cases)
    {
        auto f = makeFilter (c.sampleRate);
        EXPECT_TRUE (std::isfinite (f.process (0.1f, c.cutoff, 0.5f, 0)));
        // lastCutoff records the cutoff the coefficient was made from, so it shows the held value;
        // the tolerance is relative to it.
        EXPECT_NEAR (f.lastCutoff, c.used, c.used * 2e-5f) << c.cutoff << " at " << c.sampleRate;
    }
}

TEST (VoiceFilter, CoefficientChangesOnlyWhenTheCutoffMovesMoreThanATenthOfAPercent)
{
    auto f = makeFilter();
    f.process (0.1f, 1000.0f, 0.2f, 0);
    const float g = f.g;

    // 1000.9 lies within 0.1 % (1 Hz) of 1000, so g and lastCutoff stay put; 999.1 is the same
    // distance below.
    f.process (0.1f, 1000.9f, 0.2f, 0);
    EXPECT_EQ (f.g, g);
    EXPECT_NEAR (f.lastCutoff, 1000.0f, 1e-3f);

    f.process (0.1f, 999.1f, 0.2f, 0);
    EXPECT_EQ (f.g, g);

    // 1001.2 is 1.2 Hz away, past the threshold, so g is recomputed and rises with the cutoff.
    f.process (0.1f, 1001.2f, 0.2f, 0);
    EXPECT_GT (f.g, g);
    EXPECT_NEAR (f.lastCutoff, 1001.2f, 1e-3f);

    // A slow sweep in steps of 0.05 % follows in steps of about 0.1 %.
    int updates = 0;
    float cutoff = 1001.2f, seen = f.lastCutoff;
    // A hundred steps of 0.05 % cross the threshold about every second step, hence 45 to 51
    // updates. The held cutoff may trail the target by at most 0.1 % plus a small margin.
    for (int i = 0; i < 100; ++i)
    {
        cutoff *= 1.0005f;
        f.process (0.1f, cutoff, 0.2f, 0);
        if (f.lastCutoff != seen)
        {
            ++updates;
            seen = f.lastCutoff;
        }
        EXPECT_LE (std::abs (cutoff - f.lastCutoff), f.lastCutoff * 0.001f + 1e-3f);
    }
    EXPECT_GE (updates, 45);
    EXPECT_LE (updates, 51);
}

TEST (VoiceFilter, ResetForgetsTheSignal)
{
    auto f = makeFilter();
    for (int i = 0; i < 100; ++i)
        f.process (0.5f, 800.0f, 0.9f, 0);
    // After a loud, resonant run, reset must clear the stages and set lastCutoff to -1, so a zero
    // input gives exactly zero.
    f.reset();
    EXPECT_EQ (f.lastCutoff, -1.0f);
    EXPECT_EQ (f.process (0.0f, 800.0f, 0.9f, 0), 0.0f);
}
} // namespace
