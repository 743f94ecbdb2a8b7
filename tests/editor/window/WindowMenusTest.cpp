// The step and track menus of the window: what they show and what their
// answers do. No real menu opens: the window's menu seam keeps the menu and
// its callback, and the tests answer later, as a user would.

#include "EditorFixture.h"
#include "EditorTestSupport.h"

#include "editor/editing/StepMenu.h"
#include "editor/editing/TrackMenu.h"

#include <cstring>
#include <functional>

using ulka::test::EditorFixture;
namespace StepItem = ulka::StepMenuItem;
namespace TrackItem = ulka::TrackMenuItem;

namespace
{
// Compares raw bytes, so a pasted or copied object must match its source exactly.
bool sameBytes (const void* a, const void* b, size_t size)
{
    return std::memcmp (a, b, size) == 0;
}

// The text of one menu item and whether it is enabled and ticked.
struct ItemState
{
    juce::String text;
    bool enabled = false;
    bool ticked = false;
};

// Lists the menu's items in order without the separators, so tests can look items up by their
// text.
std::vector<ItemState> itemsOf (const juce::PopupMenu& menu)
{
    std::vector<ItemState> items;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        if (!item.isSeparator)
            items.push_back ({item.text, item.isEnabled, item.isTicked});
    }
    return items;
}

// Returns the first item whose text matches exactly, or nullptr.
const ItemState* findItem (const std::vector<ItemState>& items, const juce::String& text)
{
    for (const auto& item : items)
        if (item.text == text)
            return &item;
    return nullptr;
}

struct WindowMenus : EditorFixture
{
    // The last menu shown and its callback; calling answer later plays the user's choice.
    juce::PopupMenu shownMenu;
    std::function<void (int)> answer;
    int menusShown = 0;

    void SetUp() override
    {
        processor.lastPlayedNote.store (64);
        // Replaces the window's menu seam, so no popup opens, and counts how many menus were asked
        // for.
        editor->showMenu = [this] (juce::PopupMenu menu, std::function<void (int)> done)
        {
            shownMenu = std::move (menu);
            answer = std::move (done);
            ++menusShown;
        };
    }

    // Track t current with room for two pages, page `page` shown.
    void showTrackPage (int t, int page)
    {
        // A length of 32 gives the track a second page, and the assert stops the test if the page
        // did not turn.
        track (t).length = 32;
        editor->selectTrack (t);
        editor->setStepPage (page);
        ASSERT_EQ (editor->stepPage, page);
    }

    void noteStep (int t, int s, int note)
    {
        step (t, s).noteTrig = 1;
        step (t, s).notes[0] = (std::int8_t)note;
    }
};
} // namespace

TEST_F (WindowMenus, StepMenuShowsTheStepOfTheShownPageAndTrack)
{
    // On page 1 of track 2, key 3 is step 19, which the menu titles "Step 20". The step is
    // lock-only, so the lock trig item is ticked. The last played note 64 is named E3. Paste is
    // off because nothing was copied.
    showTrackPage (2, 1);
    step (2, 19).lockTrig = 1;
    step (2, 19).setLock (54, 0.5f);

    editor->showStepMenu (3);
    ASSERT_EQ (menusShown, 1);
    const auto items = itemsOf (shownMenu);
    ASSERT_FALSE (items.empty());
    EXPECT_EQ (items.front().text, "Step 20");
    ASSERT_NE (findItem (items, "Lock trig (locks, no note)"), nullptr);
    EXPECT_TRUE (findItem (items, "Lock trig (locks, no note)")->ticked);
    EXPECT_NE (findItem (items, "Set the note from the last key played (E3)"), nullptr);
    EXPECT_TRUE (findItem (items, "Clear the locks")->enabled);
    EXPECT_FALSE (findItem (items, "Paste onto this step")->enabled);
    EXPECT_EQ (findItem (items, "Undo clear track"), nullptr);

    // After an undoable edit the menu offers its undo.
    editor->clearTrack();
    editor->showStepMenu (3);
    EXPECT_NE (findItem (itemsOf (shownMenu), "Undo clear track"), nullptr);
}

TEST_F (WindowMenus, StepItemsActOnTheStepTheMenuWasOpenedOn)
{
    // Each case names a step item, sets up the step before the menu opens, and checks the step
    // after the answer.
    struct Case
    {
        const char* what;
        int item;
        std::function<void (ulka::Step&)> before;
        std::function<void (const ulka::Step&)> check;
    };
    const Case cases[] = {
        {"note trig on a step without a note takes the last played note", StepItem::noteTrig,
         [] (ulka::Step& s) { s.notes[0] = -1; },
         [] (const ulka::Step& s)
         {
             EXPECT_EQ (s.noteTrig, 1);
             EXPECT_EQ (s.notes[0], 64);
         }},
        {"note trig keeps a note the step has", StepItem::noteTrig, [] (ulka::Step& s) { s.notes[0] = 70; },
         [] (const ulka::Step& s)
         {
             EXPECT_EQ (s.noteTrig, 1);
             EXPECT_EQ (s.notes[0], 70);
         }},
        {"accent on a note step", StepItem::accent, [] (ulka::Step& s) { s.noteTrig = 1; },
         [] (const ulka::Step& s) { EXPECT_EQ (s.accent, 1); }},
        {"accent on a step without a note", StepItem::accent, [] (ulka::Step&) {},
         [] (const ulka::Step& s) { EXPECT_EQ (s.accent, 0); }},
        {"lock trig", StepItem::lockTrig, [] (ulka::Step&) {}, [] (const ulka::Step& s) { EXPECT_EQ (s.lockTrig, 1); }},
        {"note from the last key on an empty step", StepItem::noteFromLastKey, [] (ulka::Step& s) { s.notes[1] = 67; },
         [] (const ulka::Step& s)
         {
             EXPECT_EQ (s.noteTrig, 1);
             EXPECT_EQ (s.notes[0], 64);
             EXPECT_EQ (s.notes[1], -1);
         }},
        {"note from the last key on a lock-only step", StepItem::noteFromLastKey,
         [] (ulka::Step& s) { s.lockTrig = 1; },
         [] (const ulka::Step& s)
         {
             EXPECT_EQ (s.noteTrig, 0);
             EXPECT_EQ (s.notes[0], 64);
         }},
        {"clear the locks", StepItem::clearLocks,
         [] (ulka::Step& s)
         {
             s.noteTrig = 1;
             s.setLock (54, 0.5f);
         },
         [] (const ulka::Step& s)
         {
             EXPECT_EQ (s.lockCount, 0);
             EXPECT_EQ (s.noteTrig, 1);
         }},
        {"clear the step", StepItem::clearStep,
         [] (ulka::Step& s)
         {
             s.noteTrig = 1;
             s.lockTrig = 1;
             s.velocity = 90;
             s.setLock (54, 0.5f);
         },
         [] (const ulka::Step& s)
         {
             EXPECT_EQ (s.noteTrig, 0);
             EXPECT_EQ (s.lockTrig, 0);
             EXPECT_EQ (s.lockCount, 0);
             EXPECT_EQ (s.velocity, 90);
         }},
        {"dismissed", StepItem::dismissed, [] (ulka::Step& s) { s.noteTrig = 1; },
         [] (const ulka::Step& s)
         {
             EXPECT_EQ (s.noteTrig, 1);
             EXPECT_EQ (s.accent, 0);
         }},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A fresh pattern for each case, so no case sees an earlier one's step.
        processor.workingPattern = ulka::Pattern();
        showTrackPage (2, 1);
        // The case's setup goes on step 19 of track 2, the step under key 3 of page 1.
        c.before (step (2, 19));
        editor->showStepMenu (3);

        // The user changes track and page before answering.
        editor->selectTrack (0);
        editor->setStepPage (0);
        const ulka::Step untouched = step (0, 3);
        processor.lastPlayedNote.store (64);
        answer (c.item);

        c.check (step (2, 19));
        EXPECT_TRUE (sameBytes (&step (0, 3), &untouched, sizeof (ulka::Step))) << "the shown step stays";
    }
    // The note items made 64 track 2's note, and track 0's note stays at 60.
    EXPECT_EQ (editor->trackNotes[2], 64) << "the note item makes the note the menu track's note";
    EXPECT_EQ (editor->trackNotes[0], 60);
}

TEST_F (WindowMenus, ClearingTheHeldStepEndsTheLockEditButNotForAnotherTrack)
{
    // Step 3 of track 0 becomes the held, selected step.
    editor->setStepHold (true);
    editor->toggleStep (3);
    ASSERT_EQ (editor->selectedStep, 3);
    ASSERT_EQ (processor.heldStep.load(), 3);

    // The same step number on another track: the selection stays.
    editor->handleStepMenuResult (ulka::makeStepMenuTarget (5, 0, 3), StepItem::clearStep);
    EXPECT_EQ (editor->selectedStep, 3);
    EXPECT_EQ (processor.heldStep.load(), 3);

    // Clearing the held step through its own menu ends the lock edit: the selection and the held
    // step both go to -1 and the note trig is gone.
    editor->showStepMenu (3);
    answer (StepItem::clearStep);
    EXPECT_EQ (editor->selectedStep, -1);
    EXPECT_EQ (processor.heldStep.load(), -1);
    EXPECT_EQ (step (0, 3).noteTrig, 0);
}

TEST_F (WindowMenus, StepAndTrackClipboardItemsUseTheMenuTarget)
{
    showTrackPage (2, 1);
    // Step 19 of track 2 gets a note, a lock and micro timing, so the paste must carry all of
    // them.
    noteStep (2, 19, 50);
    step (2, 19).setLock (54, 0.25f);
    step (2, 19).microTiming = 3;
    editor->showStepMenu (3);
    answer (StepItem::copyStep);

    showTrackPage (6, 0);
    editor->showStepMenu (5);
    // Once a step has been copied the paste item is enabled, and pasting makes step 5 of track 6
    // match the copy byte for byte.
    EXPECT_TRUE (findItem (itemsOf (shownMenu), "Paste onto this step")->enabled);
    answer (StepItem::pasteStep);
    EXPECT_TRUE (sameBytes (&step (6, 5), &step (2, 19), sizeof (ulka::Step)));

    // Copy the whole track from a menu of track 6, answer after switching to track 1.
    editor->showStepMenu (0);
    editor->selectTrack (1);
    // Track 1 is current when the answer comes, yet the copy is of track 6.
    answer (StepItem::copyTrack);
    EXPECT_TRUE (sameBytes (&editor->clipboard->track, &track (6), sizeof (ulka::Track)));

    editor->showStepMenu (0); // track 1's menu
    answer (StepItem::pasteTrack);
    // The track paste records an undo described as "PASTE TRACK".
    EXPECT_TRUE (sameBytes (&track (1), &track (6), sizeof (ulka::Track)));
    EXPECT_EQ (editor->undoRecord->description, "PASTE TRACK");

    editor->showStepMenu (0);
    // Clearing track 1, which holds the pasted copy, leaves track 6 alone.
    answer (StepItem::clearTrack);
    EXPECT_EQ (step (1, 5).noteTrig, 0);
    EXPECT_EQ (step (1, 5).lockCount, 0);
    EXPECT_EQ (step (6, 5).noteTrig, 1) << "the copy's source stays";

    editor->showStepMenu (0);
    EXPECT_NE (findItem (itemsOf (shownMenu), "Undo clear track"), nullptr);
    // The undo brings track 1 back to the pasted copy and leaves its status line.
    answer (StepItem::undo);
    EXPECT_TRUE (sameBytes (&track (1), &track (6), sizeof (ulka::Track)));
    EXPECT_EQ (editor->statusText, "undone: clear track");
}

TEST_F (WindowMenus, AnAnswerAfterTheTrackWasShortenedStillGoesToItsStep)
{
    showTrackPage (0, 1);
    // On page 1, key 4 is step index 20, shown as step 21.
    editor->showStepMenu (4); // step 21

    track (0).length = 16;
    editor->refreshPanel(); // the page falls back to the only one left
    ASSERT_EQ (editor->stepPage, 0);

    // After the page falls back, the answer still writes index 20, and the step under key 4 on
    // page 0 stays empty.
    answer (StepItem::noteTrig);
    EXPECT_EQ (step (0, 20).noteTrig, 1);
    EXPECT_EQ (step (0, 4).noteTrig, 0) << "the same key on the shown page stays";
}

TEST_F (WindowMenus, AnswersAfterTheWindowClosedDoNothing)
{
    noteStep (0, 3, 60);
    editor->showStepMenu (3);
    // Both callbacks are kept before the window is destroyed. Calling them afterwards must change
    // neither the step nor track 0's active flag.
    auto stepAnswer = answer;
    editor->showTrackMenu (0);
    auto trackAnswer = answer;

    editor.reset();
    stepAnswer (StepItem::clearTrack);
    trackAnswer (TrackItem::clearTrack);
    trackAnswer (TrackItem::toggleMute);
    EXPECT_EQ (step (0, 3).noteTrig, 1);
    EXPECT_EQ (track (0).active, 1);
}

TEST_F (WindowMenus, TrackMenuSelectsItsTrackAndNamesTheMuteItem)
{
    // Step 2 becomes held. Opening the menu of track 4 makes track 4 current in the window and the
    // processor and drops the held step.
    editor->setStepHold (true);
    editor->toggleStep (2);
    ASSERT_EQ (processor.heldStep.load(), 2);

    // Track 4 is muted, so the mute item reads "Unmute this track".
    track (4).active = 0;
    editor->showTrackMenu (4);
    EXPECT_EQ (editor->getCurrentTrack(), 4);
    EXPECT_EQ (processor.getCurrentTrack(), 4);
    EXPECT_EQ (processor.heldStep.load(), -1);
    EXPECT_EQ (editor->selectedStep, -1);

    auto items = itemsOf (shownMenu);
    ASSERT_FALSE (items.empty());
    EXPECT_EQ (items.front().text, "Track 5");
    EXPECT_NE (findItem (items, "Unmute this track"), nullptr);
    // Nothing has been copied, so both paste items are off.
    EXPECT_FALSE (findItem (items, "Paste onto this track")->enabled);
    EXPECT_FALSE (findItem (items, "Paste the sound onto this track")->enabled);

    // The answer flips track 4 even after track 0 was chosen meanwhile.
    editor->selectTrack (0);
    answer (TrackItem::toggleMute);
    EXPECT_EQ (track (4).active, 1);
    EXPECT_EQ (track (0).active, 1);
    // The pads show track 4 as active after the mute item was answered.
    EXPECT_TRUE (editor->trackPads.trackActive[4]);

    editor->showTrackMenu (4);
    // Track 4 is active now, so the item reads "Mute this track", and a dismissed menu leaves it
    // active.
    EXPECT_NE (findItem (itemsOf (shownMenu), "Mute this track"), nullptr);
    answer (TrackItem::dismissed);
    EXPECT_EQ (track (4).active, 1);
}

TEST_F (WindowMenus, TrackMenuClipboardSoundAndUndoItems)
{
    noteStep (1, 7, 48);
    // Track 1 gets a note and a lock on parameter 3 at step 7, so the track copy has content to
    // carry.
    step (1, 7).setLock (3, 0.75f);

    editor->showTrackMenu (1);
    answer (TrackItem::copyTrack);
    editor->showTrackMenu (1);
    answer (TrackItem::copySound);
    EXPECT_EQ (editor->statusText, "copied the sound of track 2");
    // The status counts tracks from 1, while the clipboard keeps the sound's track as index 1.
    EXPECT_EQ (editor->clipboard->soundTrack, 1);

    editor->showTrackMenu (1);
    EXPECT_FALSE (findItem (itemsOf (shownMenu), "Paste the sound onto this track")->enabled)
        << "not onto the track it came from";

    // Track 5 may take both pastes. Track 2 is current at the answer, yet the track lands on track
    // 5 and step 7 of track 2 stays empty.
    editor->showTrackMenu (5);
    auto items = itemsOf (shownMenu);
    EXPECT_TRUE (findItem (items, "Paste onto this track")->enabled);
    EXPECT_TRUE (findItem (items, "Paste the sound onto this track")->enabled);
    editor->selectTrack (2);
    answer (TrackItem::pasteTrack);
    EXPECT_TRUE (sameBytes (&track (5), &track (1), sizeof (ulka::Track)));
    EXPECT_EQ (step (2, 7).noteTrig, 0);

    editor->showTrackMenu (5);
    // Clearing track 5 removes the pasted step, and the undo below brings the copy back.
    answer (TrackItem::clearTrack);
    EXPECT_EQ (step (5, 7).noteTrig, 0);
    EXPECT_EQ (step (5, 7).lockCount, 0);

    editor->showTrackMenu (5);
    EXPECT_NE (findItem (itemsOf (shownMenu), "Undo clear track"), nullptr);
    answer (TrackItem::undo);
    EXPECT_EQ (editor->statusText, "undone: clear track");
    EXPECT_TRUE (sameBytes (&track (5), &track (1), sizeof (ulka::Track)));

    editor->showTrackMenu (5);
    // The sound paste onto track 6 (index 5) replaces the undo record with "PASTE SOUND".
    answer (TrackItem::pasteSound);
    EXPECT_EQ (editor->statusText, "pasted the sound of track 2 onto track 6");
    EXPECT_EQ (editor->undoRecord->description, "PASTE SOUND");
}

TEST_F (WindowMenus, RightClicksOnATrigKeyAndATrackPadOpenTheirMenus)
{
    auto& row = editor->trigRow;
    // A right click on key 6 of page 0 opens the menu of step 7.
    const auto key = row.keyBounds (6).getCentre().toFloat();
    row.mouseDown (ulka::test::mouseEvent (row, key, ulka::test::rightButton()));
    ASSERT_EQ (menusShown, 1);
    EXPECT_EQ (itemsOf (shownMenu).front().text, "Step 7");

    auto& pads = editor->trackPads;
    const auto pad = pads.padBounds (3).getCentre().toFloat();
    // A right click on pad 3 opens the menu of track 4 and makes track 3 current.
    pads.mouseDown (ulka::test::mouseEvent (pads, pad, ulka::test::rightButton()));
    ASSERT_EQ (menusShown, 2);
    EXPECT_EQ (itemsOf (shownMenu).front().text, "Track 4");
    EXPECT_EQ (editor->getCurrentTrack(), 3);
}
