#include "engine/voice/Oscillator.h"
#include "engine/voice/PolyBlep.h"
#include "engine/voice/WavetableBank.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
using ulka::Oscillator;
using ulka::test::toneMagnitude;

constexpr double kPi = 3.14159265358979323846;

// One second of an oscillator after a settling second (the triangle's
// integrator needs it), so every whole-hertz tone falls on a bin.
std::vector<float> render (float sampleRate, float hz, int wave, float shape, int count = -1)
{
    Oscillator osc;
    osc.sampleRate = sampleRate;
    const int n = count > 0 ? count : (int)sampleRate;
    for (int i = 0; i < n; ++i)
        osc.tick (hz, wave, shape, 0.0f);
    std::vector<float> out ((size_t)n);
    for (auto& v : out)
        v = osc.tick (hz, wave, shape, 0.0f);
    return out;
}

double harmonic (const std::vector<float>& x, double hz, double sampleRate)
{
    return toneMagnitude (x.data(), x.size(), hz, sampleRate);
}

// Share of the signal's power that is not in harmonics 1..count of hz.
double powerOutsideHarmonics (const std::vector<float>& x, double hz, int count, double sampleRate)
{
    const double total = ulka::test::rms (x.data(), x.size());
    double inside = 0.0;
    for (int k = 1; k <= count; ++k)
    {
        const double m = harmonic (x, k * hz, sampleRate);
        inside += m * m / 2.0;
    }
    double mean = 0.0;
    for (float v : x)
        mean += v;
    mean /= (double)x.size();
    inside += mean * mean;
    return std::max (0.0, total * total - inside) / (total * total);
}

TEST (Oscillator, SawHarmonicsFallAsOneOverK)
{
    const auto x = render (48000.0f, 200.0f, Oscillator::saw, 0.5f);
    for (int k : {1, 2, 3, 5, 10})
        EXPECT_NEAR (harmonic (x, 200.0 * k, 48000.0) * k, 2.0 / kPi, 0.01) << k;
}

TEST (Oscillator, SawAliasesFarLessThanANaiveRamp)
{
    // 2750 Hz: the ninth harmonic folds back to 23250 Hz, the 17th to 1250 Hz.
    const float hz = 2750.0f;
    const auto x = render (48000.0f, hz, Oscillator::saw, 0.5f);
    std::vector<float> naive (x.size());
    for (size_t i = 0; i < naive.size(); ++i)
        naive[i] = (float)(2.0 * std::fmod ((i + 48000.0) * hz / 48000.0, 1.0) - 1.0);
    for (double alias : {1250.0, 4000.0, 6750.0})
    {
        const double blep = harmonic (x, alias, 48000.0);
        const double plain = harmonic (naive, alias, 48000.0);
        EXPECT_LT (blep, plain * 0.25) << alias;
    }
}

TEST (Oscillator, LowSawIsAStaircaseOf256Steps)
{
    // At 50 Hz the 256th harmonic (12.8 kHz) is taken out, its neighbours stay.
    const auto x = render (48000.0f, 50.0f, Oscillator::saw, 0.5f);
    const double h255 = harmonic (x, 50.0 * 255, 48000.0);
    const double h256 = harmonic (x, 50.0 * 256, 48000.0);
    const double h257 = harmonic (x, 50.0 * 257, 48000.0);
    EXPECT_LT (h256, 0.05 * h255);
    EXPECT_GT (h257, 0.5 * h255);
}

TEST (Oscillator, FasterSawLosesItsStaircase)
{
    // Above about 84 Hz at 48 kHz the 256th harmonic lies too close to half the
    // rate for the staircase; at 90 Hz it is in the signal like its neighbours.
    const auto x = render (48000.0f, 90.0f, Oscillator::saw, 0.5f);
    EXPECT_GT (harmonic (x, 90.0 * 256, 48000.0), 0.9 * harmonic (x, 90.0 * 255, 48000.0));
}

struct WidthCase
{
    float shape;
    float width;
};

TEST (Oscillator, PulseWidthFollowsTheShapeIn256Steps)
{
    const WidthCase cases[] = {{0.5f, 0.5f}, {0.0f, 13.0f / 256.0f}, {1.0f, 243.0f / 256.0f}, {0.25f, 70.0f / 256.0f}};
    for (const auto& c : cases)
    {
        EXPECT_EQ (Oscillator::pulseWidth (c.shape), c.width) << c.shape;
        // The pulse's mean is 2w - 1; its harmonic k is 4 |sin(pi k w)| / (pi k).
        const auto x = render (48000.0f, 100.0f, Oscillator::pulse, c.shape);
        double mean = 0.0;
        for (float v : x)
            mean += v;
        mean /= (double)x.size();
        EXPECT_NEAR (mean, 2.0 * c.width - 1.0, 0.002) << c.shape;
        for (int k : {1, 2, 3})
            EXPECT_NEAR (harmonic (x, 100.0 * k, 48000.0), 4.0 * std::abs (std::sin (kPi * k * c.width)) / (kPi * k),
                         0.01)
                << c.shape << " harmonic " << k;
    }
}

TEST (Oscillator, TriangleHasOddHarmonicsFallingAsOneOverKSquared)
{
    const auto x = render (48000.0f, 500.0f, Oscillator::triangle, 0.5f);
    const double h1 = harmonic (x, 500.0, 48000.0);
    EXPECT_NEAR (h1, 8.0 / (kPi * kPi), 0.02);
    EXPECT_NEAR (harmonic (x, 1500.0, 48000.0) / h1, 1.0 / 9.0, 0.01);
    EXPECT_NEAR (harmonic (x, 2500.0, 48000.0) / h1, 1.0 / 25.0, 0.005);
    EXPECT_LT (harmonic (x, 1000.0, 48000.0), 0.002);
    EXPECT_LT (harmonic (x, 2000.0, 48000.0), 0.002);
}

TEST (Oscillator, LowTriangleIsAStaircaseToo)
{
    // A smooth triangle's 255th and 257th harmonics are tiny (8 / (pi k)^2);
    // the steps of a low triangle put clear tones there.
    const auto low = render (48000.0f, 50.0f, Oscillator::triangle, 0.5f);
    for (int k : {255, 257})
        EXPECT_GT (harmonic (low, 50.0 * k, 48000.0), 100.0 * 8.0 / (kPi * kPi * k * k)) << k;
    // Above the staircase's limit only the smooth series is left.
    const auto high = render (48000.0f, 90.0f, Oscillator::triangle, 0.5f);
    EXPECT_LT (harmonic (high, 90.0 * 255, 48000.0), 10.0 * 8.0 / (kPi * kPi * 255 * 255));
}

TEST (Oscillator, SineIsPure)
{
    const auto x = render (48000.0f, 1000.0f, Oscillator::sine, 0.5f);
    EXPECT_NEAR (harmonic (x, 1000.0, 48000.0), 1.0, 1e-3);
    EXPECT_LT (powerOutsideHarmonics (x, 1000.0, 1, 48000.0), 1e-6);
}

TEST (Oscillator, WavetableKeepsEveryHarmonicBelowHalfTheRate)
{
    // "Digi" frame 0 is a square's odd series over 1024 harmonics. At 1900 Hz
    // and 48 kHz the level with 8 harmonics plays, so nothing folds back.
    const auto x = render (48000.0f, 1900.0f, 7, 0.0f);
    EXPECT_LT (powerOutsideHarmonics (x, 1900.0, 8, 48000.0), 1e-4);
    EXPECT_NEAR (harmonic (x, 3 * 1900.0, 48000.0) / harmonic (x, 1900.0, 48000.0), 1.0 / 3.0, 0.01);
    EXPECT_NEAR (harmonic (x, 7 * 1900.0, 48000.0) / harmonic (x, 1900.0, 48000.0), 1.0 / 7.0, 0.01);
}

TEST (Oscillator, WavetableFramesBlendWithTheShape)
{
    // "Digi" frame 0 has only odd harmonics, frame 1 has even ones too; halfway
    // between them (shape 1/14) the second harmonic is half of frame 1's.
    const auto f0 = render (48000.0f, 200.0f, 7, 0.0f);
    const auto f1 = render (48000.0f, 200.0f, 7, 1.0f / 7.0f);
    const auto mid = render (48000.0f, 200.0f, 7, 0.5f / 7.0f);
    const double h2 = harmonic (f1, 400.0, 48000.0);
    EXPECT_LT (harmonic (f0, 400.0, 48000.0), 1e-4);
    EXPECT_GT (h2, 0.01);
    EXPECT_NEAR (harmonic (mid, 400.0, 48000.0), 0.5 * h2, 0.05 * h2);
}

struct LevelCase
{
    float sampleRate;
    float hz;
    int level;
};

TEST (Oscillator, WavetableLevelFollowsThePitch)
{
    const LevelCase cases[] = {
        {192000.0f, 100.0f, 1},  {192000.0f, 1000.0f, 4},  {192000.0f, 93.75f, 0}, {48000.0f, 23.4375f, 0},
        {48000.0f, 20000.0f, 9}, {48000.0f, 150000.0f, 9}, {96000.0f, 3000.0f, 6},
    };
    for (const auto& c : cases)
        EXPECT_EQ (Oscillator::wavetableLevel (c.hz / c.sampleRate), c.level) << c.hz << " at " << c.sampleRate;
}

TEST (Oscillator, PhaseModulationShiftsTheOutputButNotTheWraps)
{
    Oscillator plain, shifted;
    plain.sampleRate = shifted.sampleRate = 48000.0f;
    std::vector<float> a, b;
    for (int i = 0; i < 2000; ++i)
    {
        a.push_back (plain.tick (750.0f, Oscillator::sine, 0.5f, 0.0f)); // 64 samples a cycle
        b.push_back (shifted.tick (750.0f, Oscillator::sine, 0.5f, 0.25f));
        ASSERT_EQ (plain.wrapped, shifted.wrapped) << i;
        ASSERT_EQ (plain.phase, shifted.phase) << i;
    }
    for (size_t i = 0; i + 16 < a.size(); ++i)
        EXPECT_NEAR (b[i], a[i + 16], 1e-4f) << i;
}

TEST (Oscillator, WrapsOncePerCycle)
{
    Oscillator osc;
    osc.sampleRate = 48000.0f;
    int wraps = 0;
    for (int i = 0; i < 48000; ++i)
    {
        osc.tick (750.0f, Oscillator::saw, 0.5f, 0.0f);
        if (osc.wrapped)
        {
            ++wraps;
            EXPECT_EQ ((i + 1) % 64, 0) << i;
        }
    }
    EXPECT_EQ (wraps, 750);
}

TEST (Oscillator, StaysInsideItsTablesAtAnyPitchWaveAndShape)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float pitches[] = {48000.0f, 100000.0f, 1.0e9f, -300.0f, -1.0e7f, nan, inf};
    const float shapes[] = {-3.0f, 0.0f, 1.0f, 7.5f, nan};
    const float phaseMods[] = {0.0f, 3.7f, -12.25f, -1e-9f, nan};
    for (int wave = -2; wave < 10; ++wave)
        for (float hz : pitches)
            for (float shape : shapes)
                for (float pm : phaseMods)
                {
                    Oscillator osc;
                    osc.sampleRate = 48000.0f;
                    for (int i = 0; i < 64; ++i)
                    {
                        osc.tick (hz, wave, shape, pm);
                        ASSERT_GE (osc.phase, 0.0f);
                        ASSERT_LT (osc.phase, 1.0f);
                    }
                    if (std::isfinite (hz) && std::isfinite (pm) && wave >= 4)
                    {
                        EXPECT_TRUE (std::isfinite (osc.tick (hz, wave, shape, pm))) << wave << " " << hz;
                    }
                }
}

TEST (PolyBlep, CorrectsOnlyWithinOneStepOfTheEdge)
{
    EXPECT_EQ (ulka::polyBlep (0.5f, 0.01f), 0.0f);
    EXPECT_FLOAT_EQ (ulka::polyBlep (0.0f, 0.01f), -1.0f);
    EXPECT_NEAR (ulka::polyBlep (0.999999f, 0.01f), 1.0f, 1e-3f);
    EXPECT_EQ (ulka::bandLimitedSaw (0.3f, 0.002f, 256.0f), 0.0f); // 256 x 0.002 > 0.45
}

// Runs of sub-samples give the floats, phases and wrap flags of one tick per
// sub-sample, for low notes (full staircase), high ones (none) and the edge.
TEST (Oscillator, RunsMatchSingleTicksBitForBit)
{
    ulka::WavetableBank::prepare();
    const float frequencies[] = {27.5f, 440.0f, 337.5f, 3000.0f, 47000.0f};
    const int waves[] = {Oscillator::saw, Oscillator::pulse, Oscillator::sine, Oscillator::firstWavetable, -3, 12};
    for (int wave : waves)
        for (float hz : frequencies)
            for (int count : {1, 2, 4})
            {
                Oscillator single, runs;
                single.sampleRate = runs.sampleRate = 192000.0f;
                single.phase = runs.phase = 0.37f;
                for (int call = 0; call < 500; ++call)
                {
                    float out[4];
                    runs.tickRun (hz, wave, 0.4f, count, out);
                    for (int k = 0; k < count; ++k)
                    {
                        const float expected = single.tick (hz, wave, 0.4f, 0.0f);
                        ASSERT_EQ (std::memcmp (&expected, &out[k], sizeof expected), 0)
                            << "wave " << wave << " at " << hz << " Hz, call " << call << " sub-sample " << k;
                    }
                    ASSERT_EQ (single.phase, runs.phase);
                    ASSERT_EQ (single.wrapped, runs.wrapped);
                }
            }
}
// Whole chunks, several oscillators at once, each host sample at its own
// frequency and shape, give what one tick per sub-sample gives: saws next to
// other waves, frequencies moving across the staircase's limit and up to
// half the rate, chunks of every length a voice uses.
TEST (Oscillator, ChunksOfSeveralOscillatorsMatchSingleTicksBitForBit)
{
    ulka::WavetableBank::prepare();
    const std::vector<std::vector<int>> waveSets = {
        {Oscillator::saw},
        {Oscillator::saw, Oscillator::saw},
        {Oscillator::pulse, Oscillator::saw, Oscillator::sine},
        {Oscillator::saw, Oscillator::firstWavetable + 2, Oscillator::saw, Oscillator::triangle},
        {Oscillator::saw, Oscillator::saw, Oscillator::saw, Oscillator::saw}};
    for (const auto& waves : waveSets)
        for (int factor : {1, 2, 4})
            for (int numSamples : {1, 3, 7, 32})
            {
                const int n = (int)waves.size();
                const float rate = 48000.0f * (float)factor;
                Oscillator single[4], chunked[4];
                for (int i = 0; i < n; ++i)
                {
                    single[i].sampleRate = chunked[i].sampleRate = rate;
                    single[i].phase = chunked[i].phase = 0.13f + 0.21f * (float)i;
                }
                for (int call = 0; call < 40; ++call)
                {
                    float frequencies[4][32], shapes[4][32], outs[4][Oscillator::kMaxRun];
                    for (int i = 0; i < n; ++i)
                        for (int j = 0; j < numSamples; ++j)
                        {
                            // Glides from a low note past the staircase's limit to half the rate.
                            const float sweep = (float)((call * numSamples + j) % 97) / 96.0f;
                            frequencies[i][j] =
                                std::min (20.0f * std::pow (1300.0f, sweep) * (1.0f + 0.01f * (float)i), 0.5f * rate);
                            shapes[i][j] = sweep;
                        }
                    Oscillator* oscillators[4] = {&chunked[0], &chunked[1], &chunked[2], &chunked[3]};
                    const float* frequencyRows[4] = {frequencies[0], frequencies[1], frequencies[2], frequencies[3]};
                    const float* shapeRows[4] = {shapes[0], shapes[1], shapes[2], shapes[3]};
                    float* outRows[4] = {outs[0], outs[1], outs[2], outs[3]};
                    Oscillator::runChunks (oscillators, n, waves.data(), frequencyRows, shapeRows, numSamples, factor,
                                           outRows);
                    for (int i = 0; i < n; ++i)
                    {
                        for (int j = 0; j < numSamples; ++j)
                            for (int k = 0; k < factor; ++k)
                            {
                                const float expected =
                                    single[i].tick (frequencies[i][j], waves[(size_t)i], shapes[i][j], 0.0f);
                                ASSERT_EQ (std::memcmp (&expected, &outs[i][j * factor + k], sizeof expected), 0)
                                    << "oscillator " << i << " wave " << waves[(size_t)i] << " factor " << factor
                                    << " chunk of " << numSamples << ", call " << call << " sample " << j << "." << k;
                            }
                        ASSERT_EQ (single[i].phase, chunked[i].phase);
                        ASSERT_EQ (single[i].wrapped, chunked[i].wrapped);
                    }
                }
            }
}
} // namespace
