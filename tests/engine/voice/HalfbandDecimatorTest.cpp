#include "engine/voice/HalfbandDecimator.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
using ulka::HalfbandDecimator;

constexpr double kPi = 3.14159265358979323846;
constexpr double kHostRate = 48000.0;

HalfbandDecimator makeDecimator (int factor)
{
    HalfbandDecimator d;
    d.design();
    d.reset (factor);
    return d;
}

// Level at the host rate of a unit sine of hz fed at factor times the host
// rate, measured at the frequency it lands on after decimation.
double levelThrough (int factor, double hz)
{
    auto d = makeDecimator (factor);
    const double inRate = kHostRate * factor;
    double landed = std::fmod (hz, kHostRate);
    if (landed > kHostRate / 2)
        landed = kHostRate - landed;

    const int settle = 256, count = 48000;
    std::vector<float> out ((size_t)count);
    long long n = 0;
    for (int i = 0; i < settle + count; ++i)
    {
        float sub[4];
        for (int k = 0; k < factor; ++k, ++n)
            sub[k] = (float)std::sin (2.0 * kPi * hz * (double)n / inRate);
        const float y = d.decimate (sub);
        if (i >= settle)
            out[(size_t)(i - settle)] = y;
    }
    return ulka::test::toneMagnitude (out.data(), out.size(), landed, kHostRate);
}

struct BesselCase
{
    float x;
    float expected;
};

TEST (HalfbandDecimator, BesselI0)
{
    const BesselCase cases[] = {{0.0f, 1.0f}, {1.0f, 1.2660659f}, {6.0f, 67.234407f}, {8.0f, 427.56412f}};
    for (const auto& c : cases)
        EXPECT_NEAR (ulka::besselI0 (c.x), c.expected, c.expected * 1e-6f) << c.x;
}

TEST (HalfbandDecimator, TapsAreHalfBand)
{
    const auto d = makeDecimator (2);
    EXPECT_FLOAT_EQ (d.coef23[11], 0.5f);
    EXPECT_FLOAT_EQ (d.coef47[23], 0.5f);
    for (int k = 2; k <= 11; k += 2)
        EXPECT_NEAR (d.coef23[11 - k], 0.0f, 1e-9f);
    for (int n = 0; n < 23; ++n)
        EXPECT_EQ (d.coef23[n], d.coef23[22 - n]);
    for (int n = 0; n < 47; ++n)
        EXPECT_EQ (d.coef47[n], d.coef47[46 - n]);
}

TEST (HalfbandDecimator, ConstantSettlesAtOne)
{
    for (int factor : {2, 4})
    {
        auto d = makeDecimator (factor);
        const float ones[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        float y = 0.0f;
        for (int i = 0; i < 100; ++i)
            y = d.decimate (ones);
        EXPECT_NEAR (y, 1.0f, 2e-3f) << factor;
    }
}

struct BandCase
{
    int factor;
    double hz;      // at the oversampled rate
    double minimum; // level limits after decimation
    double maximum;
};

TEST (HalfbandDecimator, PassbandAndStopband)
{
    const BandCase cases[] = {
        // Pass band: the audible range comes through flat.
        {2, 1000.0, 0.999, 1.001},
        {2, 10000.0, 0.999, 1.001},
        {2, 18000.0, 0.99, 1.01},
        {4, 1000.0, 0.999, 1.001},
        {4, 10000.0, 0.999, 1.001},
        {4, 18000.0, 0.99, 1.01},
        // Stop band: what would fold back onto the audible range is removed.
        {2, 38000.0, 0.0, 1e-3},
        {2, 30000.0, 0.0, 3e-3},
        {4, 38000.0, 0.0, 1e-3},  // removed by the last stage
        {4, 86000.0, 0.0, 1e-3},  // removed by the first stage
        {4, 106000.0, 0.0, 1e-3}, // folds twice onto 10 kHz
        {4, 58000.0, 0.0, 1e-3},
    };
    for (const auto& c : cases)
    {
        const double level = levelThrough (c.factor, c.hz);
        EXPECT_GE (level, c.minimum) << "factor " << c.factor << " at " << c.hz;
        EXPECT_LE (level, c.maximum) << "factor " << c.factor << " at " << c.hz;
    }
}

TEST (HalfbandDecimator, FactorOnePassesTheFirstSample)
{
    auto d = makeDecimator (1);
    const float sub[4] = {0.3f, 0.9f, -0.4f, 0.1f};
    EXPECT_EQ (d.decimate (sub), 0.3f);
}

TEST (HalfbandDecimator, ResetClearsTheHistories)
{
    auto d = makeDecimator (4);
    const float loud[4] = {1.0f, -1.0f, 0.5f, 0.7f};
    for (int i = 0; i < 50; ++i)
        d.decimate (loud);
    d.reset (2);
    EXPECT_EQ (d.factor, 2);
    const float silent[4] = {};
    for (int i = 0; i < 40; ++i)
        ASSERT_EQ (d.decimate (silent), 0.0f) << i;

    d.reset (3); // not a factor: held to the ones there are
    EXPECT_EQ (d.factor, 2);
}

// A run of host samples gives the very floats of one call per sample, and
// leaves the histories as those calls would, whatever the run lengths.
TEST (HalfbandDecimator, RunsMatchOneCallPerSampleBitForBit)
{
    const int runLengths[] = {1, 3, 32, 7, 0, 4, 32, 5, 32, 2};
    for (int factor : {1, 2, 4})
    {
        auto single = makeDecimator (factor);
        auto runs = makeDecimator (factor);
        uint32_t seed = 12345u;
        for (int length : runLengths)
        {
            std::vector<float> sub ((size_t)(length * factor) + 1);
            for (auto& x : sub)
            {
                seed = seed * 1664525u + 1013904223u;
                x = (float)(int32_t)seed * 4.656612873e-10f;
            }
            std::vector<float> out ((size_t)length + 1, -7.0f);
            runs.decimateRun (sub.data(), length, out.data());
            for (int j = 0; j < length; ++j)
            {
                const float expected = single.decimate (sub.data() + j * factor);
                ASSERT_EQ (std::memcmp (&expected, &out[(size_t)j], sizeof expected), 0)
                    << "factor " << factor << " run " << length << " sample " << j;
            }
            EXPECT_EQ (out[(size_t)length], -7.0f) << "wrote past the run";
        }
    }
}
} // namespace
