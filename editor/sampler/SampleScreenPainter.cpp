/*
 * Paints the sample screen inside a clip of the given area. drawSampleScreen uses hasWaveform to
 * choose between the waveform and the message. The waveform path uses the SampleWaveGeometry
 * helpers to place the zone's playing range and loop as translucent bands, then the peaks, then
 * the slice markers on top. The message path lays out one centred line or two stacked lines.
 */
#include "editor/sampler/SampleScreenPainter.h"

#include "editor/look/Fonts.h"
#include "editor/look/Palette.h"

#include <algorithm>

namespace ulka
{
namespace
{
void fillColumns (juce::Graphics& g, juce::Rectangle<int> area, ColumnSpan span)
{
    g.fillRect (span.x, area.getY(), span.width, area.getHeight());
}

void drawWaveform (juce::Graphics& g, juce::Rectangle<int> area, const SampleScreenView& view)
{
    // The bands and markers are placed against this frame count and the area's x and width.
    const int64_t frames = view.sample->numFrames();
    const int x = area.getX();
    const int w = area.getWidth();

    if (view.zone != nullptr)
    {
        g.setColour (withAlphaByte (Palette::ledRed, 41));
        // The play band is drawn first and the loop band over it, both before the peaks, so the
        // waveform stays on top.
        fillColumns (g, area, zonePlayColumns (*view.zone, frames, x, w));
        ColumnSpan loop;
        if (zoneLoopColumns (*view.zone, frames, x, w, loop))
        {
            g.setColour (withAlphaByte (Palette::ledGreen, 46));
            fillColumns (g, area, loop);
        }
    }

    if (view.peaks != nullptr)
    {
        const float centre = (float)(area.getY() + area.getHeight() / 2);
        const float half = (float)area.getHeight() * 0.5f - 1.0f;
        // Only as many columns as both the peaks and the width allow are drawn, so peaks made for
        // a wider area are cut off at the right.
        const auto columns = std::min<size_t> (view.peaks->size(), (size_t)std::max (0, w));
        g.setColour (withAlphaByte (Palette::screenText, 230));
        for (size_t c = 0; c < columns; ++c)
        {
            const auto [lo, hi] = (*view.peaks)[c];
            // Screen y grows downward, so the highest value gives the top. Example: centre 50 and
            // half 49 turn hi 0.5 into 25.5 and lo -0.5 into 74.5.
            const float top = centre - half * hi;
            const float bottom = centre - half * lo;
            // A column whose lo equals its hi, such as silence where both stay 0, draws nothing.
            if (bottom > top)
                g.fillRect (juce::Rectangle<float> ((float)x + (float)c, top, 1.0f, bottom - top));
        }
    }

    if (view.sliceMarkers != nullptr)
    {
        g.setColour (withAlphaByte (Palette::ledRed, 191));
        for (const int column : sliceMarkerColumns (*view.sliceMarkers, frames, x, w))
            g.fillRect (column, area.getY(), 1, area.getHeight());
    }
}

void drawMessage (juce::Graphics& g, juce::Rectangle<int> area, const SampleScreenView& view)
{
    const auto& message = view.message;
    const bool twoLines = message.second.isNotEmpty();
    g.setFont (monoFont (9.5f, 0.1f));
    // Two lines mean a sample is missing, so two lines show their first line in red, as a hovering
    // drag does.
    g.setColour (view.filesHovering || twoLines ? Palette::ledRed : Palette::screenDim);
    if (!twoLines)
    {
        g.drawText (message.first, area, juce::Justification::centred, true);
        return;
    }

    // The first line ends at the middle and the second starts there, each at most 18 pixels high.
    const int half = area.getHeight() / 2;
    const int firstHeight = std::min (half, 18);
    g.drawText (message.first,
                juce::Rectangle<int> (area.getX(), area.getY() + half - firstHeight, area.getWidth(), firstHeight),
                juce::Justification::centred, true);
    g.setFont (monoFont (8.5f, 0.08f));
    g.setColour (Palette::screenDim);
    g.drawText (
        message.second,
        juce::Rectangle<int> (area.getX(), area.getY() + half, area.getWidth(), std::min (area.getHeight() - half, 18)),
        juce::Justification::centred, true);
}
} // namespace

bool hasWaveform (const LoadedSample* sample) noexcept
{
    return sample != nullptr && sample->loaded && sample->numFrames() >= 1;
}

void drawSampleScreen (juce::Graphics& g, juce::Rectangle<int> area, const SampleScreenView& view)
{
    // The saved state restores the clip when this call ends, so the reduced clip does not carry
    // into the caller's painting.
    juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (area);
    if (hasWaveform (view.sample))
        drawWaveform (g, area, view);
    else
        drawMessage (g, area, view);
}
} // namespace ulka
