// The sampler pages' actions through the window: loading, adding, replacing,
// removing and slicing samples, the two sound switches, zone edits, and the
// file chooser's completion.

#include "EditorFixture.h"
#include "SampleFixtures.h"

#include "editor/sampler/SampleVoiceSettings.h"

#include <string>
#include <vector>

namespace
{
using ulka::SampleZone;
using ulka::test::EditorFixture;
using ulka::test::TempFolder;

// Each test writes its sample files into its own temporary folder.
struct SamplerActions : EditorFixture
{
    TempFolder folder;

    // A mono WAV of `frames` frames holding a steady level.
    juce::String wav (const char* name, int frames = 4410, float level = 0.5f)
    {
        const auto file = folder.file (name);
        // A single-channel vector, so the WAV is mono with every frame at `level`.
        EXPECT_TRUE (ulka::test::writeWav (file, {std::vector<float> ((size_t)frames, level)}));
        return file.getFullPathName();
    }

    juce::String notAudio (const char* name)
    {
        const auto file = folder.file (name);
        // A file with a .wav name but text inside, so only decoding can reject it.
        EXPECT_TRUE (file.replaceWithText ("this is not audio"));
        return file.getFullPathName();
    }

    // value reads the normalised 0–1 value; plain reads the parameter in its own units.
    float value (const char* id) { return processor.parameters.getParameter (id)->getValue(); }
    float plain (const char* id) { return processor.parameters.getRawParameterValue (id)->load(); }
};

// Counts the change gestures the window opens on the processor's parameters.
struct GestureCounter : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    // Counts gesture begins and ends on every parameter of the processor, not on one parameter.
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++begun; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { ++ended; }
    int begun = 0;
    int ended = 0;
};

TEST_F (SamplerActions, LoadingAFileOverAllKeysOpensTheWavePage)
{
    // sampleOn starts off so the test can see the load turn it on. The old status text shows the
    // load clearing it.
    setParameter ("sampleOn", 0.0f);
    editor->statusText = "earlier report";
    const auto path = wav ("kick.wav");

    editor->loadSample (path);

    ASSERT_EQ (zones().size(), 1u);
    EXPECT_EQ (zones()[0].file, path.toStdString());
    // One zone spanning the whole keyboard, notes 0 to 127.
    EXPECT_EQ (zones()[0].loNote, 0);
    EXPECT_EQ (zones()[0].hiNote, 127);
    EXPECT_EQ (processor.sampleEngine.getNumZones(), 1);
    EXPECT_EQ (editor->selectedZone, 0);
    EXPECT_EQ (editor->statusText, "");
    EXPECT_EQ (value ("sampleOn"), 1.0f);
    EXPECT_EQ (editor->currentPage, 1);
    EXPECT_EQ (editor->currentSubPage, 1);
    // The wave display's peak width is back to 0 after the load.
    EXPECT_EQ (editor->waveDisplay.wavePeaksWidth, 0);
}

TEST_F (SamplerActions, AFileThatDoesNotDecodeChangesNothingButTheStatus)
{
    // A good file is loaded first, so there is a zone that the failed actions must keep.
    const auto good = wav ("kept.wav");
    editor->loadSample (good);
    editor->selectPage (0);
    setParameter ("sampleOn", 0.0f);
    const auto before = zones();

    // Each of the three actions is tried with each of the three bad paths, nine cases in all.
    const struct
    {
        const char* what;
        std::function<void (UlkaEditor&, const juce::String&)> act;
    } actions[] = {
        {"load", [] (UlkaEditor& e, const juce::String& p) { e.loadSample (p); }},
        {"add", [] (UlkaEditor& e, const juce::String& p) { e.addSampleAsZone (p); }},
        {"replace", [] (UlkaEditor& e, const juce::String& p) { e.replaceZoneSample (p); }},
    };
    // A text file named .wav, a .flac that does not exist, and a folder. The status names only the
    // file's own name, not its full path.
    const struct
    {
        juce::String path;
        const char* status;
    } files[] = {
        {notAudio ("broken.wav"), "could not read broken.wav"},
        {folder.file ("gone.flac").getFullPathName(), "could not read gone.flac"},
        {folder.folder.getFullPathName(), nullptr}, // a folder: its own name
    };

    for (const auto& action : actions)
    {
        for (const auto& file : files)
        {
            editor->statusText = {};
            action.act (*editor, file.path);
            // The folder's name is known only at run time, so its expected status is built here.
            const juce::String expected =
                file.status != nullptr ? juce::String (file.status) : "could not read " + folder.folder.getFileName();
            EXPECT_EQ (editor->statusText, expected) << action.what;
            EXPECT_EQ (zones().size(), before.size()) << action.what;
            EXPECT_EQ (zones()[0].file, before[0].file) << action.what;
            EXPECT_EQ (editor->selectedZone, 0) << action.what;
            EXPECT_EQ (value ("sampleOn"), 0.0f) << action.what;
            // The page stays at 0, where selectPage put it: a failed load does not open the wave
            // page.
            EXPECT_EQ (editor->currentPage, 0) << action.what;
        }
    }
}

TEST_F (SamplerActions, AddedZonesClimbTheKeyboardFromTheSelectedZone)
{
    const auto a = wav ("a.wav");
    setParameter ("sampleOn", 0.0f);

    // No zone, key tracking off: key 36 alone; then each zone one key higher.
    setParameter ("sampleKeyTrack", 0.0f);
    // With no zone and key tracking off, each new zone goes at index 0 on the single key one above
    // the selected zone: 36, then 37, then 38.
    for (int k = 36; k <= 38; ++k)
    {
        editor->addSampleAsZone (a);
        ASSERT_FALSE (zones().empty());
        EXPECT_EQ (editor->selectedZone, 0);
        EXPECT_EQ (zones()[0].loNote, k);
        EXPECT_EQ (zones()[0].hiNote, k);
        EXPECT_EQ (zones()[0].root, k);
    }
    EXPECT_EQ (zones().size(), 3u);
    EXPECT_EQ (processor.sampleEngine.getNumZones(), 3);
    EXPECT_EQ (value ("sampleOn"), 1.0f);
    EXPECT_EQ (editor->statusText, "");

    // Cases where the new key is derived from the selected zone's hiNote plus one, kept within
    // 0–127. Hi 127 stays 127, an inverted 90..40 gives 41, INT_MAX gives 127 and INT_MIN gives 0.
    // Key tracking gives the full keyboard with root 60 only when there is no zone.
    const struct
    {
        const char* what;
        std::vector<SampleZone> zones;
        int selected;
        bool keyTrack;
        int lo, hi, root;
    } cases[] = {
        {"no zone, key tracking on", {}, 0, true, 0, 127, 60},
        {"selection past the list, key tracking off", {zone (10, 20, 15, "/x.wav")}, 5, false, 36, 36, 36},
        {"selected zone ends at 127", {zone (100, 127, 110, "/x.wav")}, 0, false, 127, 127, 127},
        {"inverted zone from a host state", {zone (90, 40, 60, "/x.wav")}, 0, false, 41, 41, 41},
        {"keys far out of range", {zone (-500, 2147483647, 60, "/x.wav")}, 0, true, 127, 127, 127},
        {"keys far below", {zone (5, -2147483647 - 1, 60, "/x.wav")}, 0, true, 0, 0, 0},
    };
    for (const auto& c : cases)
    {
        // The list is set directly. The list size grows by exactly one zone per add.
        zones() = c.zones;
        editor->selectedZone = c.selected;
        setParameter ("sampleKeyTrack", c.keyTrack ? 1.0f : 0.0f);
        editor->addSampleAsZone (a);
        ASSERT_EQ (zones().size(), c.zones.size() + 1) << c.what;
        EXPECT_EQ (zones()[0].loNote, c.lo) << c.what;
        EXPECT_EQ (zones()[0].hiNote, c.hi) << c.what;
        EXPECT_EQ (zones()[0].root, c.root) << c.what;
        EXPECT_EQ (editor->selectedZone, 0) << c.what;
    }
}

TEST_F (SamplerActions, ReplacingPutsAnotherFileUnderTheSelectedZone)
{
    const auto a = wav ("a.wav");
    // b is shorter, 2000 frames, than a.
    const auto b = wav ("b.wav", 2000);
    zones() = {zone (40, 50, 45, a.toStdString()), zone (60, 70, 65, a.toStdString())};
    // A set end point on the replaced zone: replacing resets it to -1, takes the new file's stem
    // as the name, and keeps the zone's keys.
    zones()[1].end = 100;
    editor->selectedZone = 1;
    editor->statusText = "earlier";

    editor->replaceZoneSample (b);

    EXPECT_EQ (editor->statusText, "");
    EXPECT_EQ (zones()[0].file, a.toStdString());
    EXPECT_EQ (zones()[1].file, b.toStdString());
    EXPECT_EQ (zones()[1].name, "b");
    EXPECT_EQ (zones()[1].end, -1);
    EXPECT_EQ (zones()[1].loNote, 60);
    EXPECT_EQ (processor.sampleEngine.getNumZones(), 2);
}

TEST_F (SamplerActions, RemovingAZoneIsUndoneAndNothingToRemoveRecordsNoUndo)
{
    const auto a = wav ("a.wav");
    zones() = {zone (1, 1, 1, a.toStdString()), zone (2, 2, 2, a.toStdString()), zone (3, 3, 3, a.toStdString())};
    // Sync so the engine also starts with three zones.
    processor.syncSampleEngine();

    // The last zone: the selection moves up to the new last one.
    editor->selectedZone = 2;
    editor->removeZone();
    ASSERT_EQ (zones().size(), 2u);
    EXPECT_EQ (zones()[1].loNote, 2);
    EXPECT_EQ (editor->selectedZone, 1);
    EXPECT_EQ (processor.sampleEngine.getNumZones(), 2);
    EXPECT_EQ (editor->undoRecord->kind, ulka::UndoRecord::zoneList);
    EXPECT_EQ (editor->undoRecord->description, "REMOVE ZONE");

    // Undo restores both the list and the engine's zones.
    editor->undo();
    ASSERT_EQ (zones().size(), 3u);
    EXPECT_EQ (zones()[2].loNote, 3);
    EXPECT_EQ (processor.sampleEngine.getNumZones(), 3);

    // Down to an empty list; undo brings the last zone back.
    zones().resize (1);
    // A single zone is left. Removing it empties the list, and the selection stays at 0.
    processor.syncSampleEngine();
    editor->selectedZone = 0;
    editor->removeZone();
    EXPECT_TRUE (zones().empty());
    EXPECT_EQ (editor->selectedZone, 0);
    EXPECT_EQ (processor.sampleEngine.getNumZones(), 0);

    // Nothing left to remove (or a selection past the list): the record of
    // the last real removal stays, so undo still brings that zone back.
    for (const int selection : {0, -3, 7})
    {
        // Selections 0 (on an empty list), -3 and 7 remove nothing. The record still holds the
        // one-zone list saved before the last real removal.
        editor->selectedZone = selection;
        editor->removeZone();
        EXPECT_EQ (editor->undoRecord->kind, ulka::UndoRecord::zoneList) << selection;
        EXPECT_EQ (editor->undoRecord->zones.size(), 1u) << selection;
        EXPECT_EQ (editor->selectedZone, 0) << selection;
    }
    editor->undo();
    ASSERT_EQ (zones().size(), 1u);
    EXPECT_EQ (zones()[0].loNote, 1);
    // The status names the undone action in lower case.
    EXPECT_EQ (editor->statusText, "undone: remove zone");
}

TEST_F (SamplerActions, SlicingInEqualPartsOrAtOnsets)
{
    // Silence with four short clicks: onsets at 0.25, 0.5, 0.9 and 1.3 s.
    const double rate = 44100.0;
    // 1.6 s at 44.1 kHz gives 70560 samples of silence.
    std::vector<float> clicks ((size_t)(rate * 1.6), 0.0f);
    // Xorshift noise from a fixed seed, so every run writes the same clicks.
    std::uint32_t seed = 99;
    for (const double at : {0.25, 0.5, 0.9, 1.3})
    {
        const int start = (int)(rate * at);
        for (int i = 0; i < 1300; ++i)
        {
            seed ^= seed << 13;
            seed ^= seed >> 17;
            seed ^= seed << 5;
            // The signed noise is scaled to about ±0.8 (4.656613e-10 ≈ 1/2³¹) and decays with a
            // 330-sample time constant. By sample 1300 it is near 2 % of its peak.
            clicks[(size_t)(start + i)] = 0.8f * (float)(int32_t)seed * 4.656613e-10f * std::exp (-(float)i / 330.0f);
        }
    }
    const auto file = folder.file ("beat.wav");
    ASSERT_TRUE (ulka::test::writeWav (file, {clicks}));
    const auto path = file.getFullPathName();

    // A count of 0 asks for slicing at onsets, and these four clicks give 5 slices. Base notes
    // name C1 = 36, C2 = 48, C3 = 60.
    const struct
    {
        const char* what;
        int count, base;
        size_t zones;
        const char* status;
    } cases[] = {
        {"defaults", 16, 36, 16, "16 slices from C1"},
        {"most slices", 64, 60, 64, "64 slices from C3"},
        {"onsets", 0, 48, 5, "5 slices from C2"},
    };
    for (const auto& c : cases)
    {
        // The sample is reloaded for each case, so every slice starts from a single zone.
        editor->loadSample (path);
        editor->selectedZone = 0;
        editor->sliceCount = c.count;
        editor->sliceBaseNote = c.base;
        editor->sliceSample();
        EXPECT_EQ (editor->statusText, c.status) << c.what;
        ASSERT_EQ (zones().size(), c.zones) << c.what;
        for (size_t i = 0; i < c.zones; ++i)
            EXPECT_EQ (zones()[i].loNote, std::min (127, c.base + (int)i)) << c.what << " slice " << i;
        EXPECT_EQ (editor->selectedZone, 0) << c.what;
        // The map records which file the slices came from.
        EXPECT_EQ (processor.sampleMap.sliceSourcePath, path.toStdString()) << c.what;
        EXPECT_EQ (processor.sampleEngine.getNumZones(), (int)c.zones) << c.what;
    }
}

TEST_F (SamplerActions, SlicingWithNothingToSliceOrAFileThatDoesNotDecode)
{
    // With no zone at all, slicing only reports that a sample is needed.
    editor->sliceSample();
    EXPECT_EQ (editor->statusText, "load a sample first");
    EXPECT_TRUE (zones().empty());

    // The first zone's file never decoded: the zones and selection stay.
    const auto missing = folder.file ("moved.wav").getFullPathName().toStdString();
    // Both zones point at a file that was never written.
    zones() = {zone (40, 40, 40, missing), zone (41, 41, 41, missing)};
    editor->selectedZone = 1;
    editor->sliceSample();
    EXPECT_EQ (editor->statusText, "slicing failed");
    EXPECT_EQ (zones().size(), 2u);
    EXPECT_EQ (editor->selectedZone, 1);
}

TEST_F (SamplerActions, CleanSampleVoiceAndAllSourcesOff)
{
    // Every other source is on, sampleOn is off, and some filter and envelope values are moved, so
    // the clean voice has something to change.
    for (const char* id : ulka::kOtherSoundSources)
        setParameter (id, 1.0f);
    setParameter ("sampleOn", 0.0f);
    setParameter ("fACutoff", 500.0f);
    setParameter ("fBRes", 50.0f);
    setParameter ("envAS", 20.0f);
    GestureCounter gestures;
    // The listener sits on the processor, so it sees gestures on every parameter written.
    processor.addListener (&gestures);

    editor->cleanSampleVoice();

    processor.removeListener (&gestures);
    EXPECT_EQ (ulka::otherSoundSourcesOn (processor.parameters), 0);
    for (const auto& setting : ulka::kCleanSampleVoice)
        EXPECT_NEAR (plain (setting.id), setting.value, 0.01f + std::abs (setting.value) * 0.001f) << setting.id;
    EXPECT_EQ (editor->statusText, "clean sample voice");
    // Every write is one gesture: the seven switches, then the voice.
    EXPECT_EQ (gestures.begun, 7 + (int)ulka::kCleanSampleVoice.size());
    EXPECT_EQ (gestures.ended, gestures.begun);

    for (const char* id : ulka::kOtherSoundSources)
        setParameter (id, 1.0f);
    editor->statusText = "kept";
    // This turns off only the other sources. It leaves sampleOn and the status text as they were.
    editor->allSourcesOff();
    EXPECT_EQ (ulka::otherSoundSourcesOn (processor.parameters), 0);
    EXPECT_EQ (value ("sampleOn"), 1.0f);
    EXPECT_EQ (editor->statusText, "kept");
}

TEST_F (SamplerActions, AZoneEditReachesTheEngineOnlyForAnExistingZone)
{
    const auto a = wav ("a.wav");
    zones() = {zone (60, 60, 60, a.toStdString())};
    processor.syncSampleEngine();
    SampleZone found;
    // The only zone covers note 60 alone, so note 61 at velocity 100 finds nothing.
    ASSERT_FALSE (processor.sampleEngine.findZone (61, 100, found));

    // A selection of -1, one past the one-zone list, or INT_MAX never runs the edit.
    for (const int selection : {-1, 1, 2147483647})
    {
        editor->selectedZone = selection;
        bool ran = false;
        editor->editSelectedZone ([&ran] (SampleZone&) { ran = true; });
        EXPECT_FALSE (ran) << selection;
    }

    editor->selectedZone = 0;
    editor->editSelectedZone ([] (SampleZone& z) { z.hiNote = 61; });
    EXPECT_EQ (zones()[0].hiNote, 61);
    // The edit is copied to the engine at once: note 61 is now found.
    EXPECT_TRUE (processor.sampleEngine.findZone (61, 100, found));
}

//==============================================================================
// The chooser: the window hands the launcher its chooser and a completion;
// the test plays the dialog.
struct SampleChooserSeam : SamplerActions
{
    int launches = 0;
    std::function<void (const juce::File&)> completion;
    std::vector<juce::String> chosen;

    void SetUp() override
    {
        // Replaces the real dialog. Launches are counted and the completion is kept, so the test
        // can answer it.
        editor->launchChooser = [this] (juce::FileChooser&, std::function<void (const juce::File&)> done)
        {
            ++launches;
            completion = std::move (done);
        };
    }

    void ask()
    {
        // The action only records each path it receives.
        editor->chooseSampleFile ("Load a sample", [this] (const juce::String& path) { chosen.push_back (path); });
    }
};

TEST_F (SampleChooserSeam, TheChosenFileReachesTheActionOnce)
{
    const auto path = wav ("chosen.wav");
    ask();
    ASSERT_EQ (launches, 1);
    // The window keeps the chooser while the dialog is open.
    ASSERT_NE (editor->sampleChooser, nullptr);
    ASSERT_TRUE (completion);
    EXPECT_TRUE (chosen.empty());

    completion (juce::File (path));
    ASSERT_EQ (chosen.size(), 1u);
    EXPECT_EQ (chosen[0], path);
}

TEST_F (SampleChooserSeam, CancelAFolderOrAMissingFileDoNothing)
{
    // An empty File (a cancelled dialog), a folder, and a file that does not exist.
    for (const auto& file : {juce::File(), folder.folder, folder.file ("missing.wav")})
    {
        ask();
        completion (file);
        EXPECT_TRUE (chosen.empty()) << file.getFullPathName();
    }
}

TEST_F (SampleChooserSeam, ALaterRequestCancelsTheEarlierOne)
{
    const auto path = wav ("chosen.wav");
    ask();
    // The first completion is kept. A second request replaces it, so the first then does nothing
    // and only the newer one acts.
    auto first = completion;
    ask();
    first (juce::File (path));
    EXPECT_TRUE (chosen.empty());
    completion (juce::File (path));
    EXPECT_EQ (chosen.size(), 1u);
}

TEST_F (SampleChooserSeam, ClosingTheWindowBeforeTheDialogEndsDoesNothing)
{
    const auto path = wav ("chosen.wav");
    // The action holds a raw window pointer. Once the window is destroyed the completion must not
    // reach it, so no zone appears.
    editor->chooseSampleFile ("Load a sample", [e = editor.get()] (const juce::String& p) { e->loadSample (p); });
    editor.reset();
    completion (juce::File (path));
    EXPECT_TRUE (zones().empty());
}

TEST_F (SampleChooserSeam, ALoadThroughTheChooserLeavesTheOldZonesWhenTheFileIsBad)
{
    const auto good = wav ("good.wav");
    // An upper-case extension. The status keeps the name exactly as written.
    const auto bad = notAudio ("bad.WAV");
    const auto load = [this]
    { editor->chooseSampleFile ("Load a sample", [this] (const juce::String& p) { editor->loadSample (p); }); };

    load();
    completion (juce::File (good));
    ASSERT_EQ (zones().size(), 1u);
    EXPECT_EQ (editor->currentSubPage, 1);

    // The page moves to 2 before the bad load, and it stays there.
    editor->selectPage (2);
    load();
    completion (juce::File (bad));
    EXPECT_EQ (editor->statusText, "could not read bad.WAV");
    ASSERT_EQ (zones().size(), 1u);
    EXPECT_EQ (zones()[0].file, good.toStdString());
    EXPECT_EQ (editor->currentPage, 2);
}
} // namespace
