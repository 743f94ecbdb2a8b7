// The screen's page table: every page and sub-page, and its cross-checks.

#include "core/ParameterTable.h"
#include "editor/panel/PageTable.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

namespace
{
using ulka::panel::pageTable;

// One sub-page written as "caption:id" cells separated by "|"; a cell without
// a parameter is its caption alone, an empty cell is "".
struct ExpectedSubPage
{
    const char* page;
    const char* title;
    // kind is compared as a plain integer with the sub-page's kind.
    int kind;
    const char* cells;
};

// The rows follow the table's own order, page by page and then sub-page by sub-page. Captions such
// as "FADE IN" are split across adjacent string literals, and the compiler joins them again.
const ExpectedSubPage kExpected[] = {
    {"SOUND", "OSC 1", 0,
     "ON:osc1On|WAVE:osc1Wave|OCT:osc1Oct|DET:osc1Detune|SHAPE:osc1Shape|LEVEL:osc1Level|PAN:osc1Pan|FM:osc1Fm"},
    {"SOUND", "OSC 2", 0,
     "ON:osc2On|WAVE:osc2Wave|OCT:osc2Oct|DET:osc2Detune|SHAPE:osc2Shape|LEVEL:osc2Level|PAN:osc2Pan|SYNC:osc2Sync"},
    {"SOUND", "OSC 3", 0,
     "ON:osc3On|WAVE:osc3Wave|OCT:osc3Oct|DET:osc3Detune|SHAPE:osc3Shape|LEVEL:osc3Level|PAN:osc3Pan|FM:osc3Fm"},
    {"SOUND", "OSC 4", 0,
     "ON:osc4On|WAVE:osc4Wave|OCT:osc4Oct|DET:osc4Detune|SHAPE:osc4Shape|LEVEL:osc4Level|PAN:osc4Pan|SYNC:osc4Sync"},
    {"SOUND", "FM 1 - 2", 0, "FM:osc1Fm|SRC:osc1FmSrc|RATIO:osc1Ratio||FM:osc2Fm|SRC:osc2FmSrc|RATIO:osc2Ratio|"},
    {"SOUND", "FM 3 - 4", 0, "FM:osc3Fm|SRC:osc3FmSrc|RATIO:osc3Ratio||FM:osc4Fm|SRC:osc4FmSrc|RATIO:osc4Ratio|"},
    {"SOUND", "ZONE 1 - 2", 3,
     "LO:osc1KeyLo|FADE IN:osc1FadeIn|HI:osc1KeyHi|FADE OUT:osc1FadeOut|LO:osc2KeyLo|FADE "
     "IN:osc2FadeIn|HI:osc2KeyHi|FADE OUT:osc2FadeOut"},
    {"SOUND", "ZONE 3 - 4", 3,
     "LO:osc3KeyLo|FADE IN:osc3FadeIn|HI:osc3KeyHi|FADE OUT:osc3FadeOut|LO:osc4KeyLo|FADE "
     "IN:osc4FadeIn|HI:osc4KeyHi|FADE OUT:osc4FadeOut"},
    {"SOUND", "SUB - H1", 0,
     "S-ON:subOn|S-OCT:subOct|S-WAVE:subWave|S-LVL:subLevel|S-PAN:subPan|H1-ON:h1On|H1-LVL:h1Level|RESET:oscReset"},
    {"SOUND", "NOISE", 0, "ON:noiseOn|LEVEL:noiseLevel|PAN:noisePan|||||"},
    {"SAMPLE", "SOURCE", 0,
     "ON:sampleOn|LEVEL:sampleLevel|PAN:samplePan|KEY:sampleKeyTrack|START:sampleStart|BW:sampleBandwidth|CLEAN|"
     "SOURCES"},
    {"SAMPLE", "WAVE", 2, "ROOT|LOOP|XFADE|ZONE|SLICES|BASE|REPLACE ALL|SLICE"},
    {"SAMPLE", "KEY MAP", 5, "ZONE|LO|HI|ROOT|GAIN|PAN|ADD|REMOVE"},
    {"SAMPLE", "ZONE VEL", 5, "ZONE|VEL LO|VEL HI|TUNE|||REPLACE|"},
    {"SHAPE", "FILTER A", 0,
     "MODE:fAMode|CUTOFF:fACutoff|RES:fARes|ENV:fAEnv|KEY:fAKey|LEVEL:fALevel|DRIVE:fADrive|BLEND:blend"},
    {"SHAPE", "FILTER B", 0,
     "MODE:fBMode|CUTOFF:fBCutoff|RES:fBRes|ENV:fBEnv|KEY:fBKey|LEVEL:fBLevel|DRIVE:fBDrive|ROUTE:blendMode"},
    {"SHAPE", "ENV FILTER - AMP", 1,
     "F-ATK:envFA|F-DEC:envFD|F-SUS:envFS|F-REL:envFR|A-ATK:envAA|A-DEC:envAD|A-SUS:envAS|A-REL:envAR"},
    {"SHAPE", "ENV 3", 0, "ATK:envMA|DEC:envMD|SUS:envMS|REL:envMR||||"},
    {"MOVE", "LFO 1", 0,
     "WAVE:lfo1Wave|RATE:lfo1Rate|SYNC:lfo1Sync|DIV:lfo1Div|DEPTH:lfo1Depth|DELAY:lfo1Delay|DEST:lfo1Dest|"},
    {"MOVE", "LFO 2", 0, "RATE:lfo2Rate|SYNC:lfo2Sync|DIV:lfo2Div|DEPTH:lfo2Depth|DEST:lfo2Dest|||"},
    {"MOVE", "MATRIX 1-2", 0, "SRC:mod1Src|DST:mod1Dst|AMT:mod1Amt||SRC:mod2Src|DST:mod2Dst|AMT:mod2Amt|"},
    {"MOVE", "MATRIX 3-4", 0, "SRC:mod3Src|DST:mod3Dst|AMT:mod3Amt||SRC:mod4Src|DST:mod4Dst|AMT:mod4Amt|"},
    {"MOVE", "MATRIX 5-6", 0, "SRC:mod5Src|DST:mod5Dst|AMT:mod5Amt||SRC:mod6Src|DST:mod6Dst|AMT:mod6Amt|"},
    {"MOVE", "MATRIX 7-8", 0, "SRC:mod7Src|DST:mod7Dst|AMT:mod7Amt||SRC:mod8Src|DST:mod8Dst|AMT:mod8Amt|"},
    {"MOVE", "MATRIX 9-10", 0, "SRC:mod9Src|DST:mod9Dst|AMT:mod9Amt||SRC:mod10Src|DST:mod10Dst|AMT:mod10Amt|"},
    {"MOVE", "MATRIX 11-12", 0, "SRC:mod11Src|DST:mod11Dst|AMT:mod11Amt||SRC:mod12Src|DST:mod12Dst|AMT:mod12Amt|"},
    {"PLAY", "PERFORM", 0,
     "VEL-AMP:velAmp|VEL-FLT:velFilter|AT-FLT:atFilter|AT-VIB:atVibrato|BEND:bendRange|MORPH:morphTime||"},
    {"PLAY", "MIX", 0, "PAN:pan|SPREAD:spread|ANALOG:analogue|CHORUS:chorusMode|VOLUME:volume|ACC:accuracy||"},
    {"PLAY", "SEQUENCER", 4, "SEQ:seqOn|SWING:seqSwing|GATE:seqGate|KEYS:seqKeyFollow|LENGTH|SCALE|TRACK|CLEAR"},
    {"PLAY", "STEP", 6, "STEP|NOTE|VEL|LENGTH|SLIDE|ACCENT|GLIDE:glideTime|CLEAR"},
    {"PLAY", "STEP COND", 6, "STEP|CHANCE|EVERY|OF|MICRO|||"},
    {"PLAY", "STEP RETRIG", 6, "STEP|RATE|HITS|DECAY||||"},
    {"FX", "EQ", 0,
     "ON:eqOn|HPF:eqHpf|LO-GAIN:eqLowGain|LO-FREQ:eqLowFreq|MID-GAIN:eqMidGain|MID-FREQ:eqMidFreq|MID-Q:eqMidQ|DRIVE:"
     "eqDrive"},
    {"FX", "EQ HIGH", 0, "HI-GAIN:eqHighGain|HI-FREQ:eqHighFreq||||||"},
    {"FX", "SPACE 1", 0,
     "ON:spaceOn|ROOM:spacePreset|DECAY:spaceDecay|PRE:spacePreDelay|SIZE:spaceSize|CHAR:spaceCharacter|LEVEL:"
     "spaceLevel|EARLY:spaceEarly"},
    {"FX", "SPACE 2", 0,
     "MOD:spaceModDepth|MOD-RT:spaceModRate|DETUNE:spaceDetune|LINK:spaceLink|LO-CUT:spaceLowCut|RT-LO:spaceRtLow|RT-"
     "HI:spaceRtHigh|VNTG:spaceVintage"},
    {"FX", "DELAY 1", 0,
     "MODE:delayMode|SYNC:delaySync|DIV1:delayDiv1|DIV2:delayDiv2|FB1:delayFeedback1|FB2:delayFeedback2|PP:"
     "delayPingPong|MIX:delayMix"},
    {"FX", "DELAY 2", 0, "TONE:delayTone|TIME1:delayTime1|TIME2:delayTime2|||||"},
    {"FX", "FX MIX", 0,
     "WET:fxWet|ROUTE:fxRouting|SPACE:spaceLevel|DLY MIX:delayMix|EARLY:spaceEarly|SPACE ON:spaceOn|DLY:delayMode|"},
};

// describe rebuilds the expected string format from a sub-page: eight cells joined by "|", each a
// caption followed by ":id" only when the parameter index is zero or above.
std::string describe (const ulka::panel::SubPageSpec& sub)
{
    std::string s;
    for (int i = 0; i < 8; ++i)
    {
        if (i > 0)
            s += "|";
        s += sub.cells[i].caption;
        const int index = sub.cells[i].parameterIndex;
        if (index >= 0)
            s += std::string (":") + (index < ulka::kNumParameters ? ulka::kParameterIds[index] : "?");
    }
    return s;
}

TEST (PageTable, EveryPageAndSubPage)
{
    const auto& table = pageTable();
    size_t row = 0;
    for (const auto& page : table)
        for (const auto& sub : page.subPages)
        {
            // This check comes before indexing kExpected, so a table longer than expected stops
            // here instead of reading past the array. The check after the loop catches a table
            // that is shorter.
            ASSERT_LT (row, std::size (kExpected));
            const auto& expected = kExpected[row++];
            EXPECT_STREQ (page.title, expected.page);
            EXPECT_STREQ (sub.title, expected.title);
            EXPECT_EQ (sub.kind, expected.kind) << expected.title;
            EXPECT_EQ (describe (sub), expected.cells) << expected.title;
        }
    EXPECT_EQ (row, std::size (kExpected));
}

TEST (PageTable, PageOrderAndSizes)
{
    const auto& table = pageTable();
    const struct
    {
        const char* title;
        size_t size;
    } pages[] = {{"SOUND", 10}, {"SAMPLE", 4}, {"SHAPE", 4}, {"MOVE", 8}, {"PLAY", 6}, {"FX", 7}};
    ASSERT_EQ (table.size(), std::size (pages));
    for (size_t i = 0; i < table.size(); ++i)
    {
        EXPECT_STREQ (table[i].title, pages[i].title);
        EXPECT_EQ (table[i].subPages.size(), pages[i].size) << pages[i].title;
    }
}

TEST (PageTable, IsBuiltOnceAndShared)
{
    // Both calls must return the same address, which shows pageTable hands back one shared table
    // rather than building it again on each call.
    EXPECT_EQ (&pageTable(), &pageTable());
    // The titles are const char*, so this compares pointers. Index 3 is the MOVE page and sub-page
    // 2 is MATRIX 1-2.
    EXPECT_EQ (pageTable()[3].subPages[2].title, pageTable()[3].subPages[2].title);
}

TEST (PageTable, MatrixCellsFollowTheSlotBlocks)
{
    const auto& move = pageTable()[3];
    for (int m = 0; m < 6; ++m)
    {
        const auto& sub = move.subPages[(size_t)(2 + m)];
        // Each MOVE matrix sub-page m takes six consecutive parameter indices from 98 + 6m, with
        // cells 3 and 7 empty. For example, m = 1 (MATRIX 3-4) expects 104, 105, 106, -1, 107,
        // 108, 109, -1.
        const int expected[8] = {98 + 6 * m, 99 + 6 * m, 100 + 6 * m, -1, 101 + 6 * m, 102 + 6 * m, 103 + 6 * m, -1};
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ (sub.cells[i].parameterIndex, expected[i]) << sub.title << " cell " << i;
    }
}

TEST (PageTable, CaptionedCellsWithoutParameterOnlyOnSpecialSubPages)
{
    for (const auto& page : pageTable())
        for (const auto& sub : page.subPages)
        {
            const bool special =
                sub.kind == 2 || sub.kind == 4 || sub.kind == 5 || sub.kind == 6 || std::string (sub.title) == "SOURCE";
            if (special)
                continue;
            for (const auto& cell : sub.cells)
            {
                if (cell.parameterIndex < 0)
                {
                    // On every other sub-page, a cell with no parameter must be fully empty, so no
                    // caption may appear without a value behind it.
                    EXPECT_STREQ (cell.caption, "") << sub.title;
                }
            }
        }
}
} // namespace
