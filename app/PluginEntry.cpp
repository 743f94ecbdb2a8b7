// The factory function both JUCE clients (VST3 and standalone) call. It is the
// one place that knows both the processor and its window.

#include "instrument/UlkaProcessor.h"
#include "editor/window/UlkaEditor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    auto* processor = new UlkaProcessor();
    processor->setEditorFactory ([] (UlkaProcessor& p) -> juce::AudioProcessorEditor* { return new UlkaEditor (p); });
    return processor;
}
