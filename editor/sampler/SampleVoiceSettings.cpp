/*
 * Holds the parameter lists for the sampler page's clean-voice and sources-off actions, and three
 * helpers that write or count those parameters through the parameter tree. Each helper looks a
 * parameter up by its ID and does nothing for an ID the tree lacks.
 */
#include "editor/sampler/SampleVoiceSettings.h"

namespace ulka
{
const std::array<ParameterSetting, 17> kCleanSampleVoice{{
    {"sampleOn", 1.0f},
    {"fACutoff", 20000.0f},
    {"fARes", 0.0f},
    {"fAEnv", 0.0f},
    {"fAKey", 0.0f},
    {"fADrive", 0.0f},
    {"fBCutoff", 20000.0f},
    {"fBRes", 0.0f},
    {"fBEnv", 0.0f},
    {"fBKey", 0.0f},
    {"fBDrive", 0.0f},
    {"blend", 0.0f},
    {"envAA", 0.001f},
    {"envAD", 10.0f},
    {"envAS", 100.0f},
    {"envAR", 0.08f},
    {"velAmp", 60.0f},
}};

const std::array<const char*, 7> kOtherSoundSources{"osc1On", "osc2On", "osc3On", "osc4On", "subOn", "h1On", "noiseOn"};

void writeParameterWithGesture (juce::AudioProcessorValueTreeState& parameters, const char* id, float value)
{
    auto* parameter = parameters.getParameter (id);
    if (parameter == nullptr)
        return;
    parameter->beginChangeGesture();
    // convertTo0to1 maps the plain value through the parameter's range, so the table can hold
    // plain values such as 20000 for fACutoff.
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    parameter->endChangeGesture();
}

void switchParameterOn (juce::AudioProcessorValueTreeState& parameters, const char* id)
{
    auto* parameter = parameters.getParameter (id);
    // getValue is normalised, so 0.5 is half the parameter's range. A parameter already at or
    // above it is left alone and no host notification is sent.
    if (parameter == nullptr || parameter->getValue() >= 0.5f)
        return;
    parameter->setValueNotifyingHost (1.0f);
}

int otherSoundSourcesOn (juce::AudioProcessorValueTreeState& parameters)
{
    int on = 0;
    for (const char* id : kOtherSoundSources)
        if (const auto* value = parameters.getRawParameterValue (id); value != nullptr && value->load() > 0.5f)
            ++on;
    return on;
}
} // namespace ulka
