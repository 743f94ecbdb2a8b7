/*
 * Draws one panel key and turns a press and release inside it into an onClick call. Hover only
 * changes colours, and lit, which is set from outside, switches the key to the lit fill and a
 * thicker outline in litColour.
 */
#include "editor/panel/Key.h"

#include "editor/look/Fonts.h"

#include <cmath>

namespace ulka::panel
{
Key::Key (juce::String keyText, bool isSmall)
    : text (std::move (keyText))
    , small (isSmall)
{
}

juce::Font Key::labelFont() const
{
    // Small keys use a 9.5 point face and normal keys an 11 point face; both the preferred width
    // and paint call this, so the measured label matches the drawn one.
    return small ? monoFont (9.5f, 0.08f) : monoFont (11.0f, 0.06f);
}

int Key::getPreferredWidth() const
{
    return (int)std::ceil (labelFont().getStringWidthFloat (text)) + 20 + (small ? 0 : 6);
}

void Key::mouseEnter (const juce::MouseEvent&)
{
    hover = true;
    repaint();
}

void Key::mouseExit (const juce::MouseEvent&)
{
    hover = false;
    repaint();
}

void Key::mouseUp (const juce::MouseEvent& e)
{
    const auto p = e.getPosition();
    // A release outside the bounds cancels the click: on a 60 pixel wide key, x must fall in
    // 0..59.
    const bool inside = p.x >= 0 && p.y >= 0 && p.x < getWidth() && p.y < getHeight();
    if (inside && onClick)
        onClick();
}

void Key::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    const juce::Rectangle<float> r (0.5f, 0.5f, (float)juce::jmax (w - 1, 0), (float)juce::jmax (h - 1, 0));

    g.setColour (juce::Colour (lit ? 0xff17181a : 0xff101011));
    g.fillRoundedRectangle (r, 4.0f);

    if (lit)
    {
        g.setColour (litColour);
        g.drawRoundedRectangle (r, 4.0f, 1.6f);
    }
    else
    {
        g.setColour (juce::Colour (hover ? 0xff48484b : 0xff2b2b2d));
        g.drawRoundedRectangle (r, 4.0f, 1.0f);
    }

    g.setFont (labelFont());
    g.setColour (lit ? juce::Colour (0xfff4f4f5) : (hover ? Palette::labelBright : Palette::label));
    g.drawText (text, 0, 0, w, h, juce::Justification::centred, false);
}
} // namespace ulka::panel
