/*
 * Turns a typed name into a preset file stem and file. Control characters and characters that file
 * names may not hold are removed, and the result is cut to a UTF-8 byte budget. Leading and
 * trailing dots, tildes and spaces are then stripped, and a reserved Windows device name gets an
 * underscore. presetFileFor refuses any result that would not sit directly in the folder.
 */
#include "library/PresetFileName.h"

namespace ulka
{
namespace
{
// Bytes a file name may take on common file systems, extension included.
constexpr int kMaxFileNameBytes = 255;
// Files are written through a temporary sibling named after the file with
// "_temp" and up to eight hex digits added, which must fit the limit too.
constexpr int kTemporaryNameBytes = 13;

bool isDroppedAtStart (juce::juce_wchar c) noexcept
{
    return c == '.' || c == '~' || juce::CharacterFunctions::isWhitespace (c);
}

bool isDroppedAtEnd (juce::juce_wchar c) noexcept
{
    return c == '.' || juce::CharacterFunctions::isWhitespace (c);
}

// Device names that Windows refuses as file names, with or without extension.
bool isReservedDeviceName (const juce::String& stem)
{
    // Only the part before the first dot is compared, trimmed and upper-cased, so "con.txt" and
    // "Com1 " both count as reserved.
    const auto base = stem.upToFirstOccurrenceOf (".", false, false).trimEnd().toUpperCase();
    static const char* const names[] = {"CON", "PRN", "AUX", "NUL"};
    for (auto* n : names)
        if (base == n)
            return true;
    // COM and LPT are reserved only with a single digit from 1 to 9, so "COM0" and "COM10" pass.
    if (base.length() == 4 && (base.startsWith ("COM") || base.startsWith ("LPT")))
        return base[3] >= '1' && base[3] <= '9';
    return false;
}

juce::String withoutControlCharacters (const juce::String& s)
{
    juce::String out;
    out.preallocateBytes (s.getNumBytesAsUTF8());
    for (auto p = s.getCharPointer(); !p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        // Drops the C0 controls, DEL and the C1 range 0x80..0x9f; every character from 0xa0 up is
        // kept.
        if (c >= 0x20 && c != 0x7f && !(c >= 0x80 && c < 0xa0))
            out += juce::String::charToString (c);
    }
    return out;
}

juce::String cappedToBytes (const juce::String& s, int maxBytes)
{
    if ((int)s.getNumBytesAsUTF8() <= maxBytes)
        return s;
    juce::String out;
    int bytes = 0;
    // Whole code points are added while they fit, so the cut never splits a multi-byte character;
    // with a 5-byte budget, "aé日" (1 + 2 + 3 bytes) keeps "aé".
    for (auto p = s.getCharPointer(); !p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        const int size = (int)juce::CharPointer_UTF8::getBytesRequiredFor (c);
        if (bytes + size > maxBytes)
            break;
        bytes += size;
        out += juce::String::charToString (c);
    }
    return out;
}
} // namespace

juce::String makePresetFileStem (const juce::String& name)
{
    auto s = juce::File::createLegalFileName (withoutControlCharacters (name.trim()));
    const int extensionBytes = (int)juce::String (kPresetFileExtension).getNumBytesAsUTF8();
    // The cap runs before the stripping below, so a cut that ends in dots or spaces still loses
    // them; with ".ulka" the budget is 255 - 13 - 5 = 237 bytes.
    s = cappedToBytes (s, kMaxFileNameBytes - kTemporaryNameBytes - extensionBytes);

    int start = 0;
    while (start < s.length() && isDroppedAtStart (s[start]))
        ++start;
    int end = s.length();
    while (end > start && isDroppedAtEnd (s[end - 1]))
        --end;
    s = s.substring (start, end);

    // "NUL" becomes "NUL_", which is no longer a device name.
    if (s.isNotEmpty() && isReservedDeviceName (s))
        s << "_";
    return s;
}

juce::File presetFileFor (const juce::File& folder, const juce::String& name)
{
    const auto stem = makePresetFileStem (name);
    if (stem.isEmpty())
        return {};
    const auto file = folder.getChildFile (stem + kPresetFileExtension);
    // Any stem that getChildFile resolves to somewhere other than directly inside the folder
    // yields an empty file.
    if (file.getParentDirectory() != folder)
        return {};
    return file;
}
} // namespace ulka
