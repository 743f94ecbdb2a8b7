/*
 * Checks buildVoiceParams, which turns a flat array of raw values, one per entry of the parameter
 * table, plus a tempo into a VoiceParams record. Each test starts from the table's default values
 * and overwrites entries located by id through indexOf. It then builds the record and reads fields
 * back. The tests cover unit conversions, clamping of choice indices, the fallback for non-finite
 * values, the sync flags of oscillators one and three, tempo-synced LFO rates, and whether every
 * field gets written.
 */
#include "core/ParameterTable.h"
#include "engine/voice/VoiceParams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

namespace
{
// Linear search of kParameterIds by string comparison. An unknown id records a non-fatal failure
// and returns index 0, so the remaining cases still run, writing into the first parameter.
int indexOf (const char* id)
{
    for (int i = 0; i < ulka::kNumParameters; ++i)
        if (std::strcmp (ulka::kParameterIds[i], id) == 0)
            return i;
    ADD_FAILURE() << "unknown parameter " << id;
    return 0;
}

// Every parameter at its spec default. This is the baseline from which each case changes only the
// entries it names.
std::vector<float> defaultSound()
{
    std::vector<float> values (ulka::kNumParameters);
    for (int i = 0; i < ulka::kNumParameters; ++i)
        values[(size_t)i] = ulka::parameterSpec (i).defaultValue;
    return values;
}

// Builds into a fresh record and returns it by value; the tempo defaults to 120 bpm.
ulka::VoiceParams build (const std::vector<float>& values, double bpm = 120.0)
{
    ulka::VoiceParams p;
    ulka::buildVoiceParams (values.data(), bpm, p);
    return p;
}

// Non-finite inputs for the fallback cases and for the all-broken sound further down.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// One row per mapping: the raw value written to the parameter named id, a reader for the field it
// should land in, and the expected working value.
struct MappingCase
{
    const char* id;
    float raw;
    // Returns the checked field as a float; integer fields are cast, and bools read as 1 or 0.
    std::function<float (const ulka::VoiceParams&)> field;
    float expected;
    // 0 for choices, flags and silent levels, which must match exactly; small for dB and
    // percentage conversions.
    float tolerance;
};

// Choices arrive as list indices. Octave index 0 gives -1 and index 3 gives 2, and bendRange index
// 1 gives 12 and index 9 gives 48 semitones. osc1Ratio index 13 gives 1.5 and -3 gives 1.0.
// Out-of-list indices land on the end values, for example wave 9 on 7, fmSource 12 on 6, filter
// mode 7 on 3, mod source 99 on 10 and destination 60 on 47.
TEST (VoiceParams, MapsEachParameterToItsWorkingUnit)
{
    using P = ulka::VoiceParams;
    // Level parameters are in dB, so -6 gives 10^(-6/20) = 0.501187 and -20 gives 0.1. The cut to
    // silence sits between -59.9, which reads 0, and -59.8, which reads 0.00102. Noise gains 6 dB,
    // so -24 gives 10^(-18/20) = 0.125893. Drive at 6 dB gives 1.995262, and at 0 dB it gives
    // exactly 1. Percentages divide by 100, and sampleBandwidth 3 reads as 3000.
    const MappingCase cases[] = {
        // Levels: the bottom of the range is silent.
        {"osc1Level", -60.0f, [] (const P& p) { return p.osc[0].level; }, 0.0f, 0.0f},
        {"osc1Level", -59.9f, [] (const P& p) { return p.osc[0].level; }, 0.0f, 0.0f},
        {"osc1Level", -59.8f, [] (const P& p) { return p.osc[0].level; }, 0.00102f, 0.00001f},
        {"osc2Level", 0.0f, [] (const P& p) { return p.osc[1].level; }, 1.0f, 1e-6f},
        {"subLevel", -6.0f, [] (const P& p) { return p.subLevel; }, 0.501187f, 1e-5f},
        // Noise sounds 6 dB above its parameter, and its bottom is silent too.
        {"noiseLevel", -6.0f, [] (const P& p) { return p.noiseLevel; }, 1.0f, 1e-6f},
        {"noiseLevel", -24.0f, [] (const P& p) { return p.noiseLevel; }, 0.125893f, 1e-5f},
        {"noiseLevel", -60.0f, [] (const P& p) { return p.noiseLevel; }, 0.0f, 0.0f},
        // Drive has no silence threshold.
        {"fADrive", 0.0f, [] (const P& p) { return p.filterADrive; }, 1.0f, 1e-6f},
        {"fBDrive", 6.0f, [] (const P& p) { return p.filterBDrive; }, 1.995262f, 1e-5f},
        // Percentages and signed percentages.
        {"osc1Shape", 25.0f, [] (const P& p) { return p.osc[0].shape; }, 0.25f, 1e-6f},
        {"osc3Pan", -100.0f, [] (const P& p) { return p.osc[2].pan; }, -1.0f, 1e-6f},
        {"fAEnv", -40.0f, [] (const P& p) { return p.filterAEnv; }, -0.4f, 1e-6f},
        {"envAS", 30.0f, [] (const P& p) { return p.envAmp.sustain; }, 0.3f, 1e-6f},
        {"mod12Amt", -50.0f, [] (const P& p) { return p.mod[11].amount; }, -0.5f, 1e-6f},
        // Times and frequencies as they are.
        {"envMR", 2.5f, [] (const P& p) { return p.env3.release; }, 2.5f, 1e-6f},
        {"fBCutoff", 640.0f, [] (const P& p) { return p.filterBCutoff; }, 640.0f, 1e-3f},
        {"sampleBandwidth", 3.0f, [] (const P& p) { return p.sampleBandwidth; }, 3000.0f, 1e-2f},
        {"osc4Detune", -3.0f, [] (const P& p) { return p.osc[3].detune; }, -3.0f, 1e-6f},
        // Choices.
        {"osc1Oct", 0.0f, [] (const P& p) { return (float)p.osc[0].octave; }, -1.0f, 0.0f},
        {"osc4Oct", 3.0f, [] (const P& p) { return (float)p.osc[3].octave; }, 2.0f, 0.0f},
        {"osc1Ratio", 13.0f, [] (const P& p) { return p.osc[0].ratio; }, 1.5f, 0.0f},
        {"osc1Ratio", -3.0f, [] (const P& p) { return p.osc[0].ratio; }, 1.0f, 0.0f},
        {"osc1Ratio", 20.0f, [] (const P& p) { return p.osc[0].ratio; }, 3.5f, 0.0f},
        {"subOct", 1.0f, [] (const P& p) { return (float)p.subOctave; }, 2.0f, 0.0f},
        {"subWave", 1.0f, [] (const P& p) { return p.subSquare ? 1.0f : 0.0f; }, 0.0f, 0.0f},
        {"bendRange", 1.0f, [] (const P& p) { return p.bendRange; }, 12.0f, 0.0f},
        {"bendRange", 9.0f, [] (const P& p) { return p.bendRange; }, 48.0f, 0.0f},
        // Choices outside their lists are held to them before they index anything.
        {"osc1Wave", 9.0f, [] (const P& p) { return (float)p.osc[0].wave; }, 7.0f, 0.0f},
        {"osc2Wave", -4.0f, [] (const P& p) { return (float)p.osc[1].wave; }, 0.0f, 0.0f},
        {"osc3FmSrc", 12.0f, [] (const P& p) { return (float)p.osc[2].fmSource; }, 6.0f, 0.0f},
        {"fAMode", 7.0f, [] (const P& p) { return (float)p.filterAMode; }, 3.0f, 0.0f},
        {"mod5Src", 99.0f, [] (const P& p) { return (float)p.mod[4].source; }, 10.0f, 0.0f},
        {"mod12Dst", 60.0f, [] (const P& p) { return (float)p.mod[11].destination; }, 47.0f, 0.0f},
        {"mod1Dst", -1.0f, [] (const P& p) { return (float)p.mod[0].destination; }, 0.0f, 0.0f},
        {"lfo1Wave", 5.0f, [] (const P& p) { return (float)p.lfo1Wave; }, 3.0f, 0.0f},
        {"lfo2Dest", 4.0f, [] (const P& p) { return (float)p.lfo2Dest; }, 1.0f, 0.0f},
        // A value that is not finite takes the parameter's default.
        {"fBMode", kNaN, [] (const P& p) { return (float)p.filterBMode; }, 1.0f, 0.0f},
        {"osc1Wave", kInf, [] (const P& p) { return (float)p.osc[0].wave; }, 0.0f, 0.0f},
        {"fACutoff", kNaN, [] (const P& p) { return p.filterACutoff; }, 1800.0f, 1e-3f},
        {"lfo1Wave", -kInf, [] (const P& p) { return (float)p.lfo1Wave; }, 1.0f, 0.0f},
        // Flags and the oscillator blocks shifted by the sync parameters.
        {"osc3On", 1.0f, [] (const P& p) { return p.osc[2].on ? 1.0f : 0.0f; }, 1.0f, 0.0f},
        {"osc2Sync", 1.0f, [] (const P& p) { return p.osc[1].sync ? 1.0f : 0.0f; }, 1.0f, 0.0f},
        {"osc4Sync", 1.0f, [] (const P& p) { return p.osc[3].sync ? 1.0f : 0.0f; }, 1.0f, 0.0f},
        {"blendMode", 1.0f, [] (const P& p) { return p.serial ? 1.0f : 0.0f; }, 1.0f, 0.0f},
        {"sampleKeyTrack", 0.0f, [] (const P& p) { return p.sampleKeyTrack ? 1.0f : 0.0f; }, 0.0f, 0.0f},
        // Every other field reads its own parameter.
        {"subOn", 1.0f, [] (const P& p) { return p.subOn ? 1.0f : 0.0f; }, 1.0f, 0.0f},
        {"subPan", 40.0f, [] (const P& p) { return p.subPan; }, 0.4f, 1e-6f},
        {"h1On", 1.0f, [] (const P& p) { return p.h1On ? 1.0f : 0.0f; }, 1.0f, 0.0f},
        {"h1Level", 0.0f, [] (const P& p) { return p.h1Level; }, 1.0f, 1e-6f},
        {"noiseOn", 1.0f, [] (const P& p) { return p.noiseOn ? 1.0f : 0.0f; }, 1.0f, 0.0f},
        {"noisePan", -30.0f, [] (const P& p) { return p.noisePan; }, -0.3f, 1e-6f},
        {"oscReset", 0.0f, [] (const P& p) { return p.oscReset ? 1.0f : 0.0f; }, 0.0f, 0.0f},
        {"analogue", 70.0f, [] (const P& p) { return p.analogue; }, 0.7f, 1e-6f},
        {"fARes", 90.0f, [] (const P& p) { return p.filterARes; }, 0.9f, 1e-6f},
        {"fAKey", 10.0f, [] (const P& p) { return p.filterAKey; }, 0.1f, 1e-6f},
        {"fALevel", -60.0f, [] (const P& p) { return p.filterALevel; }, 0.0f, 0.0f},
        {"fBRes", 80.0f, [] (const P& p) { return p.filterBRes; }, 0.8f, 1e-6f},
        {"fBEnv", 60.0f, [] (const P& p) { return p.filterBEnv; }, 0.6f, 1e-6f},
        {"fBKey", 20.0f, [] (const P& p) { return p.filterBKey; }, 0.2f, 1e-6f},
        {"fBLevel", -20.0f, [] (const P& p) { return p.filterBLevel; }, 0.1f, 1e-6f},
        {"blend", 30.0f, [] (const P& p) { return p.blend; }, 0.3f, 1e-6f},
        {"pan", 50.0f, [] (const P& p) { return p.pan; }, 0.5f, 1e-6f},
        {"spread", 90.0f, [] (const P& p) { return p.spread; }, 0.9f, 1e-6f},
        {"envFA", 1.5f, [] (const P& p) { return p.envFilter.attack; }, 1.5f, 1e-6f},
        {"envFD", 2.5f, [] (const P& p) { return p.envFilter.decay; }, 2.5f, 1e-6f},
        {"envFS", 10.0f, [] (const P& p) { return p.envFilter.sustain; }, 0.1f, 1e-6f},
        {"envFR", 3.5f, [] (const P& p) { return p.envFilter.release; }, 3.5f, 1e-6f},
        {"envAA", 0.25f, [] (const P& p) { return p.envAmp.attack; }, 0.25f, 1e-6f},
        {"envAD", 4.0f, [] (const P& p) { return p.envAmp.decay; }, 4.0f, 1e-6f},
        {"envAR", 6.0f, [] (const P& p) { return p.envAmp.release; }, 6.0f, 1e-6f},
        {"envMA", 0.02f, [] (const P& p) { return p.env3.attack; }, 0.02f, 1e-6f},
        {"envMD", 7.0f, [] (const P& p) { return p.env3.decay; }, 7.0f, 1e-6f},
        {"envMS", 45.0f, [] (const P& p) { return p.env3.sustain; }, 0.45f, 1e-6f},
        {"velAmp", 11.0f, [] (const P& p) { return p.velAmp; }, 0.11f, 1e-6f},
        {"velFilter", 12.0f, [] (const P& p) { return p.velFilter; }, 0.12f, 1e-6f},
        {"atFilter", 13.0f, [] (const P& p) { return p.atFilter; }, 0.13f, 1e-6f},
        {"atVibrato", 14.0f, [] (const P& p) { return p.atVibrato; }, 0.14f, 1e-6f},
        {"lfo1Depth", 55.0f, [] (const P& p) { return p.lfo1Depth; }, 0.55f, 1e-6f},
        {"lfo1Delay", 0.5f, [] (const P& p) { return p.lfo1Delay; }, 0.5f, 1e-6f},
        {"lfo1Dest", 3.0f, [] (const P& p) { return (float)p.lfo1Dest; }, 3.0f, 0.0f},
        {"lfo2Depth", 65.0f, [] (const P& p) { return p.lfo2Depth; }, 0.65f, 1e-6f},
        {"osc2Fm", 75.0f, [] (const P& p) { return p.osc[1].fmAmount; }, 0.75f, 1e-6f},
        {"osc4Shape", 5.0f, [] (const P& p) { return p.osc[3].shape; }, 0.05f, 1e-6f},
        {"osc4On", 1.0f, [] (const P& p) { return p.osc[3].on ? 1.0f : 0.0f; }, 1.0f, 0.0f},
        {"mod7Src", 9.0f, [] (const P& p) { return (float)p.mod[6].source; }, 9.0f, 0.0f},
        {"mod7Dst", 33.0f, [] (const P& p) { return (float)p.mod[6].destination; }, 33.0f, 0.0f},
        {"sampleOn", 1.0f, [] (const P& p) { return p.sampleOn ? 1.0f : 0.0f; }, 1.0f, 0.0f},
        {"sampleLevel", -60.0f, [] (const P& p) { return p.sampleLevel; }, 0.0f, 0.0f},
        {"samplePan", -70.0f, [] (const P& p) { return p.samplePan; }, -0.7f, 1e-6f},
        {"sampleStart", 25.0f, [] (const P& p) { return p.sampleStart; }, 0.25f, 1e-6f},
        {"osc1FadeOut", 24.0f, [] (const P& p) { return (float)p.osc[0].fadeOut; }, 24.0f, 0.0f},
        // Key zones live at the end of the table.
        {"osc4KeyHi", 100.0f, [] (const P& p) { return (float)p.osc[3].keyHigh; }, 100.0f, 0.0f},
        {"osc2FadeIn", 12.0f, [] (const P& p) { return (float)p.osc[1].fadeIn; }, 12.0f, 0.0f},
        {"osc3KeyLo", 48.0f, [] (const P& p) { return (float)p.osc[2].keyLow; }, 48.0f, 0.0f},
    };

    // Each case starts from a fresh default sound, so only its one parameter differs from the
    // defaults. For non-finite raw values, the expected numbers are those defaults: fBMode 1,
    // osc1Wave 0, fACutoff 1800 and lfo1Wave 1.
    for (const auto& c : cases)
    {
        auto values = defaultSound();
        values[(size_t)indexOf (c.id)] = c.raw;
        const auto p = build (values);
        // With a tolerance of 0, EXPECT_NEAR passes only on an exact match. The id and raw value
        // in the message name the failing row.
        EXPECT_NEAR (c.field (p), c.expected, c.tolerance) << c.id << " = " << c.raw;
    }
}

// Every boolean parameter, both of the sync flags included, is set to 1. Oscillators 2 and 4 pick
// up their sync, but the sync flags of oscillators 1 and 3 must stay false regardless.
TEST (VoiceParams, OscillatorsOneAndThreeNeverSync)
{
    auto values = defaultSound();
    for (int i = 0; i < ulka::kNumParameters; ++i)
        if (ulka::parameterSpec (i).kind == ulka::ParameterKind::boolean)
            values[(size_t)i] = 1.0f;
    const auto p = build (values);
    EXPECT_FALSE (p.osc[0].sync);
    EXPECT_FALSE (p.osc[2].sync);
    EXPECT_TRUE (p.osc[1].sync);
    EXPECT_TRUE (p.osc[3].sync);
}

// division is an index into the LFO division list; freeRate applies only when sync is off.
struct RateCase
{
    bool sync;
    float division;
    float freeRate;
    double bpm;
    float expectedHz;
};

TEST (VoiceParams, SyncedLfoRatesFollowTheTempo)
{
    // At 120 bpm, a quarter is 2 Hz, "1/32" is eight per beat (16 Hz), a four-beat bar is 0.5 Hz,
    // and index 9 is 1/32 Hz, sixteen bars per cycle. At 90 bpm the quarter falls to 1.5 Hz. A NaN
    // tempo builds as 120, and index -2 counts as index 0.
    const RateCase cases[] = {
        {true, 3.0f, 2.4f, 90.0, 1.5f},   // "1/4" at 90 bpm
        {true, 3.0f, 2.4f, 120.0, 2.0f},  // "1/4" at 120 bpm
        {true, 5.0f, 2.4f, 120.0, 0.5f},  // "1", a bar of four beats
        {true, 0.0f, 2.4f, 120.0, 16.0f}, // "1/32"
        {true, 9.0f, 2.4f, 120.0, 1.0f / 32.0f},
        {true, -2.0f, 2.4f, 120.0, 16.0f},       // a negative index counts as the first
        {true, 3.0f, 2.4f, std::nan (""), 2.0f}, // no usable tempo: 120
        {false, 3.0f, 7.5f, 90.0, 7.5f},         // free rate, whatever the tempo
        {false, 3.0f, 7.5f, 200.0, 7.5f},
    };
    // Both LFOs get the same settings, so one table checks both rate paths; only lfo1's sync flag
    // is compared.
    for (const auto& c : cases)
    {
        auto values = defaultSound();
        values[(size_t)indexOf ("lfo1Sync")] = c.sync ? 1.0f : 0.0f;
        values[(size_t)indexOf ("lfo1Div")] = c.division;
        values[(size_t)indexOf ("lfo1Rate")] = c.freeRate;
        values[(size_t)indexOf ("lfo2Sync")] = c.sync ? 1.0f : 0.0f;
        values[(size_t)indexOf ("lfo2Div")] = c.division;
        values[(size_t)indexOf ("lfo2Rate")] = c.freeRate;
        const auto p = build (values, c.bpm);
        EXPECT_NEAR (p.lfo1Rate, c.expectedHz, 1e-5f) << c.division << " at " << c.bpm;
        EXPECT_NEAR (p.lfo2Rate, c.expectedHz, 1e-5f) << c.division << " at " << c.bpm;
        EXPECT_EQ (p.lfo1Sync, c.sync);
    }
}

TEST (VoiceParams, ASoundOfNonFiniteValuesBuildsAsTheDefaultSound)
{
    // Odd indices hold NaN, indices divisible by four hold +inf, and the other even indices hold
    // -inf. Every parameter is therefore non-finite and must fall back to its default.
    std::vector<float> broken ((size_t)ulka::kNumParameters, kNaN);
    for (size_t i = 0; i < broken.size(); i += 2)
        broken[i] = (i % 4 == 0) ? kInf : -kInf;

    // Same fill of both records, so the padding compares equal too.
    ulka::VoiceParams fromDefaults, fromBroken;
    std::memset (static_cast<void*> (&fromDefaults), 0x5a, sizeof (ulka::VoiceParams));
    std::memset (static_cast<void*> (&fromBroken), 0x5a, sizeof (ulka::VoiceParams));
    const auto defaults = defaultSound();
    ulka::buildVoiceParams (defaults.data(), 120.0, fromDefaults);
    ulka::buildVoiceParams (broken.data(), 120.0, fromBroken);
    // A byte compare of the whole record, so every field, ints and bools included, must equal the
    // default build, with no NaN or infinity left behind.
    EXPECT_EQ (std::memcmp (&fromDefaults, &fromBroken, sizeof (ulka::VoiceParams)), 0);
}

TEST (VoiceParams, FillsEveryField)
{
    // Two records filled with different garbage agree after a build only when
    // every field was written (padding aside, so compare field groups).
    ulka::VoiceParams a, b;
    // Different fill bytes, 0x00 and 0x7f, so a field that buildVoiceParams leaves unwritten keeps
    // a different value in a and b.
    std::memset (static_cast<void*> (&a), 0x00, sizeof (ulka::VoiceParams));
    std::memset (static_cast<void*> (&b), 0x7f, sizeof (ulka::VoiceParams));
    const auto values = defaultSound();
    ulka::buildVoiceParams (values.data(), 100.0, a);
    ulka::buildVoiceParams (values.data(), 100.0, b);

    // Compared field by field rather than with memcmp, because padding keeps the differing fill
    // bytes.
    for (int n = 0; n < ulka::kNumOscillators; ++n)
    {
        const auto& x = a.osc[n];
        const auto& y = b.osc[n];
        EXPECT_TRUE (x.on == y.on && x.wave == y.wave && x.octave == y.octave && x.detune == y.detune &&
                     x.shape == y.shape && x.fmAmount == y.fmAmount && x.fmSource == y.fmSource && x.ratio == y.ratio &&
                     x.level == y.level && x.pan == y.pan && x.sync == y.sync && x.keyLow == y.keyLow &&
                     x.keyHigh == y.keyHigh && x.fadeIn == y.fadeIn && x.fadeOut == y.fadeOut)
            << "oscillator " << n;
    }
    // Each matrix slot's source, destination and amount must all be written.
    for (int s = 0; s < ulka::kNumModSlots; ++s)
        EXPECT_TRUE (a.mod[s].source == b.mod[s].source && a.mod[s].destination == b.mod[s].destination &&
                     a.mod[s].amount == b.mod[s].amount);

    // Each envelope is four floats, and all three envelopes must agree.
    const auto envEqual = [] (const ulka::EnvelopeParams& x, const ulka::EnvelopeParams& y)
    { return x.attack == y.attack && x.decay == y.decay && x.sustain == y.sustain && x.release == y.release; };
    EXPECT_TRUE (envEqual (a.envFilter, b.envFilter) && envEqual (a.envAmp, b.envAmp) && envEqual (a.env3, b.env3));

    // The scalar floats are gathered in matching order, so a failure names the index of the
    // unwritten field.
    const float af[] = {a.subLevel,      a.subPan,      a.h1Level,    a.noiseLevel,  a.noisePan,       a.analogue,
                        a.filterACutoff, a.filterARes,  a.filterAEnv, a.filterAKey,  a.filterALevel,   a.filterADrive,
                        a.filterBCutoff, a.filterBRes,  a.filterBEnv, a.filterBKey,  a.filterBLevel,   a.filterBDrive,
                        a.blend,         a.pan,         a.spread,     a.velAmp,      a.velFilter,      a.atFilter,
                        a.atVibrato,     a.lfo1Rate,    a.lfo1Depth,  a.lfo1Delay,   a.lfo2Rate,       a.lfo2Depth,
                        a.bendRange,     a.sampleLevel, a.samplePan,  a.sampleStart, a.sampleBandwidth};
    const float bf[] = {b.subLevel,      b.subPan,      b.h1Level,    b.noiseLevel,  b.noisePan,       b.analogue,
                        b.filterACutoff, b.filterARes,  b.filterAEnv, b.filterAKey,  b.filterALevel,   b.filterADrive,
                        b.filterBCutoff, b.filterBRes,  b.filterBEnv, b.filterBKey,  b.filterBLevel,   b.filterBDrive,
                        b.blend,         b.pan,         b.spread,     b.velAmp,      b.velFilter,      b.atFilter,
                        b.atVibrato,     b.lfo1Rate,    b.lfo1Depth,  b.lfo1Delay,   b.lfo2Rate,       b.lfo2Depth,
                        b.bendRange,     b.sampleLevel, b.samplePan,  b.sampleStart, b.sampleBandwidth};
    for (size_t i = 0; i < std::size (af); ++i)
        EXPECT_EQ (af[i], bf[i]) << "float field " << i;

    // Bools and small choice indices widen to int, so one loop compares them all.
    const int ai[] = {a.subOn,    a.subOctave,   a.subSquare,   a.h1On,     a.noiseOn,
                      a.oscReset, a.filterAMode, a.filterBMode, a.serial,   a.lfo1Wave,
                      a.lfo1Sync, a.lfo1Dest,    a.lfo2Dest,    a.sampleOn, a.sampleKeyTrack};
    const int bi[] = {b.subOn,    b.subOctave,   b.subSquare,   b.h1On,     b.noiseOn,
                      b.oscReset, b.filterAMode, b.filterBMode, b.serial,   b.lfo1Wave,
                      b.lfo1Sync, b.lfo1Dest,    b.lfo2Dest,    b.sampleOn, b.sampleKeyTrack};
    // A mismatch reports its position in the lists above.
    for (size_t i = 0; i < std::size (ai); ++i)
        EXPECT_EQ (ai[i], bi[i]) << "whole field " << i;
}
} // namespace
