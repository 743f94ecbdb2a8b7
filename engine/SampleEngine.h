#pragma once

// Stand-in until the sampler lands.

namespace juce
{
class AudioFormatManager;
}

namespace ulka
{
class SampleEngine
{
public:
    void setFormatManager (juce::AudioFormatManager* manager) noexcept { formatManager = manager; }

private:
    juce::AudioFormatManager* formatManager = nullptr;
};
} // namespace ulka
