/*
 * Paints the PAGE caption and a row of dots, and maps a press on a dot to onPage with that dot's
 * index; pageCount, selectedPage and playingPage are set from outside and read on each paint.
 */
#include "editor/panel/PageDots.h"

#include "editor/look/Fonts.h"
#include "editor/look/Palette.h"

namespace ulka::panel
{
juce::Rectangle<int> PageDots::dotBounds (int i) const
{
    // Dots start at x 46, 22 pixels apart, 13 pixels square and vertically centred, so dot 2 sits
    // at x 90.
    return {46 + 22 * i, (getHeight() - 13) / 2, 13, 13};
}

void PageDots::mouseDown (const juce::MouseEvent& e)
{
    if (pageCount <= 0)
        return;

    const auto p = e.getPosition();
    // Hit areas are 23 pixels wide on a 22 pixel pitch, so neighbours share one column, and the
    // lower index wins there.
    for (int i = 0; i < pageCount; ++i)
        if (dotHitArea (i).contains (p))
        {
            if (onPage)
                onPage (i);
            return;
        }
}

void PageDots::paint (juce::Graphics& g)
{
    g.setFont (monoFont (8.5f, 0.12f));
    g.setColour (Palette::labelDim);
    g.drawText ("PAGE", 0, 0, juce::jmin (getWidth(), 42), getHeight(), juce::Justification::centredLeft, true);

    for (int i = 0; i < pageCount; ++i)
    {
        const auto dot = dotBounds (i).toFloat();
        const bool isPlaying = i == playingPage;
        const bool isSelected = i == selectedPage;

        // A playing dot takes the green fill even when it is selected, and the red selection ring
        // is still drawn around it.
        g.setColour (isPlaying ? Palette::ledGreen : (isSelected ? Palette::labelBright : juce::Colour (0xff3a3a3c)));
        if (isPlaying || isSelected)
            g.fillEllipse (dot);
        else
            g.drawEllipse (dot.getX() + 0.5f, dot.getY() + 0.5f, 12.0f, 12.0f, 1.2f);

        if (isSelected)
        {
            g.setColour (Palette::ledRed);
            g.drawEllipse (dot.getX() - 3.0f, dot.getY() - 3.0f, 19.0f, 19.0f, 1.4f);
        }
    }
}
} // namespace ulka::panel
