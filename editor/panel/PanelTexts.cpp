/*
 * Small formatting helpers that turn processor values into the strings the panel shows; none of
 * them keeps state.
 */
#include "editor/panel/PanelTexts.h"

#include "editor/panel/PatternSlot.h"

#include <cmath>

namespace ulka
{
juce::String tempoText (double bpm)
{
    return juce::String (bpm, 1);
}

juce::String volumeText (float db)
{
    return juce::String (db, 1) + " dB";
}

juce::String patternHeaderText (int currentPattern, int queuedPattern)
{
    auto text = formatPatternSlot (currentPattern);
    // A negative queued pattern means nothing is queued, so only the current slot is shown.
    if (queuedPattern >= 0)
        text << " > " << formatPatternSlot (queuedPattern);
    return text;
}

juce::String transportModeText (int recordMode, bool playing)
{
    if (recordMode == 1)
        return "LIVE";
    if (recordMode == 2)
        return "STEP";
    // Any record mode other than 1 or 2 falls back to the transport state.
    return playing ? "PLAY" : "GRID";
}

juce::String percentText (float value)
{
    // nearbyint rounds ties to even in the default rounding mode.
    return juce::String ((long long)std::nearbyint ((double)value)) + " %";
}

juce::String trackScaleText (int scale)
{
    static const char* const texts[] = {"1/8", "1/16", "1/32"};
    return texts[juce::jlimit (0, 2, scale)];
}

juce::String bankText (int bank)
{
    return juce::String::charToString ((juce::juce_wchar) ('A' + juce::jlimit (0, 7, bank)));
}

int stepPageCount (int length) noexcept
{
    // Rounds up to whole pages: length 17 gives 2, length 0 is clamped to 1 and gives 1, and
    // length 128 gives 8.
    return (juce::jlimit (1, 128, length) + 15) / 16;
}

juce::String recordModeStatus (int recordMode)
{
    if (recordMode == 1)
        return "live: play it in while it runs";
    if (recordMode == 2)
        return "step: a note fills the lit step and moves on";
    return "grid: place trigs by hand";
}

juce::String patternSelectStatus (int slot, bool isCurrentNow)
{
    auto text = "pattern " + formatPatternSlot (slot);
    if (!isCurrentNow)
        text << " when this one comes round";
    return text;
}

juce::String functionStatus (const juce::String& prefix, int step, int track)
{
    // Steps are 0-based, so step 0 reads as "step 1". A negative step selects the track form,
    // which is also shown 1-based.
    if (step >= 0)
        return prefix + "step " + juce::String (step + 1);
    return prefix + "track " + juce::String (track + 1);
}

juce::String presetButtonText (const juce::String& name, bool modified)
{
    return modified ? name + "  *" : name;
}
} // namespace ulka
