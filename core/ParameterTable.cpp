// The constant parameter tables: IDs, display names and the spec of every
// parameter, all in index order. The spec table is built at compile time so
// that it can be read from any thread without initialisation concerns.

#include "core/ParameterTable.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

namespace ulka
{
// The array position is the parameter index. ParameterLayout pairs kParameterIds[i] with
// kParameterNames[i] and the spec of index i, and the constants in CoreParameterIndices name
// positions here, so inserting or reordering an entry shifts all of them. The ID is also what
// findParameterIndex matches, case-sensitively.
const char* const kParameterIds[kNumParameters] = {
    "osc1On",          // 0
    "osc1Wave",        // 1
    "osc1Oct",         // 2
    "osc1Detune",      // 3
    "osc1Shape",       // 4
    "osc1Level",       // 5
    "osc1Pan",         // 6
    "osc1Fm",          // 7
    "osc1FmSrc",       // 8
    "osc1Ratio",       // 9
    "osc2On",          // 10
    "osc2Wave",        // 11
    "osc2Oct",         // 12
    "osc2Detune",      // 13
    "osc2Shape",       // 14
    "osc2Level",       // 15
    "osc2Pan",         // 16
    "osc2Fm",          // 17
    "osc2FmSrc",       // 18
    "osc2Ratio",       // 19
    "osc2Sync",        // 20
    "osc3On",          // 21
    "osc3Wave",        // 22
    "osc3Oct",         // 23
    "osc3Detune",      // 24
    "osc3Shape",       // 25
    "osc3Level",       // 26
    "osc3Pan",         // 27
    "osc3Fm",          // 28
    "osc3FmSrc",       // 29
    "osc3Ratio",       // 30
    "osc4On",          // 31
    "osc4Wave",        // 32
    "osc4Oct",         // 33
    "osc4Detune",      // 34
    "osc4Shape",       // 35
    "osc4Level",       // 36
    "osc4Pan",         // 37
    "osc4Fm",          // 38
    "osc4FmSrc",       // 39
    "osc4Ratio",       // 40
    "osc4Sync",        // 41
    "subOn",           // 42
    "subOct",          // 43
    "subWave",         // 44
    "subLevel",        // 45
    "subPan",          // 46
    "h1On",            // 47
    "h1Level",         // 48
    "noiseOn",         // 49
    "noiseLevel",      // 50
    "noisePan",        // 51
    "oscReset",        // 52
    "fAMode",          // 53
    "fACutoff",        // 54
    "fARes",           // 55
    "fAEnv",           // 56
    "fAKey",           // 57
    "fALevel",         // 58
    "fADrive",         // 59
    "fBMode",          // 60
    "fBCutoff",        // 61
    "fBRes",           // 62
    "fBEnv",           // 63
    "fBKey",           // 64
    "fBLevel",         // 65
    "fBDrive",         // 66
    "blend",           // 67
    "blendMode",       // 68
    "envFA",           // 69
    "envFD",           // 70
    "envFS",           // 71
    "envFR",           // 72
    "envAA",           // 73
    "envAD",           // 74
    "envAS",           // 75
    "envAR",           // 76
    "envMA",           // 77
    "envMD",           // 78
    "envMS",           // 79
    "envMR",           // 80
    "velAmp",          // 81
    "velFilter",       // 82
    "atFilter",        // 83
    "atVibrato",       // 84
    "bendRange",       // 85
    "lfo1Wave",        // 86
    "lfo1Rate",        // 87
    "lfo1Sync",        // 88
    "lfo1Div",         // 89
    "lfo1Depth",       // 90
    "lfo1Delay",       // 91
    "lfo1Dest",        // 92
    "lfo2Rate",        // 93
    "lfo2Sync",        // 94
    "lfo2Div",         // 95
    "lfo2Depth",       // 96
    "lfo2Dest",        // 97
    "mod1Src",         // 98
    "mod1Dst",         // 99
    "mod1Amt",         // 100
    "mod2Src",         // 101
    "mod2Dst",         // 102
    "mod2Amt",         // 103
    "mod3Src",         // 104
    "mod3Dst",         // 105
    "mod3Amt",         // 106
    "mod4Src",         // 107
    "mod4Dst",         // 108
    "mod4Amt",         // 109
    "mod5Src",         // 110
    "mod5Dst",         // 111
    "mod5Amt",         // 112
    "mod6Src",         // 113
    "mod6Dst",         // 114
    "mod6Amt",         // 115
    "mod7Src",         // 116
    "mod7Dst",         // 117
    "mod7Amt",         // 118
    "mod8Src",         // 119
    "mod8Dst",         // 120
    "mod8Amt",         // 121
    "mod9Src",         // 122
    "mod9Dst",         // 123
    "mod9Amt",         // 124
    "mod10Src",        // 125
    "mod10Dst",        // 126
    "mod10Amt",        // 127
    "mod11Src",        // 128
    "mod11Dst",        // 129
    "mod11Amt",        // 130
    "mod12Src",        // 131
    "mod12Dst",        // 132
    "mod12Amt",        // 133
    "pan",             // 134
    "spread",          // 135
    "analogue",        // 136
    "chorusMode",      // 137
    "eqOn",            // 138
    "eqHpf",           // 139
    "eqLowGain",       // 140
    "eqLowFreq",       // 141
    "eqMidGain",       // 142
    "eqMidFreq",       // 143
    "eqMidQ",          // 144
    "eqHighGain",      // 145
    "eqHighFreq",      // 146
    "eqDrive",         // 147
    "spaceOn",         // 148
    "spacePreset",     // 149
    "spaceDecay",      // 150
    "spacePreDelay",   // 151
    "spaceSize",       // 152
    "spaceCharacter",  // 153
    "spaceLevel",      // 154
    "spaceEarly",      // 155
    "spaceModDepth",   // 156
    "spaceModRate",    // 157
    "spaceDetune",     // 158
    "spaceLink",       // 159
    "spaceLowCut",     // 160
    "spaceRtLow",      // 161
    "spaceRtHigh",     // 162
    "spaceVintage",    // 163
    "delayMode",       // 164
    "delayTime1",      // 165
    "delayTime2",      // 166
    "delaySync",       // 167
    "delayFeedback1",  // 168
    "delayFeedback2",  // 169
    "delayPingPong",   // 170
    "delayMix",        // 171
    "fxRouting",       // 172
    "fxWet",           // 173
    "delayTone",       // 174
    "delayDiv1",       // 175
    "delayDiv2",       // 176
    "seqOn",           // 177
    "seqSwing",        // 178
    "seqGate",         // 179
    "seqTrack",        // 180
    "seqKeyFollow",    // 181
    "volume",          // 182
    "accuracy",        // 183
    "morphTime",       // 184
    "sampleOn",        // 185
    "sampleLevel",     // 186
    "samplePan",       // 187
    "sampleKeyTrack",  // 188
    "sampleStart",     // 189
    "sampleBandwidth", // 190
    "osc1KeyLo",       // 191
    "osc1KeyHi",       // 192
    "osc1FadeIn",      // 193
    "osc1FadeOut",     // 194
    "osc2KeyLo",       // 195
    "osc2KeyHi",       // 196
    "osc2FadeIn",      // 197
    "osc2FadeOut",     // 198
    "osc3KeyLo",       // 199
    "osc3KeyHi",       // 200
    "osc3FadeIn",      // 201
    "osc3FadeOut",     // 202
    "osc4KeyLo",       // 203
    "osc4KeyHi",       // 204
    "osc4FadeIn",      // 205
    "osc4FadeOut",     // 206
    "glideTime",       // 207
};

// Display names in the same index order as the IDs; the layout passes name i as the host-visible
// name of parameter i.
const char* const kParameterNames[kNumParameters] = {
    "Osc 1 on",                // 0
    "Osc 1 wave",              // 1
    "Osc 1 octave",            // 2
    "Osc 1 detune",            // 3
    "Osc 1 shape",             // 4
    "Osc 1 level",             // 5
    "Osc 1 pan",               // 6
    "Osc 1 FM",                // 7
    "Osc 1 FM source",         // 8
    "Osc 1 ratio",             // 9
    "Osc 2 on",                // 10
    "Osc 2 wave",              // 11
    "Osc 2 octave",            // 12
    "Osc 2 detune",            // 13
    "Osc 2 shape",             // 14
    "Osc 2 level",             // 15
    "Osc 2 pan",               // 16
    "Osc 2 FM",                // 17
    "Osc 2 FM source",         // 18
    "Osc 2 ratio",             // 19
    "Osc 2 sync",              // 20
    "Osc 3 on",                // 21
    "Osc 3 wave",              // 22
    "Osc 3 octave",            // 23
    "Osc 3 detune",            // 24
    "Osc 3 shape",             // 25
    "Osc 3 level",             // 26
    "Osc 3 pan",               // 27
    "Osc 3 FM",                // 28
    "Osc 3 FM source",         // 29
    "Osc 3 ratio",             // 30
    "Osc 4 on",                // 31
    "Osc 4 wave",              // 32
    "Osc 4 octave",            // 33
    "Osc 4 detune",            // 34
    "Osc 4 shape",             // 35
    "Osc 4 level",             // 36
    "Osc 4 pan",               // 37
    "Osc 4 FM",                // 38
    "Osc 4 FM source",         // 39
    "Osc 4 ratio",             // 40
    "Osc 4 sync",              // 41
    "Sub on",                  // 42
    "Sub octave",              // 43
    "Sub wave",                // 44
    "Sub level",               // 45
    "Sub pan",                 // 46
    "H1 on",                   // 47
    "H1 level",                // 48
    "Noise on",                // 49
    "Noise level",             // 50
    "Noise pan",               // 51
    "Osc reset on key",        // 52
    "Filter A mode",           // 53
    "Filter A cutoff",         // 54
    "Filter A resonance",      // 55
    "Filter A env amount",     // 56
    "Filter A key track",      // 57
    "Filter A level",          // 58
    "Filter A drive",          // 59
    "Filter B mode",           // 60
    "Filter B cutoff",         // 61
    "Filter B resonance",      // 62
    "Filter B env amount",     // 63
    "Filter B key track",      // 64
    "Filter B level",          // 65
    "Filter B drive",          // 66
    "Blend A-B",               // 67
    "Filter routing",          // 68
    "Env filter attack",       // 69
    "Env filter decay",        // 70
    "Env filter sustain",      // 71
    "Env filter release",      // 72
    "Env amp attack",          // 73
    "Env amp decay",           // 74
    "Env amp sustain",         // 75
    "Env amp release",         // 76
    "Env 3 attack",            // 77
    "Env 3 decay",             // 78
    "Env 3 sustain",           // 79
    "Env 3 release",           // 80
    "Velocity to amp",         // 81
    "Velocity to filter env",  // 82
    "Aftertouch to filter",    // 83
    "Aftertouch to vibrato",   // 84
    "Bend range",              // 85
    "LFO 1 wave",              // 86
    "LFO 1 rate",              // 87
    "LFO 1 sync",              // 88
    "LFO 1 division",          // 89
    "LFO 1 depth",             // 90
    "LFO 1 delay",             // 91
    "LFO 1 destination",       // 92
    "LFO 2 rate",              // 93
    "LFO 2 sync",              // 94
    "LFO 2 division",          // 95
    "LFO 2 depth",             // 96
    "LFO 2 destination",       // 97
    "Mod 1 source",            // 98
    "Mod 1 destination",       // 99
    "Mod 1 amount",            // 100
    "Mod 2 source",            // 101
    "Mod 2 destination",       // 102
    "Mod 2 amount",            // 103
    "Mod 3 source",            // 104
    "Mod 3 destination",       // 105
    "Mod 3 amount",            // 106
    "Mod 4 source",            // 107
    "Mod 4 destination",       // 108
    "Mod 4 amount",            // 109
    "Mod 5 source",            // 110
    "Mod 5 destination",       // 111
    "Mod 5 amount",            // 112
    "Mod 6 source",            // 113
    "Mod 6 destination",       // 114
    "Mod 6 amount",            // 115
    "Mod 7 source",            // 116
    "Mod 7 destination",       // 117
    "Mod 7 amount",            // 118
    "Mod 8 source",            // 119
    "Mod 8 destination",       // 120
    "Mod 8 amount",            // 121
    "Mod 9 source",            // 122
    "Mod 9 destination",       // 123
    "Mod 9 amount",            // 124
    "Mod 10 source",           // 125
    "Mod 10 destination",      // 126
    "Mod 10 amount",           // 127
    "Mod 11 source",           // 128
    "Mod 11 destination",      // 129
    "Mod 11 amount",           // 130
    "Mod 12 source",           // 131
    "Mod 12 destination",      // 132
    "Mod 12 amount",           // 133
    "Pan",                     // 134
    "Stereo spread",           // 135
    "Analogue",                // 136
    "Chorus",                  // 137
    "EQ on",                   // 138
    "EQ rumble cut",           // 139
    "EQ low gain",             // 140
    "EQ low freq",             // 141
    "EQ mid gain",             // 142
    "EQ mid freq",             // 143
    "EQ mid Q",                // 144
    "EQ high gain",            // 145
    "EQ high freq",            // 146
    "EQ drive",                // 147
    "Space on",                // 148
    "Space room",              // 149
    "Space decay",             // 150
    "Space pre-delay",         // 151
    "Space size",              // 152
    "Space character",         // 153
    "Space level",             // 154
    "Space early reflections", // 155
    "Space mod depth",         // 156
    "Space mod rate",          // 157
    "Space detune",            // 158
    "Space signal link",       // 159
    "Space low cut",           // 160
    "Space RT low",            // 161
    "Space RT high",           // 162
    "Space vintage converter", // 163
    "Delay mode",              // 164
    "Delay time 1",            // 165
    "Delay time 2",            // 166
    "Delay sync",              // 167
    "Delay feedback 1",        // 168
    "Delay feedback 2",        // 169
    "Delay ping-pong",         // 170
    "Delay mix",               // 171
    "Effects routing",         // 172
    "Wet balance",             // 173
    "Delay tone",              // 174
    "Delay division 1",        // 175
    "Delay division 2",        // 176
    "Sequencer on",            // 177
    "Sequencer swing",         // 178
    "Sequencer gate",          // 179
    "Sequencer track",         // 180
    "Sequencer follows keys",  // 181
    "Volume",                  // 182
    "Accuracy",                // 183
    "Preset morph time",       // 184
    "Sample on",               // 185
    "Sample level",            // 186
    "Sample pan",              // 187
    "Sample key track",        // 188
    "Sample start",            // 189
    "Sample bandwidth",        // 190
    "Osc 1 key low",           // 191
    "Osc 1 key high",          // 192
    "Osc 1 fade in",           // 193
    "Osc 1 fade out",          // 194
    "Osc 2 key low",           // 195
    "Osc 2 key high",          // 196
    "Osc 2 fade in",           // 197
    "Osc 2 fade out",          // 198
    "Osc 3 key low",           // 199
    "Osc 3 key high",          // 200
    "Osc 3 fade in",           // 201
    "Osc 3 fade out",          // 202
    "Osc 4 key low",           // 203
    "Osc 4 key high",          // 204
    "Osc 4 fade in",           // 205
    "Osc 4 fade out",          // 206
    "Glide time",              // 207
};

namespace
{
// Choice lists. Several parameters share the same list object.
const char* const kOscWaves[] = {"Saw", "Square", "Tri", "Sine", "Vox", "Bell", "Organ", "Digi"};
// Index 1, "16'", is the default octave of all four oscillators.
const char* const kOscOctaves[] = {"32'", "16'", "8'", "4'"};
// Index 0, "Pair", is the FM source default for every oscillator.
const char* const kFmSources[] = {"Pair", "Osc 1", "Osc 2", "Osc 3", "Osc 4", "Sub", "Noise"};
// Sixteen entries whose index is not the ratio: index 10 is "12" and index 12 is "1/2". The
// default is index 0, "1".
const char* const kRatios[] = {"1", "2",  "3",  "4",  "5",   "6",   "7",   "8",
                               "9", "10", "12", "16", "1/2", "3/2", "5/2", "7/2"};
// Both sub lists default to index 0: "-1" and "Square".
const char* const kSubOctaves[] = {"-1", "-2"};
const char* const kSubWaves[] = {"Square", "Sine"};
// Filter A defaults to index 0 and filter B to index 1, because the filter loop passes its own
// counter as the default.
const char* const kFilterModes[] = {"LP 24", "BP 12", "BP 6", "HP 12"};
const char* const kFilterRoutings[] = {"Parallel", "Serial"};
// The default is index 0, the narrowest bend range.
const char* const kBendRanges[] = {"+/-2", "+/-12", "+/-48"};
// LFO 1 starts on index 1, Triangle; its destination list below defaults to index 2, VCF.
const char* const kLfo1Waves[] = {"Sine", "Triangle", "Square", "S&H"};
const char* const kLfo1Destinations[] = {"Pitch", "Shape", "VCF", "VCA"};
const char* const kLfo2Destinations[] = {"Pitch", "VCF"};
// Ten divisions for LFO sync. LFO 1 defaults to index 3 ("1/4") and LFO 2 to index 1 ("1/16").
const char* const kDivisions[] = {"1/32", "1/16", "1/8", "1/4", "1/2", "1", "2", "4", "8", "16"};
// The delay divisions repeat the first five LFO entries; delay 1 defaults to "1/4" and delay 2 to
// "1/8".
const char* const kDelayDivisions[] = {"1/32", "1/16", "1/8", "1/4", "1/2"};
const char* const kModSources[] = {"Off",        "LFO 1",     "LFO 2", "Env filter", "Env amp", "Velocity",
                                   "Aftertouch", "Mod wheel", "Key",   "Random",     "Env 3"};
// The count of forty-eight is pinned by the static_assert below.
const char* const kModDestinations[] = {
    "Off",          "Pitch all",       "Pitch osc 1",  "Pitch osc 2",    "Pitch osc 3",
    "Pitch osc 4",  "Shape all",       "Osc 1 level",  "Osc 2 level",    "Osc 3 level",
    "Osc 4 level",  "Sub level",       "H1 level",     "Noise level",    "Filter A cutoff",
    "Filter A res", "Filter B cutoff", "Filter B res", "Blend A-B",      "Amp",
    "LFO 1 rate",   "LFO 1 depth",     "LFO 2 rate",   "LFO 2 depth",    "Pan",
    "Pan osc 1",    "Pan osc 2",       "Pan osc 3",    "Pan osc 4",      "Pan sub",
    "Pan noise",    "Drive A",         "Drive B",      "FM osc 1",       "FM osc 2",
    "FM osc 3",     "FM osc 4",        "Space decay",  "Space level",    "Wet balance",
    "Space size",   "Space mod",       "Delay time",   "Delay feedback", "Delay mix",
    "EQ low",       "EQ high",         "EQ drive"};
// The chorus defaults to index 0, "Off".
const char* const kChorusModes[] = {"Off", "I", "II", "III"};
const char* const kSpaceRooms[] = {"Chamber", "Broadcast", "Wide", "Luxe"};
// Index 0, "Off", is the default delay mode.
const char* const kDelayModes[] = {"Off", "Mono", "Stereo"};
const char* const kFxRoutings[] = {"Parallel", "Delay to space", "Space to delay"};
const char* const kTracks[] = {"1", "2", "3", "4", "5", "6", "7", "8"};
// The default is index 1, "Great", the middle of the three accuracies.
const char* const kAccuracies[] = {"Draft", "Great", "Divine"};

// These sizes are checked at compile time, so adding or removing a source or destination breaks
// the build instead of quietly changing the matrix's choice ranges. choice() itself takes N from
// the array.
static_assert (std::size (kModDestinations) == 48);
static_assert (std::size (kModSources) == 11);

using Style = ValueTextStyle;

// A boolean row: range 0..1 in steps of 1, no skew, default 1 or 0, and no choice list.
constexpr ParameterSpec toggle (bool on)
{
    return {ParameterKind::boolean, 0.0f, 1.0f, 1.0f, 0.0f, on ? 1.0f : 0.0f, Style::none, nullptr, 0};
}

// N comes from the array's length, so the range is 0..N-1 and numChoices matches the list. For
// example, kOscWaves gives 0..7 with 8 choices.
template <int N> constexpr ParameterSpec choice (const char* const (&list)[N], int defaultIndex)
{
    return {ParameterKind::choice, 0.0f, float (N - 1), 1.0f, 0.0f, float (defaultIndex), Style::none, list, N};
}

// A centre of 0 marks a linear range; skewOf in the layout returns 1 for it.
constexpr ParameterSpec number (float start, float end, float step, float defaultValue, Style style)
{
    return {ParameterKind::continuous, start, end, step, 0.0f, defaultValue, style, nullptr, 0};
}

// A nonzero centre is the value the layout places at the middle of the control.
constexpr ParameterSpec skewed (float start, float end, float step, float centre, float defaultValue, Style style)
{
    return {ParameterKind::continuous, start, end, step, centre, defaultValue, style, nullptr, 0};
}

// 0..100 in whole steps, shown as a percentage.
constexpr ParameterSpec percent (float defaultValue)
{
    return number (0.0f, 100.0f, 1.0f, defaultValue, Style::percent);
}

// -60..0 dB in 0.1 dB steps, so a row made this way can only cut.
constexpr ParameterSpec level (float defaultValue)
{
    return number (-60.0f, 0.0f, 0.1f, defaultValue, Style::decibels);
}

constexpr ParameterSpec pan()
{
    // -100..100 in whole steps, centred by default.
    return number (-100.0f, 100.0f, 1.0f, 0.0f, Style::pan);
}

constexpr ParameterSpec cutoff (float defaultValue)
{
    // 20 Hz..20 kHz with 1 kHz at mid-travel.
    return skewed (20.0f, 20000.0f, 0.01f, 1000.0f, defaultValue, Style::frequency);
}

constexpr ParameterSpec envelopeTime (float defaultValue)
{
    // 1 ms..10 s with 0.3 s at mid-travel.
    return skewed (0.001f, 10.0f, 0.001f, 0.3f, defaultValue, Style::time);
}

constexpr ParameterSpec lfoRate (float defaultValue)
{
    // 0.01..20 with 1 at mid-travel.
    return skewed (0.01f, 20.0f, 0.001f, 1.0f, defaultValue, Style::rate);
}

constexpr std::array<ParameterSpec, kNumParameters> makeSpecs()
{
    // Value-initialised: a row that is never assigned keeps start == end == 0, which
    // everySpecIsSet rejects.
    std::array<ParameterSpec, kNumParameters> s{};

    // Oscillators: blocks of ten, eleven for oscillators 2 and 4 with their
    // sync switch; the key zones follow the sample player.
    const int oscBase[4] = {0, 10, 21, 31};
    // Oscillators 2 and 4 start 3 cents up and down; the others start in tune.
    const float detuneDefaults[4] = {0.0f, 3.0f, 0.0f, -3.0f};
    for (int o = 0; o < 4; ++o)
    {
        // Bases 0, 10, 21 and 31 give ten rows per block. The eleventh row of oscillators 2 and 4
        // falls at 20 and 41, where the sync IDs sit.
        const int b = oscBase[o];
        // Only oscillators 1 and 2 are on by default.
        s[b + 0] = toggle (o < 2);
        s[b + 1] = choice (kOscWaves, 0);
        s[b + 2] = choice (kOscOctaves, 1);
        s[b + 3] = number (-100.0f, 100.0f, 0.1f, detuneDefaults[o], Style::cents);
        // Shape and FM both use percent rows, shape at 50 and FM at 0.
        s[b + 4] = percent (50.0f);
        s[b + 5] = level (0.0f);
        s[b + 6] = pan();
        s[b + 7] = percent (0.0f);
        s[b + 8] = choice (kFmSources, 0);
        s[b + 9] = choice (kRatios, 0);
        if (o == 1 || o == 3)
            s[b + 10] = toggle (false);

        // The key zones sit apart from the oscillator blocks: 191..194 for oscillator 1 up to
        // 203..206 for oscillator 4.
        const int z = 191 + 4 * o;
        s[z + 0] = number (0.0f, 127.0f, 1.0f, 0.0f, Style::noteName);
        // Low 0 and high 127 cover every MIDI note by default.
        s[z + 1] = number (0.0f, 127.0f, 1.0f, 127.0f, Style::noteName);
        // Fades take 0..36 semitones and start at 0.
        s[z + 2] = number (0.0f, 36.0f, 1.0f, 0.0f, Style::semitones);
        s[z + 3] = number (0.0f, 36.0f, 1.0f, 0.0f, Style::semitones);
    }

    // Sub, H1, noise, reset.
    s[42] = toggle (false);
    s[43] = choice (kSubOctaves, 0);
    s[44] = choice (kSubWaves, 0);
    // Sub at -6 dB, H1 at -12 dB and noise at -24 dB, all off by default.
    s[45] = level (-6.0f);
    s[46] = pan();
    s[47] = toggle (false);
    s[48] = level (-12.0f);
    s[49] = toggle (false);
    s[50] = level (-24.0f);
    s[51] = pan();
    // Oscillator reset on key defaults to on.
    s[52] = toggle (true);

    // Filters A (53..59) and B (60..66).
    const float cutoffDefaults[2] = {1800.0f, 640.0f};
    for (int f = 0; f < 2; ++f)
    {
        // Bases 53 and 60 give seven rows per filter; the cutoff defaults are 1800 Hz for A and
        // 640 Hz for B.
        const int b = 53 + 7 * f;
        s[b + 0] = choice (kFilterModes, f);
        s[b + 1] = cutoff (cutoffDefaults[f]);
        s[b + 2] = percent (20.0f);
        // The envelope amount is signed, -100..+100, and starts at +40.
        s[b + 3] = number (-100.0f, 100.0f, 1.0f, 40.0f, Style::signedPercent);
        s[b + 4] = percent (50.0f);
        s[b + 5] = level (0.0f);
        // Drive goes up from 0 dB to 24 dB, unlike level rows, which only cut.
        s[b + 6] = number (0.0f, 24.0f, 0.1f, 0.0f, Style::decibels);
    }
    // Blend runs 0..100 with its own text style and starts at 0.
    s[67] = number (0.0f, 100.0f, 1.0f, 0.0f, Style::blend);
    s[68] = choice (kFilterRoutings, 0);

    // Envelopes: filter 69..72, amp 73..76, env 3 77..80.
    s[69] = envelopeTime (0.012f);
    s[70] = envelopeTime (0.34f);
    s[71] = percent (60.0f);
    s[72] = envelopeTime (0.8f);
    s[73] = envelopeTime (0.012f);
    s[74] = envelopeTime (0.34f);
    s[75] = percent (60.0f);
    s[76] = envelopeTime (0.8f);
    s[77] = envelopeTime (0.5f);
    s[78] = envelopeTime (1.0f);
    // Envelope 3's sustain defaults to 0 %.
    s[79] = percent (0.0f);
    s[80] = envelopeTime (0.5f);

    // Playing response and LFOs.
    s[81] = percent (80.0f);
    // Velocity to amp starts at 80 %, velocity to filter env at 35 %, aftertouch to filter at 30 %
    // and aftertouch to vibrato at 20 %.
    s[82] = percent (35.0f);
    s[83] = percent (30.0f);
    s[84] = percent (20.0f);
    s[85] = choice (kBendRanges, 0);
    s[86] = choice (kLfo1Waves, 1);
    s[87] = lfoRate (2.4f);
    s[88] = toggle (false);
    s[89] = choice (kDivisions, 3);
    s[90] = percent (0.0f);
    // The LFO 1 delay is linear, 0..5 s in 10 ms steps; LFO 2 has no delay row.
    s[91] = number (0.0f, 5.0f, 0.01f, 0.0f, Style::time);
    s[92] = choice (kLfo1Destinations, 2);
    s[93] = lfoRate (5.0f);
    s[94] = toggle (false);
    s[95] = choice (kDivisions, 1);
    s[96] = percent (0.0f);
    s[97] = choice (kLfo2Destinations, 0);

    // Modulation matrix, twelve slots of source, destination and amount.
    for (int slot = 0; slot < 12; ++slot)
    {
        // Slot 0 starts at 98 and slot 11 ends at 133, just before pan at 134.
        const int b = 98 + 3 * slot;
        s[b + 0] = choice (kModSources, 0);
        s[b + 1] = choice (kModDestinations, 0);
        // Amounts are signed and default to 0, with source and destination at Off.
        s[b + 2] = number (-100.0f, 100.0f, 1.0f, 0.0f, Style::signedPercent);
    }

    // Voice output.
    s[134] = pan();
    // Spread and analogue both start at 0.
    s[135] = percent (0.0f);
    s[136] = percent (0.0f);

    // Master effects.
    s[137] = choice (kChorusModes, 0);
    s[138] = toggle (false);
    // The rumble cut runs 0..300 with its own text style and defaults to 0.
    s[139] = number (0.0f, 300.0f, 1.0f, 0.0f, Style::rumbleCut);
    s[140] = number (-15.0f, 15.0f, 0.1f, 0.0f, Style::decibels);
    // The EQ band frequencies are skewed: low 40..700 centred on 200, mid 500..7000 on 2000, and
    // high 3200..15000 on 7000.
    s[141] = skewed (40.0f, 700.0f, 1.0f, 200.0f, 300.0f, Style::frequency);
    s[142] = number (-15.0f, 15.0f, 0.1f, 0.0f, Style::decibels);
    s[143] = skewed (500.0f, 7000.0f, 1.0f, 2000.0f, 4000.0f, Style::frequency);
    // Mid Q is linear, 0.3..4, with a default of 1.2.
    s[144] = number (0.3f, 4.0f, 0.01f, 1.2f, Style::quality);
    s[145] = number (-15.0f, 15.0f, 0.1f, 0.0f, Style::decibels);
    s[146] = skewed (3200.0f, 15000.0f, 1.0f, 7000.0f, 10000.0f, Style::frequency);
    s[147] = number (0.0f, 12.0f, 0.1f, 0.0f, Style::decibels);
    s[148] = toggle (false);
    // The default room is index 3, "Luxe".
    s[149] = choice (kSpaceRooms, 3);
    s[150] = percent (58.0f);
    // Pre-delay runs 0..255 ms with a default of 18 ms.
    s[151] = number (0.0f, 255.0f, 1.0f, 18.0f, Style::milliseconds);
    s[152] = percent (68.0f);
    s[153] = percent (40.0f);
    // Space level starts at its full 100 %.
    s[154] = percent (100.0f);
    s[155] = percent (45.0f);
    s[156] = percent (42.0f);
    // The space mod rate is linear, 0.05..0.6, with rate text.
    s[157] = number (0.05f, 0.6f, 0.01f, 0.1f, Style::rate);
    // Space detune spans ±1.5 in 0.1 steps with the cents style.
    s[158] = number (-1.5f, 1.5f, 0.1f, 0.0f, Style::cents);
    // The link range stops at 70, not 100, although it is shown as a percentage.
    s[159] = number (0.0f, 70.0f, 1.0f, 60.0f, Style::percent);
    s[160] = number (30.0f, 200.0f, 1.0f, 60.0f, Style::frequency);
    // RT low (0.5..2) and RT high (0.25..1) are multipliers, with defaults 1.15 and 0.5.
    s[161] = number (0.5f, 2.0f, 0.01f, 1.15f, Style::multiplier);
    s[162] = number (0.25f, 1.0f, 0.01f, 0.5f, Style::multiplier);
    s[163] = toggle (false);
    s[164] = choice (kDelayModes, 0);
    // Delay time 1 reaches 999 ms and time 2 only 499 ms; sync (167) defaults to on.
    s[165] = number (0.0f, 999.0f, 1.0f, 375.0f, Style::milliseconds);
    s[166] = number (0.0f, 499.0f, 1.0f, 250.0f, Style::milliseconds);
    s[167] = toggle (true);
    // Feedback is capped at 95, below 100.
    s[168] = number (0.0f, 95.0f, 1.0f, 35.0f, Style::percent);
    s[169] = number (0.0f, 95.0f, 1.0f, 35.0f, Style::percent);
    s[170] = toggle (false);
    // Delay mix defaults to 100 and wet balance (173) to 20.
    s[171] = percent (100.0f);
    s[172] = choice (kFxRoutings, 0);
    s[173] = percent (20.0f);
    s[174] = percent (55.0f);
    s[175] = choice (kDelayDivisions, 3);
    s[176] = choice (kDelayDivisions, 2);

    // Global.
    s[177] = toggle (false);
    // Swing runs 50..75 and starts at 50; gate runs 5..100 and starts at 80.
    s[178] = number (50.0f, 75.0f, 1.0f, 50.0f, Style::percent);
    s[179] = number (5.0f, 100.0f, 1.0f, 80.0f, Style::percent);
    s[180] = choice (kTracks, 0);
    s[181] = toggle (true);
    // Volume runs -60..+24 dB and starts at -12 dB.
    s[182] = number (-60.0f, 24.0f, 0.1f, -12.0f, Style::decibels);
    s[183] = choice (kAccuracies, 1);
    // Morph time runs 0..30 with 3 at mid-travel, and defaults to 0.
    s[184] = skewed (0.0f, 30.0f, 0.01f, 3.0f, 0.0f, Style::morphTime);

    // Sample player (the oscillator key zones 191..206 are set above) and glide.
    s[185] = toggle (false);
    s[186] = level (0.0f);
    s[187] = pan();
    s[188] = toggle (true);
    s[189] = percent (0.0f);
    // Bandwidth runs 3..19.2 kHz and starts at the top of its range.
    s[190] = number (3.0f, 19.2f, 0.01f, 19.2f, Style::kilohertz);
    // Glide is index 207, the last row: 0..500 ms with a default of 60. The layout adds it before
    // volume.
    s[207] = number (0.0f, 500.0f, 1.0f, 60.0f, Style::milliseconds);

    return s;
}

// Constant evaluation rejects any write outside the array, so a wrong base or offset in makeSpecs
// stops the build.
constexpr std::array<ParameterSpec, kNumParameters> kSpecs = makeSpecs();

// Every entry was written: an untouched entry has an empty range.
constexpr bool everySpecIsSet()
{
    // A row counts as set only when end > start. Every builder above gives that, and an untouched
    // value-initialised row does not.
    for (const auto& spec : kSpecs)
        if (!(spec.end > spec.start))
            return false;
    return true;
}
static_assert (everySpecIsSet());

// Answer for an index outside the table: a fixed, harmless value.
constexpr ParameterSpec kUnknownSpec{ParameterKind::continuous, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, Style::none, nullptr, 0};
} // namespace

const ParameterSpec& parameterSpec (int index) noexcept
{
    // Indices below 0, or from 208 on, get kUnknownSpec: range 0..0, default 0 and no choices.
    if (index < 0 || index >= kNumParameters)
        return kUnknownSpec;
    return kSpecs[(size_t)index];
}

float sanitiseParameterValue (int index, float value) noexcept
{
    const auto& spec = parameterSpec (index);
    // NaN and infinities fall back to the default before clamping; std::clamp would pass a NaN
    // straight through.
    if (!std::isfinite (value))
        return spec.defaultValue;

    // std::clamp needs start <= end. The static_assert guarantees this for table rows, and
    // kUnknownSpec has start == end, so unknown indices clamp every finite value to 0.
    const float clamped = std::clamp (value, spec.start, spec.end);
    switch (spec.kind)
    {
    case ParameterKind::boolean:
        // The same threshold the framework's bool parameter uses.
        return clamped >= 0.5f ? 1.0f : 0.0f;
    case ParameterKind::choice:
        // Nearest index, halves to even, as the framework's choice parameter rounds.
        return std::nearbyint (clamped);
    case ParameterKind::continuous:
        break;
    }
    // Continuous values are only clamped, not snapped to their step: 123.4 on a percent row gives
    // 100, but 50.37 stays 50.37.
    return clamped;
}
} // namespace ulka
