/*
 * Draws the panel's toggles, linear sliders and rotary knobs and supplies its menu and label
 * fonts, on top of LookAndFeel_V4's dark scheme with selected colour IDs set to palette entries.
 * Sliders carry a "bipolar" property, set by Knob, that makes their fill start from the centre
 * instead of the start. Knobs use one of two designs: below a radius of 22 pixels, a flat body
 * with a pointer line; otherwise a track arc, a value arc with glow, a shadowed face with a
 * highlight, a pointer and, while focused, a dashed blue ring.
 */
#include "editor/look/UlkaLookAndFeel.h"

#include "editor/look/Fonts.h"
#include "editor/look/Palette.h"

#include <cmath>

namespace ulka
{
namespace
{
bool isBipolar (const juce::Slider& slider)
{
    // A slider without the property counts as not bipolar.
    return static_cast<bool> (slider.getProperties().getWithDefault ("bipolar", false));
}

bool isEnabledWithParent (const juce::Component& c)
{
    const auto* parent = c.getParentComponent();
    // Only the direct parent is checked; a disabled grandparent does not grey the knob.
    return c.isEnabled() && (parent == nullptr || parent->isEnabled());
}

juce::Point<float> pointAt (float cx, float cy, float distance, float angle)
{
    // Angle 0 points up and grows clockwise because screen y grows downward, as Slider's rotary
    // angles do; π/2 points right.
    return {cx + distance * std::sin (angle), cy - distance * std::cos (angle)};
}

void drawRadialLine (juce::Graphics& g, float cx, float cy, float from, float to, float angle, float thickness)
{
    g.drawLine (juce::Line<float> (pointAt (cx, cy, from, angle), pointAt (cx, cy, to, angle)), thickness);
}

void drawArc (juce::Graphics& g, float cx, float cy, float radius, float a1, float a2, float thickness,
              juce::Colour colour)
{
    // An arc of nearly zero length is skipped, so a value at its origin draws no dot from the
    // rounded caps.
    if (std::abs (a2 - a1) < 0.0001f)
        return;

    juce::Path arc;
    // The angles are ordered, so a bipolar value below the centre, whose arc runs backward, still
    // draws.
    arc.addCentredArc (cx, cy, radius, radius, 0.0f, juce::jmin (a1, a2), juce::jmax (a1, a2), true);
    g.setColour (colour);
    g.strokePath (arc, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
} // namespace

UlkaLookAndFeel::UlkaLookAndFeel()
    : juce::LookAndFeel_V4 (juce::LookAndFeel_V4::getDarkColourScheme())
{
    setColour (juce::ResizableWindow::backgroundColourId, Palette::background);
    setColour (juce::Label::textColourId, Palette::textWhite);
    setColour (juce::Slider::textBoxTextColourId, Palette::textWhite);
    setColour (juce::Slider::textBoxOutlineColourId, Palette::transparent);
    setColour (juce::TooltipWindow::backgroundColourId, Palette::background);
    setColour (juce::TooltipWindow::textColourId, Palette::textWhite);
    setColour (juce::ScrollBar::thumbColourId, withAlphaByte (Palette::textMuted, 140));
    setColour (juce::ScrollBar::trackColourId, Palette::transparent);
    setColour (juce::ScrollBar::backgroundColourId, Palette::transparent);
}

void UlkaLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    const int width = button.getWidth();
    const int height = button.getHeight();
    const int b = juce::jmin (width, 13);
    // The 12-pixel box sits centred vertically in the first b columns; at normal widths b = 13, so
    // it starts at x = 0.5 and the text at x = 20.
    const juce::Rectangle<float> box ((float)(b - 12) * 0.5f, (float)(height - 12) * 0.5f, 12.0f, 12.0f);
    const bool on = button.getToggleState();

    if (on)
    {
        g.setColour (Palette::accent);
        g.fillRoundedRectangle (box, 2.0f);
    }
    else
    {
        g.setColour (Palette::background);
        g.fillRoundedRectangle (box, 2.0f);
        g.setColour (Palette::outline);
        g.drawRoundedRectangle (box, 2.0f, 1.0f);
    }

    g.setColour (on ? Palette::textWhite : Palette::textMuted);
    g.setFont (monoFont (9.5f, 0.2f));
    g.drawText (button.getButtonText().toUpperCase(), b + 7, 0, juce::jmax (width - b - 7, 0), height,
                juce::Justification::centredLeft, false);
}

juce::Font UlkaLookAndFeel::getPopupMenuFont()
{
    return sansFont (12.0f, 400);
}

juce::Font UlkaLookAndFeel::getLabelFont (juce::Label&)
{
    return monoFont (9.5f, 0.2f);
}

void UlkaLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float,
                                        float, juce::Slider::SliderStyle style, juce::Slider& slider)
{
    const bool vertical = style == juce::Slider::LinearVertical;
    // The track is 7 pixels thick, centred across the slider's narrow side.
    const auto track =
        vertical ? juce::Rectangle<float> ((float)x + (float)(width - 7) * 0.5f, (float)y, 7.0f, (float)height)
                 : juce::Rectangle<float> ((float)x, (float)y + (float)(height - 7) * 0.5f, (float)width, 7.0f);

    g.setColour (Palette::background);
    g.fillRoundedRectangle (track, 2.0f);
    g.setColour (Palette::outline);
    g.drawRoundedRectangle (track, 2.0f, 1.0f);

    const float tx = track.getX(), ty = track.getY(), tw = track.getWidth(), th = track.getHeight();
    // Only horizontal sliders take the bipolar form.
    const bool bipolar = !vertical && isBipolar (slider);

    juce::Rectangle<float> value;
    if (vertical)
        value = {tx, sliderPos, 7.0f, juce::jmax (ty + th - sliderPos, 0.0f)};
    else if (bipolar)
    {
        const float m = tx + tw * 0.5f;
        // The fill runs between the centre and the thumb on either side: with tx = 0 and tw = 100,
        // m = 50, so sliderPos 30 gives x = 30 and width 20.
        value = {juce::jmin (sliderPos, m), ty, std::abs (sliderPos - m), 7.0f};
    }
    else
        value = {juce::jmin (sliderPos, tx), ty, juce::jmax (sliderPos - tx, 0.0f), 7.0f};

    g.setColour (withAlphaByte (Palette::accent, 217));
    g.fillRoundedRectangle (value, 2.0f);

    g.setColour (Palette::accent.brighter (0.6f));
    if (vertical)
        g.fillRect (value.withHeight (1.5f));
    else
    {
        // A bright strip at most 1.5 pixels wide marks the right edge of the fill; a vertical fill
        // gets it along its top instead.
        const float edge = juce::jmin (value.getWidth(), 1.5f);
        g.fillRect (juce::Rectangle<float> (value.getRight() - edge, value.getY(), edge, value.getHeight()));
    }

    if (bipolar)
    {
        g.setColour (Palette::textWhite);
        // The thumb mark is 2 pixels wide and reaches 2 pixels past the track on both sides.
        g.fillRoundedRectangle (sliderPos - 1.0f, ty - 2.0f, 2.0f, th + 4.0f, 1.0f);
    }
}

void UlkaLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                        float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                                        juce::Slider& slider)
{
    // A 2-pixel margin is kept on each side, and r is half the smaller inner side.
    const float innerW = (float)juce::jmax (width - 4, 0);
    const float innerH = (float)juce::jmax (height - 4, 0);
    const float cx = (float)x + 2.0f + innerW * 0.5f;
    const float cy = (float)y + 2.0f + innerH * 0.5f;
    const float r = juce::jmin (innerW, innerH) * 0.5f;

    const bool enabled = isEnabledWithParent (slider);
    const bool hot = slider.isMouseOverOrDragging() && enabled;
    const auto c = enabled ? slider.findColour (juce::Slider::rotarySliderFillColourId) : Palette::textMuted;
    // With the Knob's angles (1.25π to 2.75π), a position of 0.5 gives 2π, pointing straight up.
    const float a = rotaryStartAngle + sliderPosProportional * (rotaryEndAngle - rotaryStartAngle);

    if (r < 22.0f)
    {
        const juce::Rectangle<float> body (cx - r, cy - r, 2.0f * r, 2.0f * r);
        // A radial gradient, lighter toward the upper left, gives the small body its shading.
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff1e2122), cx - 0.4f * r, cy - 0.5f * r,
                                                 Palette::knobFace, cx, cy + r, true));
        g.fillEllipse (body);
        g.setColour (withAlphaByte (Palette::black, 115));
        g.drawEllipse (body, 1.0f);
        g.setColour (withAlphaByte (c, hot ? 255 : 230));
        drawRadialLine (g, cx, cy, 0.32f * r, 0.78f * r, a, 2.5f);
        return;
    }

    const float ra = r - 1.5f;
    drawArc (g, cx, cy, ra, rotaryStartAngle, rotaryEndAngle, 3.0f, withAlphaByte (Palette::white, 26));
    // A bipolar knob's value arc starts at the midpoint angle (the top, for Knob's angles) and
    // grows either way.
    const float origin = isBipolar (slider) ? (rotaryStartAngle + rotaryEndAngle) * 0.5f : rotaryStartAngle;
    // A wide faint stroke under a narrow bright one makes the value arc glow.
    drawArc (g, cx, cy, ra, origin, a, 7.0f, withAlphaByte (c, 89));
    drawArc (g, cx, cy, ra, origin, a, 3.0f, withAlphaByte (c, hot ? 255 : 242));

    const float rb = 0.82f * r;
    g.setColour (withAlphaByte (Palette::black, 76));
    // The shadow disc is 3 pixels wider than the face on each side and reaches from 1 above to 5
    // below it, so it falls downward.
    g.fillEllipse (cx - rb - 3.0f, cy - rb - 1.0f, 2.0f * rb + 6.0f, 2.0f * rb + 6.0f);
    g.setColour (Palette::knobFace);
    g.fillEllipse (cx - rb, cy - rb, 2.0f * rb, 2.0f * rb);

    juce::Path highlight;
    // The highlight spans about 75 degrees either side of the top of the face.
    highlight.addCentredArc (cx, cy, rb - 0.5f, rb - 0.5f, 0.0f, -1.309f, 1.309f, true);
    g.setColour (withAlphaByte (Palette::white, 26));
    g.strokePath (highlight, juce::PathStrokeType (1.0f));

    g.setColour (Palette::textWhite);
    // The pointer is 6% of the face radius thick, but never thinner than 2 pixels.
    drawRadialLine (g, cx, cy, 0.43f * rb, 0.83f * rb, a, juce::jmax (0.06f * rb, 2.0f));

    // The ring shows only when the slider itself has focus, not one of its children.
    if (slider.hasKeyboardFocus (false))
    {
        juce::Path ring, dashed;
        ring.addEllipse (cx - r, cy - r, 2.0f * r, 2.0f * r);
        const float dashes[] = {2.5f, 2.5f};
        juce::PathStrokeType (1.3f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
            .createDashedStroke (dashed, ring, dashes, 2);
        g.setColour (Palette::focusBlue);
        g.fillPath (dashed);
    }
}
} // namespace ulka
