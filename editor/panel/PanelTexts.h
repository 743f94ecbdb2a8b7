#pragma once

// The panel's texts, made from the processor's state: the screen header,
// the key-row fields and the status phrases of the panel's actions.

#include <juce_core/juce_core.h>

#include <vector>

namespace ulka
{
// Tempo with one decimal: "120.0".
juce::String tempoText (double bpm);

// Volume in dB with one decimal: "-6.0 dB".
juce::String volumeText (float db);

// "A01", or "A01 > B02" while another pattern is queued.
juce::String patternHeaderText (int currentPattern, int queuedPattern);

// "LIVE", "STEP", else "PLAY" or "GRID".
juce::String transportModeText (int recordMode, bool playing);

// A percentage rounded to a whole number, ties to even: "54 %".
juce::String percentText (float value);

// Steps per beat of a track scale: "1/8", "1/16", "1/32" (clamped).
juce::String trackScaleText (int scale);

// Bank letter "A" .. "H" (clamped).
juce::String bankText (int bank);

// Sixteen-step pages of a track of that length (clamped to 1..128).
int stepPageCount (int length) noexcept;

// The status line after the record key: one phrase per record mode.
juce::String recordModeStatus (int recordMode);

// The status line after a pattern pad.
juce::String patternSelectStatus (int slot, bool isCurrentNow);

// The status line of the FUNC transport keys: the prefix ("cleared ",
// "pasted ", "copied ") and either "step n" (a step 0..127) or "track n".
juce::String functionStatus (const juce::String& prefix, int step, int track);

// The preset button's text: the name, with "  *" when the sound was changed.
juce::String presetButtonText (const juce::String& name, bool modified);
} // namespace ulka
