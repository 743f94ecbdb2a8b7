/*
 * Tests the stereo chorus. Mode 0, and an instance that is unprepared or prepared at rate zero,
 * leave both buffers bit-identical. Modes 1 to 3 share a settled gain of 1.4 on a constant input,
 * the line length follows the sample rate, and the two channels' delays drift apart. Each test
 * makes a fresh Chorus and calls process in place on a left and a right buffer with a mode number.
 */
#include "engine/fx/Chorus.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// Builds count samples of a sine at freq for the given rate, starting at phase zero.
std::vector<float> sine (int count, double freq, double rate, float amp)
{
    std::vector<float> v ((std::size_t)count);
    for (int i = 0; i < count; ++i)
        v[(std::size_t)i] = amp * (float)std::sin (6.283185307179586 * freq * i / rate);
    return v;
}

TEST (Chorus, ModeZeroLeavesTheSignalUntouched)
{
    ulka::Chorus chorus;
    chorus.prepare (48000.0);
    auto left = sine (4800, 440.0, 48000.0, 0.5f);
    auto right = sine (4800, 660.0, 48000.0, 0.5f);
    const auto originalL = left, originalR = right;
    chorus.process (left.data(), right.data(), (int)left.size(), 0);
    EXPECT_EQ (left, originalL);
    EXPECT_EQ (right, originalR);
}

TEST (Chorus, EveryModeSettlesAtOnePointFourOnAConstant)
{
    for (int mode : {1, 2, 3})
    {
        ulka::Chorus chorus;
        chorus.prepare (48000.0);
        // One second of constant 1.0 lets the modulated delays settle, so the last sample shows
        // the steady gain.
        std::vector<float> left (48000, 1.0f), right (48000, 1.0f);
        chorus.process (left.data(), right.data(), (int)left.size(), mode);
        EXPECT_NEAR (left.back(), 1.4f, 1e-4f) << mode;
        EXPECT_NEAR (right.back(), 1.4f, 1e-4f) << mode;
    }
}

TEST (Chorus, LinesHoldThirtyMillisecondsPlusFour)
{
    ulka::Chorus chorus;
    chorus.prepare (44100.0);
    // 30 ms at 44100 Hz is 1323 samples, and four more give 1327.
    EXPECT_EQ (chorus.getLineLength(), 1327);
}

TEST (Chorus, UnpreparedOrZeroRatePassesAudioThrough)
{
    for (double rate : {-1.0, 0.0})
    {
        ulka::Chorus chorus;
        // Rate -1 stands for never calling prepare, and rate 0 prepares at zero.
        if (rate >= 0.0)
            chorus.prepare (rate);
        auto left = sine (512, 440.0, 48000.0, 0.5f);
        auto right = left;
        const auto original = left;
        chorus.process (left.data(), right.data(), (int)left.size(), 3);
        EXPECT_EQ (left, original);
        EXPECT_EQ (right, original);
    }
}

TEST (Chorus, DelaysMoveInOppositeDirectionsSoTheChannelsDiffer)
{
    ulka::Chorus chorus;
    chorus.prepare (48000.0);
    auto left = sine (48000, 2000.0, 48000.0, 0.25f);
    auto right = left;
    chorus.process (left.data(), right.data(), (int)left.size(), 1);
    double difference = 0.0;
    // Only the second half is compared, after start-up. There, the channels, which were fed
    // identical inputs, must differ by more than 0.05 somewhere.
    for (std::size_t i = 24000; i < left.size(); ++i)
        difference = std::max (difference, (double)std::abs (left[i] - right[i]));
    EXPECT_GT (difference, 0.05);
    // The output may not exceed the 0.25 input amplitude times the settled gain of 1.4.
    EXPECT_LT (ulka::test::peak (left.data(), left.size()), 0.25f * 1.4f + 1e-3f);
}
} // namespace
