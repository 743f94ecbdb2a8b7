/*
 * Checks the space reverb and its parts through the shared rig by running noise or silence through
 * `processBlock` and inspecting the output. A two-section band-pass filter and a decay estimator
 * based on backward-integrated energy measure each band's decay time from the tail that follows a
 * noise burst. The other tests cover several cases: exact silence when the level is zero, dry
 * passthrough with a soft clip at one, unprepared and zero-rate processors, seeded repeatability
 * across runs and resets, absurd settings, the minimum pre-delay, and line lengths per rate. Each
 * test builds its own processor and starts from `silentSpace`, turning on only what it measures.
 */
#include "SpaceRig.h"
#include "TestSupport.h"

#include "engine/fx/DualDelay.h"
#include "engine/fx/PreDelayLine.h"
#include "engine/fx/ReverbTank.h"
#include "engine/fx/SpaceRandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using namespace ulka::test;

// Fourth-order band-pass (two cookbook sections) for measuring one band.
std::vector<float> bandPass (const std::vector<float>& in, double centre, double q)
{
    // Angular frequency in radians per sample, for example 2π × 1000 / 48000 ≈ 0.1309 at 1 kHz.
    const double w = 6.283185307179586 * centre / kSpaceRate;
    const double alpha = std::sin (w) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    // The coefficients are normalised by a0, and the b1 term is zero, so it is left out. With b0
    // equal to alpha before normalising, the peak gain at the centre is one.
    const double b0 = alpha / a0, b2 = -alpha / a0, a1 = -2.0 * std::cos (w) / a0, a2 = (1.0 - alpha) / a0;
    std::vector<float> out (in.size());
    // Each section has its own two states, but both sections share the same coefficients, so the
    // overall response is one section's response squared.
    double z[2][2] = {};
    for (std::size_t i = 0; i < in.size(); ++i)
    {
        double x = in[i];
        for (auto& s : z)
        {
            // Transposed direct form II: the output is formed first, and then both states are
            // updated from x and y.
            const double y = b0 * x + s[0];
            s[0] = -a1 * y + s[1];
            s[1] = b2 * x - a2 * y;
            // The section's output becomes the input of the next section.
            x = y;
        }
        out[i] = (float)x;
    }
    return out;
}

// Time for the band to fall by 60 dB: a straight-line fit between 5 and 25 dB
// down of the backward-integrated energy curve (which smooths the beating of
// neighbouring modes), sampled every 10 ms.
double decayTime (const std::vector<float>& band, std::size_t from)
{
    // The extra trailing zero lets `energy[i - from + 1]` be read at the last sample; `from` must
    // not exceed `band.size()`.
    std::vector<double> energy (band.size() - from + 1, 0.0);
    // Summing backwards makes `energy[k]` the energy from sample `from + k` to the end, so the
    // curve only falls from the total down to zero.
    for (std::size_t i = band.size(); i-- > from;)
        energy[i - from] = energy[i - from + 1] + (double)band[i] * band[i];
    const double total = energy[0];
    std::vector<double> t, db;
    // A step of 480 samples is 10 ms at `kSpaceRate`.
    for (std::size_t i = 0; i < energy.size(); i += 480)
    {
        // The tiny offset keeps `log10` finite once the remaining energy reaches zero.
        const double level = 10.0 * std::log10 (energy[i] / total + 1e-30);
        // Only points from -5 dB down to -25 dB enter the fit, and sampling stops at the first
        // point below -25 dB.
        if (level < -25.0)
            break;
        if (level <= -5.0)
        {
            t.push_back ((double)i / kSpaceRate);
            db.push_back (level);
        }
    }
    // Fewer than three points means a very fast decay; returning 0 then makes the test's
    // `EXPECT_NEAR` fail.
    if (t.size() < 3)
        return 0.0;
    double mt = 0.0, md = 0.0;
    for (std::size_t i = 0; i < t.size(); ++i)
    {
        mt += t[i];
        md += db[i];
    }
    mt /= (double)t.size();
    md /= (double)t.size();
    double num = 0.0, den = 0.0;
    for (std::size_t i = 0; i < t.size(); ++i)
    {
        num += (t[i] - mt) * (db[i] - md);
        den += (t[i] - mt) * (t[i] - mt);
    }
    // Least-squares slope in dB per second; for example, a slope of -30 dB/s gives 60 / 30 = 2 s.
    const double slope = num / den;
    return slope < 0.0 ? -60.0 / slope : 0.0;
}

float decayPercentFor (double seconds)
{
    // Inverts a linear map of 0..100 percent onto 0.4..9.9 seconds; for example, 2 s gives 1.6 /
    // 9.5 × 100 ≈ 16.8 percent.
    return (float)((seconds - 0.4) / 9.5 * 100.0);
}

TEST (SpaceReverb, DecayTimePerRoomBand)
{
    struct Case
    {
        int room;
        double midSeconds;
        float rtLow, rtHigh;
        double bandHz;
        double expectedSeconds;
    };
    // Lows stretch by (X - 1) x 1.9 + 1 above a ratio of 1, highs by Y. The
    // bands are split by one-pole filters inside the tanks, so each band's
    // decay bleeds into its neighbours: a quarter of tolerance, measured deep
    // inside each band (30 Hz, 1 kHz, 12 kHz).
    const Case cases[] = {
        {3, 2.0, 1.0f, 1.0f, 1000.0, 2.0},          {3, 2.0, 1.0f, 1.0f, 30.0, 2.0},
        {3, 2.0, 2.0f, 1.0f, 30.0, 2.0 * 2.9},      {3, 2.0, 2.0f, 1.0f, 1000.0, 2.0},
        {3, 6.0, 1.0f, 0.25f, 12000.0, 6.0 * 0.25}, {0, 3.0, 1.0f, 1.0f, 30.0, 3.0 * ((1.72 - 1.0) * 1.9 + 1.0)},
        {0, 3.0, 1.0f, 1.0f, 1000.0, 3.0},          {0, 3.0, 1.0f, 1.0f, 12000.0, 3.0 * 0.38},
        {1, 4.0, 1.0f, 1.0f, 1000.0, 4.0},          {2, 1.0, 1.0f, 1.0f, 1000.0, 1.0},
    };
    // Worked expectations: room 3 with rtLow 2 expects lows of 2 × ((2 − 1) × 1.9 + 1) = 5.8 s.
    // Room 0 with both ratios at 1 still expects 3 × 2.368 ≈ 7.1 s at 30 Hz and 3 × 0.38 = 1.14 s
    // at 12 kHz.
    for (const auto& c : cases)
    {
        // A fresh processor for each case keeps the previous case's tail out of the measurement.
        ulka::SpaceProcessor space;
        space.prepare (kSpaceRate);
        auto p = silentSpace();
        p.room = c.room;
        p.level = 1.0f;
        // Early reflections off and modulation depth zero leave only the tank's steady tail. A 20
        // Hz low cut sits below the 30 Hz measuring band.
        p.early = 0.0f;
        p.decay = decayPercentFor (c.midSeconds);
        p.rtLow = c.rtLow;
        p.rtHigh = c.rtHigh;
        p.lowCutHz = 20.0f;
        p.modDepth = 0.0f;

        const std::size_t burst = (std::size_t) (0.5 * kSpaceRate);
        // The buffer holds the burst, a 0.6 s gap and one expected decay time; the 2 s case needs
        // (0.5 + 0.6 + 2) × 48000 = 148800 samples.
        const auto total = (std::size_t) ((0.5 + 0.6 + c.expectedSeconds * 1.0) * kSpaceRate);
        StereoBuffer io (total);
        fillNoise (io.left, 0, burst, 0.3f, 12345u);
        // Copying left into right makes the input identical on both channels.
        io.right = io.left;
        runSpace (space, p, io);

        const auto band = bandPass (io.left, c.bandHz, 1.0);
        // Measurement starts 0.6 s after the burst ends, which skips the build-up of the tail.
        const double measured = decayTime (band, burst + (std::size_t) (0.6 * kSpaceRate));
        // The tolerance is a quarter of the expected time, for example ±0.5 s for 2 s.
        EXPECT_NEAR (measured, c.expectedSeconds, c.expectedSeconds * 0.25) << "room " << c.room << " at " << c.bandHz;
    }
}
} // namespace

namespace
{
using namespace ulka::test;

// Different seeds give the two channels different noise.
StereoBuffer noiseInput (std::size_t n, float amp)
{
    StereoBuffer io (n);
    fillNoise (io.left, 0, n, amp, 777u);
    fillNoise (io.right, 0, n, amp, 999u);
    return io;
}

// A level of zero from `silentSpace`, with a fully wet mix, must give exact zeros even with early
// reflections high. No noise floor or dither may leak through.
TEST (SpaceReverb, OffContributesNothingNotEvenTheNoiseFloor)
{
    ulka::SpaceProcessor space;
    space.prepare (kSpaceRate);
    auto p = silentSpace();
    p.early = 0.9f;
    auto io = noiseInput (24000, 0.5f);
    runSpace (space, p, io);
    EXPECT_EQ (peak (io.left.data(), io.size()), 0.0f);
    EXPECT_EQ (peak (io.right.data(), io.size()), 0.0f);
}

// At level one and zero wet, the block output must equal the input bit for bit.
TEST (SpaceReverb, DryOnlyPassesTheInputAndTheOutputClipsSoftlyAtOne)
{
    ulka::SpaceProcessor space;
    space.prepare (kSpaceRate);
    auto p = silentSpace();
    p.level = 1.0f;
    p.wet = 0.0f;
    auto io = noiseInput (24000, 0.9f);
    const auto in = io;
    runSpace (space, p, io);
    EXPECT_EQ (io.left, in.left);
    EXPECT_EQ (io.right, in.right);

    // An input of 2.0 must land within 1e-5 of one without exceeding it, and -2.0 near minus one.
    const auto out = space.processSample (2.0f, -2.0f, p);
    EXPECT_NEAR (out.left, 1.0f, 1e-5f);
    EXPECT_NEAR (out.right, -1.0f, 1e-5f);
    EXPECT_LE (out.left, 1.0f);
}

TEST (SpaceReverb, UnpreparedPassesAudioAndRateZeroCountsAsFortyEightKilohertz)
{
    ulka::SpaceProcessor unprepared;
    auto p = silentSpace();
    p.level = 1.0f;
    // Without `prepare`, samples come back exactly unchanged.
    const auto out = unprepared.processSample (0.25f, -0.5f, p);
    EXPECT_EQ (out.left, 0.25f);
    EXPECT_EQ (out.right, -0.5f);

    ulka::SpaceProcessor atZero;
    atZero.prepare (0.0);
    // A rate of zero is taken as 48 kHz. The output must then be finite and clearly non-silent,
    // with an RMS above 1e-4.
    EXPECT_EQ (atZero.getSampleRate(), 48000.0);
    auto io = noiseInput (4800, 0.5f);
    runSpace (atZero, p, io);
    for (float v : io.left)
        ASSERT_TRUE (std::isfinite (v));
    EXPECT_GT (rms (io.left.data(), io.size()), 1e-4);
}

TEST (SpaceReverb, SilenceInLeavesOnlyAFaintNoiseFloor)
{
    ulka::SpaceProcessor space;
    space.prepare (kSpaceRate);
    auto p = silentSpace();
    p.level = 1.0f;
    StereoBuffer io (48000);
    // Silence in at level one must give a noise floor between 1e-7 and 1e-5 RMS, and different
    // left and right signals.
    runSpace (space, p, io);
    const double left = rms (io.left.data(), io.size());
    EXPECT_GT (left, 1e-7);
    EXPECT_LT (left, 1e-5);
    EXPECT_LT (peak (io.left.data(), io.size()), 1e-5f);
    EXPECT_NE (io.left, io.right);
}

TEST (SpaceReverb, VintageConverterOnSilenceGivesOnlyDitherScaledByWet)
{
    ulka::SpaceProcessor space;
    space.prepare (kSpaceRate);
    auto p = silentSpace();
    p.vintage = true;
    p.wet = 50.0f;
    StereoBuffer io (48000);
    runSpace (space, p, io);
    // A uniform signal in ±3.5e-5 has an RMS of 3.5e-5 / √3; the 50 percent wet mix halves this to
    // about 1.01e-5. The peak is held to half of 3.5e-5.
    const double expectedRms = 0.5 * 3.5e-5 / std::sqrt (3.0);
    EXPECT_NEAR (rms (io.left.data(), io.size()), expectedRms, expectedRms * 0.05);
    EXPECT_NEAR (rms (io.right.data(), io.size()), expectedRms, expectedRms * 0.05);
    EXPECT_LE (peak (io.left.data(), io.size()), 0.5f * 3.5e-5f);
}

TEST (SpaceReverb, SeededGeneratorsMakeEveryRunAndEveryResetTheSame)
{
    // `deriveRoomOffsets` must return the same values on each call, with `seedA` within ±0.15 and
    // `seedC` within 0.15..0.4.
    const auto offsets = ulka::deriveRoomOffsets();
    EXPECT_EQ (offsets.seedA, ulka::deriveRoomOffsets().seedA);
    EXPECT_GE (offsets.seedA, -0.15f);
    EXPECT_LE (offsets.seedA, 0.15f);
    EXPECT_GE (offsets.seedC, 0.15f);
    EXPECT_LE (offsets.seedC, 0.4f);

    auto p = silentSpace();
    p.level = 1.0f;
    p.wet = 60.0f;
    p.early = 0.5f;
    // Detune, vintage, delay mode 2 and routing 1 bring the randomised paths into play, so an
    // unseeded generator would make the runs differ.
    p.detune = 1.0f;
    p.vintage = true;
    p.delayMode = 2;
    p.routing = 1;

    ulka::SpaceProcessor first, second;
    first.prepare (kSpaceRate);
    second.prepare (kSpaceRate);
    auto a = noiseInput (48000, 0.4f);
    auto b = a;
    const auto input = a;
    // Two processors prepared the same way must produce identical output from the same input.
    runSpace (first, p, a);
    runSpace (second, p, b);
    EXPECT_EQ (a.left, b.left);
    EXPECT_EQ (a.right, b.right);

    // After `reset`, the same input must replay the first run exactly, so `reset` must restore
    // every generator and line.
    first.reset();
    auto c = input;
    runSpace (first, p, c);
    EXPECT_EQ (c.left, a.left);
    EXPECT_EQ (c.right, a.right);
}

TEST (SpaceReverb, SettingsOutOfRangeStayInsideTheLines)
{
    ulka::SpaceProcessor space;
    // The rate of 44.1 kHz differs from the rig rate, so the settings are clamped under another
    // rate as well.
    space.prepare (44100.0);
    auto p = silentSpace();
    p.level = 1.0f;
    p.room = 99;
    p.preDelayMs = 1.0e9f;
    p.size = 1.0e6f;
    p.character = -1.0e4f;
    p.modDepth = 1.0e5f;
    p.modRate = std::numeric_limits<float>::quiet_NaN();
    p.early = 50.0f;
    p.delayMode = 7;
    p.delayMs1 = 1.0e9f;
    p.delayMs2 = -5.0f;
    p.feedback1 = 40.0f;
    p.feedback2 = std::numeric_limits<float>::infinity();
    p.routing = -3;
    p.rtLow = std::numeric_limits<float>::quiet_NaN();
    auto io = noiseInput (44100, 1.0f);
    runSpace (space, p, io);
    // Every sample must be finite on both channels, and left samples must stay within ±1.
    for (std::size_t i = 0; i < io.size(); ++i)
    {
        ASSERT_TRUE (std::isfinite (io.left[i]) && std::isfinite (io.right[i])) << i;
        ASSERT_LE (std::abs (io.left[i]), 1.0f);
    }
}

TEST (SpaceReverb, PreDelayOfZeroIsOneSample)
{
    ulka::PreDelayLine line;
    line.prepare (kSpaceRate);
    // A pre-delay of 0 ms still holds the sample for one step: the impulse appears on the second
    // call.
    EXPECT_EQ (line.process (1.0f, 0.0f), 0.0f);
    EXPECT_EQ (line.process (0.0f, 0.0f), 1.0f);
    // Longer than the line: held to the line's length.
    EXPECT_EQ (line.process (0.0f, 5000.0f), 0.0f);
}
} // namespace

namespace
{
TEST (SpaceReverb, LinesAreSizedForTheRate)
{
    // Eight line delays in samples, passed in as the tank's layout.
    const int delays[ulka::ReverbTank::kNumLines] = {1129, 1367, 1543, 1741, 1951, 2143, 2371, 2593};
    const std::pair<double, int> cases[] = {{44100.0, 44100}, {48000.0, 48000}, {96000.0, 96000}};
    for (const auto& [rate, samples] : cases)
    {
        ulka::ReverbTank tank;
        tank.prepare (rate, delays, 0.0, 1.31, 0.8f, 0.21f);
        // The tank's line length must be one second of samples at each rate.
        EXPECT_EQ (tank.getLineLength(), samples);
        ulka::DualDelay delay;
        delay.prepare (rate);
        // The dual delay holds 1.1 s rounded; for example, 1.1 × 44100 = 48510 samples.
        EXPECT_EQ (delay.getLineLength(), (int)std::lround (1.1 * rate));
    }
}
} // namespace
