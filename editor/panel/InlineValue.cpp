/*
 * Implements a small caption-and-value readout changed by dragging or the mouse wheel. Changes
 * leave only through onAdjust, in value units with a fine flag, and the shown text comes from
 * valueText on each paint, so the owner holds the value. hover and pressed only change the
 * drawing: a cell background while either is set, and a red value while pressed.
 */
#include "editor/panel/InlineValue.h"

#include "editor/look/Fonts.h"
#include "editor/look/Palette.h"

#include <cmath>

namespace ulka::panel
{
namespace
{
// A normal drag moves one unit per 6 pixels; holding shift needs 24 pixels per unit.
constexpr float kPixelsPerUnit = 6.0f;
constexpr float kFinePixelsPerUnit = 24.0f;
} // namespace

InlineValue::InlineValue (juce::String captionText)
    : caption (std::move (captionText))
{
}

int InlineValue::getPreferredWidth (const juce::String& sample) const
{
    // The preferred width is the sample's width in the tight value tracking plus the caption's
    // width plus 22 pixels of padding.
    return (int)std::ceil (monoFont (valueHeight, 0.02f).getStringWidthFloat (sample)) +
           (int)std::ceil (monoFont (captionHeight, 0.06f).getStringWidthFloat (caption)) + 22;
}

void InlineValue::mouseEnter (const juce::MouseEvent&)
{
    hover = true;
    setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    repaint();
}

void InlineValue::mouseExit (const juce::MouseEvent&)
{
    hover = false;
    repaint();
}

void InlineValue::mouseDown (const juce::MouseEvent& e)
{
    pressed = true;
    lastDragPosition = e.position;
    repaint();
}

void InlineValue::mouseUp (const juce::MouseEvent&)
{
    pressed = false;
    repaint();
}

void InlineValue::mouseDrag (const juce::MouseEvent& e)
{
    // The delta is taken from the last event, not the press, and y is inverted so an upward drag
    // counts as positive.
    const float dx = e.position.x - lastDragPosition.x;
    const float dy = lastDragPosition.y - e.position.y;
    lastDragPosition = e.position;
    // The larger axis wins: dx = 3 and dy = -5 give d = -5, which is -0.83 units at normal speed.
    const float d = std::abs (dx) > std::abs (dy) ? dx : dy;

    if (onAdjust && std::abs (d) > 0.0f)
    {
        const bool fine = e.mods.isShiftDown();
        onAdjust (d / (fine ? kFinePixelsPerUnit : kPixelsPerUnit), fine);
    }
}

void InlineValue::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // Each wheel event counts as one unit up or down whatever its size; horizontal wheel movement
    // is ignored.
    if (onAdjust && std::abs (wheel.deltaY) > 0.0f)
        onAdjust (wheel.deltaY > 0.0f ? 1.0f : -1.0f, e.mods.isShiftDown());
}

void InlineValue::mouseDoubleClick (const juce::MouseEvent&)
{
    if (onDoubleClick)
        onDoubleClick();
}

void InlineValue::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();

    if (hover || pressed)
    {
        g.setColour (Palette::screenCell);
        g.fillRoundedRectangle (0.5f, 0.5f, (float)juce::jmax (w - 1, 0), (float)juce::jmax (h - 1, 0), 3.0f);
    }

    const auto captionFont = monoFont (captionHeight, 0.06f);
    // The caption gets its text width plus 6 pixels, capped at the width less 10.
    const int cw = juce::jmin (juce::jmax (w - 10, 0), (int)std::ceil (captionFont.getStringWidthFloat (caption)) + 6);
    g.setFont (captionFont);
    g.setColour (Palette::label);
    g.drawText (caption, 5, 0, cw, juce::jmax (h, 0), juce::Justification::centredLeft, true);

    g.setFont (monoFont (valueHeight, tightValue ? 0.02f : 0.06f));
    g.setColour (pressed ? Palette::ledRed : Palette::screenText);
    // The value starts right after the caption and takes what is left of the width less 10;
    // without a valueText callback it is drawn empty.
    g.drawText (valueText ? valueText() : juce::String(), cw + 5, 0, juce::jmax (w - 10, 0) - cw, juce::jmax (h, 0),
                juce::Justification::centredLeft, true);
}
} // namespace ulka::panel
