/*
 * Runs the step sequencer through a harness that calls process block by block, stamps each event
 * with its absolute sample and keeps them for checking. The harness derives the host position from
 * its running sample count, so the internal clock and host playback can be compared on the same
 * times. At 48 kHz and 120 BPM a beat is 24000 samples, so a 4-steps-a-beat track has 6000-sample
 * steps. The tests check swing, micro-timing, gate, retriggers, probability draws, pass
 * conditions, host sync and jumps, stopping, key clamping, overflow of the event lists and hostile
 * host values.
 */
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "core/Sequencer.h"

using namespace ulka;

namespace
{
// One sequencer event moved from its block offset to an absolute sample time.
struct TimedEvent
{
    long long time; // absolute sample
    int track, step, note;
    float velocity;
    bool noteOn;
};

// Drives one scheduler block by block over a stretch of samples, with the host
// either stopped (internal play) or playing from a position derived from the
// absolute sample, as a host does.
struct Rig
{
    // The pattern lives on the heap and the tests edit it between blocks.
    std::unique_ptr<Pattern> pattern = std::make_unique<Pattern>();
    Sequencer seq;
    TransportSettings transport;
    double rate = 48000.0;
    double bpm = 120.0;
    bool hostPlaying = false;
    double ppqOffset = 0.0;
    long long now = 0;
    std::vector<TimedEvent> events;

    Rig()
    {
        // internalPlay lets the sequencer run with the host stopped. A gate of 0.8 makes a
        // 6000-sample step sound for 4800 samples.
        transport.seqOn = true;
        transport.internalPlay = true;
        transport.gate = 0.8f;
        seq.reset (rate);
        for (auto& t : pattern->tracks)
            t.active = 1;
    }

    Step& step (int t, int s) { return pattern->tracks[t].steps[s]; }

    PlayHeadState head() const
    {
        PlayHeadState h;
        h.playing = hostPlaying;
        h.bpm = bpm;
        // At now = 24000 this gives 24000 / 48000 * 120 / 60 = 1 beat, plus ppqOffset, which
        // stands for a host jump.
        h.ppqPosition = ppqOffset + (double) now / rate * bpm / 60.0;
        return h;
    }

    int block (int numSamples)
    {
        SequencerEvent out[Sequencer::kMaxEvents];
        const int n = seq.process (*pattern, transport, head(), numSamples, out);
        for (int i = 0; i < n; ++i)
        {
            // Every event must land inside the block that produced it; max(1, ...) keeps a
            // zero-length block from failing the upper check.
            EXPECT_GE (out[i].sampleOffset, 0);
            EXPECT_LT (out[i].sampleOffset, std::max (1, numSamples));
            events.push_back (
                { now + out[i].sampleOffset, out[i].track, out[i].step, out[i].note, out[i].velocity, out[i].noteOn });
        }
        // The sample count moves forward only after the block, so offsets are added to the block's
        // start.
        now += numSamples;
        return n;
    }

    void run (long long samples, int blockSize)
    {
        while (samples > 0)
        {
            // The last block takes whatever samples remain, so it can be shorter than blockSize.
            const int n = (int) std::min<long long> (samples, blockSize);
            block (n);
            samples -= n;
        }
    }

    std::vector<TimedEvent> ons() const
    {
        std::vector<TimedEvent> r;
        for (const auto& e : events)
            if (e.noteOn && e.note >= 0)
                r.push_back (e);
        return r;
    }

    std::vector<TimedEvent> offs() const
    {
        std::vector<TimedEvent> r;
        for (const auto& e : events)
            if (! e.noteOn)
                r.push_back (e);
        return r;
    }
};

// The test's own 13/17/5 xorshift; the probability test expects the sequencer's draws to follow it
// from kInitialRandomState.
std::uint32_t xorshift (std::uint32_t& x)
{
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
}
} // namespace

TEST (Sequencer, SeqOnWithoutAnyTransportStaysSilent)
{
    Rig rig;
    rig.transport.internalPlay = false;
    rig.step (0, 0).noteTrig = 1;
    rig.run (48000, 512);
    // With the host stopped and internal play off, nothing plays and every track reports step -1.
    EXPECT_TRUE (rig.events.empty());
    EXPECT_FALSE (rig.seq.isRunning());
    for (int t = 0; t < kNumTracks; ++t)
        EXPECT_EQ (rig.seq.getCurrentStep (t), -1);
}

TEST (Sequencer, SwingMicroTimingAndGateGiveExactTimes)
{
    Rig rig;
    rig.transport.swing = 0.75f;
    for (int s = 0; s < 4; ++s)
        rig.step (0, s).noteTrig = 1;
    rig.step (0, 2).microTiming = 12;
    rig.step (0, 3).length = 2.0f;
    rig.run (4 * 6000, 512);

    const auto ons = rig.ons();
    const auto offs = rig.offs();
    ASSERT_EQ (ons.size(), 4u);
    // 6000 samples a step; odd steps 1500 late; +12/24 of a step is 3000.
    const long long expectedOn[] = { 0, 7500, 15000, 19500 };
    // Each note-off comes 4800 samples (0.8 of a step) after its note-on, for example 7500 + 4800
    // = 12300.
    const long long expectedOff[] = { 4800, 12300, 19800 };
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (ons[(size_t) i].time, expectedOn[i]) << i;
        EXPECT_EQ (ons[(size_t) i].step, i);
        EXPECT_EQ (ons[(size_t) i].note, 60);
        EXPECT_FLOAT_EQ (ons[(size_t) i].velocity, 100.0f / 127.0f);
    }
    ASSERT_EQ (offs.size(), 3u); // step 3's note-off (19500 + 9600) is still pending
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (offs[(size_t) i].time, expectedOff[i]) << i;
        // Note-offs carry track and step -1; only the note identifies them.
        EXPECT_EQ (offs[(size_t) i].track, -1);
        EXPECT_EQ (offs[(size_t) i].step, -1);
    }
    EXPECT_EQ (rig.seq.getPendingCount(), 1);

    rig.run (6000, 512);
    ASSERT_EQ (rig.offs().size(), 4u);
    EXPECT_EQ (rig.offs().back().time, 19500 + 9600);
}

TEST (Sequencer, RetriggerOffsetsAndLevels)
{
    struct Case
    {
        int rate, count, velocityStep;
        std::vector<long long> on, off;
        std::vector<float> level;
    };
    const float v = 100.0f / 127.0f;
    // Repeats are a step divided by the rate apart, for example 6000 / 4 = 1500. Count is the
    // total number of notes played, and each repeat ends one sample before the next starts. The
    // level step is in decibels, so -6 multiplies each repeat by 10^(-0.3).
    const std::vector<Case> cases = {
        { 4, 4, -6, { 0, 1500, 3000, 4500 }, { 1499, 2999, 4499, 4800 },
          { v, v * std::pow (10.0f, -0.3f), v * std::pow (10.0f, -0.6f), v * std::pow (10.0f, -0.9f) } },
        // A positive level step never lifts a repeat above the first note.
        { 2, 2, 6, { 0, 3000 }, { 2999, 4800 }, { v, v } },
        // Repeats running past the gate end: the last note keeps the length of
        // the others instead of being released before it starts.
        { 1, 3, 0, { 0, 6000, 12000 }, { 5999, 11999, 17999 }, { v, v, v } },
        // A count of 0 plays once.
        { 4, 0, 0, { 0 }, { 4800 }, { v } },
    };
    for (const auto& c : cases)
    {
        Rig rig;
        // A 4-step loop is 24000 samples, so in 20000 samples step 0 plays only once.
        rig.pattern->tracks[0].length = 4;
        auto& s = rig.step (0, 0);
        s.noteTrig = 1;
        s.retrigRate = (std::uint8_t) c.rate;
        s.retrigCount = (std::uint8_t) c.count;
        s.retrigVelocityStep = (std::int8_t) c.velocityStep;
        rig.run (20000, 512);
        const auto ons = rig.ons();
        const auto offs = rig.offs();
        ASSERT_EQ (ons.size(), c.on.size()) << c.rate;
        ASSERT_EQ (offs.size(), c.off.size()) << c.rate;
        for (size_t i = 0; i < c.on.size(); ++i)
        {
            EXPECT_EQ (ons[i].time, c.on[i]) << c.rate << " repeat " << i;
            EXPECT_NEAR (ons[i].velocity, c.level[i], 1.0e-5f) << c.rate << " repeat " << i;
            EXPECT_EQ (offs[i].time, c.off[i]) << c.rate << " repeat " << i;
            EXPECT_GE (offs[i].time, ons[i].time);
        }
    }
}

TEST (Sequencer, ProbabilityDrawsFollowTheXorshiftSequence)
{
    Rig rig;
    auto& track = rig.pattern->tracks[0];
    track.length = 1;
    track.scale = 2; // 3000 samples a pass
    rig.step (0, 0).noteTrig = 1;
    rig.step (0, 0).probability = 37;
    constexpr int passes = 300;
    // Each pass draws one value and plays when the value % 100 < 37. Matching rngState afterwards
    // shows exactly one draw a pass.
    rig.run ((long long) passes * 3000, 512);

    std::uint32_t x = Sequencer::kInitialRandomState;
    std::vector<long long> expected;
    for (int pass = 0; pass < passes; ++pass)
        if (xorshift (x) % 100u < 37u)
            expected.push_back ((long long) pass * 3000);

    std::vector<long long> times;
    for (const auto& e : rig.ons())
        times.push_back (e.time);
    EXPECT_EQ (times, expected);
    EXPECT_EQ (rig.seq.rngState, x);
    // The pass counter wraps at 128: 300 & 127 = 44.
    EXPECT_EQ (rig.seq.passCounters[0][0], passes & 127);
}

TEST (Sequencer, ProbabilityZeroNeverPlaysButCountsPasses)
{
    Rig rig;
    rig.pattern->tracks[0].length = 1;
    rig.step (0, 0).noteTrig = 1;
    rig.step (0, 0).probability = 0;
    rig.run (10 * 6000, 512);
    EXPECT_TRUE (rig.ons().empty());
    // A zero probability plays nothing, yet all 10 passes are counted.
    EXPECT_EQ (rig.seq.passCounters[0][0], 10);
}

TEST (Sequencer, ConditionCyclesIncludingTheCounterWrap)
{
    struct Case
    {
        int a, b;
    };
    // The condition byte holds a in the high nibble and b in the low. A pass plays when (counter %
    // b) equals (a + b - 1) % b: 1:2 plays passes 0, 2, 4…, 0:4 plays 3, 7…, and 2:5 plays 1, 6,
    // 11….
    for (const auto c : { Case { 1, 2 }, Case { 2, 2 }, Case { 1, 3 }, Case { 3, 3 }, Case { 0, 4 }, Case { 2, 5 } })
    {
        Rig rig;
        auto& track = rig.pattern->tracks[0];
        track.length = 1;
        track.scale = 2;
        rig.step (0, 0).noteTrig = 1;
        rig.step (0, 0).condition = (std::uint8_t) ((c.a << 4) | c.b);
        constexpr int passes = 300;
        rig.run ((long long) passes * 3000, 512);

        std::vector<int> played;
        for (const auto& e : rig.ons())
            played.push_back ((int) (e.time / 3000));
        std::vector<int> expected;
        for (int pass = 0; pass < passes; ++pass)
            if ((pass & 127) % c.b == (c.a + c.b - 1) % c.b)
                expected.push_back (pass);
        EXPECT_EQ (played, expected) << c.a << ":" << c.b;
    }

    // 1:3 shifts at the wrap: passes 126 and 128 both play.
    Rig rig;
    rig.pattern->tracks[0].length = 1;
    rig.pattern->tracks[0].scale = 2;
    rig.step (0, 0).noteTrig = 1;
    rig.step (0, 0).condition = 0x13;
    rig.run (130 * 3000, 512);
    const auto ons = rig.ons();
    ASSERT_GE (ons.size(), 2u);
    // 126 % 3 = 0 plays, 127 reads as 1 and is skipped, then the counter wraps to 0 at 128, which
    // plays again.
    EXPECT_EQ (ons[ons.size() - 2].time, 126 * 3000);
    EXPECT_EQ (ons.back().time, 128 * 3000);
}

TEST (Sequencer, HostPlayingStepsOnBlockBoundariesTriggerOnce)
{
    for (const int scale : { 1, 2 })
    {
        Rig rig;
        rig.hostPlaying = true;
        auto& track = rig.pattern->tracks[0];
        track.length = 1;
        track.scale = scale;
        rig.step (0, 0).noteTrig = 1;
        rig.step (0, 0).condition = 0x12; // plays on every other pass
        // The step lengths are not multiples of 512, so some step starts fall on block edges and
        // must fire in exactly one block.
        const int samplesPerPass = scale == 1 ? 6000 : 3000;
        constexpr int passes = 400;
        rig.run ((long long) passes * samplesPerPass, 512);

        const auto ons = rig.ons();
        ASSERT_EQ ((int) ons.size(), passes / 2) << scale;
        for (size_t i = 0; i < ons.size(); ++i)
            ASSERT_EQ (ons[i].time, (long long) (2 * i) * samplesPerPass) << scale << " pass " << 2 * i;
        EXPECT_EQ (rig.seq.passCounters[0][0], passes & 127) << scale;
    }
}

TEST (Sequencer, HostJumpsAreFollowed)
{
    Rig rig;
    rig.hostPlaying = true;
    for (int s = 0; s < 16; ++s)
        rig.step (0, s).noteTrig = 1;
    rig.run (6000, 500);
    // After 6000 samples the host reads 0.25 + 2 = 2.25 beats, or step 9, so step 9 sounds at the
    // jump's first sample.
    rig.ppqOffset = 2.0; // the host jumps ahead by two beats (eight steps)
    rig.block (100);
    const auto ons = rig.ons();
    ASSERT_EQ (ons.size(), 2u);
    EXPECT_EQ (ons[0].step, 0);
    EXPECT_EQ (ons[1].step, 9);
    EXPECT_EQ (ons[1].time, 6000);
}

TEST (Sequencer, StoppingReleasesPendingNoteOffsAndDropsPendingNoteOns)
{
    Rig rig;
    rig.step (0, 0).noteTrig = 1;
    rig.step (0, 0).retrigRate = 1;
    rig.step (0, 0).retrigCount = 2; // the second note-on lies 6000 samples ahead
    rig.run (1000, 1000);
    EXPECT_EQ (rig.ons().size(), 1u);
    rig.transport.internalPlay = false;
    SequencerEvent out[Sequencer::kMaxEvents];
    // After 1000 samples the two note-offs for the first note and its repeat are queued. Stopping
    // emits both at offset 0 and drops the repeat's note-on.
    const int n = rig.seq.process (*rig.pattern, rig.transport, rig.head(), 512, out);
    ASSERT_EQ (n, 2); // both pending note-offs, no note-on
    for (int i = 0; i < n; ++i)
    {
        EXPECT_FALSE (out[i].noteOn);
        EXPECT_EQ (out[i].sampleOffset, 0);
        EXPECT_EQ (out[i].note, 60);
    }
    EXPECT_EQ (rig.seq.getPendingCount(), 0);
    EXPECT_EQ (rig.seq.getCurrentStep (0), -1);
}

TEST (Sequencer, NegativeMicroTimingOnStepZero)
{
    Rig rig;
    rig.pattern->tracks[0].length = 4;
    rig.step (0, 0).noteTrig = 1;
    // -12 of 24 puts the note 3000 samples before step 0, which falls before the start and is
    // missed. On the next loop it lands at 24000 - 3000.
    rig.step (0, 0).microTiming = -12;
    rig.run (4 * 6000, 512);
    const auto ons = rig.ons();
    ASSERT_EQ (ons.size(), 1u); // missed at the very start, played before the wrap
    EXPECT_EQ (ons[0].time, 4 * 6000 - 3000);
}

TEST (Sequencer, KeyFollowClampsTheKey)
{
    Rig rig;
    rig.transport.transpose = 5;
    rig.step (0, 0).noteTrig = 1;
    rig.step (0, 0).notes[0] = 125;
    rig.step (0, 0).notes[1] = 10;
    rig.run (512, 512);
    const auto ons = rig.ons();
    ASSERT_EQ (ons.size(), 2u);
    // 125 + 5 is clamped to 127; 10 + 5 stays 15; the empty note slots add nothing.
    EXPECT_EQ (ons[0].note, 127);
    EXPECT_EQ (ons[1].note, 15);
}

TEST (Sequencer, LockOnlyStepsInactiveTracksAndEmptyNotes)
{
    Rig rig;
    rig.step (0, 0).lockTrig = 1;
    rig.step (0, 0).setLock (54, 1000.0f);
    rig.step (1, 0).noteTrig = 1;
    for (auto& n : rig.step (1, 0).notes)
        n = -1;
    rig.step (1, 0).setLock (54, 1000.0f);
    rig.step (2, 0).lockTrig = 1; // no locks: nothing
    rig.step (3, 0).noteTrig = 1;
    rig.pattern->tracks[3].active = 0;
    rig.run (512, 512);
    // Only the lock-only step on track 0 emits, as a note-on with note -1. A note step with no
    // notes, a lock step without locks and an inactive track all stay silent.
    ASSERT_EQ (rig.events.size(), 1u);
    EXPECT_EQ (rig.events[0].track, 0);
    EXPECT_EQ (rig.events[0].note, -1);
    EXPECT_TRUE (rig.events[0].noteOn);
    EXPECT_EQ (rig.seq.getCurrentStep (3), 0); // an inactive track still advances
    // The inactive track's pass counter for step 0 stays at 0.
    EXPECT_EQ (rig.seq.passCounters[3][0], 0);
}

TEST (Sequencer, EveryNoteOnGetsItsNoteOffWhenTheListsOverflow)
{
    Rig rig;
    for (int t = 0; t < kNumTracks; ++t)
        for (int s = 0; s < 16; ++s)
        {
            auto& st = rig.step (t, s);
            st.noteTrig = 1;
            for (int n = 0; n < 4; ++n)
                st.notes[n] = (std::int8_t) (30 + n * 7 + t);
            st.retrigRate = 8;
            st.retrigCount = 32;
            st.length = 16.0f;
        }
    // Dense retriggers on every step of every track fill the event lists; stopping afterwards must
    // still release every note that was started.
    rig.run (3 * 96000, 4096);
    rig.transport.internalPlay = false;
    rig.block (512);

    std::map<int, int> balance;
    for (const auto& e : rig.events)
        if (e.note >= 0)
            balance[e.note] += e.noteOn ? 1 : -1;
    for (const auto& [note, count] : balance)
        EXPECT_LE (count, 0) << "note " << note << " left hanging";
}

TEST (Sequencer, UntrustedHostValues)
{
    EXPECT_EQ (sanitisePlayHead ({ true, 0.0, std::nan ("") }).bpm, 120.0);
    EXPECT_EQ (sanitisePlayHead ({ true, 0.0, -5.0 }).bpm, 120.0);
    EXPECT_EQ (sanitisePlayHead ({ true, 0.0, 0.0 }).bpm, 120.0);
    EXPECT_EQ (sanitisePlayHead ({ true, 0.0, std::numeric_limits<double>::infinity() }).bpm, 120.0);
    EXPECT_EQ (sanitisePlayHead ({ true, 0.0, 1.0e9 }).bpm, kMaxBpm);
    EXPECT_EQ (sanitisePlayHead ({ true, std::nan (""), 120.0 }).ppqPosition, 0.0);
    EXPECT_EQ (sanitisePlayHead ({ true, -std::numeric_limits<double>::infinity(), 120.0 }).ppqPosition, 0.0);

    Track track;
    track.length = 16;
    // With 4 steps a beat, -0.25 beats is one step before 0, which wraps to 15; -4 beats is a full
    // 16-step loop back to 0.
    EXPECT_DOUBLE_EQ (loopPositionAt (track, -0.25), 15.0); // pre-roll folds into the loop
    EXPECT_DOUBLE_EQ (loopPositionAt (track, -4.0), 0.0);
    // Comparing the result with itself fails if it is NaN, so this checks that a huge position
    // still gives a number.
    EXPECT_DOUBLE_EQ (loopPositionAt (track, 1.0e300), loopPositionAt (track, 1.0e300));

    Sequencer seq;
    seq.reset (44100.0);
    // A zero, NaN or negative rate leaves the previous rate in place.
    seq.reset (0.0);
    EXPECT_EQ (seq.getSampleRate(), 44100.0);
    seq.reset (std::nan (""));
    EXPECT_EQ (seq.getSampleRate(), 44100.0);
    seq.reset (-1.0);
    EXPECT_EQ (seq.getSampleRate(), 44100.0);
}

TEST (Sequencer, HostileTimingStillEnds)
{
    // A tiny rate with a huge block and the fastest tempo: the walk is bounded.
    Rig rig;
    rig.rate = 1.0e-3;
    rig.seq.reset (rig.rate);
    rig.bpm = 1.0e12;
    rig.hostPlaying = true;
    for (int s = 0; s < 16; ++s)
        rig.step (0, s).noteTrig = 1;
    rig.ppqOffset = -1.0e15;
    // A block of 2^30 samples at these values must return, with no more events than the output
    // buffer holds; a NaN position must too.
    EXPECT_LE (rig.block (1 << 30), Sequencer::kMaxEvents);
    rig.ppqOffset = std::numeric_limits<double>::quiet_NaN();
    EXPECT_LE (rig.block (1 << 20), Sequencer::kMaxEvents);
}

TEST (Sequencer, HostPlayingFollowsAChangedStepRate)
{
    Rig rig;
    rig.hostPlaying = true;
    for (int s = 0; s < 16; ++s)
        rig.step (0, s).noteTrig = 1;
    rig.run (12000 + 100, 512); // steps 0..2 at 4 steps a beat
    // At 12100 samples the host is at 0.504 beats, which at 8 steps a beat reads as step 4.03.
    // Step 4 has passed, so step 5 is next, at 5/8 beat = 15000 samples.
    rig.pattern->tracks[0].scale = 2; // now 8 a beat: the host position reads as step 4.03
    rig.run (3000, 512);
    const auto ons = rig.ons();
    ASSERT_EQ (ons.size(), 4u);
    EXPECT_EQ (ons[3].step, 5);
    EXPECT_EQ (ons[3].time, 15000);
}
