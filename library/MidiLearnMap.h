#pragma once

// Stand-in until MIDI learn lands.

namespace juce
{
class AudioProcessorValueTreeState;
}

namespace ulka
{
class MidiLearnMap
{
public:
    void handlePending (juce::AudioProcessorValueTreeState&) {}
};
} // namespace ulka
