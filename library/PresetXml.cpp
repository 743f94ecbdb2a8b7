#include "library/PresetXml.h"

namespace ulka
{
namespace
{
// Deeper than any preset, sound or state document ever is.
constexpr int kMaxDepth = 32;
// The tag that juce::AudioProcessor::copyXmlToBinary writes before the text.
constexpr juce::uint32 kXmlBlockMagic = 0x21324356;

// Upper bound of the element nesting: counts every opening tag that is not
// closed at once, ignoring comments, declarations and processing instructions.
bool nestsTooDeep (const juce::String& text)
{
    int depth = 0;
    for (auto p = text.getCharPointer(); !p.isEmpty();)
    {
        if (p.getAndAdvance() != '<')
            continue;
        const auto next = *p;
        if (next == '/')
        {
            --depth;
            continue;
        }
        if (next == '!' || next == '?')
            continue;

        auto q = p;
        juce::juce_wchar previous = 0;
        while (!q.isEmpty() && *q != '>')
            previous = q.getAndAdvance();
        if (previous != '/' && ++depth > kMaxDepth)
            return true;
        p = q;
    }
    return false;
}

std::unique_ptr<juce::XmlElement> parseText (const juce::String& text)
{
    if (text.isEmpty() || nestsTooDeep (text))
        return nullptr;
    juce::XmlDocument document (text);
    return document.getDocumentElement();
}
} // namespace

std::unique_ptr<juce::XmlElement> readPresetXml (const juce::File& file)
{
    if (!file.existsAsFile())
        return nullptr;
    return parseText (file.loadFileAsString());
}

std::unique_ptr<juce::XmlElement> readStateXml (const juce::MemoryBlock& block)
{
    const auto size = block.getSize();
    if (size <= 8)
        return nullptr;
    const auto* bytes = static_cast<const char*> (block.getData());
    if (juce::ByteOrder::littleEndianInt (bytes) != kXmlBlockMagic)
        return nullptr;
    const auto length = (int)juce::ByteOrder::littleEndianInt (bytes + 4);
    if (length <= 0)
        return nullptr;
    return parseText (juce::String::fromUTF8 (bytes + 8, juce::jmin ((int)size - 8, length)));
}
} // namespace ulka
