// Meant to run under ThreadSanitizer: a message-thread loop selecting patterns
// and tracks, editing and recording locks, editing steps and queueing notes,
// against an audio loop with a playing host. Bounded in time.

#include <atomic>
#include <chrono>
#include <random>
#include <thread>

#include <gtest/gtest.h>

#include "ProcessorRig.h"
#include "core/ParameterIndex.h"

using namespace ulka;
using namespace ulka::test;

namespace
{
// A play head that always reports playing at 140 BPM; its position comes from an atomic, so the
// audio thread can move it between blocks while processBlock reads it.
class AdvancingPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (true);
        info.setBpm (140.0);
        info.setPpqPosition (ppq.load());
        return info;
    }
    std::atomic<double> ppq { -1.0 }; // starts in a pre-roll
};
} // namespace

TEST (ConcurrencyStress, MessageThreadAgainstAudioThread)
{
    UlkaProcessor p;
    AdvancingPlayHead head;
    p.setPlayHead (&head);
    p.prepareToPlay (48000.0, 256);
    setParameter (p, "seqOn", 1.0f);
    {
        // The pattern is seeded under tracksLock, the same lock that case 8 below takes for its
        // direct step edits.
        const juce::SpinLock::ScopedLockType lock (p.tracksLock);
        for (int t = 0; t < kNumTracks; ++t)
            for (int s = 0; s < 16; s += 2)
            {
                auto& step = p.workingPattern.tracks[t].steps[s];
                step.noteTrig = 1;
                step.setLock (param::fACutoff, 500.0f);
                step.retrigRate = 6;
                step.retrigCount = 3;
                step.probability = 70;
            }
        // A length of 4 leaves steps 0 and 2 as the only seeded steps inside each loop.
        for (auto& track : p.workingPattern.tracks)
            track.length = 4;
        p.workingPattern.tracks[0].length = 1; // track 1 wraps every step: many queued switches
    }

    std::atomic<bool> stop { false };
    std::atomic<long> blocks { 0 };
    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 10);
        midi.addEvent (juce::MidiMessage::noteOff (1, 60), 200);
        while (! stop.load())
        {
            p.processBlock (buffer, midi);
            // Advances by the quarter notes one block spans: 256 / 48000 s × 140 / 60 beats per
            // second ≈ 0.01244 quarters per block.
            head.ppq.store (head.ppq.load() + 256.0 / 48000.0 * 140.0 / 60.0);
            blocks.fetch_add (1);
        }
    });

    // The fixed seed repeats the same sequence of r values on each run. How many operations fit
    // into the two seconds still varies.
    std::mt19937 random (7);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds (2);
    long operations = 0;
    while (std::chrono::steady_clock::now() < until)
    {
        const int r = (int) (random() % 1000);
        // The twelve operations run in a fixed rotation set by the count, and r varies their
        // arguments; r is always between 0 and 999.
        switch (operations % 12)
        {
            case 0: p.selectPattern (r % 6); break;
            case 1: p.selectTrack (r % 8); break;
            case 2: p.beginStepLockEdit (r % 16); break;
            // r from 0 to 999 puts the cutoff between 200 and 5195.
            case 3: setParameter (p, "fACutoff", 200.0f + (float) r * 5.0f); break;
            case 4: p.removeStepLock (r % 16, param::fACutoff); break;
            case 5: p.endStepLockEdit(); break;
            case 6:
                p.queueNoteOn (40 + r % 40, 0.8f);
                p.queueNoteOff (40 + r % 40);
                break;
            // The two track indices come from the same r, for example r = 123 gives 3 and (15 % 8)
            // = 7.
            case 7: p.copyTrackSound (r % 8, (r / 8) % 8); break;
            case 8:
            {
                const juce::SpinLock::ScopedLockType lock (p.tracksLock);
                auto& step = p.workingPattern.tracks[r % 8].steps[r % 16];
                step.noteTrig = (std::uint8_t) (r % 2);
                // r % 47 - 23 spans -23 to 23.
                step.microTiming = (std::int8_t) (r % 47 - 23);
                break;
            }
            case 9:
                p.recordMode.store (r % 3);
                p.internalPlay.store (r % 2 == 0);
                break;
            case 10:
                if (p.soundPushPending.load())
                    p.pushTrackSoundToParameters();
                else
                    p.storeCurrentPattern();
                break;
            case 11:
                // This runs only for r below 20, about 2% of the visits to this case.
                if (r < 20)
                    p.clearAllPatterns();
                bool mask[kNumParameters];
                p.getStepLockMask (r % 16, mask);
                break;
            default: break;
        }
        ++operations;
    }
    // The audio thread is stopped and joined before the checks, so nothing else touches the
    // processor while they read it.
    stop.store (true);
    audio.join();
    // This closes any lock edit left open by case 2; the heldStep and lockEditActive expectations
    // below depend on it.
    p.endStepLockEdit();

    EXPECT_GT (blocks.load(), 0);
    EXPECT_GT (operations, 0);
    const int current = p.currentPattern.load();
    ASSERT_TRUE (current >= 0 && current < kNumPatternSlots);
    EXPECT_NE (p.patternBank[(size_t) current], nullptr);
    EXPECT_TRUE (p.editedTrack.load() >= 0 && p.editedTrack.load() < kNumTracks);
    EXPECT_EQ (p.heldStep.load(), -1);
    EXPECT_FALSE (p.lockEditActive.load());
    // head was declared after p, so it is destroyed first; detaching it here keeps p from holding
    // a pointer to it.
    p.setPlayHead (nullptr);
}
