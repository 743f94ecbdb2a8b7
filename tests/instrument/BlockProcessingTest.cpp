/*
 * Drives UlkaProcessor::processBlock through ProcessorRig and checks when sequencer and live
 * events reach the voices. The rig records each voice call (start, release or sound) with its
 * sample time, note, source and voice. Tests edit steps of the working pattern, start the
 * sequencer through startSequencer, a playing host head or held keys, and advance rig.now by whole
 * blocks with run and block. At the default 120 bpm and 48 kHz a step lasts 6000 samples, and
 * micro-timing counts in 24ths of a step. The cases cover event order, swing, gates, live and
 * queued notes, pattern switches at track 1's wrap, meters, unusable host positions and locks.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "ProcessorRig.h"
#include "core/BlockEvent.h"
#include "core/ParameterIndex.h"

using namespace ulka;
using namespace ulka::test;

// Each named index in param must point at the entry of kParameterIds with the same spelling.
TEST (BlockProcessing, NamedParameterIndicesMatchTheTable)
{
    const std::pair<int, const char*> names[] = {
        { param::fACutoff, "fACutoff" },   { param::lfo1Sync, "lfo1Sync" }, { param::lfo1Div, "lfo1Div" },
        { param::lfo2Sync, "lfo2Sync" },   { param::lfo2Div, "lfo2Div" },   { param::chorusMode, "chorusMode" },
        { param::eqDrive, "eqDrive" },     { param::spaceOn, "spaceOn" },   { param::spaceDecay, "spaceDecay" },
        { param::delayMode, "delayMode" }, { param::seqOn, "seqOn" },       { param::seqSwing, "seqSwing" },
        { param::seqGate, "seqGate" },     { param::seqTrack, "seqTrack" }, { param::seqKeyFollow, "seqKeyFollow" },
        { param::volume, "volume" },       { param::accuracy, "accuracy" }, { param::glideTime, "glideTime" },
    };
    for (const auto& [index, id] : names)
        EXPECT_STREQ (kParameterIds[index], id);
}

// Events are ordered by offset first. At equal offsets, a sequencer trigger precedes a sequencer
// note-off, and a live note-on precedes both a live note-off and a sequencer note-off. A sequencer
// trigger is not placed before a live note-on.
TEST (BlockProcessing, EventOrderAtEqualOffsets)
{
    const BlockEvent on { 10, BlockEvent::sequencerTrigger, 60, 1.0f, 0, 0 };
    const BlockEvent off { 10, BlockEvent::sequencerNoteOff, 60, 0.0f, -1, -1 };
    const BlockEvent liveOn { 10, BlockEvent::liveNoteOn, 60, 1.0f, -1, -1 };
    const BlockEvent liveOff { 10, BlockEvent::liveNoteOff, 60, 0.0f, -1, -1 };
    const BlockEvent earlierOff { 9, BlockEvent::sequencerNoteOff, 60, 0.0f, -1, -1 };
    EXPECT_TRUE (blockEventComesFirst (on, off));
    EXPECT_TRUE (blockEventComesFirst (liveOn, liveOff));
    EXPECT_TRUE (blockEventComesFirst (liveOn, off));
    EXPECT_FALSE (blockEventComesFirst (off, on));
    EXPECT_FALSE (blockEventComesFirst (on, liveOn));
    EXPECT_TRUE (blockEventComesFirst (earlierOff, on));
}

TEST (BlockProcessing, SequencerNotesReachTheVoicesAtTheirSamples)
{
    // Block sizes range from a fraction of a step to most of a loop, so step times must not depend
    // on where blocks begin.
    for (const int blockSize : { 64, 512, 1000, 4096 })
    {
        ProcessorRig rig (48000.0, blockSize);
        setParameter (rig.p(), "seqSwing", 75.0f);
        for (int s = 0; s < 3; ++s)
        {
            rig.step (0, s).noteTrig = 1;
            rig.step (0, s).notes[0] = (std::int8_t) (60 + s);
        }
        rig.step (0, 2).microTiming = -6;
        rig.startSequencer();
        rig.run (3 * 6000, blockSize);

        const auto starts = rig.voices.of (VoiceCall::start);
        auto releases = rig.voices.of (VoiceCall::release);
        ASSERT_EQ (starts.size(), 3u) << blockSize;
        // Step 0 starts at 0. Swing 75 moves step 1 from 6000 to 7500. Step 2's micro-timing of
        // −6/24 of a step is −1500 samples, which puts it at 10500.
        const long long on[] = { 0, 7500, 12000 - 1500 };
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ (starts[(size_t) i].time, on[i]) << blockSize;
            EXPECT_EQ (starts[(size_t) i].source, VoicePool::sequencerSource);
            EXPECT_EQ (starts[(size_t) i].note, 60 + i);
        }
        ASSERT_EQ (releases.size(), 3u) << blockSize;
        std::sort (releases.begin(), releases.end(), [] (const auto& a, const auto& b) { return a.note < b.note; });
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ (releases[(size_t) i].time, on[i] + 4800) << blockSize; // gate 80 %
    }
}

TEST (BlockProcessing, AStepStartingWhereTheLastNoteEndsIsReleasedAtOnce)
{
    ProcessorRig rig;
    // With a 100 % gate, step 0's default note 60 lasts exactly 6000 samples and ends where step 1
    // starts the same note.
    setParameter (rig.p(), "seqGate", 100.0f);
    rig.step (0, 0).noteTrig = 1;
    rig.step (0, 1).noteTrig = 1;
    rig.startSequencer();
    rig.run (6100, 512);
    // Step 0's note ends at 6000, where step 1 starts the same key: the start
    // comes first, then the release, which lets go of the key.
    std::vector<VoiceCall> at6000;
    for (const auto& c : rig.voices.calls)
        if (c.time == 6000)
            at6000.push_back (c);
    ASSERT_GE (at6000.size(), 2u);
    EXPECT_EQ (at6000.front().kind, VoiceCall::start);
    EXPECT_EQ (at6000.back().kind, VoiceCall::release);
    EXPECT_EQ (at6000.back().note, 60);
}

TEST (BlockProcessing, LiveNotesWithTheSequencerOff)
{
    ProcessorRig rig;
    rig.midi.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100), 100);
    rig.midi.addEvent (juce::MidiMessage::noteOff (1, 64), 300);
    rig.midi.addEvent (juce::MidiMessage::noteOn (1, 65, (juce::uint8) 127), 9999); // clamped to the block end
    rig.block (512);
    const auto& calls = rig.voices.calls;
    ASSERT_EQ (calls.size(), 3u);
    EXPECT_EQ (calls[0].kind, VoiceCall::start);
    EXPECT_EQ (calls[0].time, 100);
    EXPECT_EQ (calls[0].source, VoicePool::liveSource);
    // Velocity 100 is passed on as 100/127.
    EXPECT_NEAR (calls[0].velocity, 100.0f / 127.0f, 1e-6f);
    EXPECT_EQ (calls[1].kind, VoiceCall::release);
    EXPECT_EQ (calls[1].time, 300);
    EXPECT_EQ (calls[2].time, 512);
    // lastPlayedNote follows the last note-on, including the one moved to the block end.
    EXPECT_EQ (rig.p().lastPlayedNote.load(), 65);

    // Notes queued outside MIDI arrive at the start of the next block, sample 512, the note-on
    // before the note-off.
    rig.p().queueNoteOn (70, 0.5f);
    rig.p().queueNoteOff (70);
    rig.block (512);
    ASSERT_EQ (calls.size(), 5u);
    EXPECT_EQ (calls[3].kind, VoiceCall::start);
    EXPECT_EQ (calls[3].time, 512);
    EXPECT_EQ (calls[4].kind, VoiceCall::release);
    EXPECT_EQ (calls[4].time, 512);
}

TEST (BlockProcessing, HeldKeysRunAndTransposeTheSequence)
{
    ProcessorRig rig;
    setParameter (rig.p(), "seqOn", 1.0f); // no transport: the keys drive it
    rig.step (0, 0).noteTrig = 1;
    rig.step (0, 0).notes[0] = 60;
    rig.block (512);
    EXPECT_TRUE (rig.voices.calls.empty());
    EXPECT_FALSE (rig.p().sequencer.isRunning());

    rig.midi.addEvent (juce::MidiMessage::noteOn (1, 62, (juce::uint8) 100), 10);
    rig.block (512); // the key counts from the next block on; it plays no live voice
    EXPECT_TRUE (rig.voices.calls.empty());
    EXPECT_EQ (rig.p().heldKeyCount.load(), 1);

    rig.block (512);
    auto starts = rig.voices.of (VoiceCall::start);
    ASSERT_EQ (starts.size(), 1u);
    EXPECT_EQ (starts[0].note, 62); // key follow: +2
    // The start falls at 1024, the first sample of the block after the key counted.
    // transportTranspose holds the key-follow offset, 62 − 60.
    EXPECT_EQ (starts[0].time, 1024);
    EXPECT_EQ (rig.p().transportTranspose.load(), 2);

    rig.midi.addEvent (juce::MidiMessage::noteOff (1, 62), 0);
    rig.block (512);
    EXPECT_EQ (rig.p().heldKeyCount.load(), 0);
    rig.block (512); // stopped: the pending note-off comes at once
    EXPECT_FALSE (rig.p().sequencer.isRunning());
    const auto releases = rig.voices.of (VoiceCall::release);
    ASSERT_EQ (releases.size(), 1u);
    // The release comes at 2048 = 4 × 512, the start of the block after the key went up. While the
    // sequencer is stopped, every track's published step is −1.
    EXPECT_EQ (releases[0].time, 4 * 512);
    for (const auto& s : rig.p().currentStep)
        EXPECT_EQ (s.load(), -1);
}

TEST (BlockProcessing, AllNotesOffReleasesEveryVoiceAndEmptiesTheHeldKeys)
{
    ProcessorRig rig;
    for (const int note : { 60, 64, 67 })
        rig.midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 90), 0);
    rig.block (256);
    // Each note-on takes a voice and counts as a held key.
    EXPECT_EQ (rig.p().activeVoiceCount.load(), 3);
    EXPECT_EQ (rig.p().heldKeyCount.load(), 3);

    rig.midi.addEvent (juce::MidiMessage::controllerEvent (1, 123, 0), 50);
    rig.block (256);
    const auto releases = rig.voices.of (VoiceCall::release);
    ASSERT_EQ (releases.size(), 3u);
    for (const auto& r : releases)
        EXPECT_EQ (r.time, 256); // controllers act as the block's MIDI is read, before it renders
    EXPECT_EQ (rig.p().heldKeyCount.load(), 0);
}

TEST (BlockProcessing, SwitchingTheSequencerOnReleasesLiveVoices)
{
    ProcessorRig rig;
    rig.midi.addEvent (juce::MidiMessage::noteOn (1, 50, (juce::uint8) 90), 0);
    rig.block (256);
    setParameter (rig.p(), "seqOn", 1.0f);
    // In the block after seqOn turns on, the held live voice for note 50 is released.
    rig.block (256);
    const auto releases = rig.voices.of (VoiceCall::release);
    ASSERT_EQ (releases.size(), 1u);
    EXPECT_EQ (releases[0].note, 50);
}

TEST (BlockProcessing, QueuedPatternSwitchesOnTheWrapSample)
{
    // Track 1 wraps every 16 steps = 96000 samples; the block sizes put the
    // wrap inside a block (split), on a block start, and mid-block again.
    for (const int blockSize : { 700, 512, 1000, 333 })
    {
        ProcessorRig rig (48000.0, blockSize);
        rig.step (0, 0).noteTrig = 1;
        rig.step (0, 0).notes[0] = 60;
        rig.step (1, 0).noteTrig = 1; // track 2 starts its loop with track 1
        rig.step (1, 0).notes[0] = 40;
        rig.p().selectPattern (1); // stopped: switches at once to an empty pattern
        EXPECT_EQ (rig.p().currentPattern.load(), 1);
        {
            // Edits to the working pattern are made under tracksLock, as fillBusyPattern does.
            const juce::SpinLock::ScopedLockType lock (rig.p().tracksLock);
            rig.step (0, 0).noteTrig = 1;
            rig.step (0, 0).notes[0] = 72;
        }
        rig.p().selectPattern (0);
        ASSERT_EQ (rig.p().currentPattern.load(), 0);
        // Switching back brings back pattern 0's note 60, so the selection stores the outgoing
        // working pattern and loads the incoming one.
        EXPECT_EQ (rig.step (0, 0).notes[0], 60);

        rig.head.playing = true;
        setParameter (rig.p(), "seqOn", 1.0f);
        rig.run (blockSize * 3, blockSize);
        rig.p().selectPattern (1); // playing: queued until track 1 wraps
        EXPECT_EQ (rig.p().queuedPattern.load(), 1);
        EXPECT_EQ (rig.p().currentPattern.load(), 0);
        {
            const juce::SpinLock::ScopedLockType lock (rig.p().tracksLock);
            rig.step (0, 5).noteTrig = 1; // an edit made while queued
        }
        // Runs to 102000, one step past track 1's wrap at 96000.
        rig.run (96000 + 6000 - rig.now, blockSize);

        EXPECT_EQ (rig.p().currentPattern.load(), 1) << blockSize;
        EXPECT_EQ (rig.p().queuedPattern.load(), -1);
        EXPECT_TRUE (rig.p().soundPushPending.load());
        EXPECT_EQ (rig.p().patternBank[0]->pattern.tracks[0].steps[5].noteTrig, 1); // stored on the way out

        std::vector<std::pair<long long, int>> starts;
        for (const auto& c : rig.voices.of (VoiceCall::start))
            starts.emplace_back (c.time, c.note);
        std::sort (starts.begin(), starts.end());
        // At 0, both tracks play step 0. At 30000 (5 × 6000), pattern 0 plays step 5, the edit
        // made while the switch was queued. At 96000, pattern 1 plays note 72. Note 40 does not
        // recur because pattern 1's second track is empty.
        const std::vector<std::pair<long long, int>> expected
            = { { 0, 40 }, { 0, 60 }, { 30000, 60 }, { 96000, 72 } };
        EXPECT_EQ (starts, expected) << blockSize;
    }
}

TEST (BlockProcessing, PublishesPositionsAndMeters)
{
    ProcessorRig rig;
    rig.startSequencer();
    // The third track at scale 2 reaches step 6 when track 1 is at step 3, after 18010 samples.
    // Selecting it with seqTrack publishes the same 6 as selectedTrackStep.
    rig.p().workingPattern.tracks[2].scale = 2;
    setParameter (rig.p(), "seqTrack", 2.0f);
    rig.run (6000 * 3 + 10, 512);
    EXPECT_EQ (rig.p().currentStep[0].load(), 3);
    EXPECT_EQ (rig.p().currentStep[2].load(), 6);
    EXPECT_EQ (rig.p().selectedTrackStep.load(), 6);
    EXPECT_TRUE (rig.p().hostBpm.load() == 120.0);
    EXPECT_EQ (rig.p().peakDb.load(), -60.0f);

    rig.p().rmsLeft.store (1.0f);
    // The meters were set to 1 before this block, so reading 0 afterwards shows that they were
    // reset.
    rig.block (0); // a block of no samples publishes no level
    EXPECT_EQ (rig.p().rmsLeft.load(), 0.0f);
    EXPECT_EQ (rig.p().rmsRight.load(), 0.0f);
}

TEST (BlockProcessing, UntrustedPlayHeadValues)
{
    // The tempo and position the head reports, whether it reports each of them, and the tempo the
    // processor must publish.
    struct Case
    {
        double bpm, ppq;
        bool hasBpm, hasPpq;
        double expectedBpm;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // NaN, negative, zero and infinite tempos fall back to 120, and 1e7 is clamped to kMaxBpm.
    // With a valid 90 bpm, a negative ppq still publishes 90. A head that reports neither value
    // gives 120.
    const Case cases[] = { { nan, 0.0, true, true, 120.0 },      { -10.0, 0.0, true, true, 120.0 },
                           { 0.0, nan, true, true, 120.0 },      { inf, inf, true, true, 120.0 },
                           { 1.0e7, 5.0, true, true, kMaxBpm },  { 90.0, -3.0, true, true, 90.0 },
                           { 90.0, 0.0, false, false, 120.0 } };
    for (const auto& c : cases)
    {
        ProcessorRig rig;
        rig.step (0, 0).noteTrig = 1;
        rig.head.playing = true;
        rig.head.hasBpm = c.hasBpm;
        rig.head.hasPpq = c.hasPpq;
        setParameter (rig.p(), "seqOn", 1.0f);
        rig.buffer.setSize (2, 512);
        rig.head.bpm = c.bpm;
        rig.head.ppq = c.ppq;
        for (int i = 0; i < 4; ++i)
            rig.p().processBlock (rig.buffer, rig.midi);
        EXPECT_EQ (rig.p().hostBpm.load(), c.expectedBpm) << c.bpm;
        // Whatever the head reports, every published step stays within −1 to kNumSteps − 1.
        for (const auto& s : rig.p().currentStep)
            EXPECT_TRUE (s.load() >= -1 && s.load() < kNumSteps);
    }

    ProcessorRig rig;
    rig.p().prepareToPlay (44100.0, 256);
    // NaN and negative rates are ignored, so both the processor and its sequencer keep 44100.
    rig.p().prepareToPlay (std::numeric_limits<double>::quiet_NaN(), 256);
    rig.p().prepareToPlay (-48000.0, 256);
    EXPECT_EQ (rig.p().sampleRate, 44100.0);
    EXPECT_EQ (rig.p().sequencer.getSampleRate(), 44100.0);

    rig.head.present = false; // no position at all: stopped at 120
    rig.block (128);
    EXPECT_FALSE (rig.p().hostPlaying.load());
    EXPECT_EQ (rig.p().hostBpm.load(), 120.0);
}

TEST (BlockProcessing, MonoOutputAndSilence)
{
    UlkaProcessor p;
    p.prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> mono (1, 256);
    mono.clear();
    juce::MidiBuffer midi;
    p.processBlock (mono, midi);
    // A one-channel buffer stays silent, and a zero-channel buffer is processed with the left peak
    // meter left at 0.
    EXPECT_EQ (mono.getMagnitude (0, 256), 0.0f);
    juce::AudioBuffer<float> none (0, 256);
    p.processBlock (none, midi);
    EXPECT_EQ (p.peakLeft.load(), 0.0f);
}

TEST (BlockProcessing, StepsBeforeTheWrapPlayTheOutgoingPatternsLocks)
{
    ProcessorRig rig (48000.0, 4096); // one block holds step 15 (late by 23/24) and the wrap
    rig.p().selectPattern (1);
    // Pattern 1 locks the same step to 9000, so a voice started with the incoming pattern's locks
    // would show it.
    rig.step (0, 15).setLock (param::fACutoff, 9000.0f);
    rig.p().selectPattern (0);
    rig.step (0, 15).noteTrig = 1;
    rig.step (0, 15).notes[0] = 50;
    // 23/24 of a step is 5750 samples, which puts step 15 at 95750. That falls inside block 23
    // (94208 to 98303), the block that also holds the wrap at 96000.
    rig.step (0, 15).microTiming = 23;
    rig.step (0, 15).setLock (param::fACutoff, 1000.0f);

    rig.head.playing = true;
    setParameter (rig.p(), "seqOn", 1.0f);
    rig.block (4096);
    rig.p().selectPattern (1);
    rig.run (98304 - rig.now, 4096);
    ASSERT_EQ (rig.p().currentPattern.load(), 1);

    const auto starts = rig.voices.of (VoiceCall::start);
    ASSERT_EQ (starts.size(), 1u);
    EXPECT_EQ (starts[0].time, 90000 + 5750);
    // The voice gets 1000, the outgoing pattern's lock, even though the switch happens in the same
    // block.
    EXPECT_EQ (rig.p().voiceSounds[starts[0].voice][param::fACutoff], 1000.0f);
}

TEST (BlockProcessing, LockOnlyStepsRetuneTheTracksSoundingVoicesAndHoldEffectLocks)
{
    ProcessorRig rig;
    rig.step (0, 0).noteTrig = 1;
    rig.step (0, 0).length = 4.0f;
    rig.step (0, 1).lockTrig = 1;
    rig.step (0, 1).setLock (param::fACutoff, 777.0f);
    rig.step (0, 1).setLock (param::eqDrive, 6.0f);
    rig.step (0, 1).setLock (900, 1.0f); // outside the table: ignored
    rig.step (1, 0).noteTrig = 1;        // another track's voice keeps its sound
    rig.step (1, 0).notes[0] = 30;
    rig.step (1, 2).noteTrig = 1; // another track's trigger leaves the drive lock alone
    rig.step (0, 3).noteTrig = 1; // track 1's next trigger ends it
    rig.startSequencer();

    // At 6000, step 1's lock-only trigger sends a single sound change to the first track's
    // still-sounding note 60. It also takes the eqDrive effect lock, owned by track 0.
    rig.run (6000 + 10, 500);
    const auto changes = rig.voices.of (VoiceCall::sound);
    ASSERT_EQ (changes.size(), 1u);
    EXPECT_EQ (changes[0].time, 6000);
    const int voice = changes[0].voice;
    EXPECT_EQ (rig.p().voiceSounds[voice][param::fACutoff], 777.0f);
    EXPECT_EQ (rig.p().voicePool.voice (voice).note, 60);
    EXPECT_TRUE (rig.p().fxLockActive[param::eqDrive]);
    EXPECT_EQ (rig.p().fxLockValues[param::eqDrive], 6.0f);
    EXPECT_EQ (rig.p().fxLockOwner[param::eqDrive], 0);

    // The drive lock holds through the other track's trigger at 12000. It ends at 18000, when the
    // first track triggers step 3.
    rig.run (12000 + 10 - rig.now, 500);
    EXPECT_TRUE (rig.p().fxLockActive[param::eqDrive]);
    rig.run (18000 + 10 - rig.now, 500);
    EXPECT_FALSE (rig.p().fxLockActive[param::eqDrive]);

    // Step 4's lock at 24000 takes the drive lock again, and stopping the internal transport
    // clears it.
    rig.step (0, 4).lockTrig = 1;
    rig.step (0, 4).setLock (param::eqDrive, 2.0f);
    rig.run (24000 + 10 - rig.now, 500);
    EXPECT_TRUE (rig.p().fxLockActive[param::eqDrive]);
    rig.p().internalPlay.store (false);
    rig.block (500); // stopping clears the effect locks
    EXPECT_FALSE (rig.p().fxLockActive[param::eqDrive]);
}

TEST (BlockProcessing, PreparingAgainReleasesTheSequencersNotes)
{
    ProcessorRig rig;
    rig.step (0, 0).noteTrig = 1;
    rig.step (0, 0).length = 8.0f;
    rig.startSequencer();
    rig.block (512);
    ASSERT_EQ (rig.voices.of (VoiceCall::start).size(), 1u);
    // Preparing again releases the note the sequencer started and leaves no note-offs pending.
    rig.p().prepareToPlay (44100.0, 512);
    EXPECT_EQ (rig.voices.of (VoiceCall::release).size(), 1u);
    EXPECT_EQ (rig.p().sequencer.getPendingCount(), 0);
}
