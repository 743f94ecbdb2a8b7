// Through the processor to the sound: MIDI notes play at their pitch, step
// locks land in the voices they start, lock-only steps change the sounding
// voices, master-effect locks reach the effects, and the youngest voice's
// effect modulation reaches the effect settings.

#include "ProcessorRig.h"
#include "TestSupport.h"

#include "core/ParameterIndex.h"
#include "core/ParameterTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

using namespace ulka;
using namespace ulka::test;

namespace
{
// Renders blocks and keeps the left channel.
std::vector<float> collect (ProcessorRig& rig, long long samples, int blockSize)
{
    // The rig's clock keeps running, so a second call continues where the first stopped.
    std::vector<float> out;
    while (samples > 0)
    {
        const int n = (int)std::min<long long> (samples, blockSize);
        rig.block (n);
        const float* l = rig.buffer.getReadPointer (0);
        out.insert (out.end(), l, l + n);
        samples -= n;
    }
    return out;
}

bool allFinite (const std::vector<float>& x)
{
    for (float v : x)
        if (!std::isfinite (v))
            return false;
    return true;
}

// A short, bright sound in every track: quick release so notes end soon.
void shortSound (ProcessorRig& rig)
{
    // Fast release with space and delay off, so a note leaves no tail.
    setParameter (rig.p(), "envAR", 0.01f);
    setParameter (rig.p(), "spaceOn", 0.0f);
    setParameter (rig.p(), "delayMode", 0.0f);
    rig.block (64); // the edited track's sound takes the live values
    rig.p().initTrackSoundsFromParameters();
}
} // namespace

TEST (SequencedSound, AMidiChordPlaysAtItsPitches)
{
    ProcessorRig rig;
    // Sequencer off, so only the MIDI notes sound.
    setParameter (rig.p(), "seqOn", 0.0f);
    rig.midi.addEvent (juce::MidiMessage::noteOn (1, 45, (juce::uint8)100), 0); // 110 Hz
    rig.midi.addEvent (juce::MidiMessage::noteOn (1, 57, (juce::uint8)100), 0); // 220 Hz
    // One second in blocks of 512; only the second half is analysed, leaving out the attack.
    const auto out = collect (rig, 48000, 512);
    ASSERT_TRUE (allFinite (out));
    EXPECT_EQ (rig.p().activeVoiceCount.load(), 2);
    const float* tail = out.data() + 24000;
    EXPECT_GT (rms (tail, 24000), 1e-3);
    const double a2 = toneMagnitude (tail, 24000, 110.0, 48000.0);
    const double a3 = toneMagnitude (tail, 24000, 220.0, 48000.0);
    // 155 Hz lies between the two played pitches and measures the background level.
    const double off = toneMagnitude (tail, 24000, 155.0, 48000.0);
    EXPECT_GT (a2, 10.0 * off);
    EXPECT_GT (a3, 10.0 * off);
}

TEST (SequencedSound, EveryAccuracyPlaysTheSamePitch)
{
    for (float accuracy : {0.0f, 1.0f, 2.0f})
    {
        ProcessorRig rig;
        setParameter (rig.p(), "accuracy", accuracy);
        // One block runs with the new accuracy before the note is added.
        rig.block (64);
        rig.midi.addEvent (juce::MidiMessage::noteOn (1, 57, (juce::uint8)100), 0);
        // Half a second in blocks of 480; the second half is analysed.
        const auto out = collect (rig, 24000, 480);
        ASSERT_TRUE (allFinite (out));
        const float* tail = out.data() + 12000;
        EXPECT_GT (toneMagnitude (tail, 12000, 220.0, 48000.0), 10.0 * toneMagnitude (tail, 12000, 300.0, 48000.0))
            << accuracy;
    }
}

TEST (SequencedSound, AStepsLocksLandInTheVoiceItStarts)
{
    ProcessorRig rig;
    rig.step (0, 0).noteTrig = 1;
    rig.step (0, 0).setLock (param::fACutoff, 1000.0f);
    rig.startSequencer();
    rig.run (600, 300);
    const auto starts = rig.voices.of (VoiceCall::start);
    // Exactly one start is required in these 600 samples.
    ASSERT_EQ (starts.size(), 1u);
    const auto& v = rig.p().voicePool.voice (starts[0].voice);
    // The started voice must hold its own settings, with the step's locked cutoff in them.
    EXPECT_TRUE (v.ownParams);
    EXPECT_EQ (v.track, 0);
    EXPECT_EQ (v.params.filterACutoff, 1000.0f);
    EXPECT_EQ (v.source, VoicePool::sequencerSource);
}

TEST (SequencedSound, ASlideStepGlidesWithItsLockedGlideTime)
{
    ProcessorRig rig;
    rig.step (0, 0).noteTrig = 1;
    rig.step (0, 0).length = 2.0f;
    rig.step (0, 1).noteTrig = 1;
    rig.step (0, 1).slide = 1;
    rig.step (0, 1).notes[0] = 72;
    rig.step (0, 1).setLock (param::glideTime, 200.0f);
    rig.startSequencer();
    // Runs to 100 samples past sample 6000, where step 1 is expected to slide in.
    rig.run (6000 + 100, 500);
    const auto slides = rig.voices.of (VoiceCall::legato);
    ASSERT_EQ (slides.size(), 1u);
    const auto& v = rig.p().voicePool.voice (slides[0].voice);
    EXPECT_EQ (v.note, 72);
    // The expected coefficient is exp(-1 / (0.2 × 0.25 × 48000)), a time constant of 2400 samples
    // for the 200 ms glide lock scaled by 0.25.
    EXPECT_FLOAT_EQ (v.glideCoef, std::exp (-1.0f / (0.2f * 0.25f * 48000.0f)));
    EXPECT_LT (v.glideOffset, 0.0f); // still on its way up from 60
}

TEST (SequencedSound, ALockOnlyStepRetunesBothSoundingNotesOfItsTrack)
{
    ProcessorRig rig;
    rig.step (0, 0).noteTrig = 1;
    // A second note on step 0, so two voices of track 0 sound together.
    rig.step (0, 0).notes[1] = 64;
    rig.step (0, 0).length = 4.0f;
    rig.step (0, 1).lockTrig = 1;
    rig.step (0, 1).setLock (param::fACutoff, 300.0f);
    rig.startSequencer();
    rig.run (1100, 100);
    const auto before = collect (rig, 4800, 480); // up to 100 samples before the lock
    // 1100 + 4800 ends the first render at sample 5900; these 200 samples carry the clock past
    // step 1 at 6000 before the second render.
    rig.run (200, 100);
    const auto after = collect (rig, 4800, 480);

    int changed = 0;
    // Every sounding voice of track 0 must carry the locked cutoff, and there must be exactly two.
    for (int i = 0; i < VoicePool::kNumVoices; ++i)
    {
        const auto& v = rig.p().voicePool.voice (i);
        if (v.isSounding() && v.track == 0)
        {
            EXPECT_EQ (v.params.filterACutoff, 300.0f);
            ++changed;
        }
    }
    EXPECT_EQ (changed, 2);
    // The closed filter is heard: the high partials of both notes fall away.
    const double highBefore = toneMagnitude (before.data(), before.size(), 5 * 261.63, 48000.0) +
                              toneMagnitude (before.data(), before.size(), 5 * 329.63, 48000.0);
    const double highAfter = toneMagnitude (after.data(), after.size(), 5 * 261.63, 48000.0) +
                             toneMagnitude (after.data(), after.size(), 5 * 329.63, 48000.0);
    // The fifth harmonics of both notes, summed, must fall below half their earlier level.
    EXPECT_LT (highAfter, highBefore * 0.5);
}

TEST (SequencedSound, AMasterEffectLockReachesTheEffects)
{
    // Builds a fresh rig each call and returns the level after the note's voice has gone idle,
    // with or without a space lock on its step.
    auto tailAfterNote = [] (bool lockSpace)
    {
        ProcessorRig rig;
        shortSound (rig);
        rig.step (0, 0).noteTrig = 1;
        rig.step (0, 0).length = 0.25f;
        if (lockSpace)
            rig.step (0, 0).setLock (param::spaceOn, 1.0f);
        rig.startSequencer();
        rig.run (4000, 500); // the note has ended and its voice is idle
        EXPECT_EQ (rig.p().activeVoiceCount.load(), 0);
        const auto out = collect (rig, 1500, 500);
        EXPECT_TRUE (allFinite (out));
        return rms (out.data(), out.size());
    };
    // Without the lock, space stays off from shortSound and the output after the note is near
    // silent.
    EXPECT_LT (tailAfterNote (false), 1e-6);
    EXPECT_GT (tailAfterNote (true), 1e-4); // the space effect rings on
}

TEST (SequencedSound, TheYoungestVoicesEffectModulationReachesTheEffectSettings)
{
    ProcessorRig rig;
    setParameter (rig.p(), "seqOn", 0.0f);
    setParameter (rig.p(), "mod1Src", 5.0f);  // velocity
    setParameter (rig.p(), "mod1Dst", 38.0f); // space level
    setParameter (rig.p(), "mod1Amt", 50.0f); // percent
    rig.midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8)127), 0);
    // A single block of 512 samples with the note at its start.
    rig.block (512);
    // Velocity 127 at 50% gives 0.5 in slot 1, and slot 0 stays at 0.
    EXPECT_FLOAT_EQ (rig.p().fxModValues[1], 0.5f);
    EXPECT_FLOAT_EQ (rig.p().fxModValues[0], 0.0f);
}

TEST (SequencedSound, RandomSoundsAndLocksPlayFiniteAndBounded)
{
    // A fixed seed, so every run draws the same sounds and locks.
    std::mt19937 rng (1213u);
    for (int round = 0; round < 4; ++round)
    {
        // Rounds alternate between 48 kHz and 44.1 kHz.
        ProcessorRig rig (round % 2 == 0 ? 48000.0 : 44100.0, 512);
        // Random values for every per-track and effect parameter, the sequencer's own left alone.
        for (int i = 0; i < kNumParameters; ++i)
        {
            if (i >= param::seqOn && i <= param::volume + 2) // sequencer, volume, accuracy, morph time
                continue;
            const auto& spec = parameterSpec (i);
            std::uniform_real_distribution<float> d (spec.start, spec.end);
            setParameter (rig.p(), kParameterIds[i], d (rng));
        }
        setParameter (rig.p(), "volume", 0.0f);
        rig.block (64);
        rig.p().initTrackSoundsFromParameters();
        // Lock targets are drawn from parameters 0 to 176, each value from that parameter's own
        // range.
        std::uniform_int_distribution<int> lockParam (0, 176);
        std::uniform_int_distribution<int> noteDist (24, 100);
        for (int t = 0; t < kNumTracks; ++t)
            for (int s = 0; s < 16; s += 1 + t % 3)
            {
                auto& step = rig.step (t, s);
                step.noteTrig = (s + t) % 5 != 4 ? 1 : 0;
                step.lockTrig = 1;
                step.notes[0] = (std::int8_t)noteDist (rng);
                step.slide = (std::uint8_t) (s % 6 == 5);
                for (int k = 0; k < 6; ++k)
                {
                    const int p = lockParam (rng);
                    const auto& spec = parameterSpec (p);
                    std::uniform_real_distribution<float> d (spec.start, spec.end);
                    step.setLock (p, d (rng));
                }
            }
        rig.startSequencer();
        const auto out = collect (rig, 96000, 512);
        ASSERT_TRUE (allFinite (out)) << round;
        float peak = 0.0f;
        for (float x : out)
            peak = std::max (peak, std::abs (x));
        // The bound is loose: any finite peak under 64 passes.
        EXPECT_LT (peak, 64.0f) << round;
        EXPECT_GT (peak, 1.0e-4f) << round; // and they do play
    }
}
