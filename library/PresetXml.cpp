/*
 * Thin wrappers that route preset files and stored state blocks through the checked XML readers.
 */
#include "library/PresetXml.h"

#include "library/SafeXml.h"

namespace ulka
{
std::unique_ptr<juce::XmlElement> readPresetXml (const juce::File& file)
{
    return parseXmlFileSafely (file);
}

std::unique_ptr<juce::XmlElement> readStateXml (const juce::MemoryBlock& block)
{
    return parseXmlStateBlock (block.getData(), (int)block.getSize());
}
} // namespace ulka
