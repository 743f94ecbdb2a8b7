// The host state block: what a host saves with its project and restores.
// (Parameters only for now; the sampler setup and the pattern bank follow.)

#include "core/UlkaProcessor.h"

namespace
{
const char* const kStateType = "ULKA1600";
}

void UlkaProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    if (auto xml = parameters.copyState().createXml())
        copyXmlToBinary (*xml, destData);
}

void UlkaProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    auto xml = getXmlFromBinary (data, sizeInBytes);
    if (xml == nullptr || ! xml->hasTagName (kStateType))
        return;

    suppressLockRecording.store (true);
    parameters.replaceState (juce::ValueTree::fromXml (*xml));
    suppressLockRecording.store (false);
    initTrackSoundsFromParameters();
}

