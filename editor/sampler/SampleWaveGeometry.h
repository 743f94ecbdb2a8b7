#pragma once

// Where the sample screen draws things for a given rectangle: one (min, max)
// peak pair per pixel column of the waveform, and the columns of a zone's
// playing range, its loop and the slice markers. Frame arithmetic runs in 64
// bits and every position is kept inside the rectangle, so zones with
// inverted or out-of-range points and rectangles of any width are safe.

#include "engine/sampler/LoadedSample.h"
#include "engine/sampler/SampleZone.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace ulka
{
using WavePeaks = std::vector<std::pair<float, float>>;

// One pair per column (at least one column): the lowest and highest sample
// value of every channel over the column's frames, both starting at 0.
// Non-finite sample values are passed over.
WavePeaks makeWavePeaks (const LoadedSample& sample, int width);

// Horizontal pixel of a frame: area x plus the frame's share of the sample
// (frame kept in 0..frames) times the width, cut to a whole pixel.
int frameToX (int64_t frame, int64_t frames, int areaX, int areaWidth) noexcept;

// A band of whole columns, at least one pixel wide.
struct ColumnSpan
{
    int x = 0;
    int width = 1;

    bool operator== (const ColumnSpan& o) const noexcept { return x == o.x && width == o.width; }
};

// The frames the zone plays, as the voice plays them: from its start (0 when
// negative, never past the end) to its end (the sample's end when the end is
// negative or past it).
ColumnSpan zonePlayColumns (const SampleZone& zone, int64_t frames, int areaX, int areaWidth) noexcept;

// The loop band; false (nothing to draw) when the loop is off or its start
// is not before its end.
bool zoneLoopColumns (const SampleZone& zone, int64_t frames, int areaX, int areaWidth, ColumnSpan& out) noexcept;

// One column per slice marker.
std::vector<int> sliceMarkerColumns (const std::vector<int64_t>& markers, int64_t frames, int areaX, int areaWidth);
} // namespace ulka
