/*
 * Tests how the voice pool assigns, steals, reuses and glides voices, and how it seeds per-voice
 * drift. Each test builds a fresh PoolRig, sets the shared sound snapshot, and then drives the
 * pool through startVoice, releaseNote and legatoNoteOn. Rendering between calls lets voices age,
 * so voices started in sequence have distinct ages. The checks then read voice indices, envelope
 * states, glide offsets and drift values straight from the pool's voices. They also measure tone
 * magnitudes in the rendered output.
 */
#include "VoiceRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

using namespace ulka;
using namespace ulka::test;

namespace
{
// Keeps voices sounding through the tests: the last envelope value is the release, and at 2 s it
// leaves released voices audible long after their note-off.
VoiceParams heldSound()
{
    auto p = plainSound();
    p.envAmp = {0.001f, 0.1f, 1.0f, 2.0f}; // a long release keeps released voices sounding
    return p;
}

// Runs three shift-and-xor steps on the state in place, then reads the 32-bit state as signed and
// scales it by 2^-31, giving a value in [-1, 1). The drift test replays this sequence to predict
// voice 0's values.
float xorshiftValue (uint32_t& s)
{
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return (float)(int32_t)s * (1.0f / 2147483648.0f);
}
} // namespace

TEST (VoicePool, TheSeventeenthNoteStealsTheVoiceThatPlayedLongest)
{
    PoolRig rig;
    rig.pool->shared = heldSound();
    // Voice n takes note 40+n. The 16 samples rendered after each start give every voice a
    // different age, with voice 0 the oldest.
    for (int n = 0; n < 16; ++n)
    {
        EXPECT_EQ (rig.pool->indexOf (rig.pool->startVoice (40 + n, 1.0f, VoicePool::liveSource)), n);
        rig.render (16);
    }
    EXPECT_EQ (rig.pool->countActiveVoices(), 16);

    const float levelBefore = rig.pool->voice (0).envelopes[Voice::ampEnvelope].value;
    // All 16 voices are held and none is releasing, so the pool steals the oldest held voice,
    // which is voice 0.
    auto* stolen = rig.pool->startVoice (90, 1.0f, VoicePool::liveSource);
    EXPECT_EQ (rig.pool->indexOf (stolen), 0);
    EXPECT_EQ (stolen->note, 90);
    // The stolen voice rises from where it was, not from zero.
    EXPECT_FLOAT_EQ (stolen->envelopes[Voice::ampEnvelope].value, levelBefore);
    EXPECT_EQ (stolen->envelopes[Voice::ampEnvelope].state, Envelope::attack);
}

TEST (VoicePool, TheOldestReleasingVoiceIsStolenFirst)
{
    PoolRig rig;
    rig.pool->shared = heldSound();
    for (int n = 0; n < 16; ++n)
    {
        rig.pool->startVoice (40 + n, 1.0f, VoicePool::liveSource);
        rig.render (16);
    }
    // Note 47 sits on voice 7 and note 45 on voice 5. Voice 7 is released first.
    rig.pool->releaseNote (47, VoicePool::liveSource);
    rig.pool->releaseNote (45, VoicePool::liveSource);
    rig.render (16);
    ASSERT_TRUE (rig.pool->voice (5).isReleasing());
    ASSERT_TRUE (rig.pool->voice (7).isReleasing());

    // Releasing voices are taken before held ones, ordered by when they started rather than when
    // they were released. Voice 5 started before voice 7, so it goes first. Once no voice is
    // releasing, the oldest held voice, 0, is stolen.
    EXPECT_EQ (rig.pool->indexOf (rig.pool->startVoice (90, 1.0f, VoicePool::liveSource)), 5);
    EXPECT_EQ (rig.pool->indexOf (rig.pool->startVoice (91, 1.0f, VoicePool::liveSource)), 7);
    EXPECT_EQ (rig.pool->indexOf (rig.pool->startVoice (92, 1.0f, VoicePool::liveSource)), 0);
}

TEST (VoicePool, ARepeatedNoteOfTheSameSourceReusesItsVoice)
{
    PoolRig rig;
    rig.pool->shared = heldSound();
    rig.pool->startVoice (60, 1.0f, VoicePool::liveSource);
    rig.pool->startVoice (62, 1.0f, VoicePool::liveSource);
    rig.render (64);
    // Voice 0 holds live note 60 and voice 1 holds note 62. Restarting live note 60 returns voice
    // 0 instead of a free voice.
    EXPECT_EQ (rig.pool->indexOf (rig.pool->startVoice (60, 0.5f, VoicePool::liveSource)), 0);
    // The same key from the sequencer is another note.
    EXPECT_EQ (rig.pool->indexOf (rig.pool->startVoice (60, 0.5f, VoicePool::sequencerSource)), 2);
    // Voices 0, 1 and 2 are active.
    EXPECT_EQ (rig.pool->countActiveVoices(), 3);
}

TEST (VoicePool, NoVoiceIsNoIndex)
{
    PoolRig rig;
    EXPECT_EQ (rig.pool->indexOf (nullptr), -1);
    Voice outside;
    // A Voice that is not in the pool's array also gives -1, just like null.
    EXPECT_EQ (rig.pool->indexOf (&outside), -1);
}

TEST (VoicePool, ReleasedVoicesFallIdleAfterTheirRelease)
{
    PoolRig rig;
    auto p = plainSound();
    p.envAmp = {0.0f, 0.1f, 1.0f, 0.1f};
    // The release lasts 0.1 s. The 19200 samples rendered after releaseAll are 0.4 s at 48 kHz,
    // well past it.
    rig.play (p, 60, 480);
    rig.pool->releaseAll();
    rig.render (19200);
    EXPECT_NEAR (rig.render (480).rmsLeft (480), 0.0, 1e-4);
    EXPECT_EQ (rig.pool->countActiveVoices(), 0);
}

TEST (VoicePool, ASlideWithNoSequencerVoiceStartsAFreshOne)
{
    PoolRig rig;
    rig.pool->shared = heldSound();
    rig.pool->startVoice (60, 1.0f, VoicePool::liveSource); // live voices do not slide
    // The third argument is the glide time in seconds. With no held sequencer voice, the note
    // starts on the next free voice with a fresh attack and no glide.
    auto* v = rig.pool->legatoNoteOn (64, 1.0f, 0.4f);
    EXPECT_EQ (rig.pool->indexOf (v), 1);
    EXPECT_EQ (v->source, VoicePool::sequencerSource);
    EXPECT_EQ (v->envelopes[Voice::ampEnvelope].state, Envelope::attack);
    EXPECT_EQ (v->glideOffset, 0.0f);
}

TEST (VoicePool, AGlideFallsToOneOverEInAQuarterOfItsTimeAndEndsOnTheNewPitch)
{
    PoolRig rig;
    rig.pool->shared = heldSound();
    auto* v = rig.pool->startVoice (57, 1.0f, VoicePool::sequencerSource);
    rig.render (4800);
    // The held sequencer voice is reused. Its glide offset starts at old minus new, 57 - 69 = -12
    // semitones.
    ASSERT_EQ (rig.pool->legatoNoteOn (69, 1.0f, 0.4f), v);
    EXPECT_NE (v->envelopes[Voice::ampEnvelope].state, Envelope::attack); // no retrigger
    EXPECT_FLOAT_EQ (v->glideOffset, -12.0f);

    const auto early = rig.render (4800);
    // 4800 samples are 0.1 s, a quarter of the 0.4 s glide. The offset decays exponentially with
    // that quarter as its time constant: -12 / e ≈ -4.41.
    EXPECT_NEAR (v->glideOffset, -12.0f / std::exp (1.0f), 0.05f);
    // Early in the glide the pitch still sits below the new note ...
    EXPECT_GT (early.toneLeft (noteHz (57) * std::pow (2.0, 8.0 / 12.0), 960), 0.0);
    // One more second is ten time constants, so the offset is effectively gone.
    rig.render (48000);
    // ... and after it the voice plays the new note.
    const auto late = rig.render (4800);
    EXPECT_GT (late.toneLeft (440.0), 0.3);
    EXPECT_LT (late.toneLeft (noteHz (57)), 0.01);
}

TEST (VoicePool, ASlideWithoutGlideTimeJumpsAtOnce)
{
    PoolRig rig;
    rig.pool->shared = heldSound();
    auto* v = rig.pool->startVoice (57, 1.0f, VoicePool::sequencerSource);
    rig.render (480);
    rig.pool->legatoNoteOn (69, 1.0f, 0.0f);
    // With a zero glide time, the offset is already cleared after a single rendered sample.
    rig.render (1);
    EXPECT_EQ (v->glideOffset, 0.0f);
    EXPECT_GT (rig.render (4800).toneLeft (440.0), 0.3);
}

TEST (VoicePool, ASlideTakesTheYoungestHeldSequencerVoice)
{
    PoolRig rig;
    rig.pool->shared = heldSound();
    rig.pool->startVoice (50, 1.0f, VoicePool::sequencerSource);
    rig.render (32);
    rig.pool->startVoice (52, 1.0f, VoicePool::sequencerSource);
    rig.render (32);
    rig.pool->startVoice (54, 1.0f, VoicePool::sequencerSource);
    // Voices 0, 1 and 2 hold notes 50, 52 and 54. Note 54 is released at once, so voice 1 is the
    // youngest voice still held.
    rig.pool->releaseNote (54, VoicePool::sequencerSource);
    rig.render (32);
    EXPECT_EQ (rig.pool->indexOf (rig.pool->legatoNoteOn (60, 1.0f, 0.1f)), 1);
}

TEST (VoicePool, DriftIsSeededFromTheVoiceIndexAndComesBackWithEveryPrepare)
{
    PoolRig rig;
    // Voice 0's expected starting state. Four oscillator draws scaled by 5 come first, then four
    // shape draws scaled by 0.03 from the same stream.
    uint32_t s = 495056334u;
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ (rig.pool->voice (0).drift.oscDrift[i], xorshiftValue (s) * 5.0f);
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ (rig.pool->voice (0).drift.shapeDrift[i], xorshiftValue (s) * 0.03f);

    const float first = rig.pool->voice (3).drift.oscDrift[2];
    EXPECT_NE (first, rig.pool->voice (4).drift.oscDrift[2]);
    rig.pool->shared = heldSound();
    rig.pool->startVoice (60, 1.0f, 0);
    rig.render (48000);
    // Preparing again, here with factor 2, restores each voice's drift to its seeded values, even
    // after a note has played and rendered.
    rig.pool->prepare (48000.0f, 2);
    EXPECT_EQ (rig.pool->voice (3).drift.oscDrift[2], first);
    for (int i = 0; i < VoicePool::kNumVoices; ++i)
    {
        EXPECT_LE (std::abs (rig.pool->voice (i).drift.oscDrift[0]), 5.0f);
        // Even voices spread to -1 and odd voices to +1.
        EXPECT_EQ (rig.pool->voice (i).spreadSide, i % 2 == 0 ? -1.0f : 1.0f);
    }
}

TEST (VoicePool, AnalogueDriftDetunesVoicesApartOnlyWhenAsked)
{
    auto p = plainSound();
    p.osc[0].wave = Oscillator::saw;
    // Each call builds its own pool, so both runs start from the same seeded drift.
    auto playTwo = [&p] (float analogue)
    {
        p.analogue = analogue;
        PoolRig rig;
        rig.pool->shared = p;
        rig.pool->startVoice (69, 1.0f, 0);
        rig.pool->startVoice (69, 1.0f, 1); // another source: a second voice on the same key
        rig.render (4800);
        return rig.render (48000);
    };
    // Two identical voices add up coherently; drifted ones beat against each other.
    const double still = playTwo (0.0f).toneLeft (440.0, 48000);
    const double drifting = playTwo (1.0f).toneLeft (440.0, 48000);
    // Over 1 s the drifting pair beats, so its 440 Hz magnitude falls below 90% of the coherent
    // pair.
    EXPECT_LT (drifting, still * 0.9);
}
