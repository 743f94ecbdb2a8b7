/*
 * Turns sample frames into pixel columns for the sample screen. makeWavePeaks reduces each
 * column's frames to a min/max pair. frameToX is the one mapping from a frame to an x position,
 * and the span and marker helpers all go through it, so bands and markers share one scale.
 */
#include "editor/sampler/SampleWaveGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ulka
{
WavePeaks makeWavePeaks (const LoadedSample& sample, int width)
{
    const int columns = std::max (1, width);
    const int64_t frames = sample.numFrames();
    WavePeaks peaks ((size_t)columns, {0.0f, 0.0f});
    for (int c = 0; c < columns; ++c)
    {
        // Column c covers frames from c·frames/columns up to the next column's start, at least one
        // frame and capped at the sample's end. Example: 1000 frames over 300 columns give column
        // 1 frames 3 to 5 and column 2 frames 6 to 9.
        const auto s = (int64_t)((double)c * (double)frames / (double)columns);
        const auto e =
            std::min (frames, std::max (s + 1, (int64_t)((double)(c + 1) * (double)frames / (double)columns)));
        auto& [lo, hi] = peaks[(size_t)c];
        for (const auto& channel : sample.channels)
        {
            // Each channel is bounded by its own size, so a shorter channel stops early.
            const auto end = std::min (e, (int64_t)channel.size());
            for (auto f = s; f < end; ++f)
            {
                const float v = channel[(size_t)f];
                if (!std::isfinite (v))
                    continue;
                lo = std::min (lo, v);
                hi = std::max (hi, v);
            }
        }
    }
    return peaks;
}

int frameToX (int64_t frame, int64_t frames, int areaX, int areaWidth) noexcept
{
    // Frames outside 0..frames are held at the ends, and a frame count of zero divides by 1.
    // Example: frame 500 of 1000 in an area at x 10 and 300 wide gives 10 + 150 = 160.
    const auto f = std::max<int64_t> (0, std::min (frame, frames));
    const double share = (double)f / (double)std::max<int64_t> (1, frames);
    const auto offset = (int64_t)(share * (double)std::max (0, areaWidth));
    const auto x = (int64_t)areaX + offset;
    // The 64-bit sum is held at int's maximum, so a large x plus the offset does not wrap when
    // narrowed.
    return (int)std::min<int64_t> (x, std::numeric_limits<int>::max());
}

namespace
{
ColumnSpan spanBetween (int64_t from, int64_t to, int64_t frames, int areaX, int areaWidth) noexcept
{
    ColumnSpan span;
    span.x = frameToX (from, frames, areaX, areaWidth);
    const auto right = frameToX (to, frames, areaX, areaWidth);
    // A band whose end is not to the right of its start still gets one pixel at the start's
    // column.
    span.width = std::max (1, right - span.x);
    return span;
}
} // namespace

ColumnSpan zonePlayColumns (const SampleZone& zone, int64_t frames, int areaX, int areaWidth) noexcept
{
    const int64_t end = zone.playEnd (frames);
    // playEnd gives the end, and the start is held between 0 and that end, so a start past the end
    // draws a one-pixel band at the end.
    const int64_t start = zone.start < 0 ? 0 : std::min (zone.start, end);
    return spanBetween (start, end, frames, areaX, areaWidth);
}

bool zoneLoopColumns (const SampleZone& zone, int64_t frames, int areaX, int areaWidth, ColumnSpan& out) noexcept
{
    // The start-before-end check uses the raw points. frameToX then holds them to 0..frames, so a
    // loop lying wholly past the sample draws as a one-pixel band at the right edge.
    if (zone.loop == SampleZone::loopOff || zone.loopStart >= zone.loopEnd)
        return false;
    out = spanBetween (zone.loopStart, zone.loopEnd, frames, areaX, areaWidth);
    return true;
}

std::vector<int> sliceMarkerColumns (const std::vector<int64_t>& markers, int64_t frames, int areaX, int areaWidth)
{
    std::vector<int> columns;
    columns.reserve (markers.size());
    // Markers keep their order and their count, and markers outside the sample land on the edge
    // columns.
    for (const auto marker : markers)
        columns.push_back (frameToX (marker, frames, areaX, areaWidth));
    return columns;
}
} // namespace ulka
