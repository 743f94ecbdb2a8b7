// The cost of each block of a 20-second render of sixteen held notes through
// the whole processor, against the average block: "worst" is the dearest
// block over the average (it should stay below 2), "p999" the 99.9th
// percentile over the average, "rt" the average share of real time.

#include "core/UlkaProcessor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <vector>

namespace
{
constexpr int kBlock = 512;
constexpr double kRate = 48000.0;
constexpr double kSeconds = 20.0;

void sixteenNoteBlockSpread (benchmark::State& state)
{
    const int accuracy = (int)state.range (0);
    const int blocks = (int)(kSeconds * kRate / kBlock);
    std::vector<double> costs ((size_t)blocks);
    for (auto _ : state)
    {
        auto processor = std::make_unique<UlkaProcessor>();
        if (auto* p = processor->parameters.getParameter ("accuracy"))
            p->setValueNotifyingHost (p->convertTo0to1 ((float)accuracy));
        processor->prepareToPlay (kRate, kBlock);
        juce::AudioBuffer<float> buffer (2, kBlock);
        juce::MidiBuffer midi;
        for (int n = 0; n < 16; ++n)
            midi.addEvent (juce::MidiMessage::noteOn (1, 40 + 2 * n, (juce::uint8)100), 0);
        for (int b = 0; b < blocks; ++b)
        {
            const auto start = std::chrono::steady_clock::now();
            processor->processBlock (buffer, midi);
            costs[(size_t)b] = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
            midi.clear();
        }
        if (processor->activeVoiceCount.load() != 16)
            state.SkipWithError ("not all sixteen notes sound");
    }
    const double average = std::accumulate (costs.begin(), costs.end(), 0.0) / (double)blocks;
    auto sorted = costs;
    std::sort (sorted.begin(), sorted.end());
    state.counters["rt"] = average * kRate / kBlock;
    state.counters["worst"] = sorted.back() / average;
    state.counters["p999"] = sorted[(size_t)((double)(blocks - 1) * 0.999)] / average;
    if (std::getenv ("ULKA_BLOCK_COSTS") != nullptr)
        for (int b = 0; b < blocks; ++b)
            std::printf ("%d %.3f\n", b, costs[(size_t)b] / average);
    state.counters["worstBlock"] = (double)(std::max_element (costs.begin(), costs.end()) - costs.begin());
}
BENCHMARK (sixteenNoteBlockSpread)
    ->DenseRange (0, 2)
    ->ArgName ("accuracy")
    ->Iterations (1)
    ->Unit (benchmark::kMillisecond);
} // namespace
