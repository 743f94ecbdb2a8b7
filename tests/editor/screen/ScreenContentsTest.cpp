// The screen's contents for every sub-page kind, read from a real processor's
// parameter tree: parameter cells, the source page's press cells, dimming,
// lock marks, the envelope values, the track page and the dispatch by kind.

#include "core/ParameterIndex.h"
#include "instrument/UlkaProcessor.h"
#include "editor/screen/CellDimming.h"
#include "editor/screen/ScreenContents.h"
#include "editor/panel/PageTable.h"

#include "SubPageLookup.h"

#include <gtest/gtest.h>

namespace
{
namespace param = ulka::param;

using ulka::test::subPage;

// Runs the screen builder against a real processor, so values and texts come from its actual
// parameter tree.
class ScreenContentsTest : public ::testing::Test
{
protected:
    // Takes a plain value, converts it to the normalised form and sets it with host notification.
    void setPlain (int index, float value)
    {
        auto* parameter = processor.parameters.getParameter (ulka::kParameterIds[index]);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    ulka::ScreenInputs inputs()
    {
        ulka::ScreenInputs in;
        // The readers capture this, so the inputs built here are valid only while the fixture
        // lives.
        in.parameters.readParameter = [this] (int i) { return ulka::readParameter (processor.parameters, i); };
        in.parameters.rawValue = [this] (int i) { return processor.getParameterValue (i); };
        in.parameters.lockedMask = lockedMask;
        return in;
    }

    UlkaProcessor processor;
    // Every parameter starts unlocked; tests mark entries before calling inputs().
    bool lockedMask[ulka::kNumParameters] = {};
};

TEST_F (ScreenContentsTest, ReadingAParameter)
{
    setPlain (param::osc1Level, 50.0f);
    auto* parameter = processor.parameters.getParameter ("osc1Level");
    const auto reading = ulka::readParameter (processor.parameters, param::osc1Level);
    EXPECT_TRUE (reading.exists);
    EXPECT_EQ (reading.text, parameter->getCurrentValueAsText());
    EXPECT_FLOAT_EQ (reading.normalised, parameter->getValue());

    // Negative, one-past-the-end and far-out indices all report a missing parameter instead of
    // indexing the ID table.
    for (const int index : {-1, ulka::kNumParameters, 100000})
        EXPECT_FALSE (ulka::readParameter (processor.parameters, index).exists) << index;
}

// Every OSC 1 cell has a parameter. Locking osc1Wave must mark that cell alone, and no cell there
// is dimmed.
TEST_F (ScreenContentsTest, PlainPageShowsParametersWithLockMarks)
{
    const auto& spec = subPage ("OSC 1");
    lockedMask[param::osc1Wave] = true;
    const auto contents = ulka::buildScreenContents (spec, inputs());
    for (int i = 0; i < 8; ++i)
    {
        SCOPED_TRACE (i);
        const auto& cell = contents.cells[(size_t)i];
        const int p = spec.cells[i].parameterIndex;
        auto* parameter = processor.parameters.getParameter (ulka::kParameterIds[p]);
        EXPECT_EQ (cell.caption, juce::String (spec.cells[i].caption));
        EXPECT_EQ (cell.valueText, parameter->getCurrentValueAsText());
        EXPECT_FLOAT_EQ (cell.barPosition, parameter->getValue());
        EXPECT_TRUE (cell.hasBar);
        EXPECT_FALSE (cell.inactive);
        EXPECT_EQ (cell.locked, p == param::osc1Wave);
        EXPECT_FALSE (cell.dimmed);
    }
    EXPECT_FALSE (contents.showsEnvelopes);
}

// On FM 1 - 2, cells 3 and 7 have no parameter and must come out blank and inactive. The SOURCE
// page instead fills its cells 6 and 7 with a press cell and a count of the seven source switches
// that are on.
TEST_F (ScreenContentsTest, CellsWithoutParameterAreBlankExceptOnTheSourcePage)
{
    const auto fm = ulka::buildScreenContents (subPage ("FM 1 - 2"), inputs());
    for (const int i : {3, 7})
    {
        EXPECT_TRUE (fm.cells[(size_t)i].inactive) << i;
        EXPECT_EQ (fm.cells[(size_t)i].valueText, juce::String()) << i;
        EXPECT_FALSE (fm.cells[(size_t)i].hasBar) << i;
    }

    struct Case
    {
        std::vector<int> on;
        const char* text;
        float bar;
    };
    const std::vector<int> switches{param::osc1On, param::osc2On, param::osc3On, param::osc4On,
                                    param::subOn,  param::h1On,   param::noiseOn};
    const Case cases[] = {
        {{}, "none", 0.0f}, {{param::osc1On, param::osc3On}, "2 on", 2.0f / 7.0f}, {switches, "7 on", 1.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        // The processor persists across cases, so all switches are reset before each case turns
        // its own on.
        for (const int s : switches)
            setPlain (s, 0.0f);
        for (const int s : c.on)
            setPlain (s, 1.0f);
        const auto source = ulka::buildScreenContents (subPage ("SOURCE"), inputs());
        EXPECT_EQ (source.cells[6].caption, juce::String ("CLEAN"));
        EXPECT_EQ (source.cells[6].valueText, juce::String ("press"));
        EXPECT_FALSE (source.cells[6].inactive || source.cells[6].hasBar);
        EXPECT_EQ (source.cells[7].caption, juce::String ("SOURCES"));
        EXPECT_EQ (source.cells[7].valueText, juce::String (c.text));
        EXPECT_FALSE (source.cells[7].inactive);
        EXPECT_TRUE (source.cells[7].hasBar);
        EXPECT_NEAR (source.cells[7].barPosition, c.bar, 1.0e-6f);
    }
}

// Each case sets one controlling value, such as a source's on switch, an LFO or delay sync, or the
// mod depth, and checks whether the cell it governs is dimmed. For the LFO 1 and delay cases
// shown, a rate or time is dimmed while sync is on, and a division while sync is off.
TEST_F (ScreenContentsTest, DimmingRules)
{
    struct Case
    {
        int index;
        int switchIndex;
        float switchValue;
        bool dimmed;
    };
    const Case cases[] = {
        {param::subOct, param::subOn, 0.0f, true},
        {param::subWave, param::subOn, 0.0f, true},
        {param::subLevel, param::subOn, 0.0f, true},
        {param::subPan, param::subOn, 1.0f, false},
        {param::h1Level, param::h1On, 0.0f, true},
        {param::h1Level, param::h1On, 1.0f, false},
        {param::noiseLevel, param::noiseOn, 0.0f, true},
        {param::noisePan, param::noiseOn, 1.0f, false},
        {param::lfo1Rate, param::lfo1Sync, 1.0f, true},
        {param::lfo1Rate, param::lfo1Sync, 0.0f, false},
        {param::lfo1Div, param::lfo1Sync, 0.0f, true},
        {param::lfo1Div, param::lfo1Sync, 1.0f, false},
        {param::lfo2Rate, param::lfo2Sync, 1.0f, false},
        {param::spaceModRate, param::spaceModDepth, 0.0f, true},
        {param::spaceModRate, param::spaceModDepth, 0.5f, false},
        {param::delayTime1, param::delaySync, 1.0f, true},
        {param::delayTime2, param::delaySync, 0.0f, false},
        {param::delayDiv1, param::delaySync, 0.0f, true},
        {param::delayDiv2, param::delaySync, 1.0f, false},
        {param::subOn, param::subOn, 0.0f, false},
    };
    for (const auto& c : cases)
    {
        // Every other raw value is 0, so only the switch under test differs between cases.
        std::vector<float> raw (ulka::kNumParameters, 0.0f);
        raw[(size_t)c.switchIndex] = c.switchValue;
        EXPECT_EQ (ulka::isCellDimmed (c.index, [&raw] (int i) { return raw[(size_t)i]; }), c.dimmed)
            << ulka::kParameterIds[c.index] << " with " << ulka::kParameterIds[c.switchIndex] << " " << c.switchValue;
    }
    // An empty reader means nothing can be looked up, and the cell is not dimmed.
    EXPECT_FALSE (ulka::isCellDimmed (param::subOct, {}));

    // Only the LFO 1 rate cell may dim once its sync is set.
    setPlain (param::lfo1Sync, 1.0f);
    const auto lfo = ulka::buildScreenContents (subPage ("LFO 1"), inputs());
    const auto& spec = subPage ("LFO 1");
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (lfo.cells[(size_t)i].dimmed, spec.cells[i].parameterIndex == param::lfo1Rate) << i;
}

// Cells 0..3 feed the first envelope's graph and cells 4..7 the second, both in their normalised
// form.
TEST_F (ScreenContentsTest, EnvelopePageCarriesTheGraphValues)
{
    const auto& spec = subPage ("ENV FILTER - AMP");
    const auto contents = ulka::buildScreenContents (spec, inputs());
    EXPECT_TRUE (contents.showsEnvelopes);
    EXPECT_EQ (contents.envelopeLabels[0], juce::String ("ENV FILTER"));
    EXPECT_EQ (contents.envelopeLabels[1], juce::String ("ENV AMP"));
    for (int i = 0; i < 8; ++i)
    {
        auto* parameter = processor.parameters.getParameter (ulka::kParameterIds[spec.cells[i].parameterIndex]);
        EXPECT_FLOAT_EQ (contents.envelopeValues[i / 4][i % 4], parameter->getValue()) << i;
    }
}

// Out-of-range track values should display at their bounds: length 500 as "128 st" with a full
// bar, and scale -3 as "1/8" with an empty bar. The lock on seqSwing should show on cell 1.
TEST_F (ScreenContentsTest, TrackPage)
{
    ulka::Track track;
    track.length = 500;
    track.scale = -3;
    track.active = 0;
    lockedMask[param::seqSwing] = true;
    setPlain (param::seqKeyFollow, 0.0f);
    auto in = inputs();
    in.track = ulka::trackFieldsOf (track, 11);
    const auto contents = ulka::buildScreenContents (subPage ("SEQUENCER"), in);
    const char* captions[] = {"SEQ", "SWING", "GATE", "KEYS", "LENGTH", "SCALE", "TRACK 8", "CLEAR"};
    const char* values[] = {nullptr, nullptr, nullptr, nullptr, "128 st", "1/8", "Off", "press"};
    // A bar of -1 means the position is not checked, and -2 means the cell should have no bar.
    const float bars[] = {-1, -1, -1, -1, 1.0f, 0.0f, 0.0f, -2};
    for (int i = 0; i < 8; ++i)
    {
        SCOPED_TRACE (i);
        const auto& cell = contents.cells[(size_t)i];
        EXPECT_EQ (cell.caption, juce::String (captions[i]));
        EXPECT_FALSE (cell.inactive);
        EXPECT_FALSE (cell.dimmed);
        EXPECT_EQ (cell.locked, i == 1);
        if (values[i] != nullptr)
        {
            EXPECT_EQ (cell.valueText, juce::String (values[i]));
        }
        if (bars[i] >= 0.0f)
        {
            EXPECT_FLOAT_EQ (cell.barPosition, bars[i]);
        }
        EXPECT_EQ (cell.hasBar, bars[i] != -2);
    }

    // Track length 16 gives a bar of (16 - 1) / 127, and a first field of 2 is captioned TRACK 3.
    ulka::TrackFields fields{2, 16, 2, true};
    const auto other = ulka::trackScreenCells (subPage ("SEQUENCER"), fields, in.parameters);
    EXPECT_EQ (other[4].valueText, juce::String ("16 st"));
    EXPECT_FLOAT_EQ (other[4].barPosition, 15.0f / 127.0f);
    EXPECT_EQ (other[5].valueText, juce::String ("1/32"));
    EXPECT_EQ (other[6].caption, juce::String ("TRACK 3"));
    EXPECT_EQ (other[6].valueText, juce::String ("On"));
}

// When every reading is missing, the four track-page parameter cells become inactive. The plain
// page's cell stays active but shows no text and no bar.
TEST_F (ScreenContentsTest, MissingParametersShowNothing)
{
    ulka::ScreenInputs in;
    in.parameters.readParameter = [] (int) { return ulka::ParameterReading{}; };
    const auto track = ulka::buildScreenContents (subPage ("SEQUENCER"), in);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_TRUE (track.cells[(size_t)i].inactive) << i;
        EXPECT_FALSE (track.cells[(size_t)i].hasBar) << i;
        EXPECT_EQ (track.cells[(size_t)i].valueText, juce::String()) << i;
    }
    const auto plain = ulka::buildScreenContents (subPage ("OSC 1"), in);
    EXPECT_FALSE (plain.cells[0].inactive);
    EXPECT_FALSE (plain.cells[0].hasBar);
    EXPECT_EQ (plain.cells[0].valueText, juce::String());
}

// Zone pages hold the selected zone to the two zones in the list, so 9 becomes 1 and shows as
// "2/2". The step and track pages pass 9 through unchanged. Step 3 shows as "4".
TEST_F (ScreenContentsTest, DispatchBySubPageKind)
{
    std::vector<ulka::SampleZone> zones (2);
    auto in = inputs();
    in.zones = &zones;
    in.selectedZone = 9;
    in.selectedStep = 3;
    in.step.noteTrig = 1;
    in.step.condition = 0x12;
    in.track = {4, 32, 1, true};

    struct Case
    {
        const char* title;
        int cell;
        const char* caption;
        const char* value;
        int selectedZone;
    };
    const Case cases[] = {
        {"STEP", 0, "STEP", "4", 9},
        {"STEP", 2, "VEL", "100", 9},
        {"STEP COND", 2, "EVERY", "1", 9},
        {"STEP RETRIG", 1, "RATE", "off", 9},
        {"SEQUENCER", 4, "LENGTH", "32 st", 9},
        {"WAVE", 3, "ZONE", "2/2", 1},
        {"KEY MAP", 0, "ZONE", "2/2", 1},
        {"ZONE VEL", 1, "VEL LO", "0", 1},
        {"ZONE 1 - 2", 0, "LO", nullptr, 9},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.title);
        const auto contents = ulka::buildScreenContents (subPage (c.title), in);
        EXPECT_EQ (contents.cells[(size_t)c.cell].caption, juce::String (c.caption));
        if (c.value != nullptr)
        {
            EXPECT_EQ (contents.cells[(size_t)c.cell].valueText, juce::String (c.value));
        }
        EXPECT_EQ (contents.selectedZone, c.selectedZone);
    }

    // STEP's cell 6 shows the glideTime parameter rather than a step field.
    const auto glide = ulka::buildScreenContents (subPage ("STEP"), in).cells[6];
    EXPECT_EQ (glide.valueText, processor.parameters.getParameter ("glideTime")->getCurrentValueAsText());
    EXPECT_TRUE (glide.hasBar);

    // Without a zone list WAVE reports zone 0, while KEY MAP keeps 9.
    in.zones = nullptr;
    EXPECT_EQ (ulka::buildScreenContents (subPage ("WAVE"), in).selectedZone, 0);
    EXPECT_EQ (ulka::buildScreenContents (subPage ("KEY MAP"), in).selectedZone, 9);
}
} // namespace
