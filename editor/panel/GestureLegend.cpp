/*
 * Paints the legend's entries left to right on one line: each key in the dim label colour, then
 * its meaning in the brighter one. x moves on by each text's measured width, plus 5 pixels after a
 * key and 14 after a meaning.
 */
#include "editor/panel/GestureLegend.h"

#include "editor/look/Fonts.h"
#include "editor/look/Palette.h"

#include <cmath>

namespace ulka::panel
{
void GestureLegend::paint (juce::Graphics& g)
{
    const int h = getHeight();
    const auto font = monoFont (8.5f, 0.1f);
    g.setFont (font);

    int x = 0;
    for (const auto& entry : entries)
    {
        const int kw = (int)std::ceil (font.getStringWidthFloat (entry.key)) + 5;
        g.setColour (Palette::labelDim);
        g.drawText (entry.key, x, 0, kw, h, juce::Justification::centredLeft, false);
        x += kw;

        const int mw = (int)std::ceil (font.getStringWidthFloat (entry.meaning)) + 14;
        g.setColour (Palette::label);
        g.drawText (entry.meaning, x, 0, mw, h, juce::Justification::centredLeft, false);
        x += mw;
    }
}
} // namespace ulka::panel
