// The screen's graphics on the sampler and oscillator-zone pages.

#include "editor/UlkaEditor.h"

#include "core/UlkaProcessor.h"

void UlkaEditor::paintSampleScreen (juce::Graphics&, juce::Rectangle<int>) {}

void UlkaEditor::paintOscillatorScreen (juce::Graphics&, juce::Rectangle<int>) {}
