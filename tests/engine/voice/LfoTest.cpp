/*
 * Checks the Lfo by ticking it one sample at a time with a rate in hertz and a wave number (0
 * sine, 1 triangle, 2 square, 3 sample-and-hold; other numbers are expected to sound like the
 * sine), then reading its output and its public phase and fadeGain. The sample counts assume 48
 * kHz: 750 Hz gives 48000 / 750 = 64 samples a cycle.
 */
#include "engine/voice/Lfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
using ulka::Lfo;

// Ticks the same Lfo count times at one rate and wave and returns the outputs in order; the Lfo is
// taken by reference, so its state carries on to the caller.
std::vector<float> run (Lfo& lfo, float rate, int wave, int count)
{
    std::vector<float> out ((size_t)count);
    for (auto& v : out)
        v = lfo.tick (rate, wave);
    return out;
}

TEST (Lfo, SquareFlipsAtHalfCycleToTheSample)
{
    Lfo lfo;
    const auto out = run (lfo, 750.0f, 2, 640); // 64 samples per cycle
    for (int i = 0; i < 640; ++i)
        EXPECT_EQ (out[(size_t)i], (i % 64) < 32 ? 1.0f : -1.0f) << i;
}

TEST (Lfo, TriangleAndSineFollowThePhase)
{
    Lfo tri, sine;
    // 480 Hz gives 100 samples a cycle, so samples 25, 50 and 75 are the quarter, half and
    // three-quarter points: the triangle starts at -1 and peaks at the half, the sine starts at 0
    // and peaks at the quarter.
    const auto t = run (tri, 480.0f, 1, 100);
    const auto s = run (sine, 480.0f, 0, 100);
    EXPECT_NEAR (t[0], -1.0f, 1e-5f);
    EXPECT_NEAR (t[25], 0.0f, 1e-4f);
    EXPECT_NEAR (t[50], 1.0f, 1e-4f);
    EXPECT_NEAR (t[75], 0.0f, 1e-4f);
    EXPECT_NEAR (s[0], 0.0f, 1e-5f);
    EXPECT_NEAR (s[25], 1.0f, 1e-4f);
    EXPECT_NEAR (s[75], -1.0f, 1e-4f);
}

TEST (Lfo, UnknownWaveIsASine)
{
    Lfo a, b;
    EXPECT_EQ (run (a, 3.0f, 9, 500), run (b, 3.0f, 0, 500));
}

TEST (Lfo, SampleAndHoldChangesOnlyWhenThePhaseWraps)
{
    Lfo lfo;
    const auto out = run (lfo, 375.0f, 3, 12800); // 128 samples per cycle
    // 128 samples a cycle over 12800 samples gives 100 wraps; the bound of 95 changes leaves room
    // for a few wraps whose held value comes out the same.
    EXPECT_EQ (out[0], 0.0f);
    int changes = 0;
    for (size_t i = 1; i < out.size(); ++i)
    {
        EXPECT_GE (out[i], -1.0f);
        EXPECT_LT (out[i], 1.0f);
        if (out[i] != out[i - 1])
        {
            ++changes;
            EXPECT_EQ (i % 128, 0u) << i;
        }
    }
    EXPECT_GE (changes, 95);
}

TEST (Lfo, DelayFadesInOverItsTime)
{
    Lfo lfo;
    lfo.startFade (0.5f);
    int n = 0;
    float last = -1.0f;
    // The cap on n makes a fade that never reaches 1 fail instead of hanging; a 0.5 s fade at 48
    // kHz is about 24000 samples.
    while (lfo.fadeGain < 1.0f && n < 100000)
    {
        const float out = lfo.tick (1.0f, 2); // square: the output is the fade
        EXPECT_GT (out, last);
        last = out;
        ++n;
    }
    EXPECT_NEAR (n, 24000, 2);

    // A fade time of zero must bring the gain to 1 on the very next tick.
    lfo.startFade (0.0f);
    lfo.tick (1.0f, 2);
    EXPECT_EQ (lfo.fadeGain, 1.0f);
}

TEST (Lfo, PhaseStaysInsideOneCycleAtAnyRate)
{
    // Rates at and past the sample rate, negative, NaN and infinite: every wave must keep the
    // phase in [0, 1) and the output finite.
    const float rates[] = {47999.0f,
                           48000.0f,
                           150000.0f,
                           1.0e9f,
                           -5.0f,
                           -250000.0f,
                           std::numeric_limits<float>::quiet_NaN(),
                           std::numeric_limits<float>::infinity()};
    for (float rate : rates)
    {
        for (int wave = 0; wave < 4; ++wave)
        {
            Lfo lfo;
            for (int i = 0; i < 1000; ++i)
            {
                const float out = lfo.tick (rate, wave);
                ASSERT_TRUE (std::isfinite (out)) << rate;
                ASSERT_GE (lfo.phase, 0.0f) << rate;
                ASSERT_LT (lfo.phase, 1.0f) << rate;
            }
        }
    }
}
} // namespace
