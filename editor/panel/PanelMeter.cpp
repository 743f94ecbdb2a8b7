/*
 * Polls two peak values on a timer and keeps one held level, which jumps up to a new peak and
 * otherwise falls by a fixed factor; paint shows that level as a row of segments.
 */
#include "editor/panel/PanelMeter.h"

#include "editor/look/Fonts.h"
#include "editor/look/Palette.h"

#include <cmath>

namespace ulka::panel
{
// The two atomics are kept by reference, so they must outlive the meter.
PanelMeter::PanelMeter (const std::atomic<float>& peakLeft, const std::atomic<float>& peakRight)
    : left (peakLeft)
    , right (peakRight)
{
    startTimer (timerIntervalMs);
}

PanelMeter::~PanelMeter()
{
    stopTimer();
}

void PanelMeter::timerCallback()
{
    const float p = juce::jmax (right.load (std::memory_order_relaxed), left.load (std::memory_order_relaxed));
    // At 0.82 per 33 ms tick, a held 1.0 drops to 0.82 after one tick and to about 0.55 after
    // three.
    heldLevel = p > heldLevel ? p : heldLevel * decayPerTick;
    repaint();
}

int PanelMeter::litSegments (float level)
{
    const float db = level > 0.00001f ? 20.0f * std::log10 (level) : -60.0f;
    // Each segment stands for 3 dB: a -6 dB peak gives round(36 / 3) = 12 segments. Anything at or
    // above 0 dB clamps to 14, and silence, mapped to -60 dB, clamps to 0.
    const auto lit = (int)std::round ((db + 42.0f) / 42.0f * (float)numSegments);
    return juce::jlimit (0, numSegments, lit);
}

juce::Rectangle<float> PanelMeter::segmentBounds (int i) const
{
    return {(float)(28 + 6 * i), (float)(getHeight() / 2 - 7), 4.0f, 14.0f};
}

void PanelMeter::paint (juce::Graphics& g)
{
    const int lit = litSegments (heldLevel);

    g.setFont (monoFont (8.0f, 0.1f));
    g.setColour (Palette::labelDim);
    g.drawText ("OUT", 0, 0, juce::jmin (getWidth(), 26), getHeight(), juce::Justification::centredLeft, true);

    for (int i = 0; i < numSegments; ++i)
    {
        if (i < lit)
            g.setColour (i < 11 ? Palette::ledGreen : Palette::ledRed);
        else
            g.setColour (juce::Colour (0xff3a332a));
        g.fillRoundedRectangle (segmentBounds (i), 1.0f);
    }
}
} // namespace ulka::panel
