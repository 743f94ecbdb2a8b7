#pragma once

// The oscillators' key ranges as a picture: a keyboard from C1 to C8 and one
// row per oscillator with a trapezoid over the keys where it sounds, rising
// over its fade-in and falling over its fade-out.

#include "editor/sampler/KeyStrip.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_graphics/juce_graphics.h>

#include <array>

namespace ulka
{
struct OscillatorKeyRange
{
    int lowKey = 0;
    int highKey = 127;
    int fadeIn = 0;
    int fadeOut = 0;
    bool on = false;
};

using OscillatorKeyRanges = std::array<OscillatorKeyRange, 4>;

// The four oscillators' ranges from the parameters "osc<n>KeyLo", "osc<n>KeyHi",
// "osc<n>FadeIn", "osc<n>FadeOut" (plain values cut to whole numbers) and
// "osc<n>On" (above 0.5). A parameter the tree lacks reads as its default.
OscillatorKeyRanges readOscillatorKeyRanges (juce::AudioProcessorValueTreeState& parameters);

// Rows below the strip: a gap of up to 6 pixels, then four rows of equal
// whole height.
struct OscillatorRows
{
    int top = 0;
    int rowHeight = 0;

    int rowTop (int row) const noexcept { return top + row * rowHeight + 2; }
};

OscillatorRows oscillatorRows (juce::Rectangle<int> area) noexcept;

// The trapezoid's four corners, left to right: bottom-left, top-left,
// top-right, bottom-right. Keys outside 24..108 sit at the strip's ends; a
// top edge that would fold back collapses to the point where the fade-in ends.
std::array<juce::Point<float>, 4> oscillatorRangeCorners (const KeyStrip& strip, const OscillatorKeyRange& range,
                                                          float top, float bottom) noexcept;

// highlightFirstPair: the rows of oscillators 1 and 2 drawn strong (else 3
// and 4).
void drawOscillatorKeyRanges (juce::Graphics& g, juce::Rectangle<int> area, const OscillatorKeyRanges& ranges,
                              bool highlightFirstPair);
} // namespace ulka
