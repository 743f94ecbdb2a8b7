#pragma once

// Draws the sample screen: the selected zone's waveform with its playing
// range, its loop and the slice markers over it, or, when there is no
// waveform, a message of one or two lines.

#include "editor/sampler/SampleMessages.h"
#include "editor/sampler/SampleWaveGeometry.h"
#include "engine/sampler/LoadedSample.h"
#include "engine/sampler/SampleZone.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <vector>

namespace ulka
{
// Everything the screen draws; the pointers may be null.
struct SampleScreenView
{
    const LoadedSample* sample = nullptr;               // the selected zone's decoded sample
    const WavePeaks* peaks = nullptr;                   // made for the area's width
    const SampleZone* zone = nullptr;                   // the selected zone
    const std::vector<int64_t>* sliceMarkers = nullptr; // only when the zone's file is the one sliced last
    SampleScreenMessage message;                        // shown when there is no waveform
    bool filesHovering = false;                         // files are being dragged over the editor
};

// True when the sample decoded and has at least one frame.
bool hasWaveform (const LoadedSample* sample) noexcept;

void drawSampleScreen (juce::Graphics& g, juce::Rectangle<int> area, const SampleScreenView& view);
} // namespace ulka
