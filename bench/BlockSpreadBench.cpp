// The cost of each block of a 20-second render of sixteen held notes through
// the whole processor, against the average block. The render runs three
// times on fresh processors and each block keeps its cheapest time, so a
// block the machine itself interrupted does not count: "worst" is the
// dearest block over the average (it should stay below 2), "worstSingle" the
// same from single runs, "rt" the average share of real time. With
// ULKA_BLOCK_COSTS set every block's ratio is printed.

#include "instrument/UlkaProcessor.h"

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
constexpr int kRuns = 3;

// Each block's time in seconds.
std::vector<double> renderOnce (int accuracy, int blocks, bool& allSounding)
{
    std::vector<double> costs ((size_t)blocks);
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
    allSounding = processor->activeVoiceCount.load() == 16;
    return costs;
}

double average (const std::vector<double>& costs)
{
    return std::accumulate (costs.begin(), costs.end(), 0.0) / (double)costs.size();
}

void sixteenNoteBlockSpread (benchmark::State& state)
{
    const int accuracy = (int)state.range (0);
    const int blocks = (int)(kSeconds * kRate / kBlock);
    std::vector<double> cheapest ((size_t)blocks, 1.0e9);
    double worstSingle = 0.0;
    for (auto _ : state)
    {
        for (int run = 0; run < kRuns; ++run)
        {
            bool allSounding = false;
            const auto costs = renderOnce (accuracy, blocks, allSounding);
            if (!allSounding)
                state.SkipWithError ("not all sixteen notes sound");
            worstSingle = std::max (worstSingle, *std::max_element (costs.begin(), costs.end()) / average (costs));
            for (size_t b = 0; b < costs.size(); ++b)
                cheapest[b] = std::min (cheapest[b], costs[b]);
        }
    }
    const double mean = average (cheapest);
    const auto worst = std::max_element (cheapest.begin(), cheapest.end());
    state.counters["rt"] = mean * kRate / kBlock;
    state.counters["worst"] = *worst / mean;
    state.counters["worstBlock"] = (double)(worst - cheapest.begin());
    state.counters["worstSingle"] = worstSingle;
    if (std::getenv ("ULKA_BLOCK_COSTS") != nullptr)
        for (int b = 0; b < blocks; ++b)
            std::printf ("%d %.3f\n", b, cheapest[(size_t)b] / mean);
}
BENCHMARK (sixteenNoteBlockSpread)
    ->DenseRange (0, 2)
    ->ArgName ("accuracy")
    ->Iterations (1)
    ->Unit (benchmark::kMillisecond);
} // namespace
