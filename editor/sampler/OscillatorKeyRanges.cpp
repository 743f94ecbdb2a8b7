/*
 * Reads the four oscillators' key ranges from the parameter tree and draws them as trapezoids
 * under a C1-to-C8 key strip. readOscillatorKeyRanges turns raw parameter values into
 * OscillatorKeyRange entries. drawOscillatorKeyRanges lays out the strip and splits the space
 * below it with oscillatorRows. For each row it asks oscillatorRangeCorners for the shape, then
 * fills, strokes and labels it. The strip comes from KeyStrip::forOscillatorRanges, whose 30-pixel
 * height matches the one oscillatorRows assumes.
 */
#include "editor/sampler/OscillatorKeyRanges.h"

#include "editor/look/Fonts.h"
#include "editor/look/Palette.h"
#include "editor/sampler/ZoneEdits.h"
#include "editor/sampler/ZoneMapPainter.h"

#include <algorithm>
#include <cmath>

namespace ulka
{
namespace
{
const juce::Colour shapeOn{0xffe2402f};
const juce::Colour shapeOff{0xff8d8d90};
const juce::Colour separator{0xff222224};

// A missing parameter or a non-finite value gives the fallback. Any other value is truncated
// toward zero, then passed through clampField with -100000 and 100000 before it narrows to int.
int readWhole (juce::AudioProcessorValueTreeState& parameters, const juce::String& id, int fallback)
{
    const auto* value = parameters.getRawParameterValue (id);
    if (value == nullptr)
        return fallback;
    const float v = value->load();
    if (!std::isfinite (v))
        return fallback;
    return (int)clampField ((int64_t)v, -100000, 100000);
}

int alphaOf (double fraction)
{
    // Turns an opacity fraction into an alpha byte, rounded to nearest: 0.22 gives 56, and 0.95
    // gives 242.
    return (int)std::lround (fraction * 255.0);
}
} // namespace

OscillatorKeyRanges readOscillatorKeyRanges (juce::AudioProcessorValueTreeState& parameters)
{
    OscillatorKeyRanges ranges;
    for (int i = 0; i < 4; ++i)
    {
        const juce::String osc = "osc" + juce::String (i + 1);
        auto& r = ranges[(size_t)i];
        r.lowKey = readWhole (parameters, osc + "KeyLo", 0);
        r.highKey = readWhole (parameters, osc + "KeyHi", 127);
        r.fadeIn = readWhole (parameters, osc + "FadeIn", 0);
        r.fadeOut = readWhole (parameters, osc + "FadeOut", 0);
        // The switch is read raw rather than through readWhole, so it counts as on only above 0.5.
        // A missing parameter reads as off.
        const auto* on = parameters.getRawParameterValue (osc + "On");
        r.on = on != nullptr && on->load() > 0.5f;
    }
    return ranges;
}

OscillatorRows oscillatorRows (juce::Rectangle<int> area) noexcept
{
    // A negative height counts as 0. Example: height 130 gives a 30-pixel strip, a gap of 6, top
    // at y + 36 and rows of (130 - 30 - 6) / 4 = 23 pixels. Heights under 36 shrink the gap first,
    // and the division drops any remainder.
    const int height = std::max (0, area.getHeight());
    const int stripHeight = std::min (height, 30);
    const int gap = std::min (6, height - stripHeight);
    OscillatorRows rows;
    rows.top = area.getY() + stripHeight + gap;
    rows.rowHeight = (height - stripHeight - gap) / 4;
    return rows;
}

std::array<juce::Point<float>, 4> oscillatorRangeCorners (const KeyStrip& strip, const OscillatorKeyRange& range,
                                                          float top, float bottom) noexcept
{
    // Positions of keys in 64 bits: the sums of a key and a fade cannot wrap.
    const auto at = [&strip] (int64_t key)
    { return strip.keyX ((int)clampField (key, strip.lowestKey, strip.highestKey)); };
    const float riseEnd = at ((int64_t)range.lowKey + range.fadeIn);
    // Adding a white width ends the top edge at the right edge of the key where the fade-out
    // starts. The max keeps that edge from crossing the fade-in's end. Example: lowKey 48, highKey
    // 60, fadeIn 20 and fadeOut 0 put riseEnd at key 68, past key 60's right edge, so the top
    // shrinks to the point at key 68.
    const float fallStart = std::max (at ((int64_t)range.highKey - range.fadeOut) + strip.whiteWidth, riseEnd);
    return {{{at (range.lowKey), bottom},
             {riseEnd, top},
             {fallStart, top},
             {at (range.highKey) + strip.whiteWidth, bottom}}};
}

void drawOscillatorKeyRanges (juce::Graphics& g, juce::Rectangle<int> area, const OscillatorKeyRanges& ranges,
                              bool highlightFirstPair)
{
    const auto strip = KeyStrip::forOscillatorRanges (area);
    drawKeyStrip (g, strip, -1);

    const auto rows = oscillatorRows (area);
    // rowTop already sits 2 pixels into the row, and the span stops 4 short of rowHeight, leaving
    // 2 pixels below it. The separator is drawn on the span's bottom line.
    const int rowSpan = std::max (0, rows.rowHeight - 4);
    for (int k = 0; k < 4; ++k)
    {
        const auto& range = ranges[(size_t)k];
        // Rows 0 and 1 are strong when highlightFirstPair is set, and rows 2 and 3 are strong
        // otherwise.
        const bool strong = highlightFirstPair == (k < 2);
        const int rowTop = rows.rowTop (k);

        g.setColour (separator);
        g.fillRect (area.getX(), rowTop + rowSpan, area.getWidth(), 1);

        // The trapezoid is inset 3 pixels from the top and the bottom of the row span.
        const auto corners =
            oscillatorRangeCorners (strip, range, (float)rowTop + 3.0f, (float)(rowTop + rowSpan) - 3.0f);
        juce::Path shape;
        shape.startNewSubPath (corners[0]);
        for (size_t i = 1; i < corners.size(); ++i)
            shape.lineTo (corners[i]);
        shape.closeSubPath();

        const auto colour = range.on ? shapeOn : shapeOff;
        g.setColour (withAlphaByte (colour, alphaOf (strong ? 0.22 : 0.08)));
        g.fillPath (shape);
        g.setColour (withAlphaByte (colour, alphaOf (strong ? 0.95 : 0.35)));
        g.strokePath (shape, juce::PathStrokeType (strong ? 1.6f : 1.0f));

        g.setColour (strong ? Palette::screenText : Palette::screenDim);
        g.setFont (monoFont (9.0f, 0.08f));
        // The label starts 6 pixels in and is 6 narrower than the area, or 0 wide for areas under
        // 7 pixels, so its width is never negative.
        const int labelWidth = area.getWidth() < 7 ? 0 : area.getWidth() - 6;
        g.drawText ("OSC " + juce::String (k + 1) + (range.on ? "" : "  off"),
                    juce::Rectangle<int> (area.getX() + 6, rowTop, labelWidth, rowSpan),
                    juce::Justification::centredLeft, false);
    }
}
} // namespace ulka
