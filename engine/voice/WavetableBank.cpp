/*
 * Builds the wavetable bank. Each frame of each table gets a harmonic spectrum from a closed
 * formula. render turns that spectrum into ten band-limited levels: it fills spectrum bins with
 * the first 1024 >> k harmonics, runs an inverse transform and divides by the peak of the level-0
 * wave. get keeps a single bank in a function-local static that is constructed on first use.
 */
#include "engine/voice/WavetableBank.h"

#include "engine/voice/Fft.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

namespace ulka
{
namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr int kLog2Size = 11;
static_assert ((1 << kLog2Size) == WavetableBank::kSize);

// Vowel formants F1, F2, F3 of the "Vox" frames.
constexpr double kFormants[WavetableBank::kFrames][3] = {
    {730, 1090, 2440}, {530, 1840, 2480}, {270, 2290, 3010}, {300, 1750, 2400},
    {300, 870, 2240},  {570, 840, 2410},  {650, 1000, 2400}, {500, 1500, 2500},
};

// Drawbar settings of the "Organ" frames and the harmonics they feed.
constexpr int kDrawbars[WavetableBank::kFrames][9] = {
    {8, 0, 0, 0, 0, 0, 0, 0, 0}, {8, 0, 8, 0, 0, 0, 0, 0, 0}, {8, 0, 8, 8, 0, 0, 0, 0, 0}, {8, 8, 8, 0, 0, 0, 0, 0, 0},
    {8, 0, 8, 8, 8, 0, 0, 0, 0}, {8, 8, 8, 8, 8, 8, 0, 0, 0}, {8, 6, 8, 8, 6, 8, 4, 4, 4}, {8, 8, 8, 8, 8, 8, 8, 8, 8},
};
constexpr int kDrawbarHarmonics[9] = {1, 3, 2, 4, 6, 8, 10, 12, 16};

// Sixty-four harmonics of a 110 Hz fundamental, each weighted by three bell-shaped peaks at the
// formants. Each peak is 6% of its formant plus 60 Hz wide (F1 at 730 Hz gets 103.8 Hz), the upper
// two peaks count 0.6, and the whole spectrum is tilted by 1 / sqrt (i).
void voxHarmonics (int j, double* a) noexcept
{
    const double* f = kFormants[j];
    const double b1 = 0.06 * f[0] + 60.0, b2 = 0.06 * f[1] + 60.0, b3 = 0.06 * f[2] + 60.0;
    for (int i = 1; i <= 64; ++i)
    {
        const double hz = 110.0 * i;
        const double r1 = (hz - f[0]) / b1, r2 = (hz - f[1]) / b2, r3 = (hz - f[2]) / b3;
        a[i] = (1.0 / (1.0 + r1 * r1) + 0.6 / (1.0 + r2 * r2) + 0.6 / (1.0 + r3 * r3)) / std::sqrt ((double)i);
    }
}

// A Gaussian bump whose centre and width grow with the frame: frame 0 centres on harmonic 1 with
// width 1.5, and frame 7 on harmonic 40 with width 5.5. The fundamental is then raised, and in
// later frames the second harmonic as well.
void bellHarmonics (int j, double* a) noexcept
{
    const double x = j / 7.0;
    const double centre = 39.0 * x * x + 1.0;
    const double width = 4.0 * x + 1.5;
    for (int i = 1; i <= 96; ++i)
    {
        const double r = (i - centre) / width;
        a[i] = 0.6 * std::exp (-r * r);
    }
    a[1] += 0.8;
    a[2] += 0.25 * x;
}

void organHarmonics (int j, double* a) noexcept
{
    // Drawbar 8 adds 1 and each step down is 3 dB quieter: 6 adds about 0.501 and 4 about 0.251. A
    // drawbar at 0 adds nothing.
    for (int d = 0; d < 9; ++d)
        if (kDrawbars[j][d] > 0)
            a[kDrawbarHarmonics[d]] += std::pow (10.0, (kDrawbars[j][d] - 8) * 3.0 / 20.0);
}

void digiHarmonics (int j, double* a) noexcept
{
    for (int i = 1; i <= WavetableBank::kMaxHarmonics; ++i)
    {
        // Frames 0 to 3 follow |sin| patterns; frame 0, at half a cycle per harmonic, keeps only
        // odd harmonics. Frames 4 to 7 keep every (2j - 6)th harmonic at the full 1/i, from every
        // 2nd for frame 4 to every 8th for frame 7, and the rest at a quarter.
        if (j < 4)
            a[i] = std::abs (std::sin (i * (0.5 - 0.1 * j) * kPi)) / i;
        else
            a[i] = (1.0 / i) * (i % (2 * j - 6) == 0 ? 1.0 : 0.25);
    }
}
} // namespace

void wavetableHarmonics (int table, int frameIndex, double* amplitudes) noexcept
{
    // All 1025 entries are cleared first because the builders only set or add to the harmonics
    // they use. Table 3 and any other value use the Digi formulas.
    std::fill (amplitudes, amplitudes + WavetableBank::kMaxHarmonics + 1, 0.0);
    switch (table)
    {
    case 0:
        voxHarmonics (frameIndex, amplitudes);
        break;
    case 1:
        bellHarmonics (frameIndex, amplitudes);
        break;
    case 2:
        organHarmonics (frameIndex, amplitudes);
        break;
    default:
        digiHarmonics (frameIndex, amplitudes);
        break;
    }
}

const WavetableBank& WavetableBank::get() noexcept
{
    static const WavetableBank bank;
    return bank;
}

WavetableBank::WavetableBank()
{
    render (data);
}

void WavetableBank::render (float* destination)
{
    std::vector<double> amplitudes (kMaxHarmonics + 1);
    std::vector<std::complex<double>> bins (kSize);

    for (int t = 0; t < kTables; ++t)
    {
        for (int j = 0; j < kFrames; ++j)
        {
            wavetableHarmonics (t, j, amplitudes.data());
            double level0Peak = 1.0;
            for (int k = 0; k < kLevels; ++k)
            {
                // Each harmonic gets a quadratic phase, which keeps the peak of
                // the summed wave low. Bin kSize - i holds the conjugate, so the
                // inverse transform is real; harmonic 1024 sums into one bin.
                std::fill (bins.begin(), bins.end(), std::complex<double>());
                const int top = kMaxHarmonics >> k;
                for (int i = 1; i <= top; ++i)
                {
                    if (amplitudes[(size_t)i] == 0.0)
                        continue;
                    // i*i is reduced modulo 2048 before scaling, which leaves the phase unchanged
                    // modulo 2π while keeping the numbers small. Half the amplitude goes in each
                    // of the two conjugate bins.
                    const double phi = kPi * static_cast<double> ((i * i) % (2 * kMaxHarmonics)) / kMaxHarmonics;
                    const auto c = std::polar (amplitudes[(size_t)i] * 0.5, phi);
                    bins[(size_t)i] += c;
                    bins[(size_t)(kSize - i)] += std::conj (c);
                }
                fft (bins.data(), kLog2Size, true);

                if (k == 0)
                {
                    double peak = 0.0;
                    for (const auto& b : bins)
                        peak = std::max (peak, std::abs (b.real()));
                    // Only level 0 measures a peak. The floor of 1e-6 keeps an all-zero spectrum
                    // from dividing by zero.
                    level0Peak = std::max (1e-6, peak);
                }

                // Every level keeps the loudness of the full wave.
                float* out = destination + ((t * kFrames + j) * kLevels + k) * kSize;
                // The frame's offset, traced for table 1, frame 2, level 3: ((1 * 8 + 2) * 10 + 3)
                // * 2048 = 103 * 2048 samples.
                for (int n = 0; n < kSize; ++n)
                    out[n] = static_cast<float> (bins[(size_t)n].real() / level0Peak);
            }
        }
    }
}
} // namespace ulka
