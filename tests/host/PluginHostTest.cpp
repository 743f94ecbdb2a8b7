// Loads the built VST3 bundle the way a host does, through JUCE's VST3 hosting.

#include <memory>

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include "core/ParameterTable.h"

namespace
{
constexpr double kSampleRate = 48000.0;
constexpr int kBlockSize = 512;

class HostedPlugin : public ::testing::Test
{
protected:
    static std::unique_ptr<juce::AudioPluginInstance> load()
    {
        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> types;
        format.findAllTypesForFile (types, ULKA_VST3_BUNDLE);
        if (types.isEmpty())
            return nullptr;

        juce::String error;
        auto instance = format.createInstanceFromDescription (*types[0], kSampleRate, kBlockSize, error);
        if (instance != nullptr)
        {
            instance->enableAllBuses();
            instance->prepareToPlay (kSampleRate, kBlockSize);
        }
        return instance;
    }

    // The instrument's own parameters by ID, as the host lists them.
    static std::map<juce::String, juce::AudioProcessorParameter*> ownParameters (juce::AudioPluginInstance& p)
    {
        std::map<juce::String, juce::AudioProcessorParameter*> byName;
        for (auto* param : p.getParameters())
            byName[param->getName (1024)] = param;
        return byName;
    }
};
} // namespace

TEST_F (HostedPlugin, DescribesItself)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, ULKA_VST3_BUNDLE);
    ASSERT_EQ (types.size(), 1) << ULKA_VST3_BUNDLE;
    const auto& d = *types[0];
    EXPECT_EQ (d.name, "Qel ORVEL");
    EXPECT_EQ (d.manufacturerName, "Brelvane");
    EXPECT_EQ (d.version, "0.15.0");
    EXPECT_TRUE (d.isInstrument);
    EXPECT_TRUE (d.category.contains ("Instrument"));
    EXPECT_TRUE (d.category.contains ("Synth"));
    EXPECT_EQ (d.numInputChannels, 0);
    EXPECT_EQ (d.numOutputChannels, 2);
}

TEST_F (HostedPlugin, ShowsItsParametersWithNamesAndTexts)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    const auto params = ownParameters (*plugin);
    for (int i = 0; i < ulka::kNumParameters; ++i)
        ASSERT_EQ (params.count (ulka::kParameterNames[i]), 1u) << ulka::kParameterNames[i];
    // Besides ours only the client's bypass and program parameters.
    EXPECT_LE (plugin->getParameters().size(), ulka::kNumParameters + 2);

    struct Case
    {
        const char* name;
        float normalised;
        const char* text;
    };
    const Case cases[] = { { "Filter A cutoff", 1.0f, "20.00 kHz" },
                           { "Osc 1 level", 1.0f, "0.0 dB" },
                           { "Osc 1 wave", 0.0f, "Saw" },
                           { "Space room", 1.0f, "Luxe" },
                           { "Pan", 0.5f, "C" },
                           { "EQ rumble cut", 0.0f, "off" } };
    for (const auto& c : cases)
        EXPECT_EQ (params.at (c.name)->getText (c.normalised, 1024), c.text) << c.name;
}

TEST_F (HostedPlugin, RendersSilenceAndRestoresStateIntoAFreshInstance)
{
    auto first = load();
    ASSERT_NE (first, nullptr);
    juce::AudioBuffer<float> buffer (2, kBlockSize);
    juce::MidiBuffer midi;
    for (int block = 0; block < 8; ++block)
    {
        buffer.clear();
        first->processBlock (buffer, midi);
        for (int ch = 0; ch < 2; ++ch)
            ASSERT_EQ (buffer.getMagnitude (ch, 0, kBlockSize), 0.0f);
    }

    auto params = ownParameters (*first);
    params.at ("Filter A cutoff")->setValueNotifyingHost (0.25f);
    params.at ("Osc 1 wave")->setValueNotifyingHost (1.0f);
    params.at ("Volume")->setValueNotifyingHost (0.75f);

    juce::MemoryBlock state;
    first->getStateInformation (state);
    ASSERT_GT (state.getSize(), 0u);

    auto second = load();
    ASSERT_NE (second, nullptr);
    second->setStateInformation (state.getData(), (int) state.getSize());
    const auto restored = ownParameters (*second);
    for (const char* name : { "Filter A cutoff", "Osc 1 wave", "Volume" })
        EXPECT_NEAR (restored.at (name)->getValue(), params.at (name)->getValue(), 1.0e-5f) << name;
}
