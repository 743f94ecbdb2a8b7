#pragma once

// The instrument's 208 parameters in their fixed order. The position in this
// order is the parameter index used everywhere in memory (raw values, track
// sounds, step locks, MIDI learn tables, the packed pattern bank); files name
// parameters by their ID.

namespace ulka
{
constexpr int kNumParameters = 208;

extern const char* const kParameterIds[kNumParameters];
extern const char* const kParameterNames[kNumParameters];

// Index blocks.
constexpr int kFirstMasterParameter = 137;  // 137..176 master effects
constexpr int kLastLockableParameter = 176; // locks are accepted on 0..176
constexpr int kFirstEffectLockParameter = 138; // 138..176: step locks override the master effects
constexpr int kFirstGlobalParameter = 177;  // 177..184 global
constexpr int kLastInstrumentWideParameter = 184;

// 0..136 and 185..207 belong to a track's sound; 137..184 are instrument-wide.
constexpr bool isPerTrackParameter (int index) noexcept
{
    return (index >= 0 && index < kFirstMasterParameter)
        || (index > kLastInstrumentWideParameter && index < kNumParameters);
}

constexpr bool isLockableParameter (int index) noexcept
{
    return index >= 0 && index <= kLastLockableParameter;
}

enum class ParameterKind
{
    boolean,
    choice,
    continuous
};

// How a float parameter's value reads as text.
enum class ValueTextStyle
{
    none,
    percent,
    signedPercent,
    decibels,
    pan,
    frequency,
    time,
    rate,
    cents,
    blend,
    rumbleCut,
    quality,
    milliseconds,
    multiplier,
    morphTime,
    kilohertz,
    noteName,
    semitones
};

// Everything the layout needs to know about one parameter. For bool and choice
// parameters start is 0, end the last index and step 1; centre is 0 for a
// linear range.
struct ParameterSpec
{
    ParameterKind kind;
    float start;
    float end;
    float step;
    float centre;
    float defaultValue;
    ValueTextStyle style;
    const char* const* choices;
    int numChoices;
};

const ParameterSpec& parameterSpec (int index) noexcept;

// A value in the parameter's own units, clamped to its range; a value that is
// not finite takes the default.
float sanitiseParameterValue (int index, float value) noexcept;
} // namespace ulka
