#pragma once

// Reading XML that comes from outside (a host's state block, preset files,
// the MIDI map): the text is checked before the framework's parser sees it,
// because that parser recurses once per nesting level, expands entities from
// a document type without limit, reads numeric character references into
// plain ints and never finishes on a processing instruction followed by text
// inside an element. Binary attributes are checked before they are decoded.

#include <cstdint>
#include <memory>

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

namespace ulka
{
// Deeper than any file the instrument writes (the state block nests three levels).
constexpr int kMaxXmlDepth = 32;
// More elements than any real file holds (parameters, zones, presets).
constexpr int kMaxXmlElements = 100000;
// Largest file read as XML.
constexpr std::int64_t kMaxXmlFileBytes = 256 * 1024 * 1024;

// True when the text is valid UTF-8, nests at most kMaxXmlDepth elements, holds at most
// kMaxXmlElements elements, has no document type declaration, no processing
// instruction after the first element, and every character reference is
// well formed (numeric ones naming a valid character).
bool isXmlTextSafe (const char* utf8, std::size_t numBytes) noexcept;

// The framework's parser behind the check above; null when refused or unparsable.
std::unique_ptr<juce::XmlElement> parseXmlSafely (const juce::String& text);
// The same for raw bytes (UTF-8, an optional byte-order mark, up to the first
// zero byte); use this rather than making a string from unchecked bytes.
std::unique_ptr<juce::XmlElement> parseXmlBytesSafely (const void* data, std::size_t numBytes);
std::unique_ptr<juce::XmlElement> parseXmlFileSafely (const juce::File& file);

// The XML of a block made by juce::AudioProcessor::copyXmlToBinary, read safely.
std::unique_ptr<juce::XmlElement> parseXmlStateBlock (const void* data, int sizeInBytes);

// Tag comparison without regard to case (without the framework's assertion,
// which objects to every match that differs in case).
bool hasTagNameIgnoringCase (const juce::XmlElement& element, juce::StringRef name) noexcept;

// Reads a leading decimal integer the way the framework does ("12abc" is 12),
// saturating instead of overflowing; false when there is no digit.
bool parseLeadingInteger (juce::StringRef text, std::int64_t& result) noexcept;

// An attribute as an integer; the fallback when it is missing or has no digits.
std::int64_t readIntAttribute (const juce::XmlElement& element, juce::StringRef name, std::int64_t fallback);

// True when a "base64:" attribute value is one the framework can decode
// without harm: a plain byte count of at most maxBytes before the dot, and
// enough characters after it to fill that many bytes.
bool isBinaryAttributeSafe (const juce::String& value, std::size_t maxBytes);

// juce::ValueTree::fromXml with every binary attribute checked first and text
// elements skipped; an invalid tree when any binary attribute fails the check.
juce::ValueTree valueTreeFromXmlSafely (const juce::XmlElement& xml, std::size_t maxBinaryBytes);
} // namespace ulka
