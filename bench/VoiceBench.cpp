// Voices against the clock: one voice per oversampling factor on the mono
// and the stereo path, the full pool of sixteen, and whole processor blocks
// with sixteen held notes. "rt" is the share of real time on one core (the
// time taken divided by the audio time rendered).

#include "core/ParameterTable.h"
#include "instrument/UlkaProcessor.h"
#include "engine/voice/VoiceParams.h"
#include "engine/voice/VoicePool.h"
#include "engine/voice/WavetableBank.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
constexpr int kBlock = 512;
constexpr double kRate = 48000.0;

ulka::VoiceParams defaultSound (bool stereo)
{
    std::vector<float> values (ulka::kNumParameters);
    for (int i = 0; i < ulka::kNumParameters; ++i)
        values[(size_t)i] = ulka::parameterSpec (i).defaultValue;
    ulka::VoiceParams p;
    ulka::buildVoiceParams (values.data(), 120.0, p);
    p.envAmp.sustain = 1.0f; // held notes keep sounding at full level
    if (stereo)
        p.spread = 0.5f; // voices off centre: left and right differ
    else
        p.spread = p.pan = 0.0f;
    return p;
}

void setRealTimeCounter (benchmark::State& state)
{
    state.counters["rt"] = benchmark::Counter ((double)state.iterations() * kBlock / kRate,
                                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Starts `voices` notes of the sound a whole tone apart and renders blocks
// of them against the clock.
void renderChord (benchmark::State& state, int factor, const ulka::VoiceParams& sound, float modWheel, int voices)
{
    ulka::WavetableBank::prepare();
    auto pool = std::make_unique<ulka::VoicePool>();
    pool->prepare ((float)kRate, factor);
    pool->shared = sound;
    pool->modWheel = modWheel;
    for (int v = 0; v < voices; ++v)
        pool->startVoice (40 + 2 * v, 0.8f, ulka::VoicePool::liveSource);
    std::vector<float> left (kBlock), right (kBlock);
    for (auto _ : state)
    {
        std::fill (left.begin(), left.end(), 0.0f);
        std::fill (right.begin(), right.end(), 0.0f);
        pool->render (left.data(), right.data(), kBlock);
        benchmark::DoNotOptimize (left.data());
        benchmark::DoNotOptimize (right.data());
    }
    if (pool->countActiveVoices() != voices)
        state.SkipWithError ("a voice stopped sounding");
    setRealTimeCounter (state);
}

void renderVoices (benchmark::State& state)
{
    renderChord (state, (int)state.range (0), defaultSound (state.range (1) != 0), 0.0f, (int)state.range (2));
}
BENCHMARK (renderVoices)->ArgsProduct ({{1, 2, 4}, {0, 1}, {1, 16}})->ArgNames ({"factor", "stereo", "voices"});

// Sixteen stereo voices of the default sound at 2x with the matrix at work,
// as many factory sounds have it: an envelope bending the pitch, an LFO on
// the cutoff, and the mod wheel on the second oscillator's pitch (arg 0) or
// on the pan (arg 1: the mix moves with the matrix).
void renderVoicesWithMatrix (benchmark::State& state)
{
    auto p = defaultSound (true);
    p.env3 = {0.3f, 0.5f, 0.2f, 0.3f};
    p.mod[0] = {10, 1, 0.05f}; // envelope 3 to pitch
    p.mod[1] = {1, 14, 0.3f};  // LFO 1 to cutoff A
    p.mod[2] = state.range (0) == 0 ? ulka::ModSlot{7, 3, 0.1f} : ulka::ModSlot{7, 24, 0.5f};
    renderChord (state, 2, p, 0.4f, 16);
}
BENCHMARK (renderVoicesWithMatrix)->Arg (0)->Arg (1)->ArgName ("mixMoves");

void processBlockWithSixteenNotes (benchmark::State& state)
{
    const int accuracy = (int)state.range (0);
    auto processor = std::make_unique<UlkaProcessor>();
    if (auto* p = processor->parameters.getParameter ("accuracy"))
        p->setValueNotifyingHost (p->convertTo0to1 ((float)accuracy));
    if (auto* p = processor->parameters.getParameter ("envAS"))
        p->setValueNotifyingHost (1.0f);
    processor->prepareToPlay (kRate, kBlock);
    juce::AudioBuffer<float> buffer (2, kBlock);
    juce::MidiBuffer midi;
    for (int n = 0; n < 16; ++n)
        midi.addEvent (juce::MidiMessage::noteOn (1, 40 + 2 * n, (juce::uint8)100), 0);
    processor->processBlock (buffer, midi);
    midi.clear();
    for (auto _ : state)
    {
        processor->processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    if (processor->activeVoiceCount.load() != 16)
        state.SkipWithError ("not all sixteen notes sound");
    setRealTimeCounter (state);
}
BENCHMARK (processBlockWithSixteenNotes)->DenseRange (0, 2)->ArgName ("accuracy");
} // namespace
