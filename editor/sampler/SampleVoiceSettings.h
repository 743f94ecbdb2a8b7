#pragma once

// The sampler page's two sound switches: the settings of a clean sample
// voice (sampler on, both filters open and flat, a plain amplitude envelope)
// and the seven other sound sources that "all sources off" silences.

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

namespace ulka
{
struct ParameterSetting
{
    const char* id;
    float value; // plain value, in the parameter's own units
};

// Written in this order by the clean sample voice, after the other sources
// are switched off.
extern const std::array<ParameterSetting, 17> kCleanSampleVoice;

// Oscillators 1 to 4, sub, first harmonic and noise.
extern const std::array<const char*, 7> kOtherSoundSources;

// A parameter write as the editor makes it: begin a change gesture, set the
// plain value through the parameter's range, end the gesture. Unknown IDs are
// passed over.
void writeParameterWithGesture (juce::AudioProcessorValueTreeState& parameters, const char* id, float value);

// Switches a parameter fully on (normalised 1) without a gesture, as the
// sampler does with "sampleOn" when a file loads; only when it reads below 0.5.
void switchParameterOn (juce::AudioProcessorValueTreeState& parameters, const char* id);

// How many of the other sound sources are on (above 0.5).
int otherSoundSourcesOn (juce::AudioProcessorValueTreeState& parameters);
} // namespace ulka
