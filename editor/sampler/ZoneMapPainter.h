#pragma once

// Draws the zone map: the keyboard from A0 to C8 across the top and one bar
// per zone below it, with its edge handles when selected, its root marker and
// its name.

#include "editor/sampler/KeyStrip.h"
#include "engine/sampler/SampleZone.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace ulka
{
// The text shown in place of the bars when there are no zones.
extern const char* const kNoZonesText;

// auditionKey is the key sounding from the keyboard, -1 for none.
void drawZoneMap (juce::Graphics& g, juce::Rectangle<int> area, const std::vector<SampleZone>& zones, int selectedZone,
                  int auditionKey);

// The keys of a strip (white ones, then black ones on top), with "C1" .. "C8"
// on the white C keys; auditionKey lights one key (-1 for none). Shared
// with the oscillator key-range screen.
void drawKeyStrip (juce::Graphics& g, const KeyStrip& strip, int auditionKey);
} // namespace ulka
