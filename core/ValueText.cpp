/*
 * Turns a plain parameter value into its display text by style: each style chooses rounding,
 * decimals, unit and, for some, a word at the ends of the range. Three small helpers give a
 * rounded integer, a fixed number of decimals and a leading plus sign. A style without its own
 * case falls back to the number as JUCE prints it.
 */
#include "core/ValueText.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace ulka
{
namespace
{
// Nearest integer with halves going to the even one.
juce::String nearest (float value)
{
    return juce::String (juce::roundToInt (value));
}

juce::String places (double value, int decimals)
{
    return juce::String (value, decimals);
}

juce::String sign (float value)
{
    // Zero gets a plus as well; negative values carry the minus sign of their own number text.
    return value >= 0.0f ? "+" : "";
}

juce::String timeText (float seconds)
{
    // Below one second the time is shown in milliseconds: 0.25 gives "250 ms", while 1.5 gives
    // "1.50 s".
    if (seconds < 1.0f)
        return nearest (seconds * 1000.0f) + " ms";
    return places (seconds, 2) + " s";
}
} // namespace

juce::String formatParameterValue (ValueTextStyle style, float v)
{
    switch (style)
    {
    case ValueTextStyle::percent:
        return nearest (v) + " %";
    case ValueTextStyle::signedPercent:
        return sign (v) + nearest (v) + " %";
    case ValueTextStyle::decibels:
        return places (v, 1) + " dB";
    case ValueTextStyle::pan:
        // Values within ±0.5 of centre read as "C": -0.4 gives "C", and -12 gives "L 12".
        if (v < -0.5f)
            return "L " + nearest (-v);
        if (v > 0.5f)
            return "R " + nearest (v);
        return "C";
    case ValueTextStyle::frequency:
        // The test comes before rounding, so 999.6 shows as "1000 Hz" and 1500 shows as "1.50
        // kHz".
        if (v < 1000.0f)
            return nearest (v) + " Hz";
        return places (v / 1000.0, 2) + " kHz";
    case ValueTextStyle::time:
        return timeText (v);
    case ValueTextStyle::rate:
        return places (v, 2) + " Hz";
    case ValueTextStyle::cents:
        return sign (v) + places (v, 1) + " ct";
    case ValueTextStyle::blend:
        // The ends snap to the names of the two sources: 0.5 gives "A", 99.5 gives "B" and 50
        // gives "50 % B".
        if (v < 1.0f)
            return "A";
        if (v > 99.0f)
            return "B";
        return nearest (v) + " % B";
    case ValueTextStyle::rumbleCut:
        // Values below 20 read as switched off.
        if (v < 20.0f)
            return "off";
        return nearest (v) + " Hz";
    case ValueTextStyle::quality:
        return "Q " + places (v, 2);
    case ValueTextStyle::milliseconds:
        return nearest (v) + " ms";
    case ValueTextStyle::multiplier:
        return places (v, 2) + " x";
    case ValueTextStyle::morphTime:
        // Values below 0.01 read as switched off; anything else is shown like a time.
        if (v < 0.01f)
            return "off";
        return timeText (v);
    case ValueTextStyle::kilohertz:
        return places (v, 1) + " kHz";
    case ValueTextStyle::noteName:
        // Sharps are used, an octave number is added and middle C is octave 3, so 60 gives "C3".
        return juce::MidiMessage::getMidiNoteName (juce::roundToInt (v), true, true, 3);
    case ValueTextStyle::semitones:
    {
        const int semitones = juce::roundToInt (v);
        // Rounding comes first, so 0.4 reads as "off" and -1.6 as "-2 st".
        if (semitones == 0)
            return "off";
        return juce::String (semitones) + " st";
    }
    case ValueTextStyle::none:
        break;
    }
    // The none style lands here as well.
    return juce::String (v);
}
} // namespace ulka
