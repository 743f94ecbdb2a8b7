// Feeds arbitrary bytes to the host state restore: it must never crash, hang
// or leave the processor unable to save and play.

#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "core/UlkaProcessor.h"

namespace
{
UlkaProcessor& processor()
{
    static UlkaProcessor* p = [] {
        auto* made = new UlkaProcessor();
        made->prepareToPlay (48000.0, 256);
        juce::MemoryBlock seed;
        made->getStateInformation (seed);
        ulka::fuzz::writeSeed ("fresh-state", seed);
        return made;
    }();
    return *p;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    auto& p = processor();
    p.setStateInformation (data, (int) size);

    juce::MemoryBlock saved;
    p.getStateInformation (saved);

    juce::AudioBuffer<float> audio (2, 64);
    juce::MidiBuffer midi;
    p.processBlock (audio, midi);
    return 0;
}
