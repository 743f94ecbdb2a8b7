/*
 * Tests buildFxSettings, which turns the flat parameter array, an array of effect modulations and
 * a tempo into SpaceParams and EqSettings. It also tests chorusModeFromValues. Each test starts
 * from every parameter at its spec default with no modulation and changes a few entries. It then
 * checks the resulting fields: tempo-synced delay times, the space on switch, modulation offsets,
 * and the handling of out-of-range, NaN and infinite inputs.
 */
#include "core/ParameterTable.h"
#include "engine/fx/FxSettings.h"
#include "core/ParameterIndex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
namespace fxp = ulka::param;

// Holds parameter values indexed by the param constants, each starting at its spec default, plus
// modulation amounts that start at zero.
struct Values
{
    float v[ulka::kNumParameters];
    float mod[ulka::kNumEffectModulations] = {};

    Values()
    {
        for (int i = 0; i < ulka::kNumParameters; ++i)
            v[i] = ulka::parameterSpec (i).defaultValue;
    }

    void build (double bpm, ulka::SpaceParams& space, ulka::EqSettings& eq) const
    {
        ulka::buildFxSettings (v, mod, bpm, space, eq);
    }
};

TEST (FxSettings, MasterIndicesNameTheirParameters)
{
    // Each index constant must land on the id with the same name, so the constants cannot drift
    // from the id table unnoticed.
    const std::pair<int, const char*> cases[] = {
        {fxp::chorusMode, "chorusMode"},     {fxp::eqOn, "eqOn"},
        {fxp::eqDrive, "eqDrive"},           {fxp::spaceOn, "spaceOn"},
        {fxp::spaceVintage, "spaceVintage"}, {fxp::delayMode, "delayMode"},
        {fxp::fxRouting, "fxRouting"},       {fxp::fxWet, "fxWet"},
        {fxp::delayTone, "delayTone"},       {fxp::delayDiv2, "delayDiv2"},
    };
    for (const auto& [index, id] : cases)
        EXPECT_STREQ (ulka::kParameterIds[index], id);
}

TEST (FxSettings, SyncedDelayFollowsTheTempoAboveTwentyBeatsPerMinute)
{
    struct Case
    {
        double bpm;
        float sync;
        float div1;
        float expectedMs1;
    };
    // At 120 BPM a beat is 500 ms, so 1/8 is 250 ms and 1/2 is 1000 ms. At 90 BPM a beat is 666.67
    // ms and 1/32 is an eighth of that, 83.33 ms. When sync is off or the tempo is 20 or below,
    // the free time of 375 ms is used.
    const Case cases[] = {
        {120.0, 1.0f, 2.0f, 250.0f},    // "1/8" at 120
        {120.0, 1.0f, 4.0f, 1000.0f},   // "1/2"
        {90.0, 1.0f, 0.0f, 83.333333f}, // "1/32"
        {20.0, 1.0f, 2.0f, 375.0f},     // too slow: the free time applies
        {120.0, 0.0f, 2.0f, 375.0f},    // sync off
    };
    for (const auto& c : cases)
    {
        Values values;
        values.v[fxp::delaySync] = c.sync;
        values.v[fxp::delayDiv1] = c.div1;
        ulka::SpaceParams space;
        ulka::EqSettings eq;
        values.build (c.bpm, space, eq);
        EXPECT_NEAR (space.delayMs1, c.expectedMs1, 0.01f) << c.bpm << " " << c.sync << " " << c.div1;
    }
}

TEST (FxSettings, SpaceOffGivesLevelZeroAndKeepsTheDelay)
{
    Values values;
    values.v[fxp::spaceOn] = 0.0f;
    values.v[fxp::delayMode] = 2.0f;
    ulka::SpaceParams space;
    ulka::EqSettings eq;
    values.build (120.0, space, eq);
    // The space level drops to 0 while the delay mode still comes through, so switching the space
    // off leaves the delay setting in place.
    EXPECT_EQ (space.level, 0.0f);
    EXPECT_EQ (space.delayMode, 2);

    values.v[fxp::spaceOn] = 1.0f;
    values.v[fxp::spaceLevel] = 80.0f;
    values.build (120.0, space, eq);
    EXPECT_FLOAT_EQ (space.level, 0.8f);
    EXPECT_FLOAT_EQ (space.outputGain, 1.18f);
}

TEST (FxSettings, ModulationAddsToTheValuesWithinTheirRanges)
{
    Values values;
    values.v[fxp::delayFeedback1] = 35.0f;
    values.v[fxp::delayFeedback2] = 80.0f;
    values.v[fxp::delaySync] = 0.0f;
    values.v[fxp::eqLowGain] = 3.0f;
    values.mod[6] = 1.0f;  // delay feedback
    values.mod[5] = -1.0f; // delay time: an octave down
    values.mod[8] = 0.5f;  // EQ low
    values.mod[0] = 2.0f;  // space decay, far beyond the top
    ulka::SpaceParams space;
    ulka::EqSettings eq;
    values.build (120.0, space, eq);
    // The two feedbacks, 0.35 + 1 and 0.8 + 1, are both held at 1.0. With sync off, the 375 ms
    // time is halved to 187.5 ms. The low EQ is 3 dB plus 7.5 dB from the 0.5 modulation. Decay,
    // 58 plus a modulation of 2, is held at 100.
    EXPECT_FLOAT_EQ (space.feedback1, 1.0f);
    EXPECT_FLOAT_EQ (space.feedback2, 1.0f);
    EXPECT_FLOAT_EQ (space.delayMs1, 187.5f);
    EXPECT_DOUBLE_EQ (eq.lowGainDb, 10.5);
    EXPECT_FLOAT_EQ (space.decay, 100.0f);
}

TEST (FxSettings, OutOfRangeOrBrokenValuesAreClampedBeforeUse)
{
    Values values;
    values.v[fxp::spacePreDelay] = 100000.0f;
    values.v[fxp::spaceCharacter] = -500.0f;
    values.v[fxp::delayFeedback1] = 400.0f;
    values.v[fxp::delayDiv1] = 9.0f;
    values.v[fxp::delaySync] = 1.0f;
    values.v[fxp::spacePreset] = 17.0f;
    values.v[fxp::delayMode] = -4.0f;
    values.v[fxp::spaceDecay] = std::numeric_limits<float>::quiet_NaN();
    values.mod[3] = std::numeric_limits<float>::infinity();
    ulka::SpaceParams space;
    ulka::EqSettings eq;
    values.build (120.0, space, eq);
    // Pre-delay stops at 255 ms, character at 0 and feedback at 0.95. Division 9 falls back to the
    // longest, 1/2, and preset 17 gives room 3.
    EXPECT_FLOAT_EQ (space.preDelayMs, 255.0f);
    EXPECT_FLOAT_EQ (space.character, 0.0f);
    EXPECT_FLOAT_EQ (space.feedback1, 0.95f);
    EXPECT_FLOAT_EQ (space.delayMs1, 1000.0f); // the longest division, "1/2"
    EXPECT_EQ (space.room, 3);
    EXPECT_EQ (space.delayMode, 0);
    EXPECT_FLOAT_EQ (space.decay, 58.0f); // the default
    EXPECT_FLOAT_EQ (space.size, 68.0f);  // the broken modulation counts as none
}

TEST (FxSettings, ChorusModeIsClampedAndTruncated)
{
    const std::pair<float, int> cases[] = {
        {0.0f, 0}, {2.0f, 2}, {2.9f, 2}, {7.0f, 3}, {-2.0f, 0}, {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto& [value, mode] : cases)
    {
        Values values;
        values.v[fxp::chorusMode] = value;
        EXPECT_EQ (ulka::chorusModeFromValues (values.v), mode) << value;
    }
}
} // namespace
