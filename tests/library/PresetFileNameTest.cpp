/*
 * Tests that a typed preset name becomes a file stem with separators, control characters, leading
 * dots and tildes and outer blanks removed, reserved device names suffixed with an underscore, and
 * long names trimmed to fit. It also checks that presetFileFor puts each file directly in the
 * given folder, or returns an empty File when nothing usable remains.
 */
#include <gtest/gtest.h>

#include "library/PresetFileName.h"

namespace ulka::test
{
namespace
{
// Builds long inputs by joining count copies of the UTF-8 text; a count of zero gives an empty
// string.
juce::String repeated (const char* text, int count)
{
    juce::String s;
    for (int i = 0; i < count; ++i)
        s << juce::String::fromUTF8 (text);
    return s;
}
} // namespace

TEST (PresetFileName, AwkwardNames)
{
    struct Case
    {
        juce::String typed;
        juce::String stem;
    };
    // An empty expected stem means nothing usable was left; CON and com1.x gain an underscore
    // while Console does not.
    const Case cases[] = {
        {"  Lead  ", "Lead"},
        {"Half:Time?", "HalfTime"},
        {"a/b\\c", "abc"},
        {"~root", "root"},
        {"~/evil", "evil"},
        {"../../etc/passwd", "etcpasswd"},
        {".hidden", "hidden"},
        {"...", ""},
        {"~", ""},
        {"tab\there", "tabhere"},
        {"line\nbreak\r", "linebreak"},
        {juce::String ("bell") + juce::String::charToString (7), "bell"},
        {"Pad. ", "Pad"},
        {"CON", "CON_"},
        {"com1.x", "com1.x_"},
        {"Console", "Console"},
        {juce::String::fromUTF8 ("Cr\xc3\xa8me"), juce::String::fromUTF8 ("Cr\xc3\xa8me")},
        {"\"#@,;:<>*^|?", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ (makePresetFileStem (c.typed), c.stem) << c.typed;
}

TEST (PresetFileName, LongNamesFitTheFileSystem)
{
    // Plain ASCII stops at 128 characters, well under the 237-byte budget, so a separate length
    // cap applies first.
    EXPECT_EQ (makePresetFileStem (repeated ("a", 300)), repeated ("a", 128));
    // The name gets 237 bytes: with ".ulka" and the 13 bytes of the temporary
    // sibling that the file is written through, 255.
    EXPECT_EQ (makePresetFileStem (repeated ("\xc3\xa9", 300)), repeated ("\xc3\xa9", 118));
    // Two-byte copies stop at 118 (236 bytes, since 119 would be 238); three-byte copies stop at
    // 79, exactly 237, so no character is cut midway.
    EXPECT_EQ (makePresetFileStem (repeated ("\xe6\x97\xa5", 300)), repeated ("\xe6\x97\xa5", 79));
}

TEST (PresetFileName, FilesAlwaysLieDirectlyInTheFolder)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("presets-here");
    for (const char* name : {"~", "~/x", "..", "../x", "/abs/path", "~user/x", "a"})
    {
        const auto file = presetFileFor (folder, name);
        // An empty File means the name was rejected, so only accepted names are checked for
        // placement and extension.
        if (file != juce::File())
        {
            EXPECT_EQ (file.getParentDirectory(), folder) << name;
            EXPECT_TRUE (file.hasFileExtension (".ulka")) << name;
        }
    }
    EXPECT_EQ (presetFileFor (folder, " Lead "), folder.getChildFile ("Lead.ulka"));
    // A name that leaves an empty stem yields an empty File rather than a bare ".ulka".
    EXPECT_EQ (presetFileFor (folder, "::"), juce::File());
}
} // namespace ulka::test
