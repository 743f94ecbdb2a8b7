// The master effects per block at 48 kHz, alone and as the whole chain with
// everything on. Real-time fraction = time per block / (512 / 48000 s).

#include "engine/fx/Chorus.h"
#include "engine/fx/FxSettings.h"
#include "engine/fx/MasterEq.h"
#include "engine/fx/SpaceProcessor.h"

#include <benchmark/benchmark.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;

// A fresh copy of the same input for every block, so nothing grows or fades
// over the run.
struct Block
{
    // sourceL and sourceR hold the generated input and are not written after construction; left
    // and right are the working copies each effect processes in place.
    std::vector<float> sourceL, sourceR, left, right;

    void refill()
    {
        // Copied back before every pass, so each iteration times the effects on the same samples
        // rather than on the previous pass's output.
        left = sourceL;
        right = sourceR;
    }

    Block()
        : sourceL (kBlock)
        , sourceR (kBlock)
        , left (kBlock)
        , right (kBlock)
    {
        // A fixed seed for a 13/17/5 xorshift, so the noise is identical from run to run.
        std::uint32_t s = 0x1234567u;
        for (int i = 0; i < kBlock; ++i)
        {
            s ^= s << 13;
            s ^= s >> 17;
            s ^= s << 5;
            // The top 24 bits over 2^23 give 0 to just under 2, and minus 1 then times 0.2 gives
            // noise in about -0.2..0.2 on the left. The right is a sine advancing 0.05 radians per
            // sample, about 382 Hz at 48 kHz.
            sourceL[(std::size_t)i] = 0.2f * ((float)(s >> 8) / 8388608.0f - 1.0f);
            sourceR[(std::size_t)i] = 0.2f * (float)std::sin (0.05 * i);
        }
    }
};

// Switched on, with a rumble cut, all three band gains away from 0 dB, and drive.
ulka::EqSettings busyEq()
{
    ulka::EqSettings eq;
    eq.on = true;
    eq.rumbleHz = 40.0;
    eq.lowGainDb = 4.0;
    eq.midGainDb = -3.0;
    eq.highGainDb = 2.0;
    eq.driveDb = 6.0;
    return eq;
}

ulka::SpaceParams busySpace (int delayMode, float level, bool vintage)
{
    ulka::SpaceParams p;
    p.level = level;
    p.wet = 35.0f;
    p.detune = 1.0f;
    p.delayMode = delayMode;
    p.pingPong = true;
    p.vintage = vintage;
    p.routing = 1;
    return p;
}

// The kIsRate | kInvert counter divides elapsed time by the audio seconds processed. For example,
// 512 samples (10.67 ms of audio) taking 0.1 ms per block reads about 0.0094, and 1.0 would mean
// exactly real time.
void reportRealTime (benchmark::State& state)
{
    state.SetItemsProcessed (state.iterations() * kBlock);
    state.counters["realtime_fraction"] = benchmark::Counter (
        (double)state.iterations() * kBlock / kRate, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Chorus (benchmark::State& state)
{
    ulka::Chorus chorus;
    chorus.prepare (kRate);
    Block b;
    // Flushes denormal floats to zero for the whole timed loop, so very small decaying values
    // cannot slow the arithmetic being measured.
    const juce::ScopedNoDenormals noDenormals;
    for (auto _ : state)
    {
        b.refill();
        chorus.process (b.left.data(), b.right.data(), kBlock, 3);
        benchmark::DoNotOptimize (b.left.data());
    }
    reportRealTime (state);
}
BENCHMARK (BM_Chorus);

void BM_MasterEq (benchmark::State& state)
{
    ulka::MasterEq eq;
    eq.prepare (kRate);
    const auto settings = busyEq();
    Block b;
    const juce::ScopedNoDenormals noDenormals;
    for (auto _ : state)
    {
        b.refill();
        // update runs on every pass, so its cost is counted together with the per-sample
        // filtering.
        eq.update (settings);
        for (int i = 0; i < kBlock; ++i)
        {
            // Channel 0 filters the left samples and channel 1 the right, one sample at a time.
            b.left[(std::size_t)i] = eq.processSample (0, b.left[(std::size_t)i]);
            b.right[(std::size_t)i] = eq.processSample (1, b.right[(std::size_t)i]);
        }
        benchmark::DoNotOptimize (b.left.data());
    }
    reportRealTime (state);
}
BENCHMARK (BM_MasterEq);

// The space effect alone on a block of noise, with the given settings.
void runSpace (benchmark::State& state, const ulka::SpaceParams& p)
{
    ulka::SpaceProcessor space;
    space.prepare (kRate);
    Block b;
    const juce::ScopedNoDenormals noDenormals;
    for (auto _ : state)
    {
        b.refill();
        space.processBlock (b.left.data(), b.right.data(), kBlock, p);
        benchmark::DoNotOptimize (b.left.data());
    }
    reportRealTime (state);
}

void BM_SpaceReverb (benchmark::State& state)
{
    runSpace (state, busySpace (0, 1.0f, false));
}
BENCHMARK (BM_SpaceReverb);

void BM_SpaceDelayOnly (benchmark::State& state)
{
    // Delay mode 2 with the space level at 0, against mode 0 at full level in the reverb case
    // above.
    runSpace (state, busySpace (2, 0.0f, false));
}
BENCHMARK (BM_SpaceDelayOnly);

void BM_MasterChainEverythingOn (benchmark::State& state)
{
    ulka::Chorus chorus;
    ulka::MasterEq eq;
    ulka::SpaceProcessor space;
    chorus.prepare (kRate);
    eq.prepare (kRate);
    space.prepare (kRate);
    const auto eqSettings = busyEq();
    // Combines the delay mode of the delay-only case with the full level of the reverb case, and
    // turns vintage on.
    const auto p = busySpace (2, 1.0f, true);
    Block b;
    const juce::ScopedNoDenormals noDenormals;
    for (auto _ : state)
    {
        b.refill();
        // Chorus, then EQ, then space, each working in place on the same two buffers.
        chorus.process (b.left.data(), b.right.data(), kBlock, 3);
        eq.update (eqSettings);
        for (int i = 0; i < kBlock; ++i)
        {
            b.left[(std::size_t)i] = eq.processSample (0, b.left[(std::size_t)i]);
            b.right[(std::size_t)i] = eq.processSample (1, b.right[(std::size_t)i]);
        }
        space.processBlock (b.left.data(), b.right.data(), kBlock, p);
        benchmark::DoNotOptimize (b.left.data());
    }
    reportRealTime (state);
}
BENCHMARK (BM_MasterChainEverythingOn);
} // namespace
