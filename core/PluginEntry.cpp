// The factory function both JUCE clients (VST3 and standalone) call.

#include "core/UlkaProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new UlkaProcessor();
}
