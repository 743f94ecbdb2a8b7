// Voice building blocks, one call per iteration: an oscillator, filter,
// envelope or LFO tick, one decimated host sample, one snapshot build, one
// whole wavetable bank.

#include "core/ParameterTable.h"
#include "engine/voice/Envelope.h"
#include "engine/voice/HalfbandDecimator.h"
#include "engine/voice/Lfo.h"
#include "engine/voice/Oscillator.h"
#include "engine/voice/VoiceFilter.h"
#include "engine/voice/VoiceParams.h"
#include "engine/voice/WavetableBank.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace
{
void oscillatorTick (benchmark::State& state)
{
    const int wave = (int)state.range (0);
    // The shared wavetable bank is prepared before the oscillator first ticks.
    ulka::WavetableBank::prepare();
    ulka::Oscillator osc;
    osc.sampleRate = 96000.0f;
    float hz = 220.0f;
    for (auto _ : state)
    {
        // ClobberMemory acts as a compiler memory barrier, so successive ticks cannot be merged or
        // dropped.
        benchmark::DoNotOptimize (osc.tick (hz, wave, 0.3f, 0.0f));
        benchmark::ClobberMemory();
    }
}
// Waves 0..7, one case for each of the eight oscillator wave choices.
BENCHMARK (oscillatorTick)->DenseRange (0, 7)->ArgName ("wave");

// Two detuned saws through a voice's chunk of 32 host samples, for sixteen
// notes a whole tone apart (the voice benches' chord).
void sawChunks (benchmark::State& state)
{
    const int factor = (int)state.range (0);
    ulka::Oscillator saws[16][2];
    float frequencies[16][2][32];
    float shapes[32] = {};
    for (int v = 0; v < 16; ++v)
        for (int i = 0; i < 2; ++i)
        {
            saws[v][i].sampleRate = 48000.0f * (float)factor;
            // Notes 40, 42 … 70. For v = 0 this is 440 · 2^(-29/12) ≈ 82.4 Hz, and the second saw
            // adds 0.0025 octave, about 3 cents sharp.
            const float hz = 440.0f * std::pow (2.0f, (float)(40 + 2 * v - 69) / 12.0f + (float)i * 0.0025f);
            std::fill (std::begin (frequencies[v][i]), std::end (frequencies[v][i]), hz);
        }
    const int waves[2] = {ulka::Oscillator::saw, ulka::Oscillator::saw};
    // One pair of output rows is reused for all sixteen voices, so only the last voice's output
    // survives an iteration.
    float outs[2][ulka::Oscillator::kMaxRun];
    for (auto _ : state)
    {
        for (auto& pair : saws)
        {
            // The voice index comes from the pair's position in saws, so frequencies[v] belongs to
            // the same pair.
            const size_t v = (size_t)(&pair - saws);
            ulka::Oscillator* oscillators[2] = {&pair[0], &pair[1]};
            const float* frequencyRows[2] = {frequencies[v][0], frequencies[v][1]};
            const float* shapeRows[2] = {shapes, shapes};
            float* outRows[2] = {outs[0], outs[1]};
            ulka::Oscillator::runChunks (oscillators, 2, waves, frequencyRows, shapeRows, 32, factor, outRows);
            benchmark::DoNotOptimize (outs);
        }
    }
    // Each iteration renders 32 host samples for all sixteen pairs, so rt is the time per
    // iteration over 32 / 48000 s, about 0.67 ms.
    state.counters["rt"] = benchmark::Counter ((double)state.iterations() * 32.0 / 48000.0,
                                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK (sawChunks)->Arg (1)->Arg (2)->Arg (4)->ArgName ("factor");

void filterProcess (benchmark::State& state)
{
    const int mode = (int)state.range (0);
    const bool moving = state.range (1) != 0;
    ulka::VoiceFilter filter;
    filter.sampleRate = 96000.0f;
    filter.reset();
    float cutoff = 800.0f, step = 1.0002f, x = 0.1f;
    for (auto _ : state)
    {
        if (moving)
        {
            // A geometric sweep: going from 800 Hz to 8000 Hz at 1.0002 per sample takes about
            // 11,500 samples, and stepping past either end inverts the ratio so the sweep turns
            // back.
            cutoff *= step;
            if (cutoff > 8000.0f || cutoff < 800.0f)
                step = 1.0f / step;
        }
        // Flipping the sign on each call feeds a ±0.1 square at half the sample rate, so the input
        // never stays constant.
        x = -x;
        benchmark::DoNotOptimize (filter.process (x, cutoff, 0.6f, mode));
    }
}
// Four modes times a static or moving cutoff: eight cases.
BENCHMARK (filterProcess)->ArgsProduct ({{0, 1, 2, 3}, {0, 1}})->ArgNames ({"mode", "moving"});

void decimate (benchmark::State& state)
{
    ulka::HalfbandDecimator d;
    // design is called before reset, and reset takes the factor 2 or 4 from the argument.
    d.design();
    d.reset ((int)state.range (0));
    float sub[4] = {0.1f, -0.2f, 0.3f, 0.05f};
    for (auto _ : state)
    {
        // Flipping the first sub-sample keeps successive calls from seeing identical input.
        sub[0] = -sub[0];
        benchmark::DoNotOptimize (d.decimate (sub));
    }
}
BENCHMARK (decimate)->Arg (2)->Arg (4)->ArgName ("factor");

// One chunk: 32 host samples from 32 * factor oversampled ones.
void decimateRun (benchmark::State& state)
{
    const int factor = (int)state.range (0);
    ulka::HalfbandDecimator d;
    d.design();
    d.reset (factor);
    std::vector<float> sub ((size_t)(32 * factor));
    for (size_t i = 0; i < sub.size(); ++i)
        sub[i] = (float)((i * 7919u) % 97u) / 97.0f - 0.5f;
    float out[32];
    for (auto _ : state)
    {
        sub[0] = -sub[0];
        d.decimateRun (sub.data(), 32, out);
        benchmark::DoNotOptimize (out);
    }
}
BENCHMARK (decimateRun)->Arg (2)->Arg (4)->ArgName ("factor");

void envelopeTick (benchmark::State& state)
{
    ulka::Envelope env[3];
    for (auto& e : env)
    {
        e.setTimes (0.01f, 0.3f, 0.5f, 0.8f);
        // The state is set straight to attack, so the first tick is already in that stage without
        // any trigger call.
        e.state = ulka::Envelope::attack;
    }
    int n = 0;
    for (auto _ : state)
    {
        // The voice sets the times every sample; unchanged times cost a compare.
        for (auto& e : env)
        {
            e.setTimes (0.01f, 0.3f, 0.5f, 0.8f);
            benchmark::DoNotOptimize (e.tick());
        }
        // Every 48000 iterations all three envelopes are put back into attack, so the timing keeps
        // covering that stage rather than only the stage they end up in.
        if (++n == 48000)
        {
            n = 0;
            for (auto& e : env)
                e.state = ulka::Envelope::attack;
        }
    }
}
BENCHMARK (envelopeTick)->Name ("threeEnvelopesTick");

void lfoTick (benchmark::State& state)
{
    ulka::Lfo lfo1, lfo2;
    // Only the first LFO gets startFade; the second runs at 5.0 with wave 0 in every case.
    lfo1.startFade (0.5f);
    const int wave = (int)state.range (0);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize (lfo1.tick (2.4f, wave));
        benchmark::DoNotOptimize (lfo2.tick (5.0f, 0));
    }
}
BENCHMARK (lfoTick)->DenseRange (0, 3)->ArgName ("lfo1Wave")->Name ("twoLfosTick");

void voiceParamsBuild (benchmark::State& state)
{
    std::vector<float> values (ulka::kNumParameters);
    for (int i = 0; i < ulka::kNumParameters; ++i)
        values[(size_t)i] = ulka::parameterSpec (i).defaultValue;
    values[88] = 1.0f; // synced LFO 1
    ulka::VoiceParams p;
    for (auto _ : state)
    {
        ulka::buildVoiceParams (values.data(), 128.0, p);
        benchmark::DoNotOptimize (&p);
        benchmark::ClobberMemory();
    }
}
BENCHMARK (voiceParamsBuild);

void wavetableBankBuild (benchmark::State& state)
{
    // Sized to the whole bank so render can fill all of it on every iteration; results are
    // reported in milliseconds.
    std::vector<float> bank ((size_t)ulka::WavetableBank::kTotalSamples);
    for (auto _ : state)
    {
        ulka::WavetableBank::render (bank.data());
        benchmark::DoNotOptimize (bank.data());
    }
}
BENCHMARK (wavetableBankBuild)->Unit (benchmark::kMillisecond);
} // namespace
