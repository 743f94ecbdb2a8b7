/*
 * Tests the ADSR Envelope by setting its state and value directly, then calling tick once per
 * sample at 48 kHz and counting ticks until the state changes. The attack must reach 1 in the
 * attack time. Decay and release follow exponential curves that cover 4.6 time constants in their
 * set times.
 */
#include "engine/voice/Envelope.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using ulka::Envelope;

// Every envelope here runs at 48 kHz, so one second is 48000 ticks.
Envelope makeEnvelope (float attack, float decay, float sustain, float release)
{
    Envelope e;
    e.sampleRate = 48000.0f;
    e.setTimes (attack, decay, sustain, release);
    return e;
}

// Ticks until the state leaves `state`; returns the number of ticks taken.
int ticksWhileIn (Envelope& e, int state, int limit = 10'000'000)
{
    int n = 0;
    // The limit ends the loop if a state never changes.
    while (e.state == state && n < limit)
    {
        e.tick();
        ++n;
    }
    return n;
}

struct AttackCase
{
    float seconds;
    int expectedSamples;
};

TEST (Envelope, AttackReachesFullLevelAtTheAttackTime)
{
    // The attack time multiplied by 48000 gives the tick count, so 0.01 s is 480 ticks. A zero or
    // tiny time still takes one tick.
    const AttackCase cases[] = {{0.01f, 480}, {0.1f, 4800}, {1.0f, 48000}, {0.0f, 1}, {0.00001f, 1}};
    for (const auto& c : cases)
    {
        auto e = makeEnvelope (c.seconds, 1.0f, 0.5f, 1.0f);
        e.state = Envelope::attack;
        const int n = ticksWhileIn (e, Envelope::attack);
        EXPECT_NEAR (n, c.expectedSamples, 2) << c.seconds;
        EXPECT_EQ (e.value, 1.0f);
        EXPECT_EQ (e.state, Envelope::decay);
    }
}

TEST (Envelope, DecayCoversFourPointSixTimeConstantsInTheDecayTime)
{
    for (float sustain : {0.0f, 0.25f, 0.6f})
    {
        auto e = makeEnvelope (0.0f, 0.2f, sustain, 1.0f);
        e.state = Envelope::decay;
        e.value = 1.0f;
        int n = 0;
        // Counts ticks until the value is within 1 % of the distance from 1 down to sustain. With
        // a decay of 0.2 s, or 9600 ticks, that comes to about 9610.
        while (e.value - sustain >= 0.01f * (1.0f - sustain))
        {
            e.tick();
            ++n;
        }
        // 99 % of the way takes ln(100) / 4.6 of the decay time.
        EXPECT_NEAR (n, std::log (100.0) / 4.6 * 9600.0, 1.0) << sustain;
        ticksWhileIn (e, Envelope::decay);
        EXPECT_EQ (e.state, Envelope::sustaining);
        // Decay ends by setting the value to exactly the sustain level.
        EXPECT_EQ (e.value, sustain);
    }
}

TEST (Envelope, SustainZeroHoldsSilentlyUntilReleased)
{
    auto e = makeEnvelope (0.0f, 0.01f, 0.0f, 0.1f);
    e.state = Envelope::attack;
    // A second of ticks passes through the instant attack and the 10 ms decay into a silent
    // sustain, which then holds.
    for (int i = 0; i < 48000; ++i)
        e.tick();
    EXPECT_EQ (e.state, Envelope::sustaining);
    EXPECT_EQ (e.value, 0.0f);
}

TEST (Envelope, SustainFollowsChangesAtOnce)
{
    auto e = makeEnvelope (0.0f, 0.0f, 0.5f, 0.1f);
    e.state = Envelope::sustaining;
    e.tick();
    EXPECT_EQ (e.value, 0.5f);
    // A new sustain level takes effect on the very next tick.
    e.setTimes (0.0f, 0.0f, 0.8f, 0.1f);
    EXPECT_EQ (e.tick(), 0.8f);
}

TEST (Envelope, ReleaseFromHalfTakesAboutOneAndAHalfSeconds)
{
    auto e = makeEnvelope (0.01f, 0.3f, 0.5f, 1.0f);
    e.state = Envelope::release;
    e.value = 0.5f;
    const int n = ticksWhileIn (e, Envelope::release);
    // ln(0.5 / 0.0005) / 4.6 of the release time.
    const double expected = std::log (1000.0) / 4.6 * 48000.0;
    EXPECT_NEAR (n, expected, 2.0);
    // Release finishes at idle with the value set to exactly 0. The expected count puts that point
    // at 0.0005.
    EXPECT_EQ (e.state, Envelope::idle);
    EXPECT_EQ (e.value, 0.0f);
}

TEST (Envelope, ANewNoteAttacksFromWhereTheReleaseWas)
{
    auto e = makeEnvelope (0.05f, 0.3f, 0.5f, 1.0f);
    e.state = Envelope::release;
    e.value = 0.3f;
    // The value is kept when the state changes, so the attack rises from 0.3. One tick of a 50 ms
    // attack adds well under 0.01.
    e.state = Envelope::attack;
    const float first = e.tick();
    EXPECT_GT (first, 0.3f);
    EXPECT_LT (first, 0.31f);
}

TEST (Envelope, IdleAndUnknownStatesOutputZero)
{
    for (int state : {0, 5, -1, 99})
    {
        auto e = makeEnvelope (0.01f, 0.3f, 0.5f, 1.0f);
        e.value = 0.7f;
        e.state = state;
        // States 0, 5, -1 and 99 all tick to 0, whatever value is held.
        EXPECT_EQ (e.tick(), 0.0f) << state;
    }
}

TEST (Envelope, UnchangedTimesKeepTheCoefficients)
{
    auto e = makeEnvelope (0.01f, 0.3f, 0.5f, 1.0f);
    e.attackCoef = 0.123f; // marks the coefficients as made once
    e.setTimes (0.01f, 0.3f, 0.5f, 1.0f);
    // Identical times leave the coefficients alone. Any change, even to sustain alone, recomputes
    // them.
    EXPECT_EQ (e.attackCoef, 0.123f);
    e.setTimes (0.01f, 0.3f, 0.4f, 1.0f);
    EXPECT_NE (e.attackCoef, 0.123f);
}
} // namespace
