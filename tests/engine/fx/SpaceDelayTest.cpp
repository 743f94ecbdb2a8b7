/*
 * Tests the delay inside the space effect, mostly through SpaceProcessor and runSpace, and once
 * through DualDelay directly. delayOnly starts from silentSpace with both feedbacks at zero, full
 * delay mix and tone at 100, so each test turns on only what it checks. The tests cover echo
 * timing and level, feedback decay, mono and ping-pong modes, and clearing when the delay is
 * switched on again. They also check that output stays bounded under maximum feedback with
 * full-scale noise, and how the routing setting chains reverb and delay.
 */
#include "SpaceRig.h"
#include "TestSupport.h"

#include "engine/fx/DualDelay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
using namespace ulka::test;

ulka::SpaceParams delayOnly (int mode, float ms1, float ms2 = 250.0f)
{
    auto p = silentSpace();
    p.delayMode = mode;
    p.delayMs1 = ms1;
    p.delayMs2 = ms2;
    p.feedback1 = 0.0f;
    p.feedback2 = 0.0f;
    p.delayMix = 1.0f;
    p.delayTone = 100.0f;
    return p;
}

// Returns the index of the largest absolute sample; on a tie the earliest wins.
std::size_t loudestSample (const std::vector<float>& v)
{
    std::size_t best = 0;
    for (std::size_t i = 1; i < v.size(); ++i)
        if (std::abs (v[i]) > std::abs (v[best]))
            best = i;
    return best;
}

// Adds to what is already in v, with the sine at phase zero at start; v must hold at least start +
// length samples.
void addBurst (std::vector<float>& v, std::size_t start, std::size_t length, double freq, float amp)
{
    for (std::size_t i = 0; i < length; ++i)
        v[start + i] += amp * (float)std::sin (6.283185307179586 * freq * (double)i / kSpaceRate);
}

TEST (SpaceDelay, EchoArrivesAfterTheDelayTime)
{
    for (const float ms : {0.0f, 100.0f, 250.0f, 999.0f})
    {
        ulka::SpaceProcessor space;
        space.prepare (kSpaceRate);
        StereoBuffer io (52000);
        io.left[0] = io.right[0] = 0.5f;
        runSpace (space, delayOnly (1, ms), io);
        // The test counts 48 samples per millisecond; a 0 ms delay is expected at sample 1 at the
        // earliest, never sample 0.
        const auto expected = (long)std::max (1.0f, ms * 48.0f);
        const auto at = (long)loudestSample (io.left);
        // The slow wow moves the read by up to 2.2 samples.
        EXPECT_GE (at, expected - 3) << ms;
        EXPECT_LE (at, expected + 4) << ms;
    }
}

TEST (SpaceDelay, EchoLevelIsPointSevenEightTimesTheOutputGain)
{
    ulka::SpaceProcessor space;
    space.prepare (kSpaceRate);
    StereoBuffer io (48000);
    addBurst (io.left, 0, io.size(), 1000.0, 0.5f);
    io.right = io.left;
    runSpace (space, delayOnly (1, 100.0f), io);
    const double level = toneMagnitude (io.left.data() + 24000, 24000, 1000.0, kSpaceRate);
    // 0.78 x 1.18 on the echo, less the tone filter's small loss at 1 kHz.
    EXPECT_NEAR (level, 0.5 * 0.78 * 1.18 * 0.997, 0.005);
}

TEST (SpaceDelay, FeedbackRepeatsTheEchoAtItsLevel)
{
    ulka::SpaceProcessor space;
    space.prepare (kSpaceRate);
    auto p = delayOnly (1, 200.0f);
    p.feedback1 = 0.5f;
    StereoBuffer io (48000);
    // This is a 960-sample burst. With a 200 ms delay, the first echo starts at 9600 and the
    // second, after one trip through feedback, at 19200.
    addBurst (io.left, 0, 960, 500.0, 0.5f);
    io.right = io.left;
    runSpace (space, p, io);
    const double first = rms (io.left.data() + 9600, 960);
    const double second = rms (io.left.data() + 19200, 960);
    EXPECT_NEAR (second / first, 0.5, 0.03);
}

TEST (SpaceDelay, MonoModeGivesBothChannelsTheSameEchoes)
{
    ulka::SpaceProcessor space;
    space.prepare (kSpaceRate);
    auto p = delayOnly (1, 120.0f, 60.0f);
    p.feedback1 = 0.6f;
    StereoBuffer io (24000);
    addBurst (io.left, 0, 2000, 700.0, 0.5f);
    runSpace (space, p, io);
    // Only the left input is fed, yet the two outputs must match exactly; the peak check rules out
    // both being silent.
    EXPECT_EQ (io.left, io.right);
    EXPECT_GT (peak (io.left.data(), io.size()), 0.1f);
}

TEST (SpaceDelay, PingPongCrossesTheFeedbackBetweenTheLines)
{
    for (const bool pingPong : {false, true})
    {
        ulka::SpaceProcessor space;
        space.prepare (kSpaceRate);
        auto p = delayOnly (2, 100.0f, 150.0f);
        p.feedback1 = p.feedback2 = 0.5f;
        p.pingPong = pingPong;
        StereoBuffer io (24000);
        io.left[0] = 0.5f;
        runSpace (space, p, io);
        if (!pingPong)
        {
            // Without ping-pong, the left impulse never reaches the right output, not even as one
            // non-zero sample.
            EXPECT_EQ (peak (io.right.data(), io.size()), 0.0f);
            continue;
        }
        const auto at = (long)loudestSample (io.right);
        // With ping-pong, the strongest right echo comes after one pass through the 100 ms line
        // (4800 samples) and one through the 150 ms line (7200), near sample 12000.
        EXPECT_GE (at, 4800 + 7200 - 4);
        EXPECT_LE (at, 4800 + 7200 + 8);
    }
}

TEST (SpaceDelay, SwitchingOnAgainClearsOldEchoes)
{
    ulka::SpaceProcessor space;
    space.prepare (kSpaceRate);
    StereoBuffer first (480);
    addBurst (first.left, 0, 480, 440.0, 0.5f);
    first.right = first.left;
    runSpace (space, delayOnly (1, 250.0f), first);

    StereoBuffer off (480);
    // One block in mode 0 switches the delay off while the first burst is still inside the 250 ms
    // line.
    runSpace (space, delayOnly (0, 250.0f), off);

    StereoBuffer later (24000);
    runSpace (space, delayOnly (1, 250.0f), later);
    // The burst's echo would have fallen inside this buffer, so full silence shows that the lines
    // were cleared on switching back on.
    EXPECT_EQ (peak (later.left.data(), later.size()), 0.0f);
}

TEST (SpaceDelay, TopFeedbackWithFullScaleNoiseStaysBounded)
{
    for (const bool pingPong : {false, true})
    {
        ulka::DualDelay delay;
        delay.prepare (kSpaceRate);
        auto p = delayOnly (2, 37.0f, 23.0f);
        p.feedback1 = p.feedback2 = 1.0f; // above the top, held to 0.95
        p.pingPong = pingPong;
        p.routing = 2;
        std::vector<float> noiseL (5 * 48000), noiseR (noiseL.size());
        // Fixed seeds make the noise the same on every run.
        fillNoise (noiseL, 0, noiseL.size(), 1.0f, 4242u);
        fillNoise (noiseR, 0, noiseR.size(), 1.0f, 2424u);
        float largest = 0.0f;
        for (std::size_t i = 0; i < noiseL.size(); ++i)
        {
            delay.process (noiseR[i], (noiseL[i] + noiseR[i]) * 0.5f, noiseL[i], noiseR[i], p, 0.001f);
            ASSERT_TRUE (std::isfinite (delay.lastOutL) && std::isfinite (delay.lastOutR)) << i;
            largest = std::max ({largest, std::abs (delay.lastOutL), std::abs (delay.lastOutR)});
        }
        // Every write is limited below 1 before the 1/8 scaling is undone; the
        // four-point read of a limited line overshoots by at most a quarter.
        EXPECT_LE (largest, 0.78f * 1.25f);
        // The lower bound shows the delay really produces output, so the upper bound is not met
        // trivially.
        EXPECT_GT (largest, 0.5f);
    }
}

TEST (SpaceDelay, WholeEffectWithEveryFeedbackPathOpenStaysBounded)
{
    for (const int routing : {1, 2})
    {
        ulka::SpaceProcessor space;
        space.prepare (kSpaceRate);
        auto p = delayOnly (2, 80.0f, 45.0f);
        p.level = 1.0f;
        p.decay = 100.0f;
        p.early = 0.9f;
        p.feedback1 = p.feedback2 = 0.95f;
        p.routing = routing;
        p.wet = 100.0f;
        p.detune = 1.2f;
        StereoBuffer io (5 * 48000);
        fillNoise (io.left, 0, io.size(), 1.0f, 11u);
        fillNoise (io.right, 0, io.size(), 1.0f, 13u);
        runSpace (space, p, io);
        for (std::size_t i = 0; i < io.size(); ++i)
            ASSERT_TRUE (std::isfinite (io.left[i]) && std::abs (io.left[i]) <= 1.0f && std::abs (io.right[i]) <= 1.0f)
                << i;
    }
}

TEST (SpaceDelay, RoutingFeedsOneEffectIntoTheOtherOnlyWhenBothRun)
{
    const auto render = [] (int routing, int delayMode)
    {
        ulka::SpaceProcessor space;
        space.prepare (kSpaceRate);
        auto p = delayOnly (delayMode, 100.0f);
        p.level = 1.0f;
        p.routing = routing;
        StereoBuffer io (24000);
        addBurst (io.left, 0, 480, 300.0, 0.5f);
        io.right = io.left;
        runSpace (space, p, io);
        return io.left;
    };
    // Without the delay, "delay to space" has nothing to feed.
    EXPECT_EQ (render (1, 0), render (0, 0));

    // "Space to delay": identical until the reverb has gone once round the delay.
    const auto parallel = render (0, 1);
    const auto spaceToDelay = render (2, 1);
    // 4790 is just short of the 4800 samples of the 100 ms delay, so only the stretch before
    // anything could come back through the delay is compared.
    EXPECT_TRUE (std::equal (parallel.begin(), parallel.begin() + 4790, spaceToDelay.begin()));
    EXPECT_NE (parallel, spaceToDelay);
}
} // namespace
