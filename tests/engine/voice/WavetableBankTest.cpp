/*
 * Checks the shared wavetable bank and the FFT it is built with. The FFT test compares the inverse
 * transform with a direct sum of complex exponentials, and checks that a forward-then-inverse
 * round trip returns the input scaled by N. The bank tests read frames from the instance returned
 * by get() and measure single harmonics with harmonicOf. They check peak normalisation per frame,
 * the band limit of each level, selected ratios between harmonics, and the formant peak of table
 * 0. A final test checks that rendering into a fresh buffer reproduces the bank byte for byte.
 */
#include "engine/voice/Fft.h"
#include "engine/voice/WavetableBank.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
using ulka::WavetableBank;

// Measures harmonic k of one frame. The frame length is passed as the rate, so a frequency of k
// means k cycles per frame, which is exactly harmonic k.
double harmonicOf (const float* frame, int k)
{
    return ulka::test::toneMagnitude (frame, WavetableBank::kSize, k, WavetableBank::kSize);
}

TEST (Fft, InverseMatchesDirectSummation)
{
    // n = 64 = 2^6 matches the order 6 passed to fft. With the last argument true, the result must
    // equal the direct sum below with the positive kernel exp(+2πi·k·t/n).
    constexpr int n = 64;
    std::vector<std::complex<double>> bins (n);
    // Irregular complex values in every bin, so a wrong bin index or a wrong sign would change the
    // result.
    for (int k = 0; k < n; ++k)
        bins[(size_t)k] = {std::sin (0.37 * k + 1.0), std::cos (1.3 * k * k)};
    auto transformed = bins;
    ulka::fft (transformed.data(), 6, true);
    for (int t = 0; t < n; ++t)
    {
        std::complex<double> sum;
        for (int k = 0; k < n; ++k)
            sum += bins[(size_t)k] * std::polar (1.0, 2.0 * 3.14159265358979323846 * k * t / n);
        EXPECT_NEAR (std::abs (transformed[(size_t)t] - sum), 0.0, 1e-9) << t;
    }

    // Forward then inverse gives N times the input.
    auto roundTrip = bins;
    ulka::fft (roundTrip.data(), 6, false);
    ulka::fft (roundTrip.data(), 6, true);
    for (int k = 0; k < n; ++k)
        EXPECT_NEAR (std::abs (roundTrip[(size_t)k] / (double)n - bins[(size_t)k]), 0.0, 1e-12);
}

TEST (WavetableBank, IsBuiltOnceAndShared)
{
    WavetableBank::prepare();
    const auto* first = &WavetableBank::get();
    EXPECT_EQ (&WavetableBank::get(), first);
    // The first frame's storage must start on a 32-byte boundary.
    EXPECT_EQ (reinterpret_cast<std::uintptr_t> (first->frame (0, 0, 0)) % 32, 0u);
}

TEST (WavetableBank, EveryLevelIsScaledByItsFramesFullPeak)
{
    const auto& bank = WavetableBank::get();
    for (int t = 0; t < WavetableBank::kTables; ++t)
        for (int j = 0; j < WavetableBank::kFrames; ++j)
        {
            const float* full = bank.frame (t, j, 0);
            // Level 0 of every frame of every table must peak at 1 within 1e-6.
            EXPECT_NEAR (ulka::test::peak (full, WavetableBank::kSize), 1.0f, 1e-6f) << t << "/" << j;
            // The fundamental has the same strength at every level.
            const double h1 = harmonicOf (full, 1);
            // Each higher level drops upper harmonics but must keep harmonic 1 within 1e-5 of
            // level 0. This only holds if every level uses the level-0 scale factor rather than
            // its own peak.
            for (int k = 1; k < WavetableBank::kLevels; ++k)
                EXPECT_NEAR (harmonicOf (bank.frame (t, j, k), 1), h1, 1e-5) << t << "/" << j << " level " << k;
        }
}

TEST (WavetableBank, LevelKKeepsOnlyTheFirst1024ShiftedByKHarmonics)
{
    // "Digi" frame 4 has every harmonic up to 1024, loud on the even ones.
    const auto& bank = WavetableBank::get();
    for (int k = 1; k < WavetableBank::kLevels; ++k)
    {
        const float* frame = bank.frame (3, 4, k);
        // top = 1024 >> k, so level 1 keeps up to 512, level 2 up to 256, and so on. top must be
        // present, and both the next odd and the next even harmonic must be gone.
        const int top = 1024 >> k;
        EXPECT_GT (harmonicOf (frame, top), 1e-4) << "level " << k;
        EXPECT_LT (harmonicOf (frame, top + 1), 1e-6) << "level " << k;
        EXPECT_LT (harmonicOf (frame, top + 2), 1e-6) << "level " << k;
    }
}

// One expected ratio between two harmonic magnitudes of a level-0 frame. A ratio of 0 means
// harmonicA must be absent.
struct SpectrumCase
{
    int table;
    int frame;
    int harmonicA;
    int harmonicB;
    double ratio; // |A| / |B|
};

TEST (WavetableBank, FramesHoldTheirSpectra)
{
    // −6 dB as an amplitude factor, about 0.501.
    const double drawbar6 = std::pow (10.0, -6.0 / 20.0);
    const SpectrumCase cases[] = {
        {3, 0, 3, 1, 1.0 / 3.0},                    // "Digi" 0: a square's odd series
        {3, 0, 2, 1, 0.0},       {3, 5, 4, 1, 1.0}, // "Digi" 5: every fourth harmonic at full, the rest at a quarter
        {3, 5, 3, 1, 1.0 / 3.0}, {3, 5, 8, 4, 0.5},
        {2, 0, 2, 1, 0.0},      // "Organ" 0: one drawbar, a sine
        {2, 1, 2, 1, 1.0},      // "Organ" 1: fundamental and second harmonic
        {2, 6, 3, 1, drawbar6}, // "Organ" 6: second drawbar at 6 feeds harmonic 3
        {2, 7, 16, 1, 1.0},      {1, 0, 2, 1, 0.6 * std::exp (-std::pow ((2 - 1) / 1.5, 2)) / (0.8 + 0.6)}, // "Bell" 0
    };
    const auto& bank = WavetableBank::get();
    for (const auto& c : cases)
    {
        const float* frame = bank.frame (c.table, c.frame, 0);
        // The tolerance is absolute on the ratio, 1e-4.
        EXPECT_NEAR (harmonicOf (frame, c.harmonicA) / harmonicOf (frame, c.harmonicB), c.ratio, 1e-4)
            << c.table << "/" << c.frame << " harmonics " << c.harmonicA << ":" << c.harmonicB;
    }
}

TEST (WavetableBank, VoxFramesPeakAtTheirFirstFormant)
{
    // Frame 0 ("a") has F1 at 730 Hz of a 110 Hz series: harmonic 7 beats 4 and 10.
    const float* frame = WavetableBank::get().frame (0, 0, 0);
    // 7 × 110 = 770 Hz is the harmonic nearest 730 Hz. Harmonics 4 (440 Hz) and 10 (1100 Hz) lie
    // on either side of it.
    EXPECT_GT (harmonicOf (frame, 7), harmonicOf (frame, 4));
    EXPECT_GT (harmonicOf (frame, 7), harmonicOf (frame, 10));
    // Harmonic 65 must be absent even at level 0.
    EXPECT_LT (harmonicOf (frame, 65), 1e-6);
}
} // namespace

namespace
{
TEST (WavetableBank, RenderingAgainGivesTheSameBank)
{
    // kTotalSamples floats hold every table, frame and level. The memcmp below treats the bank as
    // one block starting at frame(0, 0, 0).
    std::vector<float> again ((size_t)WavetableBank::kTotalSamples);
    // render writes into a buffer the caller owns, so its output can be compared with the bank
    // that get() holds.
    WavetableBank::render (again.data());
    EXPECT_EQ (std::memcmp (again.data(), WavetableBank::get().frame (0, 0, 0), again.size() * sizeof (float)), 0);
}
} // namespace
