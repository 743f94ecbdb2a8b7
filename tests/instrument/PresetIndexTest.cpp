/*
 * Tests how the preset manager lists factory entries and user files, filters them and moves
 * between them. Factory entries come first in bank order, then the .ulka files directly inside the
 * folder, named after their files and carrying the root's category and sound flag. Category and
 * search filters produce index lists that loadAdjacent walks with wrap-around. Bad indices,
 * factory deletes, unremovable files and unreadable files each give a fixed result without
 * changing the current index.
 */
#include "PresetRig.h"

#include "library/PresetFileName.h"

namespace ulka::test
{
namespace
{
// Four factory entries, two in "Pads". "Pad Bass" has no params, and it makes "pad" and "bass"
// searches overlap.
const char* const kBank = R"({"bank": "Test", "version": 1, "presets": [
  {"name": "Warm Pad", "category": "Pads", "params": {"fACutoff": 800}},
  {"name": "Deep Bass", "category": "Bass", "params": {"fACutoff": 300}},
  {"name": "Pad Bass", "category": "Pads"},
  {"name": "Glass Keys", "category": "Keys", "params": {"osc1Wave": 5}}
]})";

// Builds a self-closing preset root that has only the given attributes and no state.
juce::String userFile (const juce::String& attributes)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ULKA1600_PRESET " + attributes + "/>\n";
}

class PresetIndexTest : public PresetRig
{
protected:
    void SetUp() override
    {
        // The file is written before makeManager, so the manager's first scan lists it.
        folder.createDirectory();
        writeFile ("Mine.ulka", userFile ("name=\"Other\" category=\"Leads\""));
        makeManager (kBank);
    }

    // Turns filtered indices into entry names so that whole lists can be compared.
    std::vector<juce::String> namesOf (const std::vector<int>& indices)
    {
        std::vector<juce::String> names;
        for (int i : indices)
            names.push_back (manager().getEntries()[(size_t)i].name);
        return names;
    }
};
} // namespace

TEST_F (PresetIndexTest, FactoryEntriesComeFirstThenTheFilesUnderTheirFileNames)
{
    const auto& entries = manager().getEntries();
    ASSERT_EQ (entries.size(), 5u);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_TRUE (entries[(size_t)i].isFactory);
        EXPECT_EQ (entries[(size_t)i].factoryIndex, i);
    }
    EXPECT_EQ (entries[0].name, "Warm Pad");
    // The file's name attribute says "Other", but the entry takes its name from the file, "Mine".
    EXPECT_EQ (entries[4].name, "Mine");
    EXPECT_EQ (entries[4].category, "Leads");
    EXPECT_FALSE (entries[4].isFactory);
    EXPECT_EQ (entries[4].factoryIndex, -1);
    EXPECT_EQ (entries[4].file, folder.getChildFile ("Mine.ulka"));
}

TEST_F (PresetIndexTest, UserFilesGetTheirKindAndCategoryFromTheRoot)
{
    writeFile ("Plain.ulka", userFile ("name=\"Plain\""));
    writeFile ("Tone.ulka", userFile ("sound=\"yes\" category=\"Sounds\""));
    writeFile ("Broken.ulka", "this is no xml <<<");
    writeFile ("Other.txt", userFile ("category=\"Nope\""));
    folder.getChildFile ("Sub").createDirectory();
    folder.getChildFile ("Sub").getChildFile ("Inner.ulka").replaceWithText (userFile ("category=\"Nope\""));
    // A rescan picks up the new files. The .txt file and the file in Sub are skipped, so 4 factory
    // entries, Mine, Plain, Tone and Broken make 8.
    manager().rescan();

    ASSERT_EQ (manager().getEntries().size(), 8u);
    const auto& plain = manager().getEntries()[(size_t)indexOf ("Plain")];
    EXPECT_EQ (plain.category, "User");
    EXPECT_FALSE (plain.isSound);
    const auto& tone = manager().getEntries()[(size_t)indexOf ("Tone")];
    // Any sound attribute, even "yes", marks the entry as a sound.
    EXPECT_TRUE (tone.isSound);
    EXPECT_EQ (tone.category, "Sounds");
    // A file that does not parse is still listed, as a plain preset under "User".
    const auto& broken = manager().getEntries()[(size_t)indexOf ("Broken")];
    EXPECT_EQ (broken.category, "User");
    EXPECT_FALSE (broken.isSound);
    EXPECT_EQ (indexOf ("Inner"), -1);
}

TEST_F (PresetIndexTest, CategoriesInOrderOfFirstAppearance)
{
    writeFile ("NoCategory.ulka", userFile ("name=\"x\""));
    manager().rescan();
    // Categories are kept in order of first appearance: the factory ones, then Leads from Mine and
    // User from the file that has none.
    const auto categories = manager().getCategories();
    ASSERT_EQ (categories.size(), 5);
    EXPECT_EQ (categories[0], "Pads");
    EXPECT_EQ (categories[1], "Bass");
    EXPECT_EQ (categories[2], "Keys");
    EXPECT_TRUE (categories.contains ("Leads"));
    EXPECT_TRUE (categories.contains ("User"));
}

TEST_F (PresetIndexTest, FilterByCategoryAndSearch)
{
    // Each case gives a category filter, a search text and the names expected in list order.
    struct Case
    {
        const char* category;
        const char* search;
        std::vector<juce::String> names;
    };
    // Both "" and "All" mean no category filter. The category must match exactly ("pads" finds
    // nothing), while the search ignores case.
    const Case cases[] = {
        {"", "", {"Warm Pad", "Deep Bass", "Pad Bass", "Glass Keys", "Mine"}},
        {"All", "pad", {"Warm Pad", "Pad Bass"}},
        {"", "BASS", {"Deep Bass", "Pad Bass"}},
        {"Pads", "bass", {"Pad Bass"}},
        {"pads", "", {}},
        {"", "lead", {"Mine"}},     // the category matches too
        {"", " pad", {"Warm Pad"}}, // the search text is not trimmed
        {"Keys", "", {"Glass Keys"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ (namesOf (manager().getFilteredIndices (c.category, c.search)), c.names)
            << c.category << " / " << c.search;
}

TEST_F (PresetIndexTest, AdjacentLoadingWrapsAroundTheFilteredList)
{
    // With nothing current, stepping back lands on the last entry of the "Pads" list.
    EXPECT_TRUE (manager().loadAdjacent (-1, "Pads", ""));
    EXPECT_EQ (manager().getCurrentPresetName(), "Pad Bass"); // nothing current: previous is the last

    // Stepping forward from the last "Pads" entry wraps to the first.
    EXPECT_TRUE (manager().loadAdjacent (1, "Pads", ""));
    EXPECT_EQ (manager().getCurrentPresetName(), "Warm Pad");
    EXPECT_EQ (manager().getCurrentIndex(), 0);

    EXPECT_TRUE (manager().loadAdjacent (1, "", ""));
    EXPECT_EQ (manager().getCurrentPresetName(), "Deep Bass");

    // Deep Bass is not in the "Keys" list, so stepping from it lands on that list's only entry.
    // The next step wraps back to the same entry.
    EXPECT_TRUE (manager().loadAdjacent (1, "Keys", ""));
    EXPECT_EQ (manager().getCurrentPresetName(), "Glass Keys");
    EXPECT_TRUE (manager().loadAdjacent (1, "Keys", ""));
    EXPECT_EQ (manager().getCurrentIndex(), 3);

    // An empty filtered list gives nothing to load.
    EXPECT_FALSE (manager().loadAdjacent (1, "Nothing", ""));
}

TEST_F (PresetIndexTest, CurrentNameStartsAsInit)
{
    EXPECT_EQ (manager().getCurrentPresetName(), "Init");
    EXPECT_EQ (manager().getCurrentIndex(), -1);
}

TEST_F (PresetIndexTest, IndicesOutsideTheListAreRefused)
{
    // There are five entries, so 5 is one past the end. Every call must refuse and leave the
    // output array untouched.
    for (int index : {-1, -100, 5, 1000})
    {
        EXPECT_FALSE (manager().loadPreset (index)) << index;
        EXPECT_EQ (manager().deletePreset (index).getErrorMessage(), "No preset selected.") << index;
        float values[kNumParameters] = {};
        values[0] = 42.0f;
        EXPECT_FALSE (manager().readSoundValues (index, values)) << index;
        EXPECT_EQ (values[0], 42.0f);
        EXPECT_EQ (manager().loadSoundToTrack (index, 0).getErrorMessage(), "That preset could not be read.");
    }
    EXPECT_EQ (manager().getCurrentIndex(), -1);
}

TEST_F (PresetIndexTest, DeletingAFactoryEntryFailsAndAUserFileGoes)
{
    // Factory entries refuse to be deleted, and the list keeps all five entries.
    EXPECT_EQ (manager().deletePreset (0).getErrorMessage(), "Factory presets cannot be deleted.");
    EXPECT_EQ (manager().getEntries().size(), 5u);

    ASSERT_TRUE (manager().loadPreset (1));
    // Deleting an entry rebuilds the list, so the current index is cleared, while the name of the
    // last loaded preset is kept.
    const auto result = manager().deletePreset (indexOf ("Mine"));
    EXPECT_TRUE (result.wasOk()) << result.getErrorMessage();
    EXPECT_FALSE (folder.getChildFile ("Mine.ulka").exists());
    EXPECT_EQ (manager().getEntries().size(), 4u);
    EXPECT_EQ (manager().getCurrentIndex(), -1);
    EXPECT_EQ (manager().getCurrentPresetName(), "Deep Bass");
}

TEST_F (PresetIndexTest, AFileThatCannotBeRemovedIsReported)
{
    // Listed as a file, then turned into a folder with content, which neither
    // the recycle bin (there is none in this home folder) nor a delete takes.
    const int index = indexOf ("Mine");
    const auto file = folder.getChildFile ("Mine.ulka");
    ASSERT_TRUE (file.deleteFile());
    ASSERT_TRUE (file.createDirectory());
    ASSERT_TRUE (file.getChildFile ("inside").replaceWithText ("x"));

    // The failed removal leaves the entry in the list.
    EXPECT_EQ (manager().deletePreset (index).getErrorMessage(), "Could not remove Mine.ulka");
    EXPECT_EQ (manager().getEntries().size(), 5u);
    file.deleteRecursively();
}

TEST_F (PresetIndexTest, DeeplyNestedAndGarbageFilesAreListedAndRefuseToLoad)
{
    // The Deep file nests 100000 elements, and Noise is 4096 bytes from a fixed seed, so each run
    // sees the same bytes.
    juce::String deep;
    for (int i = 0; i < 100000; ++i)
        deep << "<a>";
    writeFile ("Deep.ulka", "<ULKA1600_PRESET state=\"12.abc\">" + deep);
    juce::MemoryBlock noise (4096);
    juce::Random random (7);
    for (size_t i = 0; i < noise.getSize(); ++i)
        noise[i] = (char)random.nextInt (256);
    folder.getChildFile ("Noise.ulka").replaceWithData (noise.getData(), noise.getSize());

    // Rebuilding the manager scans the folder at start-up, the path that has to survive these
    // files.
    makeManager (kBank); // a start-up scan of the folder
    for (const char* name : {"Deep", "Noise"})
    {
        const int index = indexOf (name);
        ASSERT_GE (index, 0) << name;
        // Both files are listed under "User", yet neither loads as a preset or as a sound.
        EXPECT_EQ (manager().getEntries()[(size_t)index].category, "User");
        EXPECT_FALSE (manager().loadPreset (index)) << name;
        EXPECT_EQ (manager().loadSoundToTrack (index, 0).getErrorMessage(), "That preset could not be read.");
    }
    EXPECT_EQ (manager().getCurrentIndex(), -1);
}

// The default folder sits under the user's application data folder, which lies under HOME.
TEST_F (PresetIndexTest, TheDefaultFolderLiesInTheUsersApplicationData)
{
    const auto expected = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                              .getChildFile ("Brelvane/ULKA 1600/Presets");
    EXPECT_EQ (PresetManager::getDefaultUserFolder(), expected);
    EXPECT_TRUE (expected.isDirectory()); // made by the processor's own manager
    EXPECT_TRUE (expected.getFullPathName().startsWith (juce::SystemStats::getEnvironmentVariable ("HOME", "?")));
}
} // namespace ulka::test
