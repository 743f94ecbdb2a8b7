// The window's clipboard and single-level undo: the FUNC transport keys and
// the undo of every kind, with the status line each leaves.

#include "EditorFixture.h"

#include "editor/editing/ClipboardEdits.h"
#include "editor/editing/TrackMenu.h"

#include <cstring>
#include <functional>

using ulka::test::EditorFixture;

namespace
{
// Compares the raw bytes of two objects, so a pasted track or step must match its source in every
// byte.
bool sameBytes (const void* a, const void* b, size_t size)
{
    return std::memcmp (a, b, size) == 0;
}

struct WindowClipboard : EditorFixture
{
    // The indices that the transport keys take while FUNC is on.
    enum TransportKey
    {
        clearKey = 0,
        pasteKey = 1,
        copyKey = 2
    };

    void SetUp() override
    {
        // Even steps 0 to 14 of track 0 get note 40 + s and a lock on parameter 54 with value s,
        // e.g. step 6 has note 46 and lock value 6.0; odd steps stay empty.
        for (int s = 0; s < 16; s += 2)
        {
            step (0, s).noteTrig = 1;
            step (0, s).notes[0] = (std::int8_t) (40 + s);
            step (0, s).setLock (54, (float)s);
        }
    }

    // FUNC on, then the transport key: the window releases FUNC afterwards.
    void functionKey (int key)
    {
        // The click switches FUNC on, and if it does not, the assert stops the helper before the
        // key is sent.
        editor->functionKey.onClick();
        ASSERT_TRUE (editor->functionOn);
        editor->transportKeys.onKey (key);
        EXPECT_FALSE (editor->functionOn);
    }

    // Reads a parameter's normalised 0 to 1 value; the setter below writes it and notifies the
    // host, as automation would.
    float normalised (const char* id) { return processor.parameters.getParameter (id)->getValue(); }
    void setNormalised (const char* id, float v) { processor.parameters.getParameter (id)->setValueNotifyingHost (v); }
};

ulka::SampleZone zoneNamed (const char* name)
{
    // Builds a zone that carries only a file path and a name, enough for the checks that look
    // zones up by name.
    ulka::SampleZone zone;
    zone.file = std::string ("/nowhere/") + name + ".wav";
    zone.name = name;
    return zone;
}
} // namespace

TEST_F (WindowClipboard, FunctionKeysCopyPasteAndClearTracksAndSteps)
{
    // Without a selected step the keys act on the current track.
    functionKey (copyKey);
    // The status line counts tracks from 1, so track 0 is "track 1".
    EXPECT_EQ (editor->statusText, "copied track 1");
    editor->selectTrack (3);
    functionKey (pasteKey);
    EXPECT_EQ (editor->statusText, "pasted track 4");
    // Pasting copies the whole Track, so track 3 now matches track 0 byte for byte.
    EXPECT_TRUE (sameBytes (&track (3), &track (0), sizeof (ulka::Track)));
    functionKey (clearKey);
    EXPECT_EQ (editor->statusText, "cleared track 4");
    // Step 4 of track 3 had a note and a lock from the paste; clearing removes both and leaves
    // track 0 as it was.
    EXPECT_EQ (step (3, 4).noteTrig, 0);
    EXPECT_EQ (step (3, 4).lockCount, 0);
    EXPECT_EQ (step (0, 4).noteTrig, 1);

    // With a selected step they act on that step.
    editor->selectTrack (0);
    // With step 6 selected the same keys work on steps, and the status shows it as step 7.
    editor->selectStep (6);
    functionKey (copyKey);
    EXPECT_EQ (editor->statusText, "copied step 7");
    editor->selectStep (9);
    functionKey (pasteKey);
    EXPECT_EQ (editor->statusText, "pasted step 10");
    EXPECT_TRUE (sameBytes (&step (0, 9), &step (0, 6), sizeof (ulka::Step)));
    editor->selectStep (9);
    functionKey (clearKey);
    EXPECT_EQ (editor->statusText, "cleared step 10");
    EXPECT_EQ (step (0, 9).noteTrig, 0);
}

TEST_F (WindowClipboard, EachKindOfUndoRestoresWithItsStatus)
{
    struct Case
    {
        const char* status;
        std::function<void()> act;
        std::function<void()> checkRestored;
    };

    // A snapshot of track 0 as SetUp left it. Each undo below must bring it back, so later cases
    // start from the same track.
    const ulka::Track before = track (0);
    auto trackZeroBack = [&] { EXPECT_TRUE (sameBytes (&track (0), &before, sizeof (ulka::Track))); };

    // Each case pairs an undoable action with the status its undo must leave and a check that the
    // undo restored the state.
    const Case cases[] = {
        {"undone: clear track", [&] { editor->clearTrack(); }, trackZeroBack},
        {"undone: paste track",
         [&]
         {
             // Track 5 is empty, so pasting it wipes step 0 of track 0; the assert confirms the
             // paste happened before the undo.
             editor->selectTrack (5);
             editor->copyTrack();
             editor->selectTrack (0);
             editor->pasteTrack();
             ASSERT_EQ (step (0, 0).noteTrig, 0);
         },
         trackZeroBack},
        {"undone: random", [&] { editor->randomise (true); },
         [&]
         {
             // Besides track 0 coming back, track 5 must still show length 16 and an empty step 0
             // after the undo.
             trackZeroBack();
             EXPECT_EQ (track (5).length, 16);
             EXPECT_EQ (step (5, 0).noteTrig, 0);
         }},
        {"undone: paste sound",
         [&]
         {
             // Copies track 6's sound and pastes it onto track 0; the sound itself is checked in
             // the next test, so this case only checks the status.
             editor->handleTrackMenuResult (6, ulka::TrackMenuItem::copySound);
             editor->pasteSoundOntoTrack (0);
         },
         [] {}},
        {"undone: remove zone",
         [&]
         {
             // With two zones, zone 1 is removed with undo, and the selection is then moved to 5.
             // The undo must give "snare" back at index 1, select it and empty the wave peaks.
             processor.sampleMap.zones = {zoneNamed ("kick"), zoneNamed ("snare")};
             processor.syncSampleEngine();
             ASSERT_TRUE (ulka::removeZoneWithUndo (processor, *editor->undoRecord, 1));
             editor->selectedZone = 5;
         },
         [&]
         {
             ASSERT_EQ (processor.sampleMap.zones.size(), 2u);
             EXPECT_EQ (processor.sampleMap.zones[1].name, "snare");
             EXPECT_EQ (editor->selectedZone, 1);
             EXPECT_EQ (editor->waveDisplay.wavePeaksWidth, 0);
         }},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.status);
        editor->selectTrack (0);
        c.act();
        // A known status is set first so the check sees the text the undo writes.
        editor->statusText = "before";
        editor->undo();
        EXPECT_EQ (editor->statusText, c.status);
        c.checkRestored();
        // The undo is single-level: after one undo there is nothing left.
        EXPECT_FALSE (editor->undoRecord->canUndo());

        // Nothing left to undo: nothing happens, no message.
        editor->statusText = "after";
        editor->undo();
        EXPECT_EQ (editor->statusText, "after");
    }
}

TEST_F (WindowClipboard, UndoingASoundPasteGivesTheKnobsTheOldSoundBack)
{
    editor->selectTrack (1);
    // Track 1 gets cutoff 0.8 and track 0 gets 0.2, so the two sounds differ in that knob.
    setNormalised ("fACutoff", 0.8f);
    editor->selectTrack (0);
    setNormalised ("fACutoff", 0.2f);
    // The whole sound of track 0, taken before the paste, to compare every parameter after the
    // undo.
    const auto ownSound = processor.readTrackSound (0);

    editor->handleTrackMenuResult (1, ulka::TrackMenuItem::copySound);
    editor->handleTrackMenuResult (0, ulka::TrackMenuItem::pasteSound);
    EXPECT_NEAR (normalised ("fACutoff"), 0.8f, 1.0e-4f) << "the knobs show the pasted sound";

    editor->undo();
    EXPECT_EQ (editor->statusText, "undone: paste sound");
    EXPECT_NEAR (normalised ("fACutoff"), 0.2f, 1.0e-4f);
    const auto restored = processor.readTrackSound (0);
    for (int i = 0; i < ulka::kNumParameters; ++i)
        EXPECT_EQ (restored.values[i], ownSound.values[i]) << "parameter " << i;

    // Track 1 keeps its own sound through all of it.
    editor->selectTrack (1);
    EXPECT_NEAR (normalised ("fACutoff"), 0.8f, 1.0e-4f);
}

TEST_F (WindowClipboard, PastingASoundOntoItsOwnTrackRecordsNothing)
{
    // A clear track leaves "CLEAR TRACK" as the record, which must survive the paste onto the same
    // track.
    editor->clearTrack();
    editor->handleTrackMenuResult (0, ulka::TrackMenuItem::copySound);
    editor->statusText = "kept";
    editor->pasteSoundOntoTrack (0);
    EXPECT_EQ (editor->statusText, "kept");
    EXPECT_EQ (editor->undoRecord->description, "CLEAR TRACK");
}
