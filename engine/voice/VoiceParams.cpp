/*
 * Turns a sound's raw parameter values into VoiceParams. Every read goes through Reader, which
 * replaces a non-finite value with the parameter's default and clamps any other value to the
 * parameter's range before any conversion. Choices are then clamped again to their own lists and
 * used to index the lookup tables below. The named indices and offsets place each field, and each
 * oscillator, filter, envelope and modulation slot is read from its own block at a fixed stride.
 */
#include "engine/voice/VoiceParams.h"

#include "core/ParameterTable.h"

#include <algorithm>
#include <cmath>

namespace ulka
{
namespace
{
// Parameter indices read by the voices.
constexpr int kOscBlock[kNumOscillators] = {0, 10, 21, 31};
// Each oscillator's key zone is four values from here (lowest key, highest key, fade in, fade
// out), so the four zones fill indices 191 to 206.
constexpr int kOscKeyZone[kNumOscillators] = {191, 195, 199, 203};
// Offsets within an oscillator's block. The blocks start 10, 11 and 10 apart, so offset 10 of
// blocks 0 and 2 is the next block's oscOn (indices 10 and 31); only oscillators n = 1 and n = 3
// read a sync flag at that offset.
enum OscOffset
{
    oscOn = 0,
    oscWave,
    oscOctave,
    oscDetune,
    oscShape,
    oscLevel,
    oscPan,
    oscFm,
    oscFmSource,
    oscRatio,
    oscSync
};

// Each run counts up from its explicit value. The sub and noise run 42 to 52, each filter is a
// block of seven (53 to 59, 60 to 66), each envelope a block of four (69, 73, 77), and the
// modulation matrix takes three per slot from 98.
enum Index
{
    subOn = 42,
    subOct,
    subWave,
    subLevel,
    subPan,
    h1On,
    h1Level,
    noiseOn,
    noiseLevel,
    noisePan,
    oscReset,
    filterA = 53,
    filterB = 60,
    blend = 67,
    blendMode,
    envFilter = 69,
    envAmp = 73,
    env3 = 77,
    velAmp = 81,
    velFilter,
    atFilter,
    atVibrato,
    bendRange,
    lfo1Wave,
    lfo1Rate,
    lfo1Sync,
    lfo1Div,
    lfo1Depth,
    lfo1Delay,
    lfo1Dest,
    lfo2Rate,
    lfo2Sync,
    lfo2Div,
    lfo2Depth,
    lfo2Dest,
    modMatrix = 98,
    pan = 134,
    spread,
    analogue,
    sampleOn = 185,
    sampleLevel,
    samplePan,
    sampleKeyTrack,
    sampleStart,
    sampleBandwidth
};

// Offsets within a filter's block.
enum FilterOffset
{
    filterMode = 0,
    filterCutoff,
    filterRes,
    filterEnv,
    filterKey,
    filterLevel,
    filterDrive
};

// Choice tables indexed by the clamped choice: ratio choice 12 gives 0.5, division choice 3 is one
// beat, and bend range choice 1 is 12 semitones.
constexpr float kRatios[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 16, 0.5f, 1.5f, 2.5f, 3.5f};
constexpr float kDivisionBeats[10] = {0.125f, 0.25f, 0.5f, 1, 2, 4, 8, 16, 32, 64};
constexpr float kBendRanges[3] = {2, 12, 48};

// Reads one raw value: not finite takes the default, then held to the range.
class Reader
{
public:
    explicit Reader (const float* v) noexcept
        : values (v)
    {
    }

    // A NaN or infinite value returns the default as it is, without clamping; any other value is
    // clamped, so a value beyond the range lands on its nearer end.
    float value (int index) const noexcept
    {
        const auto& spec = parameterSpec (index);
        const float v = values[index];
        if (!std::isfinite (v))
            return spec.defaultValue;
        return std::clamp (v, spec.start, spec.end);
    }

    float pct (int index) const noexcept { return value (index) * 0.01f; }
    bool flag (int index) const noexcept { return value (index) > 0.5f; }
    // Truncates toward zero, so 2.9 gives 2 and -0.5 gives 0; callers clamp the result to their
    // own choice list.
    int32_t whole (int index) const noexcept { return static_cast<int32_t> (value (index)); }

    float gain (int index) const noexcept { return decibelsToGain (value (index), 0.0f); }

    // A level in decibels with the bottom of the range silent, offset by extra
    // decibels above the threshold.
    static float decibelsToGain (float db, float extra) noexcept
    {
        // Anything at or below -59.9 dB is silent, whatever extra is given. For example, -6 dB
        // gives about 0.501, and the noise at 0 dB with its 6 extra gives about 1.995.
        return db <= -59.9f ? 0.0f : std::pow (10.0f, (db + extra) / 20.0f);
    }

private:
    const float* values;
};

// With sync off this returns the free rate in hertz. With sync on it returns beats per second over
// the division's length in beats: at 120 bpm, division 3 (one beat) gives 2 Hz and division 0 (an
// eighth of a beat) gives 16 Hz.
float syncedOrFreeRate (const Reader& r, int rateIndex, int syncIndex, int divIndex, double bpm) noexcept
{
    if (!r.flag (syncIndex))
        return r.value (rateIndex);
    const int div = std::clamp (r.whole (divIndex), 0, 9);
    return static_cast<float> ((bpm / 60.0) / kDivisionBeats[div]);
}

// Attack, decay, sustain and release come from four consecutive values; only sustain is a
// percentage and becomes a fraction.
EnvelopeParams readEnvelope (const Reader& r, int first) noexcept
{
    return {r.value (first), r.value (first + 1), r.pct (first + 2), r.value (first + 3)};
}
} // namespace

void buildVoiceParams (const float* values, double bpm, VoiceParams& out) noexcept
{
    const Reader r (values);
    // A non-finite, zero or negative tempo falls back to 120 bpm, so a synced rate stays finite
    // and positive.
    if (!std::isfinite (bpm) || bpm <= 0.0)
        bpm = 120.0;

    for (int n = 0; n < kNumOscillators; ++n)
    {
        const int b = kOscBlock[n];
        const int z = kOscKeyZone[n];
        auto& o = out.osc[n];
        o.on = r.flag (b + oscOn);
        o.wave = std::clamp (r.whole (b + oscWave), 0, 7);
        // Choices 0 to 3 become an octave shift of -1 to 2.
        o.octave = std::clamp (r.whole (b + oscOctave), 0, 3) - 1;
        o.detune = r.value (b + oscDetune);
        o.shape = r.pct (b + oscShape);
        o.fmAmount = r.pct (b + oscFm);
        o.fmSource = std::clamp (r.whole (b + oscFmSource), 0, 6);
        o.ratio = kRatios[std::clamp (r.whole (b + oscRatio), 0, 15)];
        o.level = r.gain (b + oscLevel);
        o.pan = r.pct (b + oscPan);
        o.sync = (n == 1 || n == 3) && r.flag (b + oscSync);
        o.keyLow = r.whole (z);
        o.keyHigh = r.whole (z + 1);
        o.fadeIn = r.whole (z + 2);
        o.fadeOut = r.whole (z + 3);
    }

    out.subOn = r.flag (subOn);
    // Sub octave choice 0 or 1 becomes 1 or 2.
    out.subOctave = std::clamp (r.whole (subOct), 0, 1) + 1;
    out.subSquare = r.value (subWave) < 0.5f;
    out.subLevel = r.gain (subLevel);
    out.subPan = r.pct (subPan);
    out.h1On = r.flag (h1On);
    out.h1Level = r.gain (h1Level);
    out.noiseOn = r.flag (noiseOn);
    // The noise sounds 6 dB above its parameter, but the bottom of the range
    // stays silent like every other level.
    out.noiseLevel = Reader::decibelsToGain (r.value (noiseLevel), 6.0f);
    out.noisePan = r.pct (noisePan);
    out.oscReset = r.flag (oscReset);
    out.analogue = r.pct (analogue);

    out.filterAMode = std::clamp (r.whole (filterA + filterMode), 0, 3);
    out.filterACutoff = r.value (filterA + filterCutoff);
    out.filterARes = r.pct (filterA + filterRes);
    out.filterAEnv = r.pct (filterA + filterEnv);
    out.filterAKey = r.pct (filterA + filterKey);
    out.filterALevel = r.gain (filterA + filterLevel);
    // Unlike the levels, drive has no silent bottom: 0 dB gives 1 and -6 dB gives about 0.5.
    out.filterADrive = std::pow (10.0f, r.value (filterA + filterDrive) / 20.0f);
    out.filterBMode = std::clamp (r.whole (filterB + filterMode), 0, 3);
    out.filterBCutoff = r.value (filterB + filterCutoff);
    out.filterBRes = r.pct (filterB + filterRes);
    out.filterBEnv = r.pct (filterB + filterEnv);
    out.filterBKey = r.pct (filterB + filterKey);
    out.filterBLevel = r.gain (filterB + filterLevel);
    out.filterBDrive = std::pow (10.0f, r.value (filterB + filterDrive) / 20.0f);

    out.blend = r.pct (blend);
    out.serial = r.flag (blendMode);
    out.pan = r.pct (pan);
    out.spread = r.pct (spread);

    out.envFilter = readEnvelope (r, envFilter);
    out.envAmp = readEnvelope (r, envAmp);
    out.env3 = readEnvelope (r, env3);

    out.velAmp = r.pct (velAmp);
    out.velFilter = r.pct (velFilter);
    out.atFilter = r.pct (atFilter);
    out.atVibrato = r.pct (atVibrato);

    out.lfo1Wave = std::clamp (r.whole (lfo1Wave), 0, 3);
    out.lfo1Sync = r.flag (lfo1Sync);
    out.lfo1Rate = syncedOrFreeRate (r, lfo1Rate, lfo1Sync, lfo1Div, bpm);
    out.lfo1Depth = r.pct (lfo1Depth);
    out.lfo1Delay = r.value (lfo1Delay);
    out.lfo1Dest = std::clamp (r.whole (lfo1Dest), 0, 3);
    out.lfo2Rate = syncedOrFreeRate (r, lfo2Rate, lfo2Sync, lfo2Div, bpm);
    out.lfo2Depth = r.pct (lfo2Depth);
    out.lfo2Dest = std::clamp (r.whole (lfo2Dest), 0, 1);

    out.bendRange = kBendRanges[std::clamp (r.whole (bendRange), 0, 2)];

    // Slot s reads three values from 98 + 3s, so the twelve slots cover 98 to 133 and end just
    // before pan at 134.
    for (int s = 0; s < kNumModSlots; ++s)
    {
        const int b = modMatrix + 3 * s;
        out.mod[s].source = std::clamp (r.whole (b), 0, 10);
        out.mod[s].destination = std::clamp (r.whole (b + 1), 0, 47);
        out.mod[s].amount = r.pct (b + 2);
    }

    out.sampleOn = r.flag (sampleOn);
    out.sampleLevel = r.gain (sampleLevel);
    out.samplePan = r.pct (samplePan);
    out.sampleKeyTrack = r.flag (sampleKeyTrack);
    out.sampleStart = r.pct (sampleStart);
    // The raw value is scaled by 1000 into hertz.
    out.sampleBandwidth = r.value (sampleBandwidth) * 1000.0f;
}
} // namespace ulka
