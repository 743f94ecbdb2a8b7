/*
 * Paints the zone map. drawKeyStrip draws the keyboard, then drawZoneMap lays out rows with
 * zoneRows and draws each visible zone through drawZoneRow, or the empty-map text when there are
 * no zones. Because hitZoneMap makes the same zoneRows call, the bar under a press is the bar
 * drawn there. A selected zone gets a stronger fill and outline, grips at both ends and a green
 * root marker.
 */
#include "editor/sampler/ZoneMapPainter.h"

#include "editor/look/Fonts.h"
#include "editor/sampler/KeyStrip.h"
#include "editor/look/Palette.h"
#include "editor/sampler/ZoneMapLayout.h"
#include "engine/sampler/SampleFileName.h"

#include <algorithm>
#include <cmath>

namespace ulka
{
const char* const kNoZonesText = "NO ZONES YET  -  PRESS ADD, OR DROP AN AUDIO FILE ON THE PANEL";

namespace
{
const juce::Colour whiteKey{0xffd8dade};
const juce::Colour blackKey{0xff141416};
const juce::Colour whiteKeyPlaying{0xffe2402f};
const juce::Colour blackKeyPlaying{0xff7a251c};
const juce::Colour octaveLabel{0xff4a4a4c};

juce::String zoneLabel (const SampleZone& zone)
{
    // The zone's own name wins; otherwise the label comes from its file through sampleDisplayName.
    if (!zone.name.empty())
        return juce::String::fromUTF8 (zone.name.c_str());
    return juce::String::fromUTF8 (sampleDisplayName (zone.file).c_str());
}

void drawZoneRow (juce::Graphics& g, juce::Rectangle<int> area, const KeyStrip& strip, const SampleZone& zone,
                  float top, float barHeight, bool selected)
{
    const auto bar = zoneBar (strip, zone);
    // The fill alpha is 0.35 when selected and 0.12 otherwise, which rounds to 89 or 31 out of
    // 255.
    g.setColour (Palette::ledRed.withAlpha ((juce::uint8)std::lround ((selected ? 0.35 : 0.12) * 255.0)));
    g.fillRoundedRectangle (bar.left, top, bar.width, barHeight, 2.0f);
    g.setColour (withAlphaByte (Palette::ledRed, selected ? 255 : 76));
    // The outline is inset half a pixel and shrunk by one so the stroke stays inside the filled
    // box. Its sizes are floored at 0 for tiny bars.
    g.drawRoundedRectangle (bar.left + 0.5f, top + 0.5f, std::max (0.0f, bar.width - 1.0f),
                            std::max (0.0f, barHeight - 1.0f), 2.0f, selected ? 1.4f : 1.0f);

    // Grips are drawn only on bars over 10 pixels, where the two 2-pixel marks, each 1 pixel
    // inside an end, stay apart.
    if (selected && bar.width > 10.0f)
    {
        g.setColour (Palette::screenText);
        g.fillRect (bar.left + 1.0f, top + 2.0f, 2.0f, barHeight - 4.0f);
        g.fillRect (bar.left + bar.width - 3.0f, top + 2.0f, 2.0f, barHeight - 4.0f);
    }

    g.setColour (selected ? Palette::ledGreen : withAlphaByte (Palette::screenDim, 128));
    g.fillRect (strip.keyX (zone.root), top, 2.0f, barHeight);

    g.setColour (selected ? Palette::screenText : Palette::screenDim);
    g.setFont (monoFont (8.0f, 0.04f));
    const float barRight = bar.left + bar.width;
    // The label sits 5 pixels right of the bar in a 240-pixel box. When that box would pass the
    // area's right edge, the label moves left of the bar into whatever room remains, which is 0
    // wide when the bar starts at the area's edge.
    juce::Rectangle<float> box (barRight + 5.0f, top, 240.0f, barHeight);
    if ((float)area.getRight() < barRight + 245.0f)
        box = {(float)area.getX(), top, std::max (0.0f, bar.left - 5.0f - (float)area.getX()), barHeight};
    g.drawText (zoneLabel (zone), box, juce::Justification::centredLeft, true);
}
} // namespace

void drawKeyStrip (juce::Graphics& g, const KeyStrip& strip, int auditionKey)
{
    const float keyWidth = strip.whiteWidth - 1.0f;
    // White keys are drawn in this first loop so that the black keys of the second loop land on
    // top of them.
    for (int key = strip.lowestKey; key <= strip.highestKey; ++key)
    {
        if (!KeyStrip::isWhite (key))
            continue;
        const float kx = strip.keyX (key);
        g.setColour (key == auditionKey ? whiteKeyPlaying : whiteKey);
        g.fillRoundedRectangle (kx, strip.y, keyWidth, strip.height, 1.5f);
        // The octave number is key / 12 - 1, so key 60 reads C4.
        if (key % 12 == 0)
        {
            // The label's top is 55 percent down the key, rounded to a whole pixel, and the label
            // runs to the key's bottom.
            const float labelTop = strip.y + (float)std::lround (strip.height * 0.55f);
            g.setColour (octaveLabel);
            g.setFont (monoFont (7.0f, 0.04f));
            g.drawText ("C" + juce::String (key / 12 - 1),
                        juce::Rectangle<float> (kx, labelTop, keyWidth, strip.y + strip.height - labelTop),
                        juce::Justification::centred, false);
        }
    }
    for (int key = strip.lowestKey; key <= strip.highestKey; ++key)
    {
        if (KeyStrip::isWhite (key))
            continue;
        g.setColour (key == auditionKey ? blackKeyPlaying : blackKey);
        // Black keys are 60 percent of a white key's width and 62 percent of its height, placed at
        // the black key's own keyX.
        g.fillRoundedRectangle (strip.keyX (key), strip.y, 0.6f * strip.whiteWidth, 0.62f * strip.height, 1.5f);
    }
}

void drawZoneMap (juce::Graphics& g, juce::Rectangle<int> area, const std::vector<SampleZone>& zones, int selectedZone,
                  int auditionKey)
{
    const auto strip = KeyStrip::forZoneMap (area);
    drawKeyStrip (g, strip, auditionKey);

    const int count = (int)zones.size();
    const auto rows = zoneRows (area, count, selectedZone);
    // With no zones, the text fills the row area computed for zero zones and no rows are drawn.
    if (count == 0)
    {
        g.setColour (Palette::screenDim);
        g.setFont (monoFont (9.5f, 0.1f));
        g.drawText (kNoZonesText, juce::Rectangle<int> (area.getX(), rows.top, area.getWidth(), rows.height),
                    juce::Justification::centred, false);
        return;
    }

    for (int r = 0; r < rows.visibleRows; ++r)
    {
        const int i = rows.firstRow + r;
        // Fewer zones than visible rows ends the loop early.
        if (i >= count)
            break;
        // Each row is inset 1 pixel at top and bottom, so an 18-pixel row draws a 16-pixel bar
        // starting 1 pixel down.
        const float top = (float)(rows.top + rows.rowHeight * r + 1);
        drawZoneRow (g, area, strip, zones[(size_t)i], top, (float)(rows.rowHeight - 2), i == selectedZone);
    }
}
} // namespace ulka
