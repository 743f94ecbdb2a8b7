/*
 * Tests how preset and sound files are saved, parsed and loaded through the preset manager on a
 * one-entry factory bank. A preset file holds the processor's whole state as base64 in one
 * attribute, with its attributes in a fixed order and CRLF line endings. A sound file instead
 * lists one PARAM element for each per-track parameter. Bad names, bad tracks, unwritable folders
 * and unreadable state each give a specific error and leave the current entry and knobs unchanged.
 * Loading a sound fills one track's row, falling back to defaults for missing or non-finite values
 * and clamping out-of-range ones.
 */
#include "PresetRig.h"

#include <cmath>

#include "library/PresetXml.h"

namespace ulka::test
{
namespace
{
// The single factory entry also sets an instrument-wide volume, which lets the tests check that
// sound reads ignore it.
const char* const kBank = R"({"bank": "Test", "version": 1, "presets": [
  {"name": "Shared", "category": "Pads", "params": {"fACutoff": 800, "subOn": true, "volume": 3}}
]})";

class PresetFilesTest : public PresetRig
{
protected:
    // Each test starts with a manager built over this bank and the rig's folder.
    void SetUp() override { makeManager (kBank); }

    // Wraps the given PARAM elements in a root marked sound="1", so a rescan lists the file as a
    // sound entry.
    juce::String soundFile (const juce::String& params)
    {
        return "<?xml version=\"1.0\"?><ULKA1600_PRESET name=\"s\" sound=\"1\">" + params + "</ULKA1600_PRESET>";
    }

    // Converts the parameter's normalised default back into its real range, so it can be compared
    // with values stored in trackSoundValues.
    float defaultOf (int index)
    {
        auto& p = param (kParameterIds[index]);
        return p.convertFrom0to1 (p.getDefaultValue());
    }
};
} // namespace

TEST_F (PresetFilesTest, PresetFileFormat)
{
    setValue ("fACutoff", 500.0f);
    // The surrounding spaces are trimmed from both the file name and the name attribute.
    ASSERT_TRUE (manager().savePreset ("  Night Drive  ", "").wasOk());

    const auto file = folder.getChildFile ("Night Drive.ulka");
    const auto text = file.loadFileAsString();
    // Attributes wrap after 60 columns, under the first one.
    EXPECT_TRUE (text.startsWith (
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n"
        "<ULKA1600_PRESET name=\"Night Drive\" category=\"User\" plugin=\"Qel ORVEL\" version=\"1\"\r\n"
        "                 state=\""))
        << text.substring (0, 200);
    // The root is self-closing: the whole state sits in an attribute, with no child elements.
    EXPECT_TRUE (text.endsWith ("\"/>\r\n"));
    // After removing every CRLF no bare LF is left, so every line ending is CRLF.
    EXPECT_FALSE (text.replace ("\r\n", "").containsChar ('\n'));

    const auto xml = juce::parseXML (file);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "ULKA1600_PRESET");
    const char* const order[] = {"name", "category", "plugin", "version", "state"};
    ASSERT_EQ (xml->getNumAttributes(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (xml->getAttributeName (i), order[i]);
    EXPECT_EQ (xml->getStringAttribute ("name"), "Night Drive");
    EXPECT_EQ (xml->getStringAttribute ("category"), "User");
    EXPECT_EQ (xml->getStringAttribute ("plugin"), "Qel ORVEL");
    EXPECT_EQ (xml->getStringAttribute ("version"), "1");

    juce::MemoryBlock block;
    ASSERT_TRUE (block.fromBase64Encoding (xml->getStringAttribute ("state")));
    juce::MemoryBlock expected;
    processor.getStateInformation (expected);
    // The decoded state must match getStateInformation byte for byte, so a preset load and a host
    // restore read the same data.
    EXPECT_EQ (block, expected);

    EXPECT_EQ (manager().getCurrentPresetName(), "Night Drive");
    EXPECT_EQ (manager().getEntries()[(size_t)manager().getCurrentIndex()].file, file);
    // Saving makes the new file the current entry and counts as the unmodified baseline.
    EXPECT_FALSE (manager().isModified());
}

TEST_F (PresetFilesTest, SoundFileFormat)
{
    setValue ("fACutoff", 432.5f);
    setValue ("volume", -3.0f);
    // Track 0 is saved. The volume set above is instrument-wide, so it must not appear in the
    // file.
    ASSERT_TRUE (manager().saveSound (0, "Bright", "").wasOk());

    const auto file = folder.getChildFile ("Bright.ulka");
    const auto text = file.loadFileAsString();
    EXPECT_TRUE (
        text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n"
                         "<ULKA1600_PRESET name=\"Bright\" category=\"Sounds\" plugin=\"Qel ORVEL\" version=\"1\"\r\n"
                         "                 sound=\"1\">\r\n"
                         "  <PARAM id=\"osc1On\" value=\"1.0\"/>\r\n"
                         "  <PARAM id=\"osc1Wave\" value=\"0.0\"/>\r\n"))
        << text.substring (0, 300);
    EXPECT_TRUE (text.contains ("  <PARAM id=\"fACutoff\" value=\"432.5\"/>\r\n"));
    EXPECT_TRUE (text.endsWith ("  <PARAM id=\"glideTime\" value=\"60.0\"/>\r\n</ULKA1600_PRESET>\r\n"));
    const auto xml = juce::parseXML (file);
    ASSERT_NE (xml, nullptr);
    const char* const order[] = {"name", "category", "plugin", "version", "sound"};
    ASSERT_EQ (xml->getNumAttributes(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (xml->getAttributeName (i), order[i]);
    EXPECT_EQ (xml->getStringAttribute ("category"), "Sounds");
    EXPECT_EQ (xml->getStringAttribute ("sound"), "1");

    // There is one child for each per-track parameter, written in parameter-index order. The loop
    // below walks both lists together.
    ASSERT_EQ (xml->getNumChildElements(), 160);
    int child = 0;
    for (int i = 0; i < kNumParameters; ++i)
    {
        if (!isPerTrackParameter (i))
            continue;
        const auto* element = xml->getChildElement (child++);
        EXPECT_EQ (element->getTagName(), "PARAM");
        EXPECT_EQ (element->getStringAttribute ("id"), kParameterIds[i]);
        // Each value is written from the track's stored row, not from the knobs.
        EXPECT_EQ ((float)element->getDoubleAttribute ("value"), processor.trackSoundValues[0].values[i]);
    }
    EXPECT_EQ (xml->getChildByAttribute ("id", "fACutoff")->getDoubleAttribute ("value"), 432.5);
    EXPECT_EQ (xml->getChildByAttribute ("id", "volume"), nullptr);

    // A sound save leaves the current entry alone.
    EXPECT_EQ (manager().getCurrentIndex(), -1);
    EXPECT_EQ (manager().getCurrentPresetName(), "Init");
}

TEST_F (PresetFilesTest, FailureMessages)
{
    // Each of these names is empty once trimmed or once unusable characters are removed, so both
    // kinds of save refuse it.
    for (const char* name : {"", "   ", ":?*", "..", "~", " . ~ "})
    {
        EXPECT_EQ (manager().savePreset (name, "x").getErrorMessage(), "The preset needs a name.") << name;
        EXPECT_EQ (manager().saveSound (0, name, "x").getErrorMessage(), "The sound needs a name.") << name;
    }
    // Tracks run from 0 to 7, so -1 and 8 are refused for both saving and loading.
    EXPECT_EQ (manager().saveSound (-1, "a", "").getErrorMessage(), "No track.");
    EXPECT_EQ (manager().saveSound (8, "a", "").getErrorMessage(), "No track.");
    EXPECT_EQ (manager().loadSoundToTrack (0, -1).getErrorMessage(), "No track.");
    EXPECT_EQ (manager().loadSoundToTrack (0, 8).getErrorMessage(), "No track.");

    // With the folder gone, both kinds of save fail to write, and the list keeps only the factory
    // entry.
    folder.deleteRecursively();
    EXPECT_EQ (manager().savePreset ("Gone", "").getErrorMessage(),
               "Could not write " + folder.getChildFile ("Gone.ulka").getFullPathName());
    EXPECT_EQ (manager().saveSound (1, "Gone", "").getErrorMessage(),
               "Could not write " + folder.getChildFile ("Gone.ulka").getFullPathName());
    EXPECT_EQ (manager().getEntries().size(), 1u);
}

// Each name is saved, then its single file is removed before the next, so exactly one file is in
// the folder at each check.
TEST_F (PresetFilesTest, AwkwardNamesStayInsideTheFolderAndKeepTheTypedName)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    for (const char* name : {"~evil", "~/evil", "../evil", "a:b", "\t.hidden"})
    {
        ASSERT_TRUE (manager().savePreset (name, "").wasOk()) << name;
        const auto files = folder.findChildFiles (juce::File::findFiles, false, "*");
        ASSERT_EQ (files.size(), 1) << name;
        const auto xml = juce::parseXML (files[0]);
        // The stored name is the trimmed typed text, even when the file name had to differ from
        // it.
        EXPECT_EQ (xml->getStringAttribute ("name"), juce::String (name).trim());
        files[0].deleteFile();
    }
    // No name, including ones that start with a tilde or dots, reaches the home folder or the
    // folder's parent.
    EXPECT_FALSE (home.getChildFile ("evil.ulka").exists());
    EXPECT_FALSE (folder.getParentDirectory().getChildFile ("evil.ulka").exists());
}

// After a save the current entry is the first entry whose name equals the saved name. Because file
// entries are named after their files, "Half:Time" matches nothing and is listed as "HalfTime".
TEST_F (PresetFilesTest, SavedNameFindsTheFirstEntryOfThatName)
{
    ASSERT_TRUE (manager().savePreset ("Shared", "").wasOk());
    EXPECT_EQ (manager().getCurrentIndex(), 0); // the factory entry comes first
    ASSERT_TRUE (manager().savePreset ("Half:Time", "").wasOk());
    EXPECT_EQ (manager().getCurrentIndex(), -1);
    EXPECT_EQ (manager().getCurrentPresetName(), "Half:Time");
    EXPECT_GE (indexOf ("HalfTime"), 0);
}

TEST_F (PresetFilesTest, UserPresetRoundTrip)
{
    setValue ("fACutoff", 500.0f);
    ASSERT_TRUE (manager().savePreset ("Mine", "Leads").wasOk());
    setValue ("fACutoff", 900.0f);
    // Moving a knob away from the saved snapshot marks the preset as modified.
    EXPECT_TRUE (manager().isModified());

    const int index = indexOf ("Mine");
    EXPECT_EQ (manager().getEntries()[(size_t)index].category, "Leads");
    ASSERT_TRUE (manager().loadPreset (index));
    EXPECT_NEAR (value ("fACutoff"), 500.0f, 0.01f);
    EXPECT_EQ (manager().getCurrentIndex(), index);
    EXPECT_FALSE (manager().isModified());
}

// Four cases: no state attribute, an empty one, a valid state whose root has another tag, and text
// that is not valid base64. Each one must fail before anything is applied.
TEST_F (PresetFilesTest, PresetsWithoutAUsableStateFailAndChangeNothing)
{
    juce::MemoryBlock foreign;
    juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("SOMETHING_ELSE"), foreign);
    const juce::String cases[] = {
        "<ULKA1600_PRESET name=\"a\"/>",
        "<ULKA1600_PRESET name=\"a\" state=\"\"/>",
        "<ULKA1600_PRESET name=\"a\" state=\"" + foreign.toBase64Encoding() + "\"/>",
        "<ULKA1600_PRESET name=\"a\" state=\"20.garbagegarbage\"/>",
    };
    setValue ("fACutoff", 700.0f);
    for (const auto& text : cases)
    {
        writeFile ("Bad.ulka", text);
        // The rescan is needed so that the rewritten file is read again under the same entry name.
        manager().rescan();
        EXPECT_FALSE (manager().loadPreset (indexOf ("Bad"))) << text;
        EXPECT_EQ (manager().getCurrentIndex(), -1);
        EXPECT_EQ (manager().getCurrentPresetName(), "Init");
        EXPECT_NEAR (value ("fACutoff"), 700.0f, 0.01f);
    }
}

// While a step of the edited track is held, its knobs show the step's locks
// over the values saved from the track: a sound loaded onto that track
// replaces those saved values too, so the next block keeps the new sound.
TEST_F (PresetFilesTest, ASoundLoadedOntoTheEditedTrackWhileAStepIsHeldStays)
{
    // The file carries only a cutoff, so every other per-track value falls back to its default.
    writeFile ("Low.ulka", soundFile ("<PARAM id=\"fACutoff\" value=\"250\"/>"));
    manager().rescan();
    const int index = indexOf ("Low");
    // prepareToPlay is needed before the processBlock below, and releaseResources undoes it at the
    // end.
    processor.prepareToPlay (48000.0, 64);
    processor.selectTrack (2);
    // Holds step 0 of track 2 so its knobs show the step's locks during the load.
    processor.beginStepLockEdit (0);
    ASSERT_TRUE (manager().loadSoundToTrack (index, 2).wasOk());
    processor.endStepLockEdit();

    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    EXPECT_NEAR (value ("fACutoff"), 250.0f, 0.01f);
    EXPECT_NEAR (processor.trackSoundValues[2].values[findParameterIndex ("fACutoff")], 250.0f, 0.01f);
    processor.releaseResources();
}

// The file mixes a valid value, a lower-case tag, nan, inf, an out-of-range resonance, an
// instrument-wide volume and an unknown id. Filling track 3 with 1.0 first shows which values the
// load replaces.
TEST_F (PresetFilesTest, ASoundLoadsIntoOneTrackWithDefaultsForMissingValues)
{
    writeFile ("Partial.ulka", soundFile ("<PARAM id=\"fACutoff\" value=\"250\"/>"
                                          "<param id=\"osc1Wave\" value=\"4\"/>"
                                          "<PARAM id=\"envAA\" value=\"nan\"/>"
                                          "<PARAM id=\"envAD\" value=\"inf\"/>"
                                          "<PARAM id=\"fARes\" value=\"5000\"/>"
                                          "<PARAM id=\"volume\" value=\"6\"/>"
                                          "<PARAM id=\"nope\" value=\"6\"/>"));
    manager().rescan();
    const int index = indexOf ("Partial");
    ASSERT_TRUE (manager().getEntries()[(size_t)index].isSound);

    // Every value in track 3 is set to 1.0, so any value the load leaves alone stays at 1.0.
    for (int i = 0; i < kNumParameters; ++i)
        processor.trackSoundValues[3].values[i] = 1.0f;
    ASSERT_TRUE (manager().loadSoundToTrack (index, 3).wasOk());

    const auto& row = processor.trackSoundValues[3].values;
    for (int i = 0; i < kNumParameters; ++i)
    {
        const juce::String id (kParameterIds[i]);
        if (!isPerTrackParameter (i))
            EXPECT_EQ (row[i], 1.0f) << id; // instrument-wide values are never taken from a sound
        else if (id == "fACutoff")
            EXPECT_EQ (row[i], 250.0f);
        else if (id == "osc1Wave")
            EXPECT_EQ (row[i], 4.0f);
        else if (id == "fARes")
            EXPECT_EQ (row[i], 100.0f); // kept inside the range
        else
            EXPECT_NEAR (row[i], defaultOf (i), 1.0e-4f) << id;
    }
    // Track 3 is not the edited track: the knobs stay.
    EXPECT_NEAR (value ("fACutoff"), 1800.0f, 0.01f);

    // On the edited track the knobs take the sound; a load through the index also names it.
    ASSERT_TRUE (manager().loadPreset (index));
    EXPECT_EQ (value ("fACutoff"), 250.0f);
    EXPECT_EQ (value ("osc1Wave"), 4.0f);
    // The knob shows -12, not the file's 6: the sound's volume is not taken.
    EXPECT_EQ (value ("volume"), -12.0f);
    EXPECT_EQ (manager().getCurrentPresetName(), "Partial");
}

// readSoundValues reads per-track values from a full preset or from a factory entry.
// Instrument-wide values come back as -12 rather than the stored -2 or 3.
TEST_F (PresetFilesTest, AnyEntryReadsAsASound)
{
    setValue ("fACutoff", 321.0f);
    setValue ("volume", -2.0f);
    ASSERT_TRUE (manager().savePreset ("Whole", "").wasOk());
    setValue ("fACutoff", 900.0f);

    float values[kNumParameters] = {};
    ASSERT_TRUE (manager().readSoundValues (indexOf ("Whole"), values));
    EXPECT_NEAR (values[findParameterIndex ("fACutoff")], 321.0f, 0.01f);
    EXPECT_EQ (values[findParameterIndex ("volume")], -12.0f); // instrument-wide: the default

    ASSERT_TRUE (manager().readSoundValues (0, values));
    EXPECT_EQ (values[findParameterIndex ("fACutoff")], 800.0f);
    // The bank's JSON true reads as 1.0.
    EXPECT_EQ (values[findParameterIndex ("subOn")], 1.0f);
    EXPECT_EQ (values[findParameterIndex ("volume")], -12.0f);
    // osc2Detune, which the bank entry omits, reads as 3.0.
    EXPECT_EQ (values[findParameterIndex ("osc2Detune")], 3.0f);
}

// The state is assembled by hand: an int header, the byte length, the text and a closing zero
// byte. It nests 5000 elements, and the reader must return null rather than parse it.
TEST_F (PresetFilesTest, TheStateReaderRefusesDeepNesting)
{
    juce::String text = "<ULKA1600>";
    for (int i = 0; i < 5000; ++i)
        text << "<x>";
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    // The length counts the closing zero byte that is written after the text.
    out.writeInt ((int)text.getNumBytesAsUTF8() + 1);
    out << text;
    out.writeByte (0);
    EXPECT_EQ (readStateXml (out.getMemoryBlock()), nullptr);

    juce::MemoryBlock fine;
    juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("ULKA1600"), fine);
    // A shallow state built by copyXmlToBinary with the expected root tag is accepted, so the
    // refusal above comes from the nesting.
    EXPECT_NE (readStateXml (fine), nullptr);
}
} // namespace ulka::test
