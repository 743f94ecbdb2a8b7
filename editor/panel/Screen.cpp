/*
 * Paints the synth's screen and turns mouse actions on its eight parameter cells into callbacks;
 * the editor sets the cell data, texts and flags and supplies the callbacks. paint picks a layout
 * by displayMode: a two-row cell grid, the envelope view, or a wave or map area above a compact
 * cell strip. Each paint stores every cell's rectangle in cellBounds, and the mouse handlers
 * hit-test against those rectangles. A cell drag runs from mouseDown to mouseUp, tracked by
 * dragCell, while presses the map area claims go to the content callbacks.
 */
#include "editor/panel/Screen.h"

#include "editor/look/Fonts.h"
#include "editor/look/Palette.h"

#include <cmath>

namespace ulka::panel
{
namespace
{
const juce::Colour kFrameFill{0xff08090a};
const juce::Colour kFrameEdge{0xff0a0806};
const juce::Colour kFrameInner{0xff0a0a0a};
constexpr float kDimmedOpacity = 0.38f;

void leftText (juce::Graphics& g, const juce::String& text, int x, int y, int w, int h)
{
    // Skips zero or negative sizes, which the layout arithmetic below produces when the component
    // is small.
    if (w > 0 && h > 0)
        g.drawText (text, x, y, w, h, juce::Justification::centredLeft, true);
}

void rightText (juce::Graphics& g, const juce::String& text, int x, int y, int w, int h)
{
    if (w > 0 && h > 0)
        g.drawText (text, x, y, w, h, juce::Justification::centredRight, true);
}

int textWidthCeil (const juce::Font& font, const juce::String& text)
{
    return (int)std::ceil (font.getStringWidthFloat (text));
}
} // namespace

int Screen::cellAt (juce::Point<int> p) const
{
    // Inactive cells are never hit. Cells are tried from A to H, and the first rectangle that
    // contains the point wins.
    for (int i = 0; i < 8; ++i)
        if (!cells[i].inactive && cellBounds[i].contains (p))
            return i;
    return -1;
}

void Screen::mouseMove (const juce::MouseEvent& e)
{
    const auto p = e.getPosition();
    // contentArea is assigned only while the map is painted, so content hover and press use the
    // rectangle from the last map paint.
    if (onContentHover && contentArea.contains (p))
        onContentHover (p);

    const int c = cellAt (p);
    if (c != hoverCell)
    {
        hoverCell = c;
        setMouseCursor (c >= 0 ? juce::MouseCursor::UpDownResizeCursor : juce::MouseCursor::NormalCursor);
        repaint();
    }
}

void Screen::mouseExit (const juce::MouseEvent&)
{
    if (hoverCell >= 0)
    {
        hoverCell = -1;
        repaint();
    }
}

void Screen::mouseDown (const juce::MouseEvent& e)
{
    const auto p = e.getPosition();
    // The content callback sees the press first. Returning true claims the whole gesture, so the
    // drag and the release go to the content callbacks and no cell is pressed.
    if (onContentPress && contentArea.contains (p) && onContentPress (p, e))
    {
        contentDragging = true;
        return;
    }

    const int c = cellAt (p);
    if (c < 0)
        return;

    // A right-click opens the cell menu and an Alt-click runs the alt action. Neither sets
    // dragCell, so neither starts a drag or later sends onCellGestureEnd.
    if (e.mods.isRightButtonDown())
    {
        if (onCellMenu)
            onCellMenu (c);
    }
    else if (e.mods.isAltDown())
    {
        if (onCellAltClick)
            onCellAltClick (c);
    }
    else
    {
        // Only a plain left press starts a drag. dragCell and the start position are set before
        // the callbacks, and onCellPress runs before onCellGestureStart.
        dragCell = c;
        lastDragPosition = e.position;
        if (onCellPress)
            onCellPress (c);
        if (onCellGestureStart)
            onCellGestureStart (c);
    }
}

void Screen::mouseDrag (const juce::MouseEvent& e)
{
    if (contentDragging)
    {
        if (onContentDrag)
            onContentDrag (e.getPosition());
        return;
    }
    if (dragCell < 0)
        return;

    const float dx = e.position.x - lastDragPosition.x;
    const float dy = lastDragPosition.y - e.position.y;
    // The drag uses whichever axis moved more, with up counted as positive: 3 pixels right and 5
    // up gives dy = 5, so delta is +5, while 4 left and 1 down gives -4.
    const float delta = std::abs (dx) > std::abs (dy) ? dx : dy;
    // The reference point moves on every event, so each call reports only the step since the
    // previous event, not the total.
    lastDragPosition = e.position;

    if (onCellDrag && std::abs (delta) > 0.0f)
        onCellDrag (dragCell, delta, e.mods.isShiftDown());
}

void Screen::mouseUp (const juce::MouseEvent&)
{
    if (contentDragging)
    {
        contentDragging = false;
        if (onContentRelease)
            onContentRelease();
        return;
    }
    // This pairs with the onCellGestureStart sent on the press; a release after a right-click or
    // Alt-click has dragCell -1 and sends nothing.
    if (dragCell >= 0 && onCellGestureEnd)
        onCellGestureEnd (dragCell);
    dragCell = -1;
}

void Screen::mouseDoubleClick (const juce::MouseEvent& e)
{
    const int c = cellAt (e.getPosition());
    if (c >= 0 && onCellDoubleClick)
        onCellDoubleClick (c);
}

void Screen::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    const int c = cellAt (e.getPosition());
    if (c >= 0 && onCellWheel && std::abs (wheel.deltaY) > 0.0f)
        onCellWheel (c, wheel.deltaY, e.mods.isShiftDown());
}

void Screen::paint (juce::Graphics& g)
{
    paintFrame (g);
    paintHeaderAndFooter (g);

    const int w = getWidth(), h = getHeight();
    // The body is the height less the 22 pixel header and the 18 pixel footer, so a 300 pixel
    // screen has a body of 260.
    const int body = juce::jmax (h - 40, 0);

    if (displayMode == envelopeMode)
    {
        paintEnvelopes (g);
    }
    else if (displayMode == waveMode || displayMode == mapMode)
    {
        // For h = 300, the wave or map area starts at y 32 and is 162 high, and the compact strip
        // starts at y 204 and is 78 high.
        const juce::Rectangle<int> content (14, 32, juce::jmax (w - 28, 0), juce::jmax (body - 98, 0));
        if (displayMode == mapMode)
        {
            contentArea = content;
            if (paintMap)
                paintMap (g, content);
        }
        else if (paintWave)
        {
            paintWave (g, content);
        }
        paintCells (g, {0, body - 56, w, 78}, true);
    }
    else
    {
        paintCells (g, {0, 30, w, juce::jmax (body - 16, 0)}, false);
    }
}

void Screen::paintFrame (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    g.setColour (kFrameFill);
    g.fillRoundedRectangle (0.0f, 0.0f, (float)w, (float)h, 6.0f);
    g.setColour (kFrameEdge);
    g.drawRoundedRectangle (0.5f, 0.5f, (float)juce::jmax (w - 1, 0), (float)juce::jmax (h - 1, 0), 6.0f, 1.0f);
    g.setColour (kFrameInner);
    g.drawRoundedRectangle (2.0f, 2.0f, (float)juce::jmax (w - 4, 0), (float)juce::jmax (h - 4, 0), 5.0f, 3.0f);

    // A step lock adds a purple ring inside the frame and a right-aligned LOCK STEP line under the
    // header, showing the 0-based lockStep as 1-based.
    if (lockBadge)
    {
        g.setColour (Palette::lockPurple);
        g.drawRoundedRectangle (1.5f, 1.5f, (float)juce::jmax (w - 3, 0), (float)juce::jmax (h - 3, 0), 5.5f, 2.0f);
        g.setFont (monoFont (8.5f, 0.14f));
        rightText (g, "LOCK  STEP " + juce::String (lockStep + 1), 0, 22, juce::jmax (w - 12, 0),
                   juce::jmin (juce::jmax (h - 22, 0), 14));
    }
}

void Screen::paintHeaderAndFooter (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    // The inner width leaves 12 pixels on each side. The header is at most 22 pixels high, and the
    // footer at most 18, held against the bottom edge.
    const int iw = w < 25 ? 0 : w - 24;
    const int hh = juce::jmin (juce::jmax (h, 0), 22);
    const int fh = juce::jmin (juce::jmax (h, 0), 18);
    const int fy = h - juce::jmin (h, 18);

    if (iw > 0)
    {
        g.setColour (Palette::divider);
        g.fillRect (12, hh, iw, 1);
        g.fillRect (12, fy - 1, iw, 1);
    }

    // Header: pattern and preset from the left, tempo and mode from the right.
    const auto headerFont = monoFont (10.0f, 0.1f);
    g.setFont (headerFont);
    g.setColour (Palette::ledRed);
    const int pw = juce::jmin (iw, textWidthCeil (headerFont, patternText) + 8);
    leftText (g, patternText, 12, 0, pw, hh);
    int remaining = iw - pw;
    const int x = 12 + pw;

    // The preset name gets at most 280 pixels and leaves at least 190 for tempo and mode. If less
    // than 190 remains, nw is zero or below, the name is skipped and remaining is not reduced.
    // Example: iw 576 with a 40 pixel pattern leaves 536, so nw is 280, tempo gets 74 and mode
    // gets 56.
    const int nw = juce::jmin (280, remaining - 190);
    g.setColour (Palette::screenText);
    leftText (g, presetName.toUpperCase(), x, 0, nw, hh);
    remaining -= juce::jmax (nw, 0);

    g.setFont (monoFont (10.0f, 0.06f));
    const int tw = juce::jmin (remaining, 74);
    g.setColour (Palette::screenDim);
    rightText (g, tempoText + " BPM", 12 + iw - tw, 0, tw, hh);
    remaining -= tw;

    const int mw = juce::jmin (remaining, 56);
    g.setColour (recording ? Palette::ledRed : (playing ? Palette::ledGreen : Palette::screenDim));
    rightText (g, modeText, 12 + iw - tw - mw, 0, mw, hh);

    // Footer: sub-page dots from the left, volume and track from the right.
    const int dw = juce::jmin (iw, juce::jmax (11 * subPageCount, 18));
    // Draws one dot per sub-page, 11 pixels apart from x 13 and centred in the footer; the current
    // sub-page is a filled red dot.
    for (int i = 0; i < subPageCount; ++i)
    {
        const float dx = (float)(11 * i + 13);
        const float dy = (float)(fy + fh / 2 - 3);
        if (i == subPageIndex)
        {
            g.setColour (Palette::ledRed);
            g.fillEllipse (dx, dy, 6.0f, 6.0f);
        }
        else
        {
            g.setColour (withAlphaByte (Palette::screenDim, 89));
            g.drawEllipse (dx + 0.5f, dy + 0.5f, 5.0f, 5.0f, 1.0f);
        }
    }
    // The dots keep at least 18 pixels. The volume takes up to 84 pixels at the right edge, and
    // the track text up to 92 with " SOUND" or 44 without, placed left of the volume.
    int footer = iw - dw;

    g.setFont (monoFont (9.5f, 0.08f));
    const int vw = juce::jmin (footer, 84);
    g.setColour (Palette::screenDim);
    rightText (g, volumeText, 12 + iw - vw, fy, vw, fh);
    footer -= vw;

    const int kw = juce::jmin (footer, trackSoundPage ? 92 : 44);
    g.setColour (trackSoundPage ? Palette::ledRed : Palette::screenText);
    rightText (g, trackSoundPage ? trackText + " SOUND" : trackText, 12 + iw - vw - kw, fy, kw, fh);
}

void Screen::paintCells (juce::Graphics& g, juce::Rectangle<int> area, bool compact)
{
    const int rh = area.getHeight() / 2;
    const int ch = juce::jmax (rh - 2, 0);
    // The four columns share the width inside a 14 pixel margin on each side. Each x is rounded
    // from i * cw, so rounding does not build up across the row: width 428 gives cw 100 and cells
    // 96 wide at x 16, 116, 216 and 316.
    const float cw = (float)juce::jmax (area.getWidth() - 28, 0) / 4.0f;
    const int cwi = juce::jmax (juce::roundToInt (cw) - 4, 0);

    for (int i = 0; i < 8; ++i)
    {
        const int x = area.getX() + 16 + juce::roundToInt ((float)(i % 4) * cw);
        const int y = area.getY() + (i / 4) * rh + 1;
        // cellAt hit-tests these rectangles, so a cell can be clicked where it was last drawn.
        cellBounds[i] = {x, y, cwi, ch};
        paintCell (g, i, cellBounds[i], compact);
    }
}

void Screen::paintCell (juce::Graphics& g, int i, juce::Rectangle<int> bounds, bool compact)
{
    const auto& cell = cells[i];
    const int x = bounds.getX(), y = bounds.getY(), cwi = bounds.getWidth(), ch = bounds.getHeight();
    const bool hovered = i == hoverCell;

    if (!cell.inactive)
    {
        // The full grid always fills active cells, brighter under the mouse; the compact strip
        // fills only the hovered cell.
        if (!compact)
        {
            g.setColour (hovered ? Palette::screenCell.brighter (0.35f) : Palette::screenCell);
            g.fillRoundedRectangle (bounds.toFloat(), 3.0f);
        }
        else if (hovered)
        {
            g.setColour (Palette::screenCell);
            g.fillRoundedRectangle (bounds.toFloat(), 3.0f);
        }
    }

    if (i == highlightedCell)
    {
        g.setColour (Palette::ledRed);
        g.drawRoundedRectangle ((float)x + 0.5f, (float)y + 0.5f, (float)juce::jmax (cwi - 1, 0),
                                (float)juce::jmax (ch - 1, 0), 3.0f, 1.0f);
    }

    int tx, ty, tw, F;
    if (!compact)
    {
        tx = x + 16;
        ty = y + 10;
        tw = juce::jmax (cwi - 32, 0);
        F = juce::jmax (ch - 20, 0);
        // The text block is centred as if it were 53 pixels tall in the space left inside the 10
        // pixel insets. F is then fixed at 44, which holds the caption row and the value below it.
        ty += juce::jmax ((F - 53) / 2, 0);
        F = 44;
    }
    else
    {
        tx = x + 10;
        ty = y + 5;
        tw = juce::jmax (cwi - 20, 0);
        F = juce::jmax (ch - 10, 0);
    }

    const float opacity = cell.dimmed ? kDimmedOpacity : 1.0f;
    auto shade = [opacity] (juce::Colour c) { return c.withMultipliedAlpha (opacity); };

    const int lh = juce::jmin (F, compact ? 12 : 14);
    int captionWidth = tw;
    if (!cell.inactive)
    {
        // Active cells show their letter, A for cell 0 to H for cell 7, at the right end of the
        // caption row, and the caption loses that width.
        const int lw = juce::jmin (tw, compact ? 12 : 14);
        const bool marked = i == hoverCell || i == dragCell || i == highlightedCell;
        g.setFont (monoFont (compact ? 8.0f : 9.0f, 0.06f));
        g.setColour (shade (marked ? Palette::ledRed : Palette::labelDim));
        rightText (g, juce::String::charToString ((juce::juce_wchar) ('A' + i)), tx + tw - lw, ty, lw, lh);
        captionWidth -= lw;
    }

    g.setFont (monoFont (compact ? 9.0f : 10.0f, 0.1f));
    g.setColour (shade (cell.inactive ? Palette::labelDim : Palette::screenDim));
    leftText (g, cell.caption, tx, ty, captionWidth, lh);

    juce::Colour valueColour = Palette::screenText;
    if (cell.inactive)
        valueColour = Palette::labelDim;
    else if (i == dragCell)
        valueColour = Palette::ledRed;
    else if (cell.locked)
        valueColour = Palette::lockPurple;
    g.setFont (monoFont (compact ? 15.0f : 24.0f, 0.0f));
    g.setColour (shade (valueColour));
    leftText (g, cell.valueText, tx, ty + lh, tw, F - lh);

    if (cell.inactive || !cell.hasBar)
        return;

    // The position is clamped to 0..1 and scales the fill, so 0.25 on a 64 pixel track fills 16
    // pixels. The bar colours ignore the dimmed opacity.
    const float p = juce::jlimit (0.0f, 1.0f, cell.barPosition);
    if (!compact)
    {
        // This bar sits 48 pixels below the text top, just under the 44 pixel caption and value
        // block. Unlike the compact bar, it does not turn red only because its cell is being
        // dragged.
        const juce::Rectangle<float> track ((float)tx, (float)ty + 48.0f, (float)tw, 3.0f);
        g.setColour (withAlphaByte (Palette::screenDim, 71));
        g.fillRoundedRectangle (track, 1.5f);
        juce::Colour fill = withAlphaByte (Palette::screenText, 191);
        if (cell.locked)
            fill = Palette::lockPurple;
        else if (i == hoverCell || i == highlightedCell)
            fill = Palette::ledRed;
        g.setColour (fill);
        g.fillRoundedRectangle (track.withWidth (p * (float)tw), 1.5f);
    }
    else
    {
        const juce::Rectangle<float> track ((float)x + 10.0f, (float)(y + ch - 4), (float)(cwi - 20), 2.0f);
        g.setColour (withAlphaByte (Palette::screenDim, 71));
        g.fillRoundedRectangle (track, 1.0f);
        juce::Colour fill = withAlphaByte (Palette::screenText, 178);
        if (cell.locked)
            fill = Palette::lockPurple;
        else if (i == hoverCell || i == dragCell || i == highlightedCell)
            fill = Palette::ledRed;
        g.setColour (fill);
        g.fillRoundedRectangle (track.withWidth (p * (float)(cwi - 20)), 1.0f);
    }
}

void Screen::paintEnvelopes (juce::Graphics& g)
{
    static const char* const columnLabels[4] = {"ATK", "DEC", "SUS", "REL"};

    const int w = getWidth(), h = getHeight();
    const int iw = w < 29 ? 0 : w - 28;
    // Each of the two rows gets half of the height less 48 pixels, and holds a title, a graph and
    // a block of labels and values.
    const int R = juce::jmax (h - 48, 0) / 2;
    const float cw = (float)iw / 4.0f;
    const int cwr = juce::roundToInt (cw);

    for (int r = 0; r < 2; ++r)
    {
        const int o = 26 + r * R;
        if (r == 1 && w > 28)
        {
            g.setColour (Palette::divider);
            g.fillRect (14, o, w - 28, 1);
        }

        const int gh = juce::jmax (R - 12, 0);
        const int th = juce::jmin (gh, 13);
        const int lb = juce::jmin (gh - th, 26);
        // u is the graph height left after the title (up to 13) and the label block (up to 26):
        // with R = 100, gh is 88 and u is 49.
        const int u = gh - th - lb;

        g.setFont (monoFont (10.0f, 0.12f));
        g.setColour (Palette::screenDim);
        leftText (g, envelopeLabels[r], 14, o + 6, iw, th);
        const int t = o + 6 + th;

        for (int j = 0; j < 4; ++j)
        {
            const int cell = 4 * r + j;
            const int xj = 14 + juce::roundToInt ((float)j * cw);
            // Hover and drag backgrounds are painted before the curve, so the curve stays on top
            // of them.
            if (cell == hoverCell || cell == dragCell)
            {
                g.setColour (Palette::screenCell);
                g.fillRoundedRectangle ((float)(xj + 1), (float)(t + 1), (float)juce::jmax (cwr - 2, 0),
                                        (float)juce::jmax (u - 2, 0), 3.0f);
            }
        }

        // Only the sustain value, index 2, moves the curve. The four points sit at fixed column
        // centres, so the attack, decay and release values show only as text.
        const float s = juce::jlimit (0.0f, 1.0f, envelopeValues[r][2]);
        const float yb = (float)(t + juce::jmax (u - 4, 0) - 2);
        const float yt = (float)(t + 2);
        // For example, sustain 0.5 with yt 40 and yb 100 puts the plateau at y 70.
        const float ys = yb - (yb - yt) * s;
        float X[4];
        for (int j = 0; j < 4; ++j)
            X[j] = (float)(juce::roundToInt ((float)j * cw) + cwr / 2 + 14);

        juce::Path line;
        line.startNewSubPath (14.0f, yb);
        line.lineTo (X[0], yt);
        line.lineTo (X[1], ys);
        line.lineTo (X[2], ys);
        line.lineTo (X[3], yb);
        g.setColour (withAlphaByte (Palette::screenText, 217));
        g.strokePath (line, juce::PathStrokeType (1.8f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

        g.setColour (Palette::screenText);
        const juce::Point<float> dots[4] = {{X[0], yt}, {X[1], ys}, {X[2], ys}, {X[3], yb}};
        for (const auto& d : dots)
            g.fillEllipse (d.x - 2.5f, d.y - 2.5f, 5.0f, 5.0f);

        const int labelHeight = juce::jmin (lb, 11);
        for (int j = 0; j < 4; ++j)
        {
            const int cell = 4 * r + j;
            const int xj = 14 + juce::roundToInt ((float)j * cw);
            // Each column over the graph becomes the rectangle of cell 4 * r + j, so the top row
            // holds cells 0..3 and the bottom row cells 4..7 for cellAt.
            cellBounds[cell] = {xj, t, cwr, u};

            g.setFont (monoFont (8.5f, 0.08f));
            g.setColour (Palette::screenDim);
            g.drawText (columnLabels[j], xj, t + u, cwr, labelHeight, juce::Justification::centred, true);

            g.setFont (monoFont (14.0f, 0.0f));
            g.setColour (cell == highlightedCell ? Palette::ledRed : Palette::screenText);
            g.drawText (cells[cell].valueText, xj, t + u + labelHeight, cwr, lb - labelHeight,
                        juce::Justification::centredTop, true);
        }
    }
}
} // namespace ulka::panel
