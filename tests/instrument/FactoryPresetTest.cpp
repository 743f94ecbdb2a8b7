/*
 * These tests load a small hand-written factory bank through PresetManager and inspect the
 * processor afterwards. They cover parameter resets and snapping, clearing of patterns and
 * samples, clamping of step fields, lock limits, per-track kit sounds, and a bank text that does
 * not parse. bank() builds the JSON with deliberately bad values and splices in the output of
 * lockObject and a nine-track array. SetUp builds a manager on that bank through the rig's
 * makeManager. Each test then loads one preset by index (0 Bare, 1 Steps, 2 Nine, 3 Kit) and reads
 * processor state directly.
 */
#include "PresetRig.h"

#include <cmath>

namespace ulka::test
{
namespace
{
// Builds a JSON object whose keys are kParameterIds[0] to kParameterIds[count - 1], with values
// alternating 0, 1. For example, count 3 gives three keys with values 0, 1, 0. LockLimits loads 50
// of them and expects only the first kMaxLocks to be kept.
juce::String lockObject (int count)
{
    // The first lockable parameters by index, in that order.
    juce::StringArray pairs;
    for (int i = 0; i < count; ++i)
        pairs.add ("\"" + juce::String (kParameterIds[i]) + "\": " + juce::String (i % 2));
    return "{" + pairs.joinIntoString (", ") + "}";
}

juce::String bank()
{
    juce::String tracks = "[";
    // Track t gets length t + 1 and a single step 0 with note 40 + t.
    // ATracksArrayOfNineWritesEight checks the first kNumTracks of these nine tracks.
    for (int t = 0; t < 9; ++t)
        tracks << (t > 0 ? ", " : "") << "{\"length\": " << (t + 1) << ", \"steps\": [{\"s\": 0, \"n\": [" << (40 + t)
               << "], \"v\": 90, \"l\": 1}]}";
    tracks << "]";

    // Bare holds an off-grid cutoff, a fractional wave, a bool switch and an unknown key. Steps
    // holds out-of-range step fields, two objects for step 5, step indices 128 and -1, a track
    // with length 300 and no steps, and an empty track object. Kit carries nine kit objects.
    return juce::String (R"({"bank": "Test", "version": 1, "presets": [
  {"name": "Bare", "category": "Keys", "params": {"fACutoff": 640.123, "osc1Wave": 2.4, "subOn": true, "nope": 5}},
  {"name": "Steps", "category": "Seq", "params": {"seqOn": true}, "seq": {"tracks": [
    {"length": 0, "scale": 5, "steps": [
      {"s": 0, "n": [60, 64, 67, 71, 74], "v": 0, "l": 0.2, "mt": -40, "a": true, "sl": 1},
      {"s": 1, "lt": true, "n": [62], "v": 300, "l": 40, "p": 150, "c": 300, "mt": 40, "rr": 9, "rc": 20, "rd": -30},
      {"s": 2, "n": [], "v": 64, "l": 2, "p": -5, "rr": -1, "rc": -1, "rd": 30},
      {"s": 3, "n": [-1, 60], "v": 64, "l": 2, "c": -4},
      {"s": 4, "n": [200], "v": 100, "l": 1},
      {"s": 5, "n": [48], "v": 100, "l": 1},
      {"s": 5, "n": [50], "v": 80, "l": 3},
      {"s": 128, "n": [50], "v": 80},
      {"s": -1, "n": [50], "v": 80},
      {"s": 6, "n": [60], "v": 100, "l": 1, "lock": )") +
           lockObject (50) + R"(},
      {"s": 7, "n": [60], "v": 100, "l": 1, "lock": {"fACutoff": 100, "nope": 1, "fACutoff": 200, "volume": -20}}
    ]},
    {"length": 300, "scale": -3},
    {}
  ]}},
  {"name": "Nine", "category": "Seq", "seq": {"tracks": )" +
           tracks + R"(}},
  {"name": "Kit", "category": "Kits", "params": {"fACutoff": 2000, "volume": -6},
   "seq": {"tracks": [{"steps": [{"s": 0, "n": [36], "v": 100, "l": 1}]}]},
   "kit": [{"fACutoff": 300.004, "volume": 6, "seqOn": 1, "nope": 3}, {}, {"osc1Wave": 3, "fARes": 500}, {}, {}, {}, {}, {}, {"fACutoff": 99}]}
]})";
}

class FactoryPresetTest : public PresetRig
{
protected:
    void SetUp() override { makeManager (bank()); }

    // Read-only access to a step of the working pattern.
    const Step& step (int track, int s) { return processor.workingPattern.tracks[track].steps[s]; }
};
} // namespace

TEST_F (FactoryPresetTest, ParametersAreResetThenSetAndSnapped)
{
    // These two values are moved away from their defaults first; Bare names neither of them, so
    // their values after the load show the reset.
    setValue ("envAA", 2.0f);
    setValue ("volume", 0.0f);
    ASSERT_TRUE (manager().loadPreset (0));
    EXPECT_NEAR (value ("envAA"), 0.012f, 1.0e-5f);
    EXPECT_EQ (value ("volume"), -12.0f);
    // 640.123 snaps to the grid value 640.12, 2.4 becomes 2, true becomes 1, and the unknown key
    // is ignored.
    EXPECT_NEAR (value ("fACutoff"), 640.12f, 1.0e-3f);
    EXPECT_EQ (value ("osc1Wave"), 2.0f);
    EXPECT_EQ (value ("subOn"), 1.0f);
    EXPECT_EQ (manager().getCurrentPresetName(), "Bare");
}

TEST_F (FactoryPresetTest, StateAfterALoad)
{
    // Before: more patterns, a queued one, a sampler zone, edited tracks.
    processor.selectPattern (5);
    processor.selectPattern (9);
    processor.queuedPattern.store (5);
    const auto wav = folder.getChildFile ("tone.wav");
    {
        folder.createDirectory();
        juce::AudioBuffer<float> tone (1, 4800);
        for (int i = 0; i < tone.getNumSamples(); ++i)
            tone.setSample (0, i, 0.5f * std::sin ((float)i * 0.05f));
        juce::WavAudioFormat format;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            format.createWriterFor (new juce::FileOutputStream (wav), 48000.0, 1, 16, {}, 0));
        ASSERT_NE (writer, nullptr);
        writer->writeFromAudioSampleBuffer (tone, 0, tone.getNumSamples());
    }
    ASSERT_GE (processor.addZoneFromFile (wav.getFullPathName().toStdString(), 0, 127, 60), 0);
    ASSERT_EQ (processor.sampleEngine.getNumZones(), 1);
    processor.sampleMap.sliceSourcePath = "x.wav";
    processor.workingPattern.tracks[6].length = 3;
    processor.workingPattern.tracks[6].steps[2].noteTrig = 1;

    ASSERT_TRUE (manager().loadPreset (0));

    EXPECT_TRUE (processor.sampleMap.zones.empty());
    EXPECT_EQ (processor.sampleEngine.getNumZones(), 0);
    EXPECT_TRUE (processor.sampleMap.sliceSourcePath.empty());
    EXPECT_EQ (processor.sampleMap.sliceBaseNote, 36);
    EXPECT_EQ (processor.currentPattern.load(), 0);
    EXPECT_EQ (processor.queuedPattern.load(), -1);
    for (int slot = 1; slot < kNumPatternSlots; ++slot)
        EXPECT_FALSE (processor.hasPattern (slot)) << slot;
    ASSERT_NE (processor.patternBank[0], nullptr);

    const Pattern defaults;
    // Bare has no sequence, so the working pattern and slot 0 must both compare byte-equal to a
    // default-constructed Pattern.
    EXPECT_EQ (std::memcmp (&processor.workingPattern, &defaults, sizeof (Pattern)), 0);
    EXPECT_EQ (std::memcmp (&processor.patternBank[0]->pattern, &defaults, sizeof (Pattern)), 0);
    // After the load, every track's stored sound equals the current parameter values.
    for (int t = 0; t < kNumTracks; ++t)
        for (int i = 0; i < kNumParameters; ++i)
            EXPECT_EQ (processor.trackSoundValues[t].values[i], processor.getParameterValue (i));
}

TEST_F (FactoryPresetTest, StepKeysAndTheirClamps)
{
    ASSERT_TRUE (manager().loadPreset (1));
    const auto& track = processor.workingPattern.tracks[0];
    // Length 0 clamps to 1 and scale 5 clamps to 2; the second track's 300 becomes 128 and -3
    // becomes 0; the empty third object gets length 16 and scale 1.
    EXPECT_EQ (track.length, 1);
    EXPECT_EQ (track.scale, 2);
    EXPECT_EQ (processor.workingPattern.tracks[1].length, 128);
    EXPECT_EQ (processor.workingPattern.tracks[1].scale, 0);
    EXPECT_EQ (processor.workingPattern.tracks[2].length, 16);
    EXPECT_EQ (processor.workingPattern.tracks[2].scale, 1);
    EXPECT_EQ (value ("seqOn"), 1.0f);

    const auto& a = step (0, 0);
    EXPECT_EQ (a.noteTrig, 1);
    EXPECT_EQ (a.lockTrig, 0);
    EXPECT_EQ (a.notes[0], 60);
    EXPECT_EQ (a.notes[3], 71); // the fifth note is dropped
    // Velocity 0 rises to 1, length 0.2 to 0.25 and microtiming -40 to -23, and a missing
    // probability reads as 100.
    EXPECT_EQ (a.velocity, 1);
    EXPECT_EQ (a.length, 0.25f);
    EXPECT_EQ (a.microTiming, -23);
    EXPECT_EQ (a.probability, 100);
    EXPECT_EQ (a.accent, 1);
    EXPECT_EQ (a.slide, 1);

    const auto& b = step (0, 1);
    // With lt true, this step becomes a lock trig, not a note trig, even though it has a note.
    EXPECT_EQ (b.noteTrig, 0);
    EXPECT_EQ (b.lockTrig, 1);
    EXPECT_EQ (b.notes[0], 62);
    EXPECT_EQ (b.velocity, 127);
    EXPECT_EQ (b.length, 16.0f);
    EXPECT_EQ (b.probability, 100);
    // Out-of-range values are clamped: condition 300 becomes 255, probability 150 becomes 100,
    // velocity 300 becomes 127, and the retrig fields become 8, 16 and -24.
    EXPECT_EQ (b.condition, 255);
    EXPECT_EQ (b.microTiming, 23);
    EXPECT_EQ (b.retrigRate, 8);
    EXPECT_EQ (b.retrigCount, 16);
    EXPECT_EQ (b.retrigVelocityStep, -24);

    const auto& c = step (0, 2);
    EXPECT_EQ (c.noteTrig, 0); // no notes: no note trig
    EXPECT_EQ (c.notes[0], -1);
    EXPECT_EQ (c.probability, 0);
    // The negative retrig rate and count both come out as 0, while rd 30 is clamped to 24.
    EXPECT_EQ (c.retrigRate, 0);
    EXPECT_EQ (c.retrigCount, 0);
    EXPECT_EQ (c.retrigVelocityStep, 24);

    EXPECT_EQ (step (0, 3).noteTrig, 0); // a negative first note
    EXPECT_EQ (step (0, 3).notes[1], 60);
    // A negative condition comes out as 0.
    EXPECT_EQ (step (0, 3).condition, 0);
    EXPECT_EQ (step (0, 4).notes[0], (std::int8_t)200); // stored as a signed byte
    EXPECT_EQ (step (0, 5).notes[0], 50);               // the later object wins
    EXPECT_EQ (step (0, 5).velocity, 80);
    // Step 127 stays empty, so the object with index 128 is not clamped onto the last step.
    EXPECT_EQ (step (0, 127).noteTrig, 0);
}

TEST_F (FactoryPresetTest, LockLimits)
{
    ASSERT_TRUE (manager().loadPreset (1));
    const auto& full = step (0, 6);
    // The source lists 50 locks; only the first kMaxLocks are kept, in key order.
    ASSERT_EQ (full.lockCount, kMaxLocks);
    for (int i = 0; i < kMaxLocks; ++i)
    {
        EXPECT_EQ (full.lockParam[i], i);
        EXPECT_EQ (full.lockValue[i], (float)(i % 2));
    }

    // A repeated key keeps the later value; unknown IDs are skipped; any ID is taken.
    const auto& some = step (0, 7);
    ASSERT_EQ (some.lockCount, 2);
    EXPECT_EQ (some.lockParam[0], findParameterIndex ("fACutoff"));
    EXPECT_EQ (some.lockValue[0], 200.0f);
    EXPECT_EQ (some.lockParam[1], findParameterIndex ("volume"));
    EXPECT_EQ (some.lockValue[1], -20.0f);
}

TEST_F (FactoryPresetTest, ATracksArrayOfNineWritesEight)
{
    // The ninth track object is ignored; each of the others sets its track's length and first
    // note.
    ASSERT_TRUE (manager().loadPreset (2));
    for (int t = 0; t < kNumTracks; ++t)
    {
        EXPECT_EQ (processor.workingPattern.tracks[t].length, t + 1);
        EXPECT_EQ (step (t, 0).notes[0], 40 + t);
    }
}

TEST_F (FactoryPresetTest, KitSetsPerTrackSoundsOnly)
{
    ASSERT_TRUE (manager().loadPreset (3));
    const int cutoff = findParameterIndex ("fACutoff");
    const int volume = findParameterIndex ("volume");
    const int seqOn = findParameterIndex ("seqOn");
    const auto& sounds = processor.trackSoundValues;

    // Kit track 1's cutoff of 300.004 snaps to about 300. Its volume of 6 and seqOn of 1 are not
    // applied; the preset's volume of -6 and seqOn 0 remain.
    EXPECT_NEAR (sounds[0].values[cutoff], 300.0f, 1.0e-3f);
    EXPECT_EQ (sounds[0].values[volume], -6.0f);
    EXPECT_EQ (sounds[0].values[seqOn], 0.0f);
    EXPECT_NEAR (sounds[1].values[cutoff], 2000.0f, 1.0e-3f); // an empty object keeps the preset's sound
    EXPECT_EQ (sounds[2].values[findParameterIndex ("osc1Wave")], 3.0f);
    // The ninth kit object, cutoff 99, leaves track 8 and beyond at the preset's 2000.
    EXPECT_EQ (sounds[2].values[findParameterIndex ("fARes")], 100.0f); // snapped into the range
    for (int t = 3; t < kNumTracks; ++t)
        EXPECT_NEAR (sounds[t].values[cutoff], 2000.0f, 1.0e-3f);

    // The edited track's kit sound is on the knobs; the instrument-wide ones stay.
    EXPECT_NEAR (value ("fACutoff"), 300.0f, 1.0e-3f);
    // The volume shown here comes from the preset's params, not from the kit.
    EXPECT_EQ (value ("volume"), -6.0f);
    // Slot 0 holds the sounds from before the kit.
    EXPECT_NEAR (processor.patternBank[0]->sounds[0].values[cutoff], 2000.0f, 1.0e-3f);
}

TEST_F (FactoryPresetTest, ALoadEndsLockEditingFirst)
{
    ASSERT_TRUE (manager().loadPreset (1));
    // Lock editing is opened on step 0 of the Steps preset; the next load must close it before
    // applying Bare's values.
    processor.beginStepLockEdit (0);
    ASSERT_GE (processor.heldStep.load(), 0);
    ASSERT_TRUE (manager().loadPreset (0));
    EXPECT_EQ (processor.heldStep.load(), -1);
    EXPECT_FALSE (processor.lockEditActive.load());
    EXPECT_NEAR (value ("fACutoff"), 640.12f, 1.0e-3f);
}

TEST_F (FactoryPresetTest, ABankThatDoesNotParseListsUserFilesOnly)
{
    // A single user file sits in the folder before a manager is built on text that does not parse.
    // Only that file is listed, named by its file stem, and the factory presets are void.
    folder.getChildFile ("Mine.ulka").replaceWithText ("<ULKA1600_PRESET/>");
    makeManager ("{ not json");
    EXPECT_TRUE (manager().getFactoryPresets().isVoid());
    ASSERT_EQ (manager().getEntries().size(), 1u);
    EXPECT_EQ (manager().getEntries()[0].name, "Mine");
}
} // namespace ulka::test
