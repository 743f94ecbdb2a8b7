/*
 * Checks the parameters as a host sees them once AudioProcessorValueTreeState has built them from
 * createParameterLayout. It covers their order, their types and ranges against the parameter
 * table, the skew of each range with a centre, and the texts a host shows. It also checks
 * formatParameterValue for every text style and findParameterIndex for exact matches. Each TEST_F
 * gets a fresh LayoutHost, whose only working part is the value tree state; its other overrides do
 * nothing.
 */
#include "core/ParameterLayout.h"
#include "core/ValueText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
using ulka::kNumParameters;
using ulka::kParameterIds;
using ulka::ValueTextStyle;

// The smallest processor that can own a value tree state, so the parameters
// can be seen as a host sees them.
class LayoutHost final : public juce::AudioProcessor
{
public:
    // The value tree state adds each parameter of the layout to this processor, so getParameters
    // lists them in the layout's order.
    LayoutHost()
        : state (*this, nullptr, "ULKA1600", ulka::createParameterLayout())
    {
    }

    const juce::String getName() const override { return "LayoutHost"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    // The table index becomes an ID through kParameterIds, so byIndex(i) is the parameter
    // described by parameterSpec(i), whatever its place in the host order.
    juce::RangedAudioParameter& byIndex (int index) { return *state.getParameter (kParameterIds[index]); }
    juce::RangedAudioParameter& byId (const char* id) { return *state.getParameter (id); }

    juce::AudioProcessorValueTreeState state;
};

class ParameterLayout : public ::testing::Test
{
protected:
    // A fresh host per test, so no test sees values another one changed.
    LayoutHost host;
};

TEST_F (ParameterLayout, HostOrderFollowsTheAddOrder)
{
    const auto& order = ulka::parameterAddOrder();
    const auto& params = host.getParameters();
    ASSERT_EQ (params.size(), kNumParameters);

    for (int position = 0; position < kNumParameters; ++position)
    {
        const auto* param = dynamic_cast<const juce::RangedAudioParameter*> (params[position]);
        ASSERT_NE (param, nullptr);
        EXPECT_EQ (param->getParameterID(), juce::String (kParameterIds[order[(size_t)position]])) << position;
    }

    // The host order is not the table order: glideTime has table index 207 but sits at position
    // 182 here, and position 207 holds osc4FadeOut.
    const std::pair<int, const char*> examples[] = {
        {0, "osc1On"},      {133, "mod12Amt"}, {134, "eqOn"},        {177, "seqKeyFollow"},
        {178, "pan"},       {179, "spread"},   {180, "analogue"},    {181, "chorusMode"},
        {182, "glideTime"}, {183, "volume"},   {207, "osc4FadeOut"},
    };
    for (const auto& [position, id] : examples)
        EXPECT_EQ (ulka::parameterAddOrder()[(size_t)position], ulka::findParameterIndex (id)) << position;

    // Sorting the add order must give 0, 1, 2 and so on, so each table index appears exactly once,
    // with none left out or repeated.
    auto sorted = order;
    std::sort (sorted.begin(), sorted.end());
    for (int i = 0; i < kNumParameters; ++i)
        EXPECT_EQ (sorted[(size_t)i], i);
}

TEST_F (ParameterLayout, ParametersMatchTheTable)
{
    for (int i = 0; i < kNumParameters; ++i)
    {
        // Puts the parameter's ID into every failure reported in this pass.
        SCOPED_TRACE (kParameterIds[i]);
        const auto& spec = ulka::parameterSpec (i);
        auto& param = host.byIndex (i);

        EXPECT_EQ (param.getName (100), juce::String (ulka::kParameterNames[i]));
        EXPECT_EQ (param.getVersionHint(), 1);
        EXPECT_TRUE (param.getLabel().isEmpty());
        EXPECT_TRUE (param.isAutomatable());
        EXPECT_FALSE (param.isMetaParameter());
        EXPECT_EQ (param.getCategory(), juce::AudioProcessorParameter::genericParameter);

        // The default is held normalised, so it is turned back into plain units before comparing.
        // The tolerance grows with size: a default of -12 allows 0.0012.
        const float plainDefault = param.convertFrom0to1 (param.getDefaultValue());
        EXPECT_NEAR (plainDefault, spec.defaultValue, 1.0e-4f * std::max (1.0f, std::abs (spec.defaultValue)));

        const auto& range = param.getNormalisableRange();
        switch (spec.kind)
        {
        case ulka::ParameterKind::boolean:
            EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (&param), nullptr);
            break;
        case ulka::ParameterKind::choice:
        {
            auto* choice = dynamic_cast<juce::AudioParameterChoice*> (&param);
            ASSERT_NE (choice, nullptr);
            ASSERT_EQ (choice->choices.size(), spec.numChoices);
            for (int c = 0; c < spec.numChoices; ++c)
                EXPECT_EQ (choice->choices[c], juce::String (spec.choices[c]));
            // A choice default is stored as a list index, so the parameter's index must equal the
            // rounded default.
            EXPECT_EQ (choice->getIndex(), juce::roundToInt (spec.defaultValue));
            break;
        }
        case ulka::ParameterKind::continuous:
            EXPECT_NE (dynamic_cast<juce::AudioParameterFloat*> (&param), nullptr);
            EXPECT_EQ (range.start, spec.start);
            EXPECT_EQ (range.end, spec.end);
            EXPECT_EQ (range.interval, spec.step);
            EXPECT_FALSE (range.symmetricSkew);
            // A centre of 0 means the range has none and must stay linear. Ranges with a centre
            // are checked in the next test.
            if (spec.centre == 0.0f)
            {
                EXPECT_EQ (range.skew, 1.0f);
            }
            break;
        }
    }
}

struct SkewCase
{
    const char* id;
    float skew;
    float centre;
};

TEST_F (ParameterLayout, SkewedRangesPutTheCentreInTheMiddle)
{
    // Each skew is log 0.5 divided by the log of where the centre sits in the range. morphTime
    // spans 0 to 30 with centre 3, so skew = log 0.5 / log 0.1 = 0.30103, and halfway on the knob
    // reads 3. The centre may be off by 0.1 %.
    const SkewCase cases[] = {
        {"fACutoff", 0.229905f, 1000.0f},   {"fBCutoff", 0.229905f, 1000.0f}, {"envFA", 0.197489f, 0.3f},
        {"envAR", 0.197489f, 0.3f},         {"envMD", 0.197489f, 0.3f},       {"lfo1Rate", 0.230643f, 1.0f},
        {"lfo2Rate", 0.230643f, 1.0f},      {"eqLowFreq", 0.489142f, 200.0f}, {"eqMidFreq", 0.472707f, 2000.0f},
        {"eqHighFreq", 0.611727f, 7000.0f}, {"morphTime", 0.301030f, 3.0f},
    };
    for (const auto& c : cases)
    {
        const auto& range = host.byId (c.id).getNormalisableRange();
        EXPECT_NEAR (range.skew, c.skew, 1.0e-6f) << c.id;
        EXPECT_NEAR (range.convertFrom0to1 (0.5f), c.centre, c.centre * 1.0e-3f) << c.id;
    }
}

struct DefaultTextCase
{
    const char* id;
    const char* text;
};

// What a host shows for the defaults, through the parameter objects.
TEST_F (ParameterLayout, DefaultValuesReadAsTheHostShowsThem)
{
    // Floats read through their text style, choices as their list entry, and booleans as On or
    // Off.
    const DefaultTextCase cases[] = {
        {"fACutoff", "1.80 kHz"},
        {"fBCutoff", "640 Hz"},
        {"envFA", "12 ms"},
        {"envMD", "1.00 s"},
        {"osc2Detune", "+3.0 ct"},
        {"osc4Detune", "-3.0 ct"},
        {"lfo1Rate", "2.40 Hz"},
        {"eqMidQ", "Q 1.20"},
        {"spaceRtLow", "1.15 x"},
        {"volume", "-12.0 dB"},
        {"osc1KeyLo", "C-2"},
        {"osc1KeyHi", "G8"},
        {"sampleBandwidth", "19.2 kHz"},
        {"morphTime", "off"},
        {"blend", "A"},
        {"eqHpf", "off"},
        {"osc1FadeIn", "off"},
        {"spacePreDelay", "18 ms"},
        {"fAEnv", "+40 %"},
        {"pan", "C"},
        {"spaceDecay", "58 %"},
        {"osc1Oct", "16'"},
        {"spacePreset", "Luxe"},
        {"lfo1Div", "1/4"},
        {"seqOn", "Off"},
        {"oscReset", "On"},
    };
    for (const auto& c : cases)
        EXPECT_EQ (host.byId (c.id).getCurrentValueAsText(), juce::String (c.text)) << c.id;
}

TEST_F (ParameterLayout, FloatTextsComeFromTheirStyle)
{
    // getText takes a normalised value, so each plain value goes through convertTo0to1 first. This
    // reaches values other than the defaults.
    auto& cutoff = host.byId ("fACutoff");
    EXPECT_EQ (cutoff.getText (cutoff.convertTo0to1 (1000.0f), 0), juce::String ("1.00 kHz"));
    auto& attack = host.byId ("envAA");
    EXPECT_EQ (attack.getText (attack.convertTo0to1 (0.5f), 0), juce::String ("500 ms"));
    auto& panParam = host.byId ("samplePan");
    EXPECT_EQ (panParam.getText (panParam.convertTo0to1 (-100.0f), 0), juce::String ("L 100"));
}

struct TextCase
{
    ValueTextStyle style;
    float value;
    const char* text;
};

TEST (ParameterValueText, EveryStyle)
{
    using S = ValueTextStyle;
    // Pins the rounding edges of each style. In these cases halves go to the even neighbour: 2.5
    // gives 2 and 3.5 gives 4. Pan reads C up to 0.5 either side. Frequency switches to kHz at
    // 1000 on the unrounded value, so 999.5 reads 1000 Hz. Blend reads A below 1 and B from 99.5.
    // rumbleCut reads off below 20 and morphTime below 0.01. Time shows ms below 1 s. Note 60 is
    // C3, so 0 is C-2 and 127 is G8.
    const TextCase cases[] = {
        {S::percent, 50.0f, "50 %"},
        {S::percent, 0.0f, "0 %"},
        {S::percent, 2.5f, "2 %"},
        {S::percent, 3.5f, "4 %"},
        {S::signedPercent, 40.0f, "+40 %"},
        {S::signedPercent, 0.0f, "+0 %"},
        {S::signedPercent, -25.0f, "-25 %"},
        {S::decibels, -6.0f, "-6.0 dB"},
        {S::decibels, 0.0f, "0.0 dB"},
        {S::decibels, 24.0f, "24.0 dB"},
        {S::pan, -50.0f, "L 50"},
        {S::pan, 0.0f, "C"},
        {S::pan, -0.5f, "C"},
        {S::pan, 0.5f, "C"},
        {S::pan, 0.6f, "R 1"},
        {S::pan, 100.0f, "R 100"},
        {S::pan, -100.0f, "L 100"},
        {S::frequency, 640.0f, "640 Hz"},
        {S::frequency, 999.5f, "1000 Hz"},
        {S::frequency, 1000.0f, "1.00 kHz"},
        {S::frequency, 1800.0f, "1.80 kHz"},
        {S::frequency, 20000.0f, "20.00 kHz"},
        {S::frequency, 20.0f, "20 Hz"},
        {S::time, 0.012f, "12 ms"},
        {S::time, 0.5f, "500 ms"},
        {S::time, 1.0f, "1.00 s"},
        {S::time, 10.0f, "10.00 s"},
        {S::time, 0.001f, "1 ms"},
        {S::time, 0.0f, "0 ms"},
        {S::rate, 2.4f, "2.40 Hz"},
        {S::rate, 0.1f, "0.10 Hz"},
        {S::rate, 20.0f, "20.00 Hz"},
        {S::cents, 3.0f, "+3.0 ct"},
        {S::cents, -3.0f, "-3.0 ct"},
        {S::cents, 0.0f, "+0.0 ct"},
        {S::cents, -1.5f, "-1.5 ct"},
        {S::blend, 0.0f, "A"},
        {S::blend, 0.5f, "A"},
        {S::blend, 1.0f, "1 % B"},
        {S::blend, 50.0f, "50 % B"},
        {S::blend, 99.0f, "99 % B"},
        {S::blend, 99.5f, "B"},
        {S::blend, 100.0f, "B"},
        {S::rumbleCut, 0.0f, "off"},
        {S::rumbleCut, 19.0f, "off"},
        {S::rumbleCut, 20.0f, "20 Hz"},
        {S::rumbleCut, 120.0f, "120 Hz"},
        {S::quality, 1.2f, "Q 1.20"},
        {S::quality, 0.3f, "Q 0.30"},
        {S::milliseconds, 375.0f, "375 ms"},
        {S::milliseconds, 0.0f, "0 ms"},
        {S::multiplier, 1.15f, "1.15 x"},
        {S::multiplier, 0.25f, "0.25 x"},
        {S::morphTime, 0.0f, "off"},
        {S::morphTime, 0.005f, "off"},
        {S::morphTime, 0.01f, "10 ms"},
        {S::morphTime, 0.5f, "500 ms"},
        {S::morphTime, 3.0f, "3.00 s"},
        {S::morphTime, 30.0f, "30.00 s"},
        {S::kilohertz, 19.2f, "19.2 kHz"},
        {S::kilohertz, 3.0f, "3.0 kHz"},
        {S::noteName, 60.0f, "C3"},
        {S::noteName, 0.0f, "C-2"},
        {S::noteName, 127.0f, "G8"},
        {S::noteName, 61.0f, "C#3"},
        {S::noteName, 70.0f, "A#3"},
        {S::semitones, 0.0f, "off"},
        {S::semitones, 12.0f, "12 st"},
        {S::semitones, 36.0f, "36 st"},
    };
    for (const auto& c : cases)
        EXPECT_EQ (ulka::formatParameterValue (c.style, c.value), juce::String (c.text))
            << static_cast<int> (c.style) << " " << c.value;
}

struct LookupCase
{
    const char* id;
    int index;
};

TEST (ParameterLookup, FindsExactIdsOnly)
{
    // Lookup is exact and case-sensitive: changed case, a trailing space, a prefix, an empty
    // string or an ID outside the table all give -1.
    const LookupCase cases[] = {
        {"osc1On", 0},      {"osc3On", 21},     {"osc4Sync", 41}, {"chorusMode", 137}, {"delayDiv2", 176},
        {"morphTime", 184}, {"glideTime", 207}, {"OSC1ON", -1},   {"Osc1On", -1},      {"", -1},
        {"osc1On ", -1},    {"osc5On", -1},     {"osc1", -1},     {"Osc 1 on", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ (ulka::findParameterIndex (c.id), c.index) << '"' << c.id << '"';

    // Each ID in the table finds its own index back.
    for (int i = 0; i < kNumParameters; ++i)
        EXPECT_EQ (ulka::findParameterIndex (kParameterIds[i]), i);
}
} // namespace
