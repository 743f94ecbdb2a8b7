#pragma once

// Reading the XML of preset and sound files and of the state block a preset
// carries. Every reader refuses documents it cannot parse safely (nothing,
// garbage, or nesting deeper than any file of ours) and returns null then.

#include <memory>

#include <juce_core/juce_core.h>

namespace ulka
{
std::unique_ptr<juce::XmlElement> readPresetXml (const juce::File& file);

// The XML that juce::AudioProcessor::copyXmlToBinary stored in a block.
std::unique_ptr<juce::XmlElement> readStateXml (const juce::MemoryBlock& block);
} // namespace ulka
