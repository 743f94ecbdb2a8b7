// The step and track field adjusters: their limits, the condition and
// retrigger rules, and 8-bit fields that must never wrap.

#include "editor/screen/FieldClamp.h"
#include "editor/screen/StepFieldAdjusters.h"
#include "editor/screen/TrackFieldAdjusters.h"

#include <climits>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

namespace
{
using ulka::Step;

// INT_MAX as a step count checks that adding n to a stored value saturates at the field's limit
// instead of overflowing.
constexpr int kHuge = INT_MAX;
// INT_MIN is the downward extreme; every case using it expects the field's lower limit.
constexpr int kHugeDown = INT_MIN;

// One table row: an adjuster, a setup applied to a default Step, the count n handed to the
// adjuster, a reader for the field that should change, and the value it must hold afterwards.
struct StepCase
{
    const char* name;
    // Each adjuster takes the step and a signed count; setStepSlide and setStepAccent use only its
    // sign, so 3 turns accent on and -2 turns it off.
    void (*adjust) (Step&, int);
    // Runs before the adjuster to plant a stored state; plain leaves the Step as constructed.
    std::function<void (Step&)> setUp;
    int n;
    // Returns the checked field as int so every field, whatever its stored width, compares against
    // the int expected value.
    std::function<int (const Step&)> field;
    int expected;
};

// The expected values in kCases assume a default Step with velocity 100, chance 100 and zero
// condition, micro timing, retrigger rate, hit count and decay.
int velocity (const Step& s)
{
    return s.velocity;
}
int probability (const Step& s)
{
    return s.probability;
}
// The condition packs two counts, EVERY in the high nibble and OF in the low one, so 0x24 is 2 of
// 4; the screen test shows 0x23 as EVERY 2, OF 3.
int condition (const Step& s)
{
    return s.condition;
}
int micro (const Step& s)
{
    return s.microTiming;
}
int rate (const Step& s)
{
    return s.retrigRate;
}
int count (const Step& s)
{
    return s.retrigCount;
}
int decay (const Step& s)
{
    return s.retrigVelocityStep;
}
int slide (const Step& s)
{
    return s.slide;
}
int accent (const Step& s)
{
    return s.accent;
}

// Returns the setup unchanged; rows use it to read as "with" a given stored state.
std::function<void (Step&)> with (std::function<void (Step&)> f)
{
    return f;
}
// A setup that does nothing.
const auto plain = with ([] (Step&) {});

// Condition rows keep EVERY within 1..OF, so 0x28 raised by kHuge stops at 0x88. Lowering OF below
// EVERY pulls EVERY down with it: 0x68 lowered by 5 gives OF 3 and EVERY 3, 0x33. OF 0 means no
// condition, so EVERY stays 1 (0x10), and raising OF from 0 gives 1 of 1. Stored bytes beyond a
// range, such as velocity 255 or OF 15, end inside the range after one step rather than moving
// from the stored value.
const StepCase kCases[] = {
    {"velocity up", ulka::adjustStepVelocity, plain, 5, velocity, 105},
    {"velocity stops at 127", ulka::adjustStepVelocity, plain, 100, velocity, 127},
    {"velocity 0 and below give 1", ulka::adjustStepVelocity, plain, -100, velocity, 1},
    {"velocity huge up", ulka::adjustStepVelocity, plain, kHuge, velocity, 127},
    {"velocity huge down", ulka::adjustStepVelocity, plain, kHugeDown, velocity, 1},
    {"stored velocity 255 comes back into range", ulka::adjustStepVelocity, with ([] (Step& s) { s.velocity = 255; }),
     1, velocity, 127},
    {"chance down", ulka::adjustStepChance, plain, -30, probability, 70},
    {"chance stops at 100", ulka::adjustStepChance, plain, 1, probability, 100},
    {"chance stops at 0", ulka::adjustStepChance, plain, -250, probability, 0},
    {"stored chance 250 raised stays 100", ulka::adjustStepChance, with ([] (Step& s) { s.probability = 250; }), 10,
     probability, 100},
    {"every up within of", ulka::adjustStepEvery, with ([] (Step& s) { s.condition = 0x24; }), 1, condition, 0x34},
    {"every stops at of", ulka::adjustStepEvery, with ([] (Step& s) { s.condition = 0x24; }), 9, condition, 0x44},
    {"every stops at 1", ulka::adjustStepEvery, with ([] (Step& s) { s.condition = 0x24; }), -9, condition, 0x14},
    {"every without a condition stays 1 (up)", ulka::adjustStepEvery, plain, 5, condition, 0x10},
    {"every without a condition stays 1 (down)", ulka::adjustStepEvery, plain, -5, condition, 0x10},
    {"every huge", ulka::adjustStepEvery, with ([] (Step& s) { s.condition = 0x28; }), kHuge, condition, 0x88},
    {"of lowered to 0 clears the condition", ulka::adjustStepOf, with ([] (Step& s) { s.condition = 0x11; }), -1,
     condition, 0},
    {"of raised from 0 gives 1:1", ulka::adjustStepOf, plain, 1, condition, 0x11},
    {"of stops at 8", ulka::adjustStepOf, with ([] (Step& s) { s.condition = 0x23; }), 20, condition, 0x28},
    {"of lowered below every pulls every down", ulka::adjustStepOf, with ([] (Step& s) { s.condition = 0x68; }), -5,
     condition, 0x33},
    {"of from a stored B of 15", ulka::adjustStepOf, with ([] (Step& s) { s.condition = 0xff; }), 1, condition, 0x88},
    {"of huge down", ulka::adjustStepOf, with ([] (Step& s) { s.condition = 0x23; }), kHugeDown, condition, 0},
    {"of huge up", ulka::adjustStepOf, with ([] (Step& s) { s.condition = 0x23; }), kHuge, condition, 0x28},
    {"micro late", ulka::adjustStepMicroTiming, plain, 5, micro, 5},
    {"micro stops at 23", ulka::adjustStepMicroTiming, plain, 100, micro, 23},
    {"micro stops at -23", ulka::adjustStepMicroTiming, plain, -100, micro, -23},
    {"stored micro -128 raised", ulka::adjustStepMicroTiming, with ([] (Step& s) { s.microTiming = -128; }), 1, micro,
     -23},
    {"rate from 0 with count 0 sets 4 hits", ulka::adjustStepRetrigRate, plain, 1, count, 4},
    {"rate from 0 with count 1 sets 4 hits", ulka::adjustStepRetrigRate, with ([] (Step& s) { s.retrigCount = 1; }), 2,
     count, 4},
    {"rate from 0 keeps a count of 7", ulka::adjustStepRetrigRate, with ([] (Step& s) { s.retrigCount = 7; }), 1, count,
     7},
    {"rate back to 0 keeps the count", ulka::adjustStepRetrigRate,
     with (
         [] (Step& s)
         {
             // Lowering a rate of 1 to 0 leaves the count alone; the other rate rows show that
             // raising from 0 lifts a count of 0 or 1 to 4 hits but keeps a count of 7.
             s.retrigRate = 1;
             s.retrigCount = 1;
         }),
     -1, count, 1},
    {"rate stops at 8", ulka::adjustStepRetrigRate, plain, 30, rate, 8},
    {"stored rate 200 lowered", ulka::adjustStepRetrigRate, with ([] (Step& s) { s.retrigRate = 200; }), -1, rate, 8},
    {"hits up", ulka::adjustStepRetrigCount, with ([] (Step& s) { s.retrigCount = 4; }), 3, count, 7},
    {"hits 0 and below give 1", ulka::adjustStepRetrigCount, with ([] (Step& s) { s.retrigCount = 4; }), -10, count, 1},
    {"hits stop at 32", ulka::adjustStepRetrigCount, with ([] (Step& s) { s.retrigCount = 250; }), 10, count, 32},
    {"decay down", ulka::adjustStepRetrigDecay, plain, -4, decay, -4},
    {"decay stops at -12", ulka::adjustStepRetrigDecay, plain, -40, decay, -12},
    {"decay stops at 6", ulka::adjustStepRetrigDecay, plain, 40, decay, 6},
    {"decay huge", ulka::adjustStepRetrigDecay, plain, kHuge, decay, 6},
    {"slide on", ulka::setStepSlide, plain, 1, slide, 1},
    {"slide off", ulka::setStepSlide, with ([] (Step& s) { s.slide = 1; }), -1, slide, 0},
    {"accent on", ulka::setStepAccent, plain, 3, accent, 1},
    {"accent off", ulka::setStepAccent, with ([] (Step& s) { s.accent = 1; }), -2, accent, 0},
};

// Each row gets a fresh Step so no setup carries into the next row, and the row name tags any
// failure.
TEST (StepFieldAdjusters, IntegerFields)
{
    for (const auto& c : kCases)
    {
        Step step;
        c.setUp (step);
        c.adjust (step, c.n);
        EXPECT_EQ (c.field (step), c.expected) << c.name;
    }
}

// Notes shift together by n within 0..127 while negative entries, the empty slots, stay put: in
// the last row -128 and -5 stay, 127 stays at the top and 0 becomes 1.
TEST (StepFieldAdjusters, NotesMoveTogetherAndEmptyEntriesStay)
{
    struct Case
    {
        std::int8_t notes[4];
        int n;
        std::int8_t expected[4];
    };
    const Case cases[] = {
        {{60, 64, -1, 67}, 2, {62, 66, -1, 69}},        {{60, 120, -1, -1}, 10, {70, 127, -1, -1}},
        {{5, 60, -1, -1}, -10, {0, 50, -1, -1}},        {{60, -1, -1, -1}, kHuge, {127, -1, -1, -1}},
        {{60, -1, -1, -1}, kHugeDown, {0, -1, -1, -1}}, {{-128, 127, -5, 0}, 1, {-128, 127, -5, 1}},
    };
    for (const auto& c : cases)
    {
        Step step;
        // Overwrites the default notes so only the row's four entries are in play.
        std::copy (std::begin (c.notes), std::end (c.notes), step.notes);
        ulka::adjustStepNotes (step, c.n);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ (step.notes[i], c.expected[i]) << "entry " << i << " by " << c.n;
    }
}

// Length moves in tenths of a step within 0.1..16, so 1.0 raised by 5 gives 1.5. A NaN or infinite
// length counts as 1.0 before moving, so NaN + 1 gives 1.1 and infinity - 1 gives 0.9.
TEST (StepFieldAdjusters, Length)
{
    struct Case
    {
        float length;
        int n;
        float expected;
    };
    const Case cases[] = {
        {1.0f, 5, 1.5f},
        {0.2f, -2, 0.1f},
        {15.95f, 1, 16.0f},
        {16.0f, kHuge, 16.0f},
        {4.0f, kHugeDown, 0.1f},
        {std::numeric_limits<float>::quiet_NaN(), 1, 1.1f},
        {std::numeric_limits<float>::infinity(), -1, 0.9f},
        {-50.0f, 1, 0.1f},
    };
    for (const auto& c : cases)
    {
        Step step;
        step.length = c.length;
        ulka::adjustStepLength (step, c.n);
        // Tenths are not exact in float, so results are compared within a tolerance.
        EXPECT_NEAR (step.length, c.expected, 1.0e-5f) << c.length << " by " << c.n;
    }
}

TEST (StepFieldAdjusters, StepSelection)
{
    // Rows are {selection, n, expected}; the result stays in 0..127 and a negative selection
    // starts from 0, so -1 moved by 3 gives 3, and 200 moved by 0 comes back to 127.
    const int cases[][3] = {{-1, 0, 0},    {-1, 3, 3},      {5, -2, 3},      {5, -20, 0},      {120, 20, 127},
                            {200, 0, 127}, {0, kHuge, 127}, {kHuge, 1, 127}, {0, kHugeDown, 0}};
    for (const auto& c : cases)
        EXPECT_EQ (ulka::movedStepSelection (c[0], c[1]), c[2]) << c[0] << " by " << c[1];
}

// Track length stays in 1..128. Scale moves one place per call whatever the size of n, and stays
// in 0..2. setTrackActive turns the track on for positive n and off for negative n.
TEST (TrackFieldAdjusters, LengthScaleAndSwitch)
{
    struct Case
    {
        const char* name;
        void (*adjust) (ulka::Track&, int);
        int length, scale, active;
        int n;
        int expectedLength, expectedScale, expectedActive;
    };
    const Case cases[] = {
        {"length up", ulka::adjustTrackLength, 16, 1, 1, 4, 20, 1, 1},
        {"length 0 and below give 1", ulka::adjustTrackLength, 16, 1, 1, -16, 1, 1, 1},
        {"length stops at 128", ulka::adjustTrackLength, 120, 1, 1, 50, 128, 1, 1},
        {"stored huge length", ulka::adjustTrackLength, INT_MAX, 1, 1, kHuge, 128, 1, 1},
        {"stored negative length", ulka::adjustTrackLength, INT_MIN, 1, 1, kHugeDown, 1, 1, 1},
        {"scale up one place whatever n", ulka::adjustTrackScale, 16, 0, 1, 5, 16, 1, 1},
        {"scale down", ulka::adjustTrackScale, 16, 1, 1, -3, 16, 0, 1},
        {"scale stops at 2", ulka::adjustTrackScale, 16, 2, 1, 1, 16, 2, 1},
        {"scale stops at 0", ulka::adjustTrackScale, 16, 0, 1, -1, 16, 0, 1},
        {"stored scale beyond the range", ulka::adjustTrackScale, 16, INT_MAX, 1, 1, 16, 2, 1},
        {"track off", ulka::setTrackActive, 16, 1, 1, -1, 16, 1, 0},
        {"track on", ulka::setTrackActive, 16, 1, 0, 2, 16, 1, 1},
    };
    for (const auto& c : cases)
    {
        ulka::Track track;
        track.length = c.length;
        track.scale = c.scale;
        // active is an 8-bit field, so the int column is narrowed before it is stored.
        track.active = static_cast<std::uint8_t> (c.active);
        c.adjust (track, c.n);
        EXPECT_EQ (track.length, c.expectedLength) << c.name;
        EXPECT_EQ (track.scale, c.expectedScale) << c.name;
        EXPECT_EQ (track.active, c.expectedActive) << c.name;
    }
}

// wholeSteps truncates toward zero (2.9 gives 2, -2.9 gives -2), saturates at INT_MAX or -INT_MAX,
// and maps NaN to 0. When the bounds cross, clampField and clampReal return the lower bound, and
// clampReal also returns it for NaN.
TEST (FieldClamp, WholeStepsAndCrossedBounds)
{
    const std::pair<double, int> steps[] = {{2.0, 2},
                                            {-3.0, -3},
                                            {2.9, 2},
                                            {-2.9, -2},
                                            {1.0e12, INT_MAX},
                                            {-1.0e12, -INT_MAX},
                                            {std::numeric_limits<double>::quiet_NaN(), 0},
                                            {std::numeric_limits<double>::infinity(), INT_MAX}};
    for (const auto& [n, expected] : steps)
        EXPECT_EQ (ulka::wholeSteps (n), expected) << n;

    EXPECT_EQ (ulka::clampField (5, 0, 10), 5);
    EXPECT_EQ (ulka::clampField (-5, 0, 10), 0);
    EXPECT_EQ (ulka::clampField (50, 0, 10), 10);
    EXPECT_EQ (ulka::clampField (5, 10, 0), 10); // crossed: the lower bound wins
    EXPECT_EQ (ulka::clampField (50, 10, 0), 10);
    EXPECT_EQ (ulka::clampField (-50, 10, 0), 10);
    EXPECT_EQ (ulka::clampReal (std::numeric_limits<double>::quiet_NaN(), -1.0, 1.0), -1.0);
    EXPECT_EQ (ulka::clampReal (0.5, 1.0, -1.0), 1.0);
}
} // namespace
