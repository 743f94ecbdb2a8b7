/*
 * Checks the step and track context menus and the step edits behind them. The builders get a step
 * or track index, the clipboard and the undo record; lines flattens each menu into one string per
 * entry, so whole menus compare as vectors with item ids and enabled and ticked states included.
 * Separate tables cover makeStepMenuTarget, which maps a track, page and key index to a step, and
 * applyStepMenuEdit, which applies an item id to a Step.
 */
#include <gtest/gtest.h>

#include "editor/editing/ClipboardEdits.h"
#include "editor/editing/StepMenu.h"
#include "editor/editing/TrackMenu.h"

#include <string>
#include <vector>

using namespace ulka;

namespace
{
// One line per menu entry: "-" for a separator, "# text" for a header, else
// "id text" followed by " (off)" when disabled and " (ticked)" when ticked.
std::vector<std::string> lines (const juce::PopupMenu& menu)
{
    std::vector<std::string> out;
    // With its default arguments the iterator walks the top level only, so submenu items would not
    // appear.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        if (item.isSeparator)
            out.push_back ("-");
        else if (item.isSectionHeader)
            out.push_back ("# " + item.text.toStdString());
        else
            out.push_back (std::to_string (item.itemID) + " " + item.text.toStdString() +
                           (item.isEnabled ? "" : " (off)") + (item.isTicked ? " (ticked)" : ""));
    }
    return out;
}

// notes[1] is always 67 so the cases can see whether an edit touches the second note; locks are
// set at indexes from 54 upward.
Step makeStep (int noteTrig, int lockTrig, int firstNote, int locks = 0)
{
    Step s;
    s.noteTrig = (std::uint8_t)noteTrig;
    s.lockTrig = (std::uint8_t)lockTrig;
    s.notes[0] = (std::int8_t)firstNote;
    s.notes[1] = 67;
    for (int i = 0; i < locks; ++i)
        s.setLock (54 + i, 0.5f);
    return s;
}
} // namespace

TEST (StepMenu, ItemsOfAnEmptyStepWithNothingCopied)
{
    const std::vector<std::string> expected{
        "# Step 17",
        "1 Note trig",
        "2 Accent (off)",
        "3 Lock trig (locks, no note)",
        "-",
        "4 Set the note from the last key played (G8)",
        "5 Clear the locks (off)",
        "6 Clear the step (off)",
        "-",
        "7 Copy this step",
        "8 Paste onto this step (off)",
        "-",
        "9 Copy the whole track",
        "10 Paste the whole track (off)",
        "11 Clear the whole track",
    };
    // Step index 16 shows as Step 17, and last note 300 is clamped to 127, named G8 with 60 as C3;
    // with an empty step, clipboard and record, the entries that need them are off or absent.
    EXPECT_EQ (lines (buildStepMenu (Step(), 16, 300, EditClipboard(), UndoRecord())), expected);
}

TEST (StepMenu, ItemsOfAnAccentedLockedStepWithEverythingCopied)
{
    Step step = makeStep (1, 1, 60, 2);
    step.accent = 1;
    EditClipboard clipboard;
    // Both clipboard flags set, so both paste items are enabled.
    clipboard.hasStep = clipboard.hasTrack = true;
    UndoRecord undo;
    undo.kind = UndoRecord::oneTrack;
    undo.description = "CLEAR TRACK";

    const std::vector<std::string> expected{
        "# Step 1",
        "1 Note trig (ticked)",
        "2 Accent (ticked)",
        "3 Lock trig (locks, no note) (ticked)",
        "-",
        "4 Set the note from the last key played (C3)",
        "5 Clear the locks",
        "6 Clear the step",
        "-",
        "7 Copy this step",
        "8 Paste onto this step",
        "-",
        "9 Copy the whole track",
        "10 Paste the whole track",
        "11 Clear the whole track",
        "12 Undo clear track",
    };
    // Step index 0 shows as Step 1 and note 60 as C3; the record adds item 12 with its description
    // in lower case.
    EXPECT_EQ (lines (buildStepMenu (step, 0, 60, clipboard, undo)), expected);
}

TEST (StepMenu, TheTargetIsFixedWhenTheMenuOpens)
{
    struct Case
    {
        int track, page, index, expectedTrack, expectedStep;
    };
    // Each row is track, page, key index, then expected track and step. A step is page × 16 +
    // index, so page 7, key 15 is step 127 and page 3, key 1 is step 49; page 8 or index -1 gives
    // step -1, and tracks clamp into 0 to 7 (11 becomes 7, -2 becomes 0).
    const Case cases[] = {
        {2, 0, 5, 2, 5}, {7, 7, 15, 7, 127}, {1, 8, 0, 1, -1}, {11, 0, -1, 7, -1}, {-2, 3, 1, 0, 49},
    };
    for (const auto& c : cases)
    {
        const auto target = makeStepMenuTarget (c.track, c.page, c.index);
        EXPECT_EQ (target.track, c.expectedTrack) << c.track << " " << c.page << " " << c.index;
        EXPECT_EQ (target.step, c.expectedStep) << c.track << " " << c.page << " " << c.index;
        // A target is valid exactly when its step is not negative.
        EXPECT_EQ (target.isValid(), c.expectedStep >= 0);
    }
}

TEST (StepMenu, StepItems)
{
    struct Case
    {
        const char* what;
        Step before;
        int item;
        int lastNote;
        int noteTrig, lockTrig, accent, note0, note1, lockCount;
    };
    // Accent on together with a note trig, so item 2 can be seen switching it off.
    Step accented = makeStep (1, 0, 64);
    accented.accent = 1;
    // Item ids match the step menu. Note trig fills an empty first note from the last note,
    // clamped to 127; accent stays off without a note trig; setting the note clears the second
    // note, keeps the trig off on a lock-only step and clamps -5 to 0; clearing the step drops
    // trigs and locks but keeps notes; item 9 leaves the step alone.
    const Case cases[] = {
        {"note trig on a step without a note takes the last note", makeStep (0, 0, -1), 1, 50, 1, 0, 0, 50, 67, 0},
        {"note trig on a step with a note keeps it", makeStep (0, 0, 64), 1, 50, 1, 0, 0, 64, 67, 0},
        {"note trig switches off", makeStep (1, 0, -1), 1, 50, 0, 0, 0, -1, 67, 0},
        {"the last note is clamped", makeStep (0, 0, -1), 1, 300, 1, 0, 0, 127, 67, 0},
        {"accent needs a note trig", makeStep (0, 1, 64), 2, 50, 0, 1, 0, 64, 67, 0},
        {"accent flips", accented, 2, 50, 1, 0, 0, 64, 67, 0},
        {"lock trig flips", makeStep (0, 0, 64), 3, 50, 0, 1, 0, 64, 67, 0},
        {"set note on an empty step turns the trig on", makeStep (0, 0, 64), 4, 40, 1, 0, 0, 40, -1, 0},
        {"set note on a lock-only step keeps the trig off", makeStep (0, 1, 64, 1), 4, -5, 0, 1, 0, 0, -1, 1},
        {"clear the locks", makeStep (1, 1, 64, 3), 5, 50, 1, 1, 0, 64, 67, 0},
        {"clear the step keeps the notes", makeStep (1, 1, 64, 3), 6, 50, 0, 0, 0, 64, 67, 0},
        {"other items change nothing", makeStep (1, 1, 64, 3), 9, 50, 1, 1, 0, 64, 67, 3},
    };
    for (const auto& c : cases)
    {
        Step step = c.before;
        applyStepMenuEdit (step, c.item, c.lastNote);
        EXPECT_EQ (step.noteTrig, c.noteTrig) << c.what;
        EXPECT_EQ (step.lockTrig, c.lockTrig) << c.what;
        EXPECT_EQ (step.accent, c.accent) << c.what;
        EXPECT_EQ (step.notes[0], c.note0) << c.what;
        EXPECT_EQ (step.notes[1], c.note1) << c.what;
        EXPECT_EQ (step.lockCount, c.lockCount) << c.what;
    }
}

TEST (TrackMenu, ItemsFollowTheTrackTheClipboardAndTheUndo)
{
    EditClipboard clipboard;
    UndoRecord undo;
    // Track index 2 shows as Track 3, and the second argument true gives Mute where false gives
    // Unmute; nothing copied leaves both paste items off, and an empty record adds no undo entry.
    const std::vector<std::string> fresh{
        "# Track 3",
        "1 Mute this track",
        "-",
        "# Its steps",
        "2 Copy the track",
        "3 Paste onto this track (off)",
        "4 Clear the track",
        "-",
        "# Its sound",
        "6 Copy the sound",
        "7 Paste the sound onto this track (off)",
    };
    EXPECT_EQ (lines (buildTrackMenu (2, true, clipboard, undo)), fresh);

    EXPECT_EQ (copySoundOfTrack (clipboard, 2), "copied the sound of track 3");
    clipboard.hasTrack = true;
    undo.kind = UndoRecord::oneSound;
    undo.description = "PASTE SOUND";

    // Track 2's own sound cannot be pasted back onto track 2, so item 7 stays off there but is on
    // for track 0.
    auto sameTrack = lines (buildTrackMenu (2, false, clipboard, undo));
    EXPECT_EQ (sameTrack[1], "1 Unmute this track");
    EXPECT_EQ (sameTrack[5], "3 Paste onto this track");
    EXPECT_EQ (sameTrack[10], "7 Paste the sound onto this track (off)");
    // The eleven entries plus a separator and the undo item, id 5, placed last.
    ASSERT_EQ (sameTrack.size(), 13u);
    EXPECT_EQ (sameTrack[11], "-");
    EXPECT_EQ (sameTrack[12], "5 Undo paste sound");

    EXPECT_EQ (lines (buildTrackMenu (0, true, clipboard, undo))[10], "7 Paste the sound onto this track");
}
