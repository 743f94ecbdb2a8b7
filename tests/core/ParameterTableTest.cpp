/*
 * Checks the parameter table directly, without a host. It covers IDs and names at fixed indices,
 * the form and uniqueness of the IDs, which indices are per-track or lockable, choice lists and
 * their defaults, and float ranges, defaults and text styles. It also checks that
 * sanitiseParameterValue clamps, rounds and replaces non-finite input. Indices here are table
 * indices, not the order a host lists the parameters in. Most cases look a parameter up by ID
 * through indexOf, so a renamed ID fails with that ID in the message.
 */
#include "core/ParameterLookup.h"
#include "core/ParameterTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <set>
#include <string>

namespace
{
using ulka::kNumParameters;
using ulka::kParameterIds;
using ulka::kParameterNames;
using ulka::ParameterKind;
using ulka::parameterSpec;
using ulka::ValueTextStyle;

// Reports an unknown ID as a failure naming it, and hands back the lookup's result either way.
int indexOf (const char* id)
{
    const int index = ulka::findParameterIndex (id);
    EXPECT_GE (index, 0) << id;
    return index;
}

struct IdCase
{
    int index;
    const char* id;
    const char* name;
};

TEST (ParameterTable, IdsAndNamesAtKeyIndices)
{
    // The indices follow the blocks of the table. Oscillator settings come first and the mod slots
    // end at 133. The block that is not per-track runs from 137 to 184. The sample settings and
    // the per-oscillator key and fade settings come after it.
    const IdCase cases[] = {
        {0, "osc1On", "Osc 1 on"},
        {9, "osc1Ratio", "Osc 1 ratio"},
        {20, "osc2Sync", "Osc 2 sync"},
        {21, "osc3On", "Osc 3 on"},
        {41, "osc4Sync", "Osc 4 sync"},
        {42, "subOn", "Sub on"},
        {52, "oscReset", "Osc reset on key"},
        {60, "fBMode", "Filter B mode"},
        {63, "fBEnv", "Filter B env amount"},
        {67, "blend", "Blend A-B"},
        {77, "envMA", "Env 3 attack"},
        {76, "envAR", "Env amp release"},
        {97, "lfo2Dest", "LFO 2 destination"},
        {98, "mod1Src", "Mod 1 source"},
        {133, "mod12Amt", "Mod 12 amount"},
        {134, "pan", "Pan"},
        {137, "chorusMode", "Chorus"},
        {176, "delayDiv2", "Delay division 2"},
        {177, "seqOn", "Sequencer on"},
        {184, "morphTime", "Preset morph time"},
        {185, "sampleOn", "Sample on"},
        {190, "sampleBandwidth", "Sample bandwidth"},
        {191, "osc1KeyLo", "Osc 1 key low"},
        {206, "osc4FadeOut", "Osc 4 fade out"},
        {207, "glideTime", "Glide time"},
    };
    for (const auto& c : cases)
    {
        EXPECT_STREQ (kParameterIds[c.index], c.id) << c.index;
        EXPECT_STREQ (kParameterNames[c.index], c.name) << c.index;
    }
}

TEST (ParameterTable, IdsAreUniqueLowerCamelAscii)
{
    std::set<std::string> ids, names;
    for (int i = 0; i < kNumParameters; ++i)
    {
        const std::string id = kParameterIds[i];
        ASSERT_FALSE (id.empty()) << i;
        // The cast to unsigned char keeps islower and isalnum defined for any char value.
        EXPECT_TRUE (std::islower (static_cast<unsigned char> (id[0]))) << id;
        for (char ch : id)
            EXPECT_TRUE (std::isalnum (static_cast<unsigned char> (ch))) << id;
        ids.insert (id);
        names.insert (kParameterNames[i]);
    }
    // The sets drop duplicates, so a size below kNumParameters means two IDs or two names are
    // equal.
    EXPECT_EQ (ids.size(), static_cast<size_t> (kNumParameters));
    EXPECT_EQ (names.size(), static_cast<size_t> (kNumParameters));
}

TEST (ParameterTable, IndexBlocks)
{
    int perTrack = 0, lockable = 0;
    for (int i = 0; i < kNumParameters; ++i)
    {
        perTrack += ulka::isPerTrackParameter (i) ? 1 : 0;
        lockable += ulka::isLockableParameter (i) ? 1 : 0;
    }
    // Pins the block sizes. Indices 137 to 184, 48 of them, are not per-track, while 136 and 185
    // next to them, and 207, are.
    EXPECT_EQ (perTrack, 160);
    EXPECT_EQ (lockable, 177);

    for (int i = 137; i <= 184; ++i)
        EXPECT_FALSE (ulka::isPerTrackParameter (i)) << i;
    EXPECT_TRUE (ulka::isPerTrackParameter (136));
    EXPECT_TRUE (ulka::isPerTrackParameter (185));
    EXPECT_TRUE (ulka::isPerTrackParameter (207));

    // Lockable and per-track differ both ways. chorusMode and delayDiv2 lie in the block that is
    // not per-track yet are lockable, while glideTime is per-track yet not lockable.
    EXPECT_TRUE (ulka::isLockableParameter (indexOf ("delayDiv2")));
    EXPECT_TRUE (ulka::isLockableParameter (indexOf ("chorusMode")));
    EXPECT_FALSE (ulka::isLockableParameter (indexOf ("seqOn")));
    EXPECT_FALSE (ulka::isLockableParameter (indexOf ("sampleLevel")));
    EXPECT_FALSE (ulka::isLockableParameter (indexOf ("glideTime")));

    // Indices just outside the table answer false for both.
    for (int outside : {-1, kNumParameters})
    {
        EXPECT_FALSE (ulka::isPerTrackParameter (outside));
        EXPECT_FALSE (ulka::isLockableParameter (outside));
    }
}

struct ChoiceDefaultCase
{
    const char* id;
    int index;
    const char* text;
};

TEST (ParameterTable, ChoiceDefaultsAreIndices)
{
    // A choice default is the index of its list entry, held as a float. For example, spacePreset
    // defaults to 3, the entry Luxe.
    const ChoiceDefaultCase cases[] = {
        {"osc1Oct", 1, "16'"},  {"spacePreset", 3, "Luxe"}, {"accuracy", 1, "Great"}, {"lfo1Wave", 1, "Triangle"},
        {"lfo1Dest", 2, "VCF"}, {"fAMode", 0, "LP 24"},     {"fBMode", 1, "BP 12"},   {"lfo1Div", 3, "1/4"},
        {"lfo2Div", 1, "1/16"}, {"delayDiv1", 3, "1/4"},    {"delayDiv2", 2, "1/8"},  {"mod5Dst", 0, "Off"},
        {"seqTrack", 0, "1"},
    };
    for (const auto& c : cases)
    {
        const auto& spec = parameterSpec (indexOf (c.id));
        ASSERT_EQ (spec.kind, ParameterKind::choice) << c.id;
        EXPECT_EQ (spec.defaultValue, static_cast<float> (c.index)) << c.id;
        EXPECT_STREQ (spec.choices[c.index], c.text) << c.id;
    }
}

struct ListCase
{
    const char* id;
    int count;
    const char* first;
    const char* last;
};

TEST (ParameterTable, ChoiceLists)
{
    // The count, first entry and last entry fix each list's length and ends. For example,
    // osc4Ratio has 16 ratios from 1 to 7/2, and mod12Dst has 48 destinations.
    const ListCase cases[] = {
        {"osc3Wave", 8, "Saw", "Digi"},
        {"osc1Oct", 4, "32'", "4'"},
        {"osc2FmSrc", 7, "Pair", "Noise"},
        {"osc4Ratio", 16, "1", "7/2"},
        {"subOct", 2, "-1", "-2"},
        {"bendRange", 3, "+/-2", "+/-48"},
        {"lfo2Dest", 2, "Pitch", "VCF"},
        {"lfo2Div", 10, "1/32", "16"},
        {"mod1Src", 11, "Off", "Env 3"},
        {"mod12Dst", 48, "Off", "EQ drive"},
        {"chorusMode", 4, "Off", "III"},
        {"delayMode", 3, "Off", "Stereo"},
        {"fxRouting", 3, "Parallel", "Space to delay"},
        {"delayDiv1", 5, "1/32", "1/2"},
        {"seqTrack", 8, "1", "8"},
        {"accuracy", 3, "Draft", "Divine"},
        {"blendMode", 2, "Parallel", "Serial"},
    };
    for (const auto& c : cases)
    {
        const auto& spec = parameterSpec (indexOf (c.id));
        ASSERT_EQ (spec.kind, ParameterKind::choice) << c.id;
        ASSERT_EQ (spec.numChoices, c.count) << c.id;
        EXPECT_STREQ (spec.choices[0], c.first) << c.id;
        EXPECT_STREQ (spec.choices[c.count - 1], c.last) << c.id;
    }

    // Spot checks inside the long destination list.
    const auto& dst = parameterSpec (indexOf ("mod1Dst"));
    // Positions deep in mod1Dst, where an entry added or dropped earlier in the list would shift
    // every later one.
    EXPECT_STREQ (dst.choices[14], "Filter A cutoff");
    EXPECT_STREQ (dst.choices[19], "Amp");
    EXPECT_STREQ (dst.choices[33], "FM osc 1");
    EXPECT_STREQ (dst.choices[39], "Wet balance");
}

struct FloatCase
{
    const char* id;
    float start, end, step, centre, defaultValue;
    ValueTextStyle style;
};

TEST (ParameterTable, FloatRangesDefaultsAndStyles)
{
    using S = ValueTextStyle;
    // The centre is the plain value a host range puts halfway, and 0 marks a linear range. For
    // example, the filter cutoffs span 20 to 20000 with 1000 at the middle. Envelope times start
    // at 0.001, not 0, while lfo1Delay starts at 0.
    const FloatCase cases[] = {
        {"osc1Detune", -100, 100, 0.1f, 0, 0, S::cents},
        {"osc2Detune", -100, 100, 0.1f, 0, 3, S::cents},
        {"osc4Detune", -100, 100, 0.1f, 0, -3, S::cents},
        {"osc3Shape", 0, 100, 1, 0, 50, S::percent},
        {"osc2Pan", -100, 100, 1, 0, 0, S::pan},
        {"subLevel", -60, 0, 0.1f, 0, -6, S::decibels},
        {"h1Level", -60, 0, 0.1f, 0, -12, S::decibels},
        {"noiseLevel", -60, 0, 0.1f, 0, -24, S::decibels},
        {"fACutoff", 20, 20000, 0.01f, 1000, 1800, S::frequency},
        {"fBCutoff", 20, 20000, 0.01f, 1000, 640, S::frequency},
        {"fAEnv", -100, 100, 1, 0, 40, S::signedPercent},
        {"fBDrive", 0, 24, 0.1f, 0, 0, S::decibels},
        {"blend", 0, 100, 1, 0, 0, S::blend},
        {"envFA", 0.001f, 10, 0.001f, 0.3f, 0.012f, S::time},
        {"envAD", 0.001f, 10, 0.001f, 0.3f, 0.34f, S::time},
        {"envAS", 0, 100, 1, 0, 60, S::percent},
        {"envMD", 0.001f, 10, 0.001f, 0.3f, 1, S::time},
        {"envMS", 0, 100, 1, 0, 0, S::percent},
        {"envMR", 0.001f, 10, 0.001f, 0.3f, 0.5f, S::time},
        {"velFilter", 0, 100, 1, 0, 35, S::percent},
        {"lfo1Rate", 0.01f, 20, 0.001f, 1, 2.4f, S::rate},
        {"lfo2Rate", 0.01f, 20, 0.001f, 1, 5, S::rate},
        {"lfo1Delay", 0, 5, 0.01f, 0, 0, S::time},
        {"mod7Amt", -100, 100, 1, 0, 0, S::signedPercent},
        {"eqHpf", 0, 300, 1, 0, 0, S::rumbleCut},
        {"eqLowFreq", 40, 700, 1, 200, 300, S::frequency},
        {"eqMidFreq", 500, 7000, 1, 2000, 4000, S::frequency},
        {"eqMidQ", 0.3f, 4, 0.01f, 0, 1.2f, S::quality},
        {"eqHighFreq", 3200, 15000, 1, 7000, 10000, S::frequency},
        {"eqDrive", 0, 12, 0.1f, 0, 0, S::decibels},
        {"spacePreDelay", 0, 255, 1, 0, 18, S::milliseconds},
        {"spaceModRate", 0.05f, 0.6f, 0.01f, 0, 0.1f, S::rate},
        {"spaceDetune", -1.5f, 1.5f, 0.1f, 0, 0, S::cents},
        {"spaceLink", 0, 70, 1, 0, 60, S::percent},
        {"spaceLowCut", 30, 200, 1, 0, 60, S::frequency},
        {"spaceRtLow", 0.5f, 2, 0.01f, 0, 1.15f, S::multiplier},
        {"spaceRtHigh", 0.25f, 1, 0.01f, 0, 0.5f, S::multiplier},
        {"delayTime1", 0, 999, 1, 0, 375, S::milliseconds},
        {"delayTime2", 0, 499, 1, 0, 250, S::milliseconds},
        {"delayFeedback2", 0, 95, 1, 0, 35, S::percent},
        {"seqSwing", 50, 75, 1, 0, 50, S::percent},
        {"seqGate", 5, 100, 1, 0, 80, S::percent},
        {"volume", -60, 24, 0.1f, 0, -12, S::decibels},
        {"morphTime", 0, 30, 0.01f, 3, 0, S::morphTime},
        {"sampleBandwidth", 3, 19.2f, 0.01f, 0, 19.2f, S::kilohertz},
        {"osc3KeyLo", 0, 127, 1, 0, 0, S::noteName},
        {"osc3KeyHi", 0, 127, 1, 0, 127, S::noteName},
        {"osc2FadeIn", 0, 36, 1, 0, 0, S::semitones},
        {"glideTime", 0, 500, 1, 0, 60, S::milliseconds},
    };
    for (const auto& c : cases)
    {
        const auto& spec = parameterSpec (indexOf (c.id));
        ASSERT_EQ (spec.kind, ParameterKind::continuous) << c.id;
        EXPECT_FLOAT_EQ (spec.start, c.start) << c.id;
        EXPECT_FLOAT_EQ (spec.end, c.end) << c.id;
        EXPECT_FLOAT_EQ (spec.step, c.step) << c.id;
        EXPECT_FLOAT_EQ (spec.centre, c.centre) << c.id;
        EXPECT_FLOAT_EQ (spec.defaultValue, c.defaultValue) << c.id;
        EXPECT_EQ (spec.style, c.style) << c.id;
    }
}

TEST (ParameterTable, BoolDefaults)
{
    // Kind is checked only for the on list; the off list checks just the default.
    const char* on[] = {"osc1On", "osc2On", "oscReset", "delaySync", "seqKeyFollow", "sampleKeyTrack"};
    const char* off[] = {"osc3On", "osc4On",       "osc2Sync", "osc4Sync", "subOn",
                         "eqOn",   "spaceVintage", "seqOn",    "sampleOn"};
    for (const char* id : on)
        EXPECT_EQ (parameterSpec (indexOf (id)).defaultValue, 1.0f) << id;
    for (const char* id : off)
        EXPECT_EQ (parameterSpec (indexOf (id)).defaultValue, 0.0f) << id;
    for (const char* id : on)
        EXPECT_EQ (parameterSpec (indexOf (id)).kind, ParameterKind::boolean) << id;
}

// Holds for every parameter: the default lies on the range's grid, choice
// ranges span their list, and only float parameters have a text style.
TEST (ParameterTable, EverySpecIsConsistent)
{
    for (int i = 0; i < kNumParameters; ++i)
    {
        const auto& spec = parameterSpec (i);
        SCOPED_TRACE (kParameterIds[i]);
        EXPECT_LT (spec.start, spec.end);
        EXPECT_GT (spec.step, 0.0f);
        EXPECT_GE (spec.defaultValue, spec.start);
        EXPECT_LE (spec.defaultValue, spec.end);
        // The default must lie a whole number of steps from start. envFA has start 0.001, step
        // 0.001 and default 0.012, which is 11 steps. The tolerance is 1e-6 of the larger end,
        // here 1e-5.
        const double steps = (static_cast<double> (spec.defaultValue) - spec.start) / spec.step;
        const double onGrid = spec.start + std::round (steps) * spec.step;
        EXPECT_NEAR (spec.defaultValue, onGrid, 1.0e-6 * std::max (std::abs (spec.start), std::abs (spec.end)));
        // A centre of 0 marks no centre, so only a real one has to lie strictly inside the range.
        if (spec.centre != 0.0f)
        {
            EXPECT_GT (spec.centre, spec.start);
            EXPECT_LT (spec.centre, spec.end);
        }

        switch (spec.kind)
        {
        case ParameterKind::boolean:
            EXPECT_EQ (spec.end, 1.0f);
            EXPECT_EQ (spec.style, ValueTextStyle::none);
            break;
        case ParameterKind::choice:
            ASSERT_NE (spec.choices, nullptr);
            EXPECT_EQ (spec.start, 0.0f);
            // A choice range runs from 0 to the last list index with a step of 1. For example, an
            // eight-entry wave list spans 0 to 7.
            EXPECT_EQ (spec.end, static_cast<float> (spec.numChoices - 1));
            EXPECT_EQ (spec.step, 1.0f);
            EXPECT_EQ (spec.style, ValueTextStyle::none);
            break;
        case ParameterKind::continuous:
            EXPECT_NE (spec.style, ValueTextStyle::none);
            break;
        }
    }
}

TEST (ParameterTable, OscillatorBlocksRepeatPerOscillator)
{
    // The suffixes of one oscillator's settings. Defaults are left out of the comparison because
    // they differ: +3 for osc2Detune and -3 for osc4Detune.
    const char* suffixes[] = {"On", "Wave",  "Oct",   "Detune", "Shape", "Level",  "Pan",
                              "Fm", "FmSrc", "Ratio", "KeyLo",  "KeyHi", "FadeIn", "FadeOut"};
    for (const char* suffix : suffixes)
    {
        const auto& first = parameterSpec (indexOf ((std::string ("osc1") + suffix).c_str()));
        for (int osc = 2; osc <= 4; ++osc)
        {
            const auto& other = parameterSpec (indexOf (("osc" + std::to_string (osc) + suffix).c_str()));
            SCOPED_TRACE (std::string (suffix) + " of osc " + std::to_string (osc));
            EXPECT_EQ (other.kind, first.kind);
            EXPECT_EQ (other.start, first.start);
            EXPECT_EQ (other.end, first.end);
            EXPECT_EQ (other.step, first.step);
            EXPECT_EQ (other.style, first.style);
            // Choices are compared by pointer, so every oscillator must use the same list object,
            // not just an equal one.
            EXPECT_EQ (other.choices, first.choices);
        }
    }
}

struct SanitiseCase
{
    const char* id;
    float in;
    float out;
};

TEST (ParameterTable, SanitiseClampsRoundsAndReplacesNonFinite)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Floats are clamped into range but not snapped to the step: 12.34 with step 0.1 stays 12.34.
    // Choices round to the nearest index and clamp, so 42 gives 7. Booleans read 0.5 and above as
    // on. NaN or either infinity becomes the default rather than a clamped end, so -inf on
    // osc4Detune gives -3, not -100.
    const SanitiseCase cases[] = {
        {"fACutoff", 440.0f, 440.0f}, {"fACutoff", 5.0f, 20.0f},   {"fACutoff", 1.0e9f, 20000.0f},
        {"fACutoff", nan, 1800.0f},   {"fBCutoff", inf, 640.0f},   {"osc4Detune", -inf, -3.0f},
        {"volume", 30.0f, 24.0f},     {"eqMidQ", 0.0f, 0.3f},      {"osc1Detune", 12.34f, 12.34f},
        {"osc1Wave", 2.4f, 2.0f},     {"osc1Wave", 2.6f, 3.0f},    {"osc1Wave", 42.0f, 7.0f},
        {"osc1Wave", -1.0f, 0.0f},    {"accuracy", nan, 1.0f},     {"spacePreset", 2.5f, 2.0f},
        {"seqOn", 0.7f, 1.0f},        {"seqOn", 0.2f, 0.0f},       {"seqOn", 0.5f, 1.0f},
        {"seqOn", -5.0f, 0.0f},       {"seqKeyFollow", nan, 1.0f},
    };
    // EXPECT_EQ compares floats exactly, so each result must hit its value bit for bit.
    for (const auto& c : cases)
        EXPECT_EQ (ulka::sanitiseParameterValue (indexOf (c.id), c.in), c.out) << c.id << " " << c.in;
}
} // namespace
