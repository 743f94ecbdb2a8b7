/*
 * Lays out eight equal track pads in a row, paints each one's selection, its step-fill bar and its
 * mute veil, and turns clicks into callbacks. The host sets selectedTrack, trackActive,
 * trackTrigCounts and trackLengths, and padBounds drives both hit-testing and painting. A
 * right-button press opens the pad menu on mouseDown. Any other click selects on mouseUp, at the
 * position where the button is released.
 */
#include "editor/panel/TrackPads.h"

#include "editor/look/Fonts.h"
#include "editor/look/Palette.h"

namespace ulka::panel
{
juce::Rectangle<int> TrackPads::padBounds (int k) const
{
    // Seven 10-pixel gaps take 70 pixels and the eight pads share the rest. For a width of 870
    // each pad is 100 wide and pad k starts at k × 110.
    const float pw = (float)(getWidth() - 70) / 8.0f;
    return {juce::roundToInt ((float)k * (pw + 10.0f)), 0, juce::roundToInt (pw), getHeight()};
}

int TrackPads::padAt (juce::Point<int> p) const
{
    for (int k = 0; k < 8; ++k)
    {
        const auto pad = padBounds (k);
        // A point in a gap between pads matches no pad, so the loop falls through to -1.
        if (p.x >= pad.getX() && p.x < pad.getRight() && p.y >= 0 && p.y < getHeight())
            return k;
    }
    return -1;
}

void TrackPads::mouseDown (const juce::MouseEvent& e)
{
    if (!e.mods.isRightButtonDown())
        return;

    const int k = padAt (e.getPosition());
    if (k >= 0 && onPadMenu)
        onPadMenu (k, e);
}

void TrackPads::mouseUp (const juce::MouseEvent& e)
{
    // Right-button releases are skipped here because mouseDown has already opened the menu for
    // them.
    if (e.mods.isRightButtonDown())
        return;

    const int k = padAt (e.getPosition());
    if (k >= 0 && onPadClick)
        onPadClick (k);
}

void TrackPads::paint (juce::Graphics& g)
{
    for (int k = 0; k < 8; ++k)
        paintPad (g, k);
}

void TrackPads::paintPad (juce::Graphics& g, int k)
{
    const auto pad = padBounds (k);
    const int x = pad.getX(), W = pad.getWidth(), h = getHeight();
    const bool sel = k == selectedTrack;

    g.setGradientFill (juce::ColourGradient (juce::Colour (sel ? 0xffef4a37 : 0xffe8eaec), (float)x, 0.0f,
                                             juce::Colour (sel ? 0xffc22e1f : 0xffc6cace), (float)x, (float)h, false));
    g.fillRoundedRectangle (pad.toFloat(), 9.0f);

    g.setColour (juce::Colour (sel ? 0xffef4a37 : 0xff3a3a3c));
    g.drawRoundedRectangle ((float)x + 0.5f, 0.5f, (float)juce::jmax (W - 1, 0), (float)juce::jmax (h - 1, 0), 9.0f,
                            sel ? 2.0f : 1.0f);

    g.setFont (monoFont (13.0f, 0.03f));
    g.setColour (juce::Colour (sel ? 0xff1c0906 : 0xff17181a));
    g.drawText ("TRK " + juce::String (k + 1), x, 0, W, juce::jmax (h - 16, 0), juce::Justification::centred, true);

    const int count = trackTrigCounts[k];
    if (count >= 1)
    {
        // The bar is at most 54 pixels wide and never wider than half the pad, and it is centred
        // above the count label.
        const float bw = juce::jmin (54.0f, (float)W / 2.0f);
        const juce::Rectangle<float> bar ((float)x + ((float)W - bw) * 0.5f, (float)(h - 17), bw, 3.0f);
        g.setColour (juce::Colour (sel ? 0x552a0a06 : 0x33000000));
        g.fillRoundedRectangle (bar, 1.5f);

        // The filled part is trigs over track length, kept between 0.05 and 1. For example, 4
        // trigs on 16 steps fill 0.25 of the bar. The jmax keeps a zero length from dividing by
        // zero, and the 0.05 floor keeps a single trig on a long track visible.
        const float fraction = juce::jlimit (0.05f, 1.0f, (float)count / (float)juce::jmax (trackLengths[k], 1));
        g.setColour (juce::Colour (sel ? 0xff2a0a06 : 0xff5a5d61));
        g.fillRoundedRectangle (bar.withWidth (fraction * bw), 1.5f);

        g.setFont (monoFont (8.0f, 0.06f));
        g.setColour (juce::Colour (sel ? 0xaa1c0906 : 0xff6c6f73));
        g.drawText (juce::String (count) + " ST", x, h - 14, W, 14, juce::Justification::centred, true);
    }

    // A muted pad is first painted normally and then covered by a translucent black layer, with
    // MUTE written about 18% of the way down.
    if (!trackActive[k])
    {
        g.setColour (juce::Colour (0x88000000));
        g.fillRoundedRectangle (pad.toFloat(), 9.0f);

        const int m = juce::roundToInt (0.18f * (float)h);
        g.setFont (monoFont (8.5f, 0.12f));
        g.setColour (Palette::ledRed);
        g.drawText ("MUTE", x, m, W, h - m, juce::Justification::centredTop, true);
    }
}
} // namespace ulka::panel
