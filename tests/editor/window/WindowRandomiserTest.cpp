// The RANDOM key in the window: the whole pattern, or with FUNC the current
// track alone, drawn from the window's seeded random source; one undo puts
// all eight tracks back.

#include "EditorFixture.h"

#include "editor/editing/PatternRandomiser.h"

#include <cstring>

using ulka::test::EditorFixture;

namespace
{
bool sameBytes (const void* a, const void* b, size_t size)
{
    return std::memcmp (a, b, size) == 0;
}

struct WindowRandomiser : EditorFixture
{
    // Gives each track distinct contents: length 20 + t, a trig with note 50 + t on step t, and a
    // lock of 0.1 × t on step 1. A restore that mixes up tracks then fails the byte comparison.
    void SetUp() override
    {
        for (int t = 0; t < ulka::kNumTracks; ++t)
        {
            track (t).length = 20 + t;
            step (t, t).noteTrig = 1;
            step (t, t).notes[0] = (std::int8_t) (50 + t);
            step (t, 1).setLock (54, 0.1f * (float)t);
        }
    }

    // What a run with this seed gives, drawn from the same parameter values.
    ulka::Pattern expectedAfter (int seed, bool wholePattern, int currentTrack)
    {
        // A fresh generator with the same seed replays the draws the editor will make. This holds
        // only if the editor's own generator is given the same seed and the parameters do not
        // change before the key press.
        juce::Random random (seed);
        const auto run = ulka::randomiseTracks (random, wholePattern, currentTrack,
                                                ulka::readRandomLockSource (processor.parameters));
        // Copies the pattern as it stands, so this must run before the key press changes it.
        ulka::Pattern result = processor.workingPattern;
        run.applyTo (result);
        return result;
    }
};
} // namespace

TEST_F (WindowRandomiser, TheKeyMakesAWholeNewPatternAndUndoBringsTheOldOneBack)
{
    const ulka::Pattern before = processor.workingPattern;
    // Computed before seeding and clicking; the order matters because the copy must be of the
    // untouched pattern.
    const auto expected = expectedAfter (1234, true, 0);
    editor->random.setSeed (1234);

    editor->randomKey.onClick();

    EXPECT_TRUE (sameBytes (&processor.workingPattern, &expected, sizeof (ulka::Pattern)));
    EXPECT_EQ (editor->statusText, "random: the whole pattern, FUNC for one track");
    EXPECT_EQ (editor->undoRecord->description, "RANDOM");

    editor->undo();
    EXPECT_TRUE (sameBytes (&processor.workingPattern, &before, sizeof (ulka::Pattern)));
    EXPECT_EQ (editor->statusText, "undone: random");
}

TEST_F (WindowRandomiser, WithFunctionOnlyTheCurrentTrackChanges)
{
    // Covers the first, a middle and the last track. Each pass reads its own before, which works
    // because the previous pass's undo restored the pattern.
    for (const int current : {0, 2, 7})
    {
        SCOPED_TRACE (current);
        const ulka::Pattern before = processor.workingPattern;
        editor->selectTrack (current);
        const auto expected = expectedAfter (99 + current, false, current);
        // A different seed on each pass gives each track different draws.
        editor->random.setSeed (99 + current);

        editor->functionKey.onClick();
        ASSERT_TRUE (editor->functionOn);
        editor->randomKey.onClick();

        EXPECT_FALSE (editor->functionOn) << "RANDOM releases FUNC";
        EXPECT_EQ (editor->statusText, "random: track " + juce::String (current + 1));
        EXPECT_TRUE (sameBytes (&processor.workingPattern, &expected, sizeof (ulka::Pattern)));
        for (int t = 0; t < ulka::kNumTracks; ++t)
        {
            if (t != current)
            {
                EXPECT_TRUE (sameBytes (&track (t), &before.tracks[t], sizeof (ulka::Track))) << "track " << t;
            }
        }

        // A one-track run still undoes all eight.
        editor->undo();
        EXPECT_TRUE (sameBytes (&processor.workingPattern, &before, sizeof (ulka::Pattern)));
    }
}

TEST_F (WindowRandomiser, ARunEndsTheLockEditAndThePanelFollowsTheNewTracks)
{
    editor->setStepPage (1);
    ASSERT_EQ (editor->stepPage, 1);
    editor->setStepHold (true);
    editor->toggleStep (2);
    // Page 1, key 2 gives held step 18, that is 1 × 16 + 2.
    ASSERT_EQ (processor.heldStep.load(), 18);

    // Calls the whole-pattern path directly rather than through the key.
    editor->randomise (true);
    EXPECT_EQ (processor.heldStep.load(), -1);
    EXPECT_EQ (editor->selectedStep, -1);

    // Track 1 is always sixteen steps with a trig on every fourth.
    EXPECT_EQ (editor->stepPage, 0);
    EXPECT_EQ (editor->trigRow.length, 16);
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ (editor->trigRow.trig[k], k % 4 == 0) << "key " << k;
}
