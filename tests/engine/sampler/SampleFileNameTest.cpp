/*
 * Checks sampleFileName and sampleDisplayName against a table of paths. Each case gives the path,
 * the text expected after its last slash or backslash, and that text with its final extension
 * removed.
 */
#include "engine/sampler/SampleFileName.h"

#include <gtest/gtest.h>

namespace
{
TEST (SampleFileName, SplitsAtTheLastSlashOrBackslash)
{
    const struct
    {
        const char* path;
        const char* file;
        const char* display;
    } cases[] = {
        {"/samples/drums/kick.wav", "kick.wav", "kick"},
        {"C:\\Samples\\Drums\\snare.flac", "snare.flac", "snare"},
        {"C:\\Samples/mixed\\hat.aiff", "hat.aiff", "hat"},
        {"/samples/loop.take2.ogg", "loop.take2.ogg", "loop.take2"},
        {"/samples/.hidden", ".hidden", ".hidden"},
        {"/samples/.hidden.wav", ".hidden.wav", ".hidden"},
        {"/samples/noext", "noext", "noext"},
        {"plain.mp3", "plain.mp3", "plain"},
        {"/samples/", "", ""},
        {"", "", ""},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (ulka::sampleFileName (c.path), c.file) << c.path;
        // A leading dot is not treated as an extension, so ".hidden" stays whole and ".hidden.wav"
        // loses only ".wav".
        EXPECT_EQ (ulka::sampleDisplayName (c.path), c.display) << c.path;
    }
}
} // namespace
