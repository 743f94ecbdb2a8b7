/*
 * Draws a row of sixteen keys in one of three views and routes mouse input to matching callbacks:
 * pattern slots when patternView is set, otherwise track mutes when muteView is set, otherwise
 * sequencer steps. paint and mouseDown use the same precedence. keyBounds sets the layout for all
 * three views, and in the mute view each track covers two adjacent keys. pressedStep links
 * mouseDown, mouseDrag and mouseUp in the step view, and inputBlocked stops the press, drag,
 * double-click and wheel handlers.
 */
#include "editor/panel/TrigRow.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include "editor/look/Fonts.h"
#include "editor/look/Palette.h"

#include <cmath>

namespace ulka::panel
{
namespace
{
const juce::Colour kTrigFace{0xffc73826};
const juce::Colour kEmptyFace{0xff141416};
const juce::Colour kEmptyEdge{0xff26262a};
const juce::Colour kUsedSlotFace{0xff232326};
const juce::Colour kMutedFace{0xff3a100c};
const juce::Colour kNoteOnAccent{0xff2a0b07};
const juce::Colour kNoteOnTrig{0xfff2e6e3};
constexpr float kBeyondEndOpacity = 0.32f;

// Insets by half a pixel so a 1-pixel stroke lands on whole pixels. The y is fixed at 0.5 because
// every face starts at the top of the row.
juce::Rectangle<float> edgeOf (juce::Rectangle<int> face)
{
    return {(float)face.getX() + 0.5f, 0.5f, (float)juce::jmax (face.getWidth() - 1, 0),
            (float)juce::jmax (face.getHeight() - 1, 0)};
}

// Pads single digits with a zero, so 7 becomes "07".
juce::String twoDigits (int n)
{
    return (n < 10 ? "0" : "") + juce::String (n);
}
} // namespace

juce::Rectangle<int> TrigRow::keyBounds (int i) const
{
    const float sw = stepWidth();
    // Keys repeat every step width plus 4, so there is a 4-pixel gap between neighbours.
    return {juce::roundToInt ((float)i * (sw + 4.0f)), 0, juce::roundToInt (sw), keyHeight()};
}

juce::Rectangle<int> TrigRow::trackBounds (int track) const
{
    const auto first = keyBounds (2 * track);
    // If the key has no width or the row is shorter than 13 pixels, the track gets only its first
    // key instead of the union of keys 2k and 2k+1.
    if (first.getWidth() <= 0 || getHeight() < 13)
        return first;
    return first.getUnion (keyBounds (2 * track + 1));
}

int TrigRow::stepAt (juce::Point<int> p) const
{
    for (int i = 0; i < 16; ++i)
        if (keyBounds (i).expanded (2, 6).contains (p))
            return i;
    return -1;
}

void TrigRow::mouseDown (const juce::MouseEvent& e)
{
    if (inputBlocked)
        return;

    const auto p = e.getPosition();
    if (patternView)
    {
        const int s = stepAt (p);
        if (s >= 0 && onSlotPress)
            onSlotPress (s);
        return;
    }

    if (muteView)
    {
        for (int k = 0; k < 8; ++k)
            if (trackBounds (k).expanded (2, 6).contains (p))
            {
                if (onTrackPress)
                    onTrackPress (k);
                return;
            }
        return;
    }

    const int s = stepAt (p);
    if (s < 0)
        return;

    if (e.mods.isRightButtonDown())
    {
        if (onStepMenu)
            onStepMenu (s);
    }
    else if (e.mods.isAltDown())
    {
        if (onStepAltClick)
            onStepAltClick (s);
    }
    else
    {
        // The pressed step is remembered so that a drag can report each new key it enters.
        pressedStep = s;
        if (onStepPress)
            onStepPress (s, e);
    }
}

void TrigRow::mouseDrag (const juce::MouseEvent& e)
{
    if (inputBlocked || !isStepView() || pressedStep < 0)
        return;

    const int s = stepAt (e.getPosition());
    // onStepDrag fires only when the pointer enters a different key. Moving outside every key
    // leaves pressedStep unchanged, so coming back to the same key reports nothing.
    if (s >= 0 && s != pressedStep)
    {
        pressedStep = s;
        if (onStepDrag)
            onStepDrag (s);
    }
}

void TrigRow::mouseUp (const juce::MouseEvent&)
{
    pressedStep = -1;
}

void TrigRow::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (inputBlocked || !isStepView())
        return;

    const int s = stepAt (e.getPosition());
    if (s >= 0 && onStepDoubleClick)
        onStepDoubleClick (s);
}

void TrigRow::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (inputBlocked || !isStepView())
        return;

    const int s = stepAt (e.getPosition());
    // Only the wheel direction reaches the callback, as +1 or -1, together with the Shift and Alt
    // states; a horizontal-only scroll is ignored.
    if (s >= 0 && std::abs (wheel.deltaY) > 0.0f && onStepWheel)
        onStepWheel (s, wheel.deltaY > 0.0f ? 1 : -1, e.mods.isShiftDown(), e.mods.isAltDown());
}

void TrigRow::paint (juce::Graphics& g)
{
    if (patternView)
        paintSlots (g);
    else if (muteView)
        paintTracks (g);
    else
        paintSteps (g);
}

void TrigRow::paintSteps (juce::Graphics& g)
{
    const int kh = keyHeight();

    for (int i = 0; i < 16; ++i)
    {
        // n is the absolute step on the current page. For example, page 1 and key 3 give step 19,
        // which is labelled "20".
        const int n = 16 * page + i;
        const auto key = keyBounds (i);
        const int xi = key.getX(), cw = key.getWidth();
        // Steps at or past the pattern length are faded to 0.32 opacity, and every layer of the
        // key goes through shade.
        const float opacity = n >= length ? kBeyondEndOpacity : 1.0f;
        auto shade = [opacity] (juce::Colour c) { return c.withMultipliedAlpha (opacity); };

        const juce::Colour trigRed = accent[i] ? Palette::ledRed : kTrigFace;
        g.setColour (shade (trig[i] ? trigRed : kEmptyFace));
        g.fillRoundedRectangle (key.toFloat(), 4.0f);

        g.setColour (shade (trig[i] ? trigRed : kEmptyEdge));
        g.drawRoundedRectangle (edgeOf (key), 4.0f, 1.0f);

        if (hasLocks[i])
        {
            g.setColour (shade (Palette::lockPurple));
            g.drawRoundedRectangle ((float)xi + 1.5f, 1.5f, (float)juce::jmax (cw - 3, 0),
                                    (float)juce::jmax (kh - 3, 0), 3.0f, 2.0f);
        }

        if (selected[i])
        {
            g.setColour (shade (Palette::labelBright));
            g.drawRoundedRectangle (edgeOf (key), 4.0f, 1.6f);
        }

        if (i == playingStep)
        {
            g.setColour (shade (Palette::ledGreen));
            g.drawRoundedRectangle ((float)xi - 1.5f, -1.5f, (float)cw + 3.0f, (float)kh + 3.0f, 5.0f, 2.0f);
        }

        // A trig shows its note name only when notes[i] is 0 or more; a negative note leaves the
        // key blank.
        if (trig[i] && notes[i] >= 0)
        {
            g.setFont (monoFont (11.0f, 0.02f));
            g.setColour (shade (accent[i] ? kNoteOnAccent : kNoteOnTrig));
            g.drawText (juce::MidiMessage::getMidiNoteName (notes[i], true, true, 3), key, juce::Justification::centred,
                        true);
        }

        g.setFont (monoFont (8.0f, 0.05f));
        g.setColour (shade (Palette::labelDim));
        g.drawText (juce::String (n + 1), xi, kh, cw, 12, juce::Justification::centred, true);

        // A red bar is drawn in the gap after the last step, at full opacity. It is left out for
        // key 15, which has no gap to its right inside the row.
        if (n + 1 == length && i < 15)
        {
            g.setColour (Palette::ledRed);
            g.fillRect (xi + cw + 1, 0, 2, kh);
        }
    }
}

void TrigRow::paintSlots (juce::Graphics& g)
{
    const int h = getHeight();

    for (int i = 0; i < 16; ++i)
    {
        const auto key = keyBounds (i);
        const bool current = i == currentSlot;
        const bool queued = i == queuedSlot;

        g.setColour (current ? kTrigFace : (slotUsed[i] ? kUsedSlotFace : kEmptyFace));
        g.fillRoundedRectangle (key.toFloat(), 4.0f);

        // Edge precedence is queued, then current, then used, so a slot that is both queued and
        // current gets a green edge.
        juce::Colour edge = kEmptyEdge;
        if (queued)
            edge = Palette::ledGreen;
        else if (current)
            edge = Palette::ledRed;
        else if (slotUsed[i])
            edge = Palette::screenDim;
        g.setColour (edge);
        g.drawRoundedRectangle (edgeOf (key), 4.0f, queued || current ? 1.8f : 1.0f);

        g.setFont (monoFont (11.0f, 0.02f));
        g.setColour (current ? kNoteOnAccent : (slotUsed[i] ? Palette::labelBright : Palette::labelDim));
        g.drawText (twoDigits (i + 1), key, juce::Justification::centred, true);

        if (queued)
        {
            g.setFont (monoFont (7.5f, 0.1f));
            g.setColour (Palette::ledGreen);
            g.drawText ("NEXT", key.getX(), h - 12, key.getWidth(), 12, juce::Justification::centred, true);
        }
    }
}

void TrigRow::paintTracks (juce::Graphics& g)
{
    const int h = getHeight();

    for (int k = 0; k < 8; ++k)
    {
        const auto face = trackBounds (k);
        const bool active = trackActive[k];

        g.setColour (active ? kEmptyFace : kMutedFace);
        g.fillRoundedRectangle (face.toFloat(), 4.0f);
        g.setColour (active ? kEmptyEdge : Palette::ledRed);
        g.drawRoundedRectangle (edgeOf (face), 4.0f, active ? 1.0f : 1.6f);

        g.setFont (monoFont (11.0f, 0.03f));
        g.setColour (active ? Palette::labelBright : Palette::ledRed);
        // A muted track replaces its name with MUTE in red, while the trig count below is always
        // shown.
        g.drawText (active ? "TRK " + juce::String (k + 1) : juce::String ("MUTE"), face, juce::Justification::centred,
                    true);

        g.setFont (monoFont (8.0f, 0.05f));
        g.setColour (Palette::labelDim);
        g.drawText (juce::String (trackTrigCounts[k]) + " ST", face.getX(), h - 12, face.getWidth(), 12,
                    juce::Justification::centred, true);
    }
}
} // namespace ulka::panel
