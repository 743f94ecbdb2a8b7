// Where the sample chooser starts and which files the sampler takes.

#include "editor/sampler/SampleChooser.h"

#include <gtest/gtest.h>

namespace
{
// Relies on the tests' home being a fresh folder. The ASSERT_NE stops the test where the platform
// gives no Music location at all. Without the folder, the start folder is the empty File.
TEST (SampleChooser, StartsInTheMusicFolderOnlyWhenItExists)
{
    // The tests' home is a fresh folder: no Music folder yet.
    const auto music = juce::File::getSpecialLocation (juce::File::userMusicDirectory);
    ASSERT_NE (music, juce::File());
    ASSERT_FALSE (music.exists());
    EXPECT_EQ (ulka::sampleChooserStartFolder(), juce::File());

    // Once the folder exists, it becomes the start folder. It is deleted afterwards, so a rerun
    // again starts with no Music folder.
    ASSERT_TRUE (music.createDirectory());
    EXPECT_EQ (ulka::sampleChooserStartFolder(), music);
    music.deleteRecursively();
}

TEST (SampleChooser, MakesAChooserWithOrWithoutAStartFolder)
{
    EXPECT_NE (ulka::makeSampleChooser ("Load a sample", juce::File()), nullptr);
    EXPECT_NE (ulka::makeSampleChooser ("Load a sample", juce::File::getSpecialLocation (juce::File::tempDirectory)),
               nullptr);
    EXPECT_STREQ (ulka::kSampleFilePatterns, "*.wav;*.aif;*.aiff;*.flac;*.mp3;*.ogg");
}

// The cases show the extension after the last dot is matched case-insensitively against the six
// patterns. ".wav" alone counts, while "wav" with no dot and "kick.wav.bak" do not.
TEST (SampleChooser, FileNamesTheSamplerTakes)
{
    const struct
    {
        const char* name;
        bool taken;
    } cases[] = {
        {"kick.wav", true},   {"KICK.WAV", true}, {"pad.Aif", true},    {"pad.aiff", true}, {"loop.flac", true},
        {"song.mp3", true},   {"song.OGG", true}, {"notes.txt", false}, {"wav", false},     {"kick.wav.bak", false},
        {"kick.wave", false}, {"", false},        {".wav", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ (ulka::isSampleFileName (c.name), c.taken) << c.name;
}
} // namespace
