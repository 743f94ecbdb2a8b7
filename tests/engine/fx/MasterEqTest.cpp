/*
 * Tests the master EQ. It checks the measured gains of the shelves, bell, high cut, air shelf and
 * rumble filter, the make-up gain, the on/off crossfade, smoothing of the rumble corner, drive
 * saturation, and recovery from non-finite samples. runEq drives the EQ as block processing does:
 * update once per 64 samples, then processSample for channels 0 and 1 on each sample. gainDbAt
 * runs one second of a 0.1 sine through a fresh EQ and measures the tone over the last half
 * second, once smoothing has settled.
 */
#include "engine/fx/MasterEq.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 64;

// Runs a mono signal through both channels of the EQ with one update per
// block of 64 samples, as the block processing does; returns the left output.
std::vector<float> runEq (ulka::MasterEq& eq, const ulka::EqSettings& s, const std::vector<float>& in)
{
    std::vector<float> out (in.size());
    for (std::size_t start = 0; start < in.size(); start += kBlock)
    {
        eq.update (s);
        const std::size_t end = std::min (in.size(), start + kBlock);
        for (std::size_t i = start; i < end; ++i)
        {
            out[i] = eq.processSample (0, in[i]);
            // Channel 1 gets the same input so that both channels' filter states advance; its
            // output is thrown away.
            eq.processSample (1, in[i]);
        }
    }
    return out;
}

std::vector<float> sine (double freq, float amp, int count)
{
    std::vector<float> v ((std::size_t)count);
    for (int i = 0; i < count; ++i)
        v[(std::size_t)i] = amp * (float)std::sin (6.283185307179586 * freq * i / kRate);
    return v;
}

double gainDbAt (const ulka::EqSettings& s, double freq)
{
    ulka::MasterEq eq;
    eq.prepare (kRate);
    const float amp = 0.1f;
    const auto out = runEq (eq, s, sine (freq, amp, 48000));
    const std::size_t window = 24000;
    const double magnitude = ulka::test::toneMagnitude (out.data() + out.size() - window, window, freq, kRate);
    // Gives the gain in dB relative to the 0.1 input amplitude; for example, a measured magnitude
    // of 0.2 is about +6 dB.
    return 20.0 * std::log10 (magnitude / amp);
}

ulka::EqSettings flat()
{
    ulka::EqSettings s;
    s.on = true;
    return s;
}

TEST (MasterEq, ResponsesAtAFixedBlockSize)
{
    struct Case
    {
        const char* what;
        ulka::EqSettings settings;
        double freq;
        double expectedDb;
        double toleranceDb;
    };
    auto low = flat();
    low.lowGainDb = 12.0;
    low.lowHz = 200.0;
    auto mid = flat();
    mid.midGainDb = 9.0;
    mid.midHz = 1000.0;
    mid.midQ = 1.0;
    auto high = flat();
    high.highGainDb = -6.0;
    high.highHz = 8000.0;
    auto rumble = flat();
    rumble.rumbleHz = 100.0;
    // Each dB of boost costs 0.33 dB of make-up, so with a 12 dB low boost every frequency reads
    // 3.96 dB lower.
    const double lowMakeup = -0.33 * 12.0;
    const double midMakeup = -0.33 * 9.0;
    // The flat EQ still lifts 21 kHz by about 0.9 dB, so the high cut expects -6 + 0.9 = -5.1 dB
    // there.
    const Case cases[] = {
        {"flat at 1 kHz", flat(), 1000.0, 0.0, 0.05},
        {"air shelf near Nyquist", flat(), 21000.0, 0.9, 0.15},
        {"low shelf below its corner", low, 40.0, 12.0 + lowMakeup, 0.6},
        {"low shelf far above its corner", low, 5000.0, lowMakeup, 0.1},
        {"mid bell at its centre", mid, 1000.0, 9.0 + midMakeup, 0.05},
        {"mid bell far away", mid, 20.0, midMakeup, 0.1},
        {"high cut, no make-up", high, 500.0, 0.0, 0.05},
        {"high cut plus air", high, 21000.0, -5.1, 0.3},
        {"rumble cut below", rumble, 30.0, -20.6, 0.5},
        {"rumble cut above", rumble, 2000.0, 0.0, 0.05},
    };
    for (const auto& c : cases)
        EXPECT_NEAR (gainDbAt (c.settings, c.freq), c.expectedDb, c.toleranceDb) << c.what;
}

TEST (MasterEq, MakeupCountsOnlyBoosts)
{
    ulka::MasterEq eq;
    eq.prepare (kRate);
    auto s = flat();
    s.lowGainDb = 6.0;
    s.midGainDb = 3.0;
    s.highGainDb = -4.0;
    eq.update (s);
    // Only the 6 and 3 dB boosts count: 9 × -0.33 = -2.97 dB, a linear gain of about 0.710. The -4
    // dB cut adds nothing.
    EXPECT_NEAR (eq.getMakeupGain(), 0.710, 0.001);
}

TEST (MasterEq, OffPassesTheInputExactlyAndFadesOutAfterSwitchingOff)
{
    ulka::MasterEq eq;
    eq.prepare (kRate);
    ulka::EqSettings off;
    off.lowGainDb = 12.0;
    const auto in = sine (440.0, 0.5f, 9600);
    // While off, samples pass through bit-exactly even with a 12 dB boost set.
    EXPECT_EQ (runEq (eq, off, in), in);

    auto on = off;
    on.on = true;
    runEq (eq, on, in);
    const auto longIn = sine (440.0, 0.5f, 48000);
    const auto fading = runEq (eq, off, longIn);
    // Soon after switching off, the output still differs from the input, so switching off fades
    // rather than cuts.
    EXPECT_NE (fading[100], longIn[100]);
    // About 14 time constants of 25 ms later the EQ is out of the path.
    const std::vector<float> tail (fading.begin() + 24000, fading.end());
    // Bit-exact equality shows that the faded-out EQ leaves the path altogether, rather than
    // mixing in a tiny amount.
    EXPECT_EQ (tail, std::vector<float> (longIn.begin() + 24000, longIn.end()));
}

TEST (MasterEq, RumbleFilterSwitchesOnOnceTheSmoothedCornerPassesTwentyHertz)
{
    ulka::MasterEq eq;
    eq.prepare (kRate);
    auto s = flat();
    s.rumbleHz = 10.0;
    // Twenty updates toward a 10 Hz corner never pass 20 Hz, so the filter stays out.
    for (int i = 0; i < 20; ++i)
        eq.update (s);
    EXPECT_FALSE (eq.isRumbleFilterOn());

    s.rumbleHz = 25.0;
    eq.update (s);
    // One update toward 25 Hz does not yet carry the smoothed corner past 20 Hz; ten more do.
    EXPECT_FALSE (eq.isRumbleFilterOn());
    for (int i = 0; i < 10; ++i)
        eq.update (s);
    EXPECT_TRUE (eq.isRumbleFilterOn());
}

TEST (MasterEq, DriveBendsTowardTheCurveThatPassesThroughOne)
{
    auto s = flat();
    s.driveDb = 12.0;
    for (const auto& [input, expected] : {std::pair{0.5f, 0.50901f}, std::pair{1.0f, 1.0f}})
    {
        ulka::MasterEq eq;
        eq.prepare (kRate);
        const auto out = runEq (eq, s, std::vector<float> (48000, input));
        // A one-second constant reads the static curve: 0.5 is lifted slightly to 0.50901, while
        // 1.0 maps to exactly 1.0.
        EXPECT_NEAR (out.back(), expected, 2e-4) << input;
    }
}

TEST (MasterEq, DriveAddsOddHarmonicsOnlyWhenSet)
{
    for (const double drive : {0.0, 12.0})
    {
        auto s = flat();
        s.driveDb = drive;
        ulka::MasterEq eq;
        eq.prepare (kRate);
        const auto out = runEq (eq, s, sine (1000.0, 0.8f, 48000));
        const double third = ulka::test::toneMagnitude (out.data() + 24000, 24000, 3000.0, kRate);
        if (drive > 0.0)
            EXPECT_GT (third, 2e-3);
        else
            EXPECT_LT (third, 1e-5);
    }
}

TEST (MasterEq, OneBadSampleDoesNotSilenceTheEq)
{
    ulka::MasterEq eq;
    eq.prepare (kRate);
    auto s = flat();
    s.lowGainDb = 6.0;
    s.rumbleHz = 40.0;
    auto in = sine (1000.0, 0.25f, 48000);
    const auto reference = runEq (eq, s, in);

    ulka::MasterEq hit;
    hit.prepare (kRate);
    // A NaN and an infinity arrive in a row. From sample 21000 on, every output must be finite,
    // and the final 1 kHz level must come within 1% of the clean run.
    in[20000] = std::numeric_limits<float>::quiet_NaN();
    in[20001] = std::numeric_limits<float>::infinity();
    const auto out = runEq (hit, s, in);
    for (std::size_t i = 21000; i < out.size(); ++i)
        ASSERT_TRUE (std::isfinite (out[i])) << i;
    const double expected = ulka::test::toneMagnitude (reference.data() + 24000, 24000, 1000.0, kRate);
    EXPECT_NEAR (ulka::test::toneMagnitude (out.data() + 24000, 24000, 1000.0, kRate), expected, expected * 0.01);
}

TEST (MasterEq, WorksWithoutPrepareAndAtRateZero)
{
    for (bool prepareAtZero : {false, true})
    {
        ulka::MasterEq eq;
        if (prepareAtZero)
            eq.prepare (0.0);
        const auto out = runEq (eq, flat(), sine (1000.0, 0.25f, 4800));
        for (float v : out)
            ASSERT_TRUE (std::isfinite (v));
        // The input peak is 0.25, so a peak above 0.2 shows the signal still gets through rather
        // than being muted.
        EXPECT_GT (ulka::test::peak (out.data(), out.size()), 0.2f);
    }
}
} // namespace
