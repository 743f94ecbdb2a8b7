/*
 * Builds the table of screen pages once, from readable lists of captions and parameter IDs, and
 * resolves each ID to its position in the parameter table. Each page function writes its sub-pages
 * as SubPageEntry literals. makePage turns them into a PageSpec through makeSubPage, and
 * buildPageTable puts the six pages in screen order. pageTable keeps the result in a
 * function-local static, so the lookups run on first use and every later caller gets the same
 * vector. The order of sub-pages, and of cells inside each one, is the order the screen shows.
 */
#include "editor/panel/PageTable.h"

#include "core/ParameterLookup.h"

#include <juce_core/juce_core.h>

namespace ulka::panel
{
namespace
{
// One cell as written in the lists below: caption and parameter ID (null for
// none).
struct CellEntry
{
    const char* caption;
    // The parameter ID to look up. A null ID gives index -1, which covers both empty cells and
    // captioned cells with no parameter, such as CLEAN or LOOP.
    const char* parameterId;
};

// One sub-page as written: exactly eight cells in row order, then a kind number that matches
// SubPageKind.
struct SubPageEntry
{
    const char* title;
    CellEntry cells[8];
    // Written as a plain number: 0 plain, 1 envelopes, 2 sample wave, 3 oscillator zones, 4
    // sequencer track, 5 zone map, 6 step.
    int kind;
};

// Filler for unused cells; after makeSubPage it becomes an empty caption with index -1.
constexpr CellEntry none{"", nullptr};

SubPageSpec makeSubPage (const SubPageEntry& entry)
{
    SubPageSpec spec{entry.title, {}, entry.kind};
    for (int i = 0; i < 8; ++i)
    {
        const auto& cell = entry.cells[i];
        // Looking up by name ties each cell to its parameter wherever that parameter sits in the
        // parameter table; a null ID skips the lookup and stores -1.
        const int index = cell.parameterId != nullptr ? findParameterIndex (cell.parameterId) : -1;
        // In debug builds this assertion catches an ID the lookup cannot find. A release build
        // goes on and stores the returned index unchecked.
        jassert (cell.parameterId == nullptr || index >= 0);
        // The caption pointer is copied as it is; every caption in these lists is a string
        // literal, so it lives as long as the table.
        spec.cells[i] = {cell.caption, index};
    }
    return spec;
}

PageSpec makePage (const char* title, std::initializer_list<SubPageEntry> entries)
{
    // Sub-pages keep the order of the list, which is the order the screen steps through them.
    PageSpec page{title, {}};
    for (const auto& entry : entries)
        page.subPages.push_back (makeSubPage (entry));
    return page;
}

PageSpec soundPage()
{
    // Cells are read in rows, so OSC 1 puts ON, WAVE, OCT and DET on the top row and SHAPE, LEVEL,
    // PAN and FM below. The FM and ZONE sub-pages give the first oscillator the top row and the
    // second the bottom row, and none pads each FM row to four cells. One parameter may sit on
    // several sub-pages, as osc1Fm does on OSC 1 and FM 1 - 2, and nothing here checks for
    // repeats.
    return makePage (
        "SOUND", {
                     {"OSC 1",
                      {{"ON", "osc1On"},
                       {"WAVE", "osc1Wave"},
                       {"OCT", "osc1Oct"},
                       {"DET", "osc1Detune"},
                       {"SHAPE", "osc1Shape"},
                       {"LEVEL", "osc1Level"},
                       {"PAN", "osc1Pan"},
                       {"FM", "osc1Fm"}},
                      0},
                     {"OSC 2",
                      {{"ON", "osc2On"},
                       {"WAVE", "osc2Wave"},
                       {"OCT", "osc2Oct"},
                       {"DET", "osc2Detune"},
                       {"SHAPE", "osc2Shape"},
                       {"LEVEL", "osc2Level"},
                       {"PAN", "osc2Pan"},
                       {"SYNC", "osc2Sync"}},
                      0},
                     {"OSC 3",
                      {{"ON", "osc3On"},
                       {"WAVE", "osc3Wave"},
                       {"OCT", "osc3Oct"},
                       {"DET", "osc3Detune"},
                       {"SHAPE", "osc3Shape"},
                       {"LEVEL", "osc3Level"},
                       {"PAN", "osc3Pan"},
                       {"FM", "osc3Fm"}},
                      0},
                     {"OSC 4",
                      {{"ON", "osc4On"},
                       {"WAVE", "osc4Wave"},
                       {"OCT", "osc4Oct"},
                       {"DET", "osc4Detune"},
                       {"SHAPE", "osc4Shape"},
                       {"LEVEL", "osc4Level"},
                       {"PAN", "osc4Pan"},
                       {"SYNC", "osc4Sync"}},
                      0},
                     {"FM 1 - 2",
                      {{"FM", "osc1Fm"},
                       {"SRC", "osc1FmSrc"},
                       {"RATIO", "osc1Ratio"},
                       none,
                       {"FM", "osc2Fm"},
                       {"SRC", "osc2FmSrc"},
                       {"RATIO", "osc2Ratio"},
                       none},
                      0},
                     {"FM 3 - 4",
                      {{"FM", "osc3Fm"},
                       {"SRC", "osc3FmSrc"},
                       {"RATIO", "osc3Ratio"},
                       none,
                       {"FM", "osc4Fm"},
                       {"SRC", "osc4FmSrc"},
                       {"RATIO", "osc4Ratio"},
                       none},
                      0},
                     {"ZONE 1 - 2",
                      {{"LO", "osc1KeyLo"},
                       {"FADE IN", "osc1FadeIn"},
                       {"HI", "osc1KeyHi"},
                       {"FADE OUT", "osc1FadeOut"},
                       {"LO", "osc2KeyLo"},
                       {"FADE IN", "osc2FadeIn"},
                       {"HI", "osc2KeyHi"},
                       {"FADE OUT", "osc2FadeOut"}},
                      3},
                     {"ZONE 3 - 4",
                      {{"LO", "osc3KeyLo"},
                       {"FADE IN", "osc3FadeIn"},
                       {"HI", "osc3KeyHi"},
                       {"FADE OUT", "osc3FadeOut"},
                       {"LO", "osc4KeyLo"},
                       {"FADE IN", "osc4FadeIn"},
                       {"HI", "osc4KeyHi"},
                       {"FADE OUT", "osc4FadeOut"}},
                      3},
                     {"SUB - H1",
                      {{"S-ON", "subOn"},
                       {"S-OCT", "subOct"},
                       {"S-WAVE", "subWave"},
                       {"S-LVL", "subLevel"},
                       {"S-PAN", "subPan"},
                       {"H1-ON", "h1On"},
                       {"H1-LVL", "h1Level"},
                       {"RESET", "oscReset"}},
                      0},
                     {"NOISE",
                      {{"ON", "noiseOn"}, {"LEVEL", "noiseLevel"}, {"PAN", "noisePan"}, none, none, none, none, none},
                      0},
                 });
}

PageSpec samplePage()
{
    // Only the first six SOURCE cells name parameters. Every other captioned cell here has a null
    // ID, so it reaches the screen with index -1, and only its caption, its position and the
    // sub-page kind set it apart: 2 for WAVE, 5 for KEY MAP and ZONE VEL.
    return makePage ("SAMPLE", {
                                   {"SOURCE",
                                    {{"ON", "sampleOn"},
                                     {"LEVEL", "sampleLevel"},
                                     {"PAN", "samplePan"},
                                     {"KEY", "sampleKeyTrack"},
                                     {"START", "sampleStart"},
                                     {"BW", "sampleBandwidth"},
                                     {"CLEAN", nullptr},
                                     {"SOURCES", nullptr}},
                                    0},
                                   {"WAVE",
                                    {{"ROOT", nullptr},
                                     {"LOOP", nullptr},
                                     {"XFADE", nullptr},
                                     {"ZONE", nullptr},
                                     {"SLICES", nullptr},
                                     {"BASE", nullptr},
                                     {"REPLACE ALL", nullptr},
                                     {"SLICE", nullptr}},
                                    2},
                                   {"KEY MAP",
                                    {{"ZONE", nullptr},
                                     {"LO", nullptr},
                                     {"HI", nullptr},
                                     {"ROOT", nullptr},
                                     {"GAIN", nullptr},
                                     {"PAN", nullptr},
                                     {"ADD", nullptr},
                                     {"REMOVE", nullptr}},
                                    5},
                                   {"ZONE VEL",
                                    {{"ZONE", nullptr},
                                     {"VEL LO", nullptr},
                                     {"VEL HI", nullptr},
                                     {"TUNE", nullptr},
                                     none,
                                     none,
                                     {"REPLACE", nullptr},
                                     none},
                                    5},
                               });
}

PageSpec shapePage()
{
    // ENV FILTER - AMP is kind 1. Its top row holds the filter envelope's attack, decay, sustain
    // and release, and its bottom row the amp envelope's, which is the cell order 4 * row + column
    // that Screen::paintEnvelopes uses.
    return makePage (
        "SHAPE", {
                     {"FILTER A",
                      {{"MODE", "fAMode"},
                       {"CUTOFF", "fACutoff"},
                       {"RES", "fARes"},
                       {"ENV", "fAEnv"},
                       {"KEY", "fAKey"},
                       {"LEVEL", "fALevel"},
                       {"DRIVE", "fADrive"},
                       {"BLEND", "blend"}},
                      0},
                     {"FILTER B",
                      {{"MODE", "fBMode"},
                       {"CUTOFF", "fBCutoff"},
                       {"RES", "fBRes"},
                       {"ENV", "fBEnv"},
                       {"KEY", "fBKey"},
                       {"LEVEL", "fBLevel"},
                       {"DRIVE", "fBDrive"},
                       {"ROUTE", "blendMode"}},
                      0},
                     {"ENV FILTER - AMP",
                      {{"F-ATK", "envFA"},
                       {"F-DEC", "envFD"},
                       {"F-SUS", "envFS"},
                       {"F-REL", "envFR"},
                       {"A-ATK", "envAA"},
                       {"A-DEC", "envAD"},
                       {"A-SUS", "envAS"},
                       {"A-REL", "envAR"}},
                      1},
                     {"ENV 3",
                      {{"ATK", "envMA"}, {"DEC", "envMD"}, {"SUS", "envMS"}, {"REL", "envMR"}, none, none, none, none},
                      0},
                 });
}

PageSpec movePage()
{
    // Only the two LFO sub-pages go through makePage; the matrix sub-pages are appended after it,
    // with their indices written directly.
    auto page = makePage ("MOVE", {
                                      {"LFO 1",
                                       {{"WAVE", "lfo1Wave"},
                                        {"RATE", "lfo1Rate"},
                                        {"SYNC", "lfo1Sync"},
                                        {"DIV", "lfo1Div"},
                                        {"DEPTH", "lfo1Depth"},
                                        {"DELAY", "lfo1Delay"},
                                        {"DEST", "lfo1Dest"},
                                        none},
                                       0},
                                      {"LFO 2",
                                       {{"RATE", "lfo2Rate"},
                                        {"SYNC", "lfo2Sync"},
                                        {"DIV", "lfo2Div"},
                                        {"DEPTH", "lfo2Depth"},
                                        {"DEST", "lfo2Dest"},
                                        none,
                                        none,
                                        none},
                                       0},
                                  });

    // The twelve matrix slots, two per sub-page; each slot is source,
    // destination and amount, six parameters apart per sub-page.
    static const juce::String titles[6] = {"MATRIX 1-2", "MATRIX 3-4",  "MATRIX 5-6",
                                           "MATRIX 7-8", "MATRIX 9-10", "MATRIX 11-12"};
    for (int m = 0; m < 6; ++m)
    {
        // base steps through the parameter table six at a time: m = 0 gives indices 98 to 103, and
        // m = 5 gives 128 to 133. These indices skip findParameterIndex and its assertion, so they
        // rely on the parameter table keeping that block at those positions.
        const int base = 98 + 6 * m;
        // The titles array is static, so the String that owns each raw UTF-8 pointer lives as long
        // as the table. Each {"", -1} entry matches what none produces.
        page.subPages.push_back ({titles[m].toRawUTF8(),
                                  {{"SRC", base},
                                   {"DST", base + 1},
                                   {"AMT", base + 2},
                                   {"", -1},
                                   {"SRC", base + 3},
                                   {"DST", base + 4},
                                   {"AMT", base + 5},
                                   {"", -1}},
                                  0});
    }
    return page;
}

PageSpec playPage()
{
    // SEQUENCER is kind 4, and STEP, STEP COND and STEP RETRIG are kind 6. Most of their cells
    // have no parameter, apart from the four sequencer switches and GLIDE, which maps to
    // glideTime.
    return makePage (
        "PLAY",
        {
            {"PERFORM",
             {{"VEL-AMP", "velAmp"},
              {"VEL-FLT", "velFilter"},
              {"AT-FLT", "atFilter"},
              {"AT-VIB", "atVibrato"},
              {"BEND", "bendRange"},
              {"MORPH", "morphTime"},
              none,
              none},
             0},
            {"MIX",
             {{"PAN", "pan"},
              {"SPREAD", "spread"},
              {"ANALOG", "analogue"},
              {"CHORUS", "chorusMode"},
              {"VOLUME", "volume"},
              {"ACC", "accuracy"},
              none,
              none},
             0},
            {"SEQUENCER",
             {{"SEQ", "seqOn"},
              {"SWING", "seqSwing"},
              {"GATE", "seqGate"},
              {"KEYS", "seqKeyFollow"},
              {"LENGTH", nullptr},
              {"SCALE", nullptr},
              {"TRACK", nullptr},
              {"CLEAR", nullptr}},
             4},
            {"STEP",
             {{"STEP", nullptr},
              {"NOTE", nullptr},
              {"VEL", nullptr},
              {"LENGTH", nullptr},
              {"SLIDE", nullptr},
              {"ACCENT", nullptr},
              {"GLIDE", "glideTime"},
              {"CLEAR", nullptr}},
             6},
            {"STEP COND",
             {{"STEP", nullptr},
              {"CHANCE", nullptr},
              {"EVERY", nullptr},
              {"OF", nullptr},
              {"MICRO", nullptr},
              none,
              none,
              none},
             6},
            {"STEP RETRIG",
             {{"STEP", nullptr}, {"RATE", nullptr}, {"HITS", nullptr}, {"DECAY", nullptr}, none, none, none, none},
             6},
        });
}

PageSpec fxPage()
{
    // FX MIX repeats parameters that already sit on SPACE 1 and DELAY 1 (spaceLevel, delayMix,
    // spaceEarly, spaceOn, delayMode), so the same parameter index appears on two sub-pages.
    return makePage (
        "FX",
        {
            {"EQ",
             {{"ON", "eqOn"},
              {"HPF", "eqHpf"},
              {"LO-GAIN", "eqLowGain"},
              {"LO-FREQ", "eqLowFreq"},
              {"MID-GAIN", "eqMidGain"},
              {"MID-FREQ", "eqMidFreq"},
              {"MID-Q", "eqMidQ"},
              {"DRIVE", "eqDrive"}},
             0},
            {"EQ HIGH", {{"HI-GAIN", "eqHighGain"}, {"HI-FREQ", "eqHighFreq"}, none, none, none, none, none, none}, 0},
            {"SPACE 1",
             {{"ON", "spaceOn"},
              {"ROOM", "spacePreset"},
              {"DECAY", "spaceDecay"},
              {"PRE", "spacePreDelay"},
              {"SIZE", "spaceSize"},
              {"CHAR", "spaceCharacter"},
              {"LEVEL", "spaceLevel"},
              {"EARLY", "spaceEarly"}},
             0},
            {"SPACE 2",
             {{"MOD", "spaceModDepth"},
              {"MOD-RT", "spaceModRate"},
              {"DETUNE", "spaceDetune"},
              {"LINK", "spaceLink"},
              {"LO-CUT", "spaceLowCut"},
              {"RT-LO", "spaceRtLow"},
              {"RT-HI", "spaceRtHigh"},
              {"VNTG", "spaceVintage"}},
             0},
            {"DELAY 1",
             {{"MODE", "delayMode"},
              {"SYNC", "delaySync"},
              {"DIV1", "delayDiv1"},
              {"DIV2", "delayDiv2"},
              {"FB1", "delayFeedback1"},
              {"FB2", "delayFeedback2"},
              {"PP", "delayPingPong"},
              {"MIX", "delayMix"}},
             0},
            {"DELAY 2",
             {{"TONE", "delayTone"}, {"TIME1", "delayTime1"}, {"TIME2", "delayTime2"}, none, none, none, none, none},
             0},
            {"FX MIX",
             {{"WET", "fxWet"},
              {"ROUTE", "fxRouting"},
              {"SPACE", "spaceLevel"},
              {"DLY MIX", "delayMix"},
              {"EARLY", "spaceEarly"},
              {"SPACE ON", "spaceOn"},
              {"DLY", "delayMode"},
              none},
             0},
        });
}
} // namespace

std::vector<PageSpec> buildPageTable()
{
    // The push order is the page order: index 0 is SOUND and index 5 is FX.
    std::vector<PageSpec> table;
    table.push_back (soundPage());
    table.push_back (samplePage());
    table.push_back (shapePage());
    table.push_back (movePage());
    table.push_back (playPage());
    table.push_back (fxPage());
    return table;
}

const std::vector<PageSpec>& pageTable()
{
    // A function-local static is initialised once, on the first call, and C++ makes that
    // initialisation thread-safe; later calls return the same vector without rebuilding it.
    static const std::vector<PageSpec> table = buildPageTable();
    return table;
}
} // namespace ulka::panel
