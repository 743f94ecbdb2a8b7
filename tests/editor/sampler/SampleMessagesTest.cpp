// The sampler pages' texts: status reports, the missing-sample lines and the
// samples folder they name.

#include "editor/sampler/SampleMessages.h"
#include "library/MidiLearnMap.h"
#include "instrument/PresetManager.h"

#include <gtest/gtest.h>

namespace
{
// The file name is whatever follows the last '/' or '\\', whichever platform wrote the path. A
// trailing separator leaves an empty name. The expected text is built with fromUTF8 so that the
// accented names compare correctly.
TEST (SampleMessages, CouldNotReadNamesTheFile)
{
    const struct
    {
        std::string path;
        const char* expected;
    } cases[] = {
        {"C:\\Users\\me\\Samples\\Kick 01.WAV", "could not read Kick 01.WAV"},
        {"/home/me/loops/break.flac", "could not read break.flac"},
        {"D:/mixed\\seps/hat.aif", "could not read hat.aif"},
        {"plain.ogg", "could not read plain.ogg"},
        {"/trailing/", "could not read "},
        {u8"/m\u00fasica/caf\u00e9.wav", u8"could not read caf\u00e9.wav"},
    };
    for (const auto& c : cases)
        EXPECT_EQ (ulka::couldNotReadText (c.path), juce::String::fromUTF8 (c.expected)) << c.path;
}

// base is a MIDI note named with C3 at 60: 36 is C1, 61 is C#3 and 0 is C-2. A slice count of zero
// or less reports failure instead of a count.
TEST (SampleMessages, SliceReport)
{
    const struct
    {
        int slices, base;
        const char* expected;
    } cases[] = {
        {16, 36, "16 slices from C1"}, {3, 61, "3 slices from C#3"}, {64, 0, "64 slices from C-2"},
        {0, 36, "slicing failed"},     {-1, 36, "slicing failed"},
    };
    for (const auto& c : cases)
        EXPECT_EQ (ulka::sliceResultText (c.slices, c.base), juce::String (c.expected));
}

// Gives each test its own scratch path, used as a folder root, with a Samples child beside the
// other folders. The fixture itself creates nothing on disk.
struct MissingSample : ::testing::Test
{
    juce::TemporaryFile scratch;
    juce::File root = scratch.getFile();
    juce::File samples = root.getChildFile ("Samples");
};

// A file under the samples folder is named by its folder relative to that folder, in capitals,
// with "." when it sits directly inside. Any other file is named by its parent folder's name.
// SamplesExtra shows that sharing the folder name as a prefix is not enough. Only a count of 1
// takes "ZONE IS"; 0 and 2 take "ZONES ARE".
TEST_F (MissingSample, WhereTheFileIsExpected)
{
    const auto sep = juce::File::getSeparatorString();
    const struct
    {
        juce::File file;
        int count;
        juce::String expected;
    } cases[] = {
        {samples.getChildFile ("kick.wav"), 1, "1 ZONE IS WAITING FOR IT IN THE PLUG-IN'S SAMPLES FOLDER:  ."},
        {samples.getChildFile ("drums/808/kick.wav"), 2,
         "2 ZONES ARE WAITING FOR IT IN THE PLUG-IN'S SAMPLES FOLDER:  DRUMS" + sep + "808"},
        {root.getChildFile ("Loops/kick.wav"), 3, "3 ZONES ARE WAITING FOR IT IN THE FOLDER  LOOPS"},
        {root.getChildFile ("SamplesExtra/kick.wav"), 1, "1 ZONE IS WAITING FOR IT IN THE FOLDER  SAMPLESEXTRA"},
        {root.getChildFile ("Loops/kick.wav"), 0, "0 ZONES ARE WAITING FOR IT IN THE FOLDER  LOOPS"},
    };
    for (const auto& c : cases)
        EXPECT_EQ (ulka::missingSampleText (c.file, samples, c.count), c.expected) << c.file.getFullPathName();

    // No samples folder on this platform: every file is in some other folder.
    EXPECT_EQ (ulka::missingSampleText (samples.getChildFile ("a.wav"), juce::File(), 1),
               "1 ZONE IS WAITING FOR IT IN THE FOLDER  SAMPLES");
}

// Takes the path string a zone stores. A full local path under the samples folder is resolved like
// a File. A foreign or relative path is named by its text alone, from the component before the
// file name. A bare name or an empty path leaves the folder blank.
TEST_F (MissingSample, PathsAsZonesStoreThem)
{
    const struct
    {
        std::string path;
        juce::String expected;
    } cases[] = {
        {samples.getChildFile ("pads/a.wav").getFullPathName().toStdString(),
         "2 ZONES ARE WAITING FOR IT IN THE PLUG-IN'S SAMPLES FOLDER:  PADS"},
        // Written on another system, or relative: named by the text alone.
        {"C:\\Users\\me\\Kicks\\k.wav", "2 ZONES ARE WAITING FOR IT IN THE FOLDER  KICKS"},
        {"loops/k.wav", "2 ZONES ARE WAITING FOR IT IN THE FOLDER  LOOPS"},
        {"k.wav", "2 ZONES ARE WAITING FOR IT IN THE FOLDER  "},
        {"", "2 ZONES ARE WAITING FOR IT IN THE FOLDER  "},
    };
    for (const auto& c : cases)
        EXPECT_EQ (ulka::missingSampleText (c.path, samples, 2), c.expected) << c.path;
}

// Order of choice: a non-empty status wins, uppercased and alone. With no status, zero zones give
// the drop hint. Otherwise the two lines give the file's name in capitals and where it is
// expected.
TEST_F (MissingSample, ScreenMessageLines)
{
    const auto path = root.getChildFile ("Loops/Break.wav").getFullPathName().toStdString();
    const struct
    {
        const char* what;
        juce::String status;
        int count;
        juce::String first, second;
    } cases[] = {
        {"a status text wins", "clean sample voice", 3, "CLEAN SAMPLE VOICE", {}},
        {"no zones", {}, 0, "DROP AN AUDIO FILE ON THE PANEL, OR PRESS REPLACE ALL", {}},
        {"a missing file", {}, 3, "SAMPLE NOT FOUND:  BREAK.WAV", "3 ZONES ARE WAITING FOR IT IN THE FOLDER  LOOPS"},
    };
    for (const auto& c : cases)
    {
        const auto message = ulka::sampleScreenMessage (c.status, c.count, path, samples);
        EXPECT_EQ (message.first, c.first) << c.what;
        EXPECT_EQ (message.second, c.second) << c.what;
    }
}

// Asking for the folder does not create it, which the last check proves. It shares its parent
// folder, named "ULKA 1600", with the default presets folder and the MIDI map file.
TEST (SamplesFolder, BesideThePresetsAndTheMidiMapAndNeverCreated)
{
    const auto folder = ulka::samplesFolder();
    EXPECT_EQ (folder, ulka::PresetManager::getDefaultUserFolder().getSiblingFile ("Samples"));
    EXPECT_EQ (folder, ulka::MidiLearnMap::defaultFile().getSiblingFile ("Samples"));
    EXPECT_EQ (folder.getParentDirectory().getFileName(), "ULKA 1600");
    EXPECT_FALSE (folder.exists());
}
} // namespace
