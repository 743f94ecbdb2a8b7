/*
 * Guards the framework's XML parser. Raw bytes are cut at the first zero, lose a byte-order mark
 * and are checked as strict UTF-8. Scanner then walks the text once to enforce the nesting,
 * element count, reference and markup rules before juce::parseXML runs. Scanner keeps its state in
 * one position plus depth and element counters, and stops at the first problem. The other helpers
 * read parsed results: integer attributes with saturation, and ValueTree conversion that checks
 * each base64 attribute before decoding it.
 */
#include "library/SafeXml.h"

#include <cstring>
#include <limits>

namespace ulka
{
namespace
{
constexpr std::size_t kNotFound = std::numeric_limits<std::size_t>::max();
constexpr int kMaxEntityNameLength = 32;
constexpr std::uint32_t kMaxCharacter = 0x10ffff;

// The framework parser's ASCII name characters; anything else in a name is
// refused, so the check never reads a tag differently from the parser.
bool isNameChar (char c) noexcept
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == ':' || c == '.';
}

bool isSpace (char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

int hexValue (char c) noexcept
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Strict UTF-8: the parser's character reader runs past the end of the text
// on a lead byte whose continuation bytes are missing.
bool isValidUtf8 (const char* text, std::size_t size) noexcept
{
    const auto* p = reinterpret_cast<const unsigned char*> (text);
    std::size_t i = 0;
    while (i < size)
    {
        const unsigned c = p[i];
        int extra = 0;
        // The lead byte fixes how many continuation bytes follow; 0x80..0xc1 (stray continuations
        // and the two overlong leads) and 0xf5 upward are refused outright.
        if (c < 0x80)
            extra = 0;
        else if (c >= 0xc2 && c <= 0xdf)
            extra = 1;
        else if (c >= 0xe0 && c <= 0xef)
            extra = 2;
        else if (c >= 0xf0 && c <= 0xf4)
            extra = 3;
        else
            return false;
        // The text is refused when fewer bytes remain than the sequence needs; a lead 0xe2 with
        // only one byte after it fails, because it needs two.
        if (size - i <= (std::size_t)extra)
            return extra == 0;
        for (int k = 1; k <= extra; ++k)
            if ((p[i + (std::size_t)k] & 0xc0) != 0x80)
                return false;
        i += (std::size_t)extra + 1;
    }
    return true;
}

class Scanner
{
public:
    Scanner (const char* t, std::size_t n) noexcept
        : text (t)
        , size (n)
    {
        // The parser stops at the first zero byte.
        if (const void* zero = std::memchr (text, 0, size))
            size = (std::size_t) (static_cast<const char*> (zero) - text);
    }

    bool run() noexcept
    {
        // Plain text is passed byte by byte; only '&' and '<' start something that must be
        // checked, and each check leaves pos just past what it read.
        while (pos < size)
        {
            const char c = text[pos];
            if (c == '&')
            {
                if (!skipReference())
                    return false;
            }
            else if (c == '<')
            {
                if (!skipMarkup())
                    return false;
            }
            else
            {
                ++pos;
            }
        }
        return true;
    }

private:
    bool startsWith (const char* literal) const noexcept
    {
        const std::size_t n = std::strlen (literal);
        // The remaining length is checked first, so memcmp never reads past size.
        return size - pos >= n && std::memcmp (text + pos, literal, n) == 0;
    }

    std::size_t find (std::size_t from, const char* literal) const noexcept
    {
        const std::size_t n = std::strlen (literal);
        for (std::size_t i = from; i + n <= size; ++i)
            if (std::memcmp (text + i, literal, n) == 0)
                return i;
        return kNotFound;
    }

    bool skipPast (std::size_t from, const char* terminator) noexcept
    {
        const std::size_t at = find (from, terminator);
        if (at == kNotFound)
            return false;
        pos = at + std::strlen (terminator);
        return true;
    }

    // '&' must start a well-formed reference; the parser reads numeric ones
    // into an int, and searches arbitrarily far for the ';' of a named one.
    bool skipReference() noexcept
    {
        std::size_t i = pos + 1;
        if (i < size && text[i] == '#')
        {
            ++i;
            const bool hex = i < size && (text[i] == 'x' || text[i] == 'X');
            if (hex)
                ++i;
            std::uint32_t value = 0;
            int digits = 0;
            // More than 7 digits is refused, so value stays below 16^7 and cannot wrap the uint32
            // before the range check; "&#x110000;" has 6 digits and fails only on the value.
            for (; i < size && text[i] != ';'; ++i)
            {
                const int d = hex ? hexValue (text[i]) : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);
                if (d < 0 || ++digits > 7)
                    return false;
                value = value * (hex ? 16u : 10u) + (std::uint32_t)d;
            }
            // The reference fails when no ';' comes before the end, when it has no digits ("&#;")
            // or when the value lies above the largest code point.
            if (i >= size || digits == 0 || value > kMaxCharacter)
                return false;
            pos = i + 1;
            return true;
        }

        int length = 0;
        // A named reference must be 1 to 32 name characters followed by ';'; "& " or an
        // unterminated "&amp" at the end fail.
        for (; i < size && text[i] != ';'; ++i)
            if (!isNameChar (text[i]) || ++length > kMaxEntityNameLength)
                return false;
        if (i >= size || length == 0)
            return false;
        pos = i + 1;
        return true;
    }

    bool skipSpaces() noexcept
    {
        while (pos < size && isSpace (text[pos]))
            ++pos;
        // Returns false when the text ends during the spaces, so a caller may read text[pos] after
        // a true result.
        return pos < size;
    }

    bool skipName() noexcept
    {
        const std::size_t start = pos;
        while (pos < size && isNameChar (text[pos]))
            ++pos;
        // Needs at least one name character and a character after it, again so that the caller can
        // read text[pos].
        return pos > start && pos < size;
    }

    bool skipQuoted() noexcept
    {
        // Called with pos on the opening quote; only the same quote character ends the value, so
        // the other kind may appear inside.
        const char quote = text[pos++];
        while (pos < size && text[pos] != quote)
        {
            if (text[pos] == '&')
            {
                if (!skipReference())
                    return false;
            }
            else if (text[pos] == '<')
            {
                return false; // never written unescaped
            }
            else
            {
                ++pos;
            }
        }
        if (pos >= size)
            return false;
        ++pos;
        return true;
    }

    bool skipMarkup() noexcept
    {
        // Comments and CDATA sections are skipped whole; an unterminated one fails the document.
        if (startsWith ("<!--"))
            return skipPast (pos + 4, "-->");
        if (startsWith ("<![CDATA["))
            return skipPast (pos + 9, "]]>");
        if (startsWith ("<?"))
        {
            // Only before the first element (the XML declaration): inside an
            // element the parser loops for ever on one that text follows.
            if (elements > 0)
                return false;
            return skipPast (pos + 2, "?>");
        }
        if (startsWith ("<!"))
            return false; // a document type: its entities expand without limit
        if (startsWith ("</"))
        {
            // A closing tag with no element open fails; depth counts only elements opened with
            // '>', not self-closed ones.
            if (--depth < 0)
                return false;
            // The closing tag's name is not compared with the opening one.
            return skipPast (pos + 2, ">");
        }
        return skipElementStart();
    }

    bool skipElementStart() noexcept
    {
        ++pos;
        if (!skipName())
            return false;
        // Every start tag counts toward the element limit, self-closed or not.
        if (++elements > kMaxXmlElements)
            return false;

        for (;;)
        {
            // After the name or after each attribute, only "/>", ">" or another name="value" pair
            // may follow; anything else fails the scan.
            if (!skipSpaces())
                return false;
            const char c = text[pos];
            if (c == '/')
            {
                if (pos + 1 >= size || text[pos + 1] != '>')
                    return false;
                pos += 2;
                return true;
            }
            if (c == '>')
            {
                ++pos;
                // Depth rises only here, for an element left open, and is checked against the
                // limit at once.
                return ++depth <= kMaxXmlDepth;
            }
            if (!isNameChar (c) || !skipName() || !skipSpaces() || text[pos] != '=')
                return false;
            ++pos;
            if (!skipSpaces() || (text[pos] != '"' && text[pos] != '\''))
                return false;
            if (!skipQuoted())
                return false;
        }
    }

    const char* text;
    std::size_t size;
    std::size_t pos = 0;
    int depth = 0;
    int elements = 0;
};

juce::var readAttributeValue (const juce::String& name, const juce::String& value, std::size_t maxBinaryBytes,
                              juce::String& propertyName, bool& ok)
{
    propertyName = name;
    // Only a "base64:" name whose value contains a dot is decoded as binary; anything else stays
    // text under its own name.
    if (!name.startsWith ("base64:") || !value.containsChar ('.'))
        return value; // the framework keeps such an attribute as plain text too

    if (!isBinaryAttributeSafe (value, maxBinaryBytes))
    {
        ok = false;
        return {};
    }
    juce::MemoryBlock block;
    block.fromBase64Encoding (value);
    // Strips the seven-character "base64:" prefix, so the property takes the plain name.
    propertyName = name.substring (7);
    return block;
}

juce::ValueTree convert (const juce::XmlElement& xml, std::size_t maxBinaryBytes, bool& ok)
{
    juce::ValueTree tree (xml.getTagName());
    // ok is shared across the whole recursion: the first failing attribute ends this attribute
    // loop and the child loop at every level above it.
    for (int i = 0; i < xml.getNumAttributes() && ok; ++i)
    {
        juce::String name;
        auto value = readAttributeValue (xml.getAttributeName (i), xml.getAttributeValue (i), maxBinaryBytes, name, ok);
        // An attribute named just "base64:" has an empty name after the prefix and is dropped.
        if (ok && name.isNotEmpty())
            tree.setProperty (name, value, nullptr);
    }
    for (auto* child : xml.getChildIterator())
    {
        if (!ok)
            break;
        // Text children are skipped; only elements become child trees.
        if (!child->isTextElement())
            tree.appendChild (convert (*child, maxBinaryBytes, ok), nullptr);
    }
    return tree;
}
} // namespace

bool isXmlTextSafe (const char* utf8, std::size_t numBytes) noexcept
{
    if (utf8 == nullptr || !isValidUtf8 (utf8, numBytes))
        return false;
    return Scanner (utf8, numBytes).run();
}

std::unique_ptr<juce::XmlElement> parseXmlSafely (const juce::String& text)
{
    if (!isXmlTextSafe (text.toRawUTF8(), text.getNumBytesAsUTF8()))
        return {};
    return juce::parseXML (text);
}

std::unique_ptr<juce::XmlElement> parseXmlBytesSafely (const void* data, std::size_t numBytes)
{
    // The framework's own string making reads past invalid UTF-8 too, so the
    // bytes are checked before they become a string.
    const auto* text = static_cast<const char*> (data);
    if (text == nullptr || numBytes == 0 || numBytes > (std::size_t)kMaxXmlFileBytes)
        return {};
    if (numBytes >= 3 && std::memcmp (text, "\xef\xbb\xbf", 3) == 0)
    {
        text += 3;
        numBytes -= 3;
    }
    // Cuts at the first zero byte, where the parser would stop, before the UTF-8 check.
    if (const void* zero = std::memchr (text, 0, numBytes))
        numBytes = (std::size_t) (static_cast<const char*> (zero) - text);
    if (numBytes == 0 || !isValidUtf8 (text, numBytes))
        return {};
    return parseXmlSafely (juce::String::fromUTF8 (text, (int)numBytes));
}

std::unique_ptr<juce::XmlElement> parseXmlFileSafely (const juce::File& file)
{
    // Oversized files are refused before they are loaded into memory.
    if (!file.existsAsFile() || file.getSize() > kMaxXmlFileBytes)
        return {};
    juce::MemoryBlock bytes;
    if (!file.loadFileAsData (bytes))
        return {};
    return parseXmlBytesSafely (bytes.getData(), bytes.getSize());
}

std::unique_ptr<juce::XmlElement> parseXmlStateBlock (const void* data, int sizeInBytes)
{
    // The framing of juce::AudioProcessor::copyXmlToBinary.
    constexpr std::uint32_t kMagic = 0x21324356;
    // Needs the magic word, the length field and at least one byte after the 8-byte header.
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != kMagic)
        return {};
    // The length is read as signed, so a stored value of 2^31 or more shows as negative and is
    // refused.
    const auto length =
        (std::int64_t) (std::int32_t)juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    if (length <= 0)
        return {};
    // A stated length larger than the bytes present is cut to what is there; a 100-byte block that
    // states 200 parses the 92 bytes after the header.
    const auto available = juce::jmin ((std::int64_t)sizeInBytes - 8, length);
    return parseXmlBytesSafely (static_cast<const char*> (data) + 8, (std::size_t)available);
}

bool hasTagNameIgnoringCase (const juce::XmlElement& element, juce::StringRef name) noexcept
{
    return element.getTagName().equalsIgnoreCase (name);
}

bool parseLeadingInteger (juce::StringRef text, std::int64_t& result) noexcept
{
    auto p = text.text.findEndOfWhitespace();
    bool negative = false;
    if (*p == '-' || *p == '+')
    {
        negative = *p == '-';
        ++p;
    }
    constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max();
    std::int64_t value = 0;
    bool any = false;
    // Digits are read until the first non-digit, so "12abc" gives 12.
    for (auto c = *p; c >= '0' && c <= '9'; c = *++p)
    {
        any = true;
        const int d = (int)(c - '0');
        // Once another digit would pass the int64 maximum, value stays at the maximum;
        // "99999999999999999999" gives 9223372036854775807, and a leading '-' gives its negation
        // without overflow.
        value = value > (kLimit - d) / 10 ? kLimit : value * 10 + d;
    }
    if (!any)
        return false;
    result = negative ? -value : value;
    return true;
}

std::int64_t readIntAttribute (const juce::XmlElement& element, juce::StringRef name, std::int64_t fallback)
{
    if (!element.hasAttribute (name))
        return fallback;
    std::int64_t value = 0;
    // An attribute that is present but has no digits also yields the fallback.
    return parseLeadingInteger (element.getStringAttribute (name), value) ? value : fallback;
}

bool isBinaryAttributeSafe (const juce::String& value, std::size_t maxBytes)
{
    const int dot = value.indexOfChar ('.');
    // The count before the dot must have 1 to 10 digits; a value without a dot or one that starts
    // with the dot fails.
    if (dot <= 0 || dot > 10)
        return false;
    std::int64_t count = 0;
    for (int i = 0; i < dot; ++i)
    {
        const auto c = value[i];
        if (c < '0' || c > '9')
            return false;
        count = count * 10 + (c - '0');
    }
    if (count > (std::int64_t)maxBytes)
        return false;
    // Six bits per character after the dot.
    const auto characters = (std::int64_t)value.length() - dot - 1;
    // Each character carries six bits, so "9." needs at least 12 characters (72 bits) after the
    // dot; 8 characters give 48 bits and fail.
    return characters * 6 >= count * 8;
}

juce::ValueTree valueTreeFromXmlSafely (const juce::XmlElement& xml, std::size_t maxBinaryBytes)
{
    // A text element has no tag to become a tree, so it yields an invalid tree.
    if (xml.isTextElement())
        return {};
    bool ok = true;
    auto tree = convert (xml, maxBinaryBytes, ok);
    // Any failed binary check throws away the whole partial tree.
    return ok ? tree : juce::ValueTree();
}
} // namespace ulka
