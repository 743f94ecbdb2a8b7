/*
 * Checks that a track sound written or copied through the processor survives the audio thread's
 * per-block capture of the knobs, for the edited track, for another track, and while a step is
 * held for lock editing. Each case picks the edited track, runs blocks through ProcessorRig,
 * writes a sound, runs more blocks, and then checks both the stored trackSoundValues and the live
 * cutoff parameter. The cutoff knob is expected to follow a written sound only when the written
 * track is the edited one.
 */
#include <gtest/gtest.h>

#include "ProcessorRig.h"
#include "core/ParameterIndex.h"

using namespace ulka;
using namespace ulka::test;

namespace
{
// Starting from readTrackSound keeps every other value as the track already holds it, so the
// cutoff is the only value that differs.
TrackSound soundWithCutoff (UlkaProcessor& p, int track, float cutoff)
{
    TrackSound sound = p.readTrackSound (track);
    sound.values[param::fACutoff] = cutoff;
    return sound;
}
} // namespace

TEST (TrackSoundWrite, ReadingTheEditedTrackCapturesTheKnobsFirst)
{
    UlkaProcessor p;
    p.selectTrack (2);
    setParameter (p, "fACutoff", 1234.0f);
    const float knob = parameterValue (p, "fACutoff");
    // For the edited track, readTrackSound already reflects the knob just set, before any audio
    // block has run.
    EXPECT_EQ (p.readTrackSound (2).values[param::fACutoff], knob);
    // An out-of-range track such as -3 reads back the sound stored for track 0.
    EXPECT_EQ (p.readTrackSound (-3).values[param::fACutoff], p.trackSoundValues[0].values[param::fACutoff]);
}

// Each case writes a sound into one track while another (or the same) track
// is edited, then lets the audio thread run its per-block capture.
struct WriteCase
{
    const char* name;
    int editedTrack;
    int writtenTrack;
    // When true, a lock edit of step 3 is begun before the write and ended near the end of the
    // test.
    bool holdStep;
};

void PrintTo (const WriteCase& c, std::ostream* os)
{
    *os << c.name;
}

class TrackSoundWriteCases : public ::testing::TestWithParam<WriteCase>
{
};

TEST_P (TrackSoundWriteCases, TheWrittenSoundSurvivesTheBlockCapture)
{
    const auto c = GetParam();
    ProcessorRig rig;
    auto& p = rig.p();
    p.selectTrack (c.editedTrack);
    setParameter (p, "fACutoff", 700.0f);
    // The value is read back through the parameter so later checks compare against it as
    // converted, not against the literal 700.
    const float before = parameterValue (p, "fACutoff");
    // This block lets the capture store the edited track's knobs before anything is written.
    rig.block (64);
    if (c.holdStep)
        p.beginStepLockEdit (3);

    p.writeTrackSound (c.writtenTrack, soundWithCutoff (p, c.writtenTrack, 5000.0f));
    // Two blocks give the per-block capture room to run after the write; the written cutoff must
    // still be there afterwards.
    rig.block (64);
    rig.block (64);

    EXPECT_NEAR (p.trackSoundValues[c.writtenTrack].values[param::fACutoff], 5000.0f, 1.0f);
    EXPECT_EQ (p.editedTrack.load(), c.editedTrack);
    // Only a write to the edited track is expected to move the cutoff knob; a write elsewhere
    // leaves the knob at its earlier value.
    const bool onKnobs = c.writtenTrack == c.editedTrack;
    EXPECT_NEAR (parameterValue (p, "fACutoff"), onKnobs ? 5000.0f : before, 1.0f);

    p.endStepLockEdit(); // a held step gives back the new sound, not the old one
    rig.block (64);
    EXPECT_NEAR (parameterValue (p, "fACutoff"), onKnobs ? 5000.0f : before, 1.0f);
    EXPECT_NEAR (p.trackSoundValues[c.writtenTrack].values[param::fACutoff], 5000.0f, 1.0f);
}

INSTANTIATE_TEST_SUITE_P (Cases, TrackSoundWriteCases,
                          ::testing::Values (WriteCase{"EditedTrack", 1, 1, false},
                                             WriteCase{"OtherTrack", 1, 4, false},
                                             WriteCase{"EditedTrackWhileAStepIsHeld", 6, 6, true},
                                             WriteCase{"OtherTrackWhileAStepIsHeld", 6, 0, true}),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST (TrackSoundWrite, CopyOntoTheEditedTrackWhileAStepIsHeldKeepsTheCopy)
{
    ProcessorRig rig;
    auto& p = rig.p();
    {
        // soundsLock is held while trackSoundValues is written directly, outside the processor's
        // own calls.
        const juce::SpinLock::ScopedLockType lock (p.soundsLock);
        p.trackSoundValues[2].values[param::fACutoff] = 3000.0f;
    }
    p.selectTrack (5);
    p.beginStepLockEdit (0);
    // The copy lands on track 5, the edited track, while step 0 is held; after the edit ends and a
    // block runs, both the knob and track 5 must hold 3000.
    p.copyTrackSound (2, 5);
    p.endStepLockEdit();
    rig.block (64);
    EXPECT_NEAR (parameterValue (p, "fACutoff"), 3000.0f, 1.0f);
    EXPECT_NEAR (p.trackSoundValues[5].values[param::fACutoff], 3000.0f, 1.0f);
}
