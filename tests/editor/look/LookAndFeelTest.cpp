// Palette, font makers, pattern slot names and the look-and-feel's drawing.

#include "EditorTestSupport.h"

#include "editor/look/Fonts.h"
#include "editor/look/Palette.h"
#include "editor/panel/PatternSlot.h"
#include "editor/look/UlkaLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
using ulka::Palette;

// The cases pin the weight bands from both sides of each edge: 300 is still Light and 301 is
// Regular, 599 is still Regular and 600 is SemiBold. A threshold that moves by even one unit
// therefore fails here, while the height passes through unchanged at 12.
TEST (FontMakers, SansWeightPicksTheFace)
{
    const struct
    {
        int weight;
        const char* style;
    } cases[] = {{100, "Light"},   {300, "Light"},    {301, "Regular"}, {400, "Regular"},
                 {599, "Regular"}, {600, "SemiBold"}, {900, "SemiBold"}};

    for (const auto& c : cases)
    {
        const auto font = ulka::sansFont (12.0f, c.weight);
        EXPECT_EQ (font.getTypefaceName(), "IBM Plex Sans") << c.weight;
        EXPECT_EQ (font.getTypefaceStyle(), c.style) << c.weight;
        EXPECT_FLOAT_EQ (font.getHeight(), 12.0f);
    }
}

TEST (FontMakers, MonoCarriesTrackingAsExtraKerning)
{
    const auto font = ulka::monoFont (9.5f, 0.2f);
    EXPECT_EQ (font.getTypefaceName(), "IBM Plex Mono");
    EXPECT_FLOAT_EQ (font.getHeight(), 9.5f);
    EXPECT_FLOAT_EQ (font.getExtraKerningFactor(), 0.2f);

    // Monospaced and tracked: every letter takes the same advance, which grows
    // with the tracking.
    EXPECT_NEAR (font.getStringWidthFloat ("iii"), font.getStringWidthFloat ("MMM"), 0.01f);
    // Extra kerning in JUCE is a multiple of the font height, so 0.2 at 9.5 adds about 1.9 px per
    // glyph. Four letters then widen by roughly 7.6 px, which clears the 5 px margin.
    EXPECT_GT (font.getStringWidthFloat ("ABCD"), ulka::monoFont (9.5f, 0.0f).getStringWidthFloat ("ABCD") + 5.0f);
}

TEST (FontMakers, HeightIsClamped)
{
    // The font makers clamp the height into 0.1 to 10000, so a zero height is raised to the floor
    // and 20000 is cut to the ceiling.
    EXPECT_FLOAT_EQ (ulka::sansFont (0.0f, 400).getHeight(), 0.1f);
    EXPECT_FLOAT_EQ (ulka::monoFont (20000.0f, 0.0f).getHeight(), 10000.0f);
}

// A slot maps to a bank letter, with sixteen slots per bank, and a zero-padded 1-based number.
// Slots outside 0 to 127 are clamped first, so -5 reads A01 and 200 reads H16. For example, 127 is
// bank 7 (H) and 127 - 112 = 15, which prints as 16.
TEST (PatternSlotNames, BankLetterAndTwoDigitNumber)
{
    const struct
    {
        int slot;
        const char* name;
    } cases[] = {{-5, "A01"}, {0, "A01"}, {8, "A09"}, {9, "A10"}, {15, "A16"}, {16, "B01"}, {127, "H16"}, {200, "H16"}};
    for (const auto& c : cases)
        EXPECT_EQ (ulka::formatPatternSlot (c.slot), c.name) << c.slot;
}

TEST (UlkaLookAndFeel, ReplacesTheNineSchemeColours)
{
    ulka::UlkaLookAndFeel lnf;
    const struct
    {
        int id;
        juce::uint32 argb;
    } cases[] = {{0x1005700, 0xff111111}, {0x1000281, 0xfff2f2f3}, {0x1001400, 0xfff2f2f3},
                 {0x1001700, 0x00000000}, {0x1001b00, 0xff111111}, {0x1001c00, 0xfff2f2f3},
                 {0x1000400, 0x8c8e8e8e}, {0x1000401, 0x00000000}, {0x1000300, 0x00000000}};
    // Each colour id must read back through findColour with exactly the ARGB listed, and an alpha
    // of zero means fully transparent. The id is streamed in hex so a failure names the entry that
    // broke.
    for (const auto& c : cases)
        EXPECT_EQ (lnf.findColour (c.id).getARGB(), c.argb) << std::hex << c.id;
}

TEST (UlkaLookAndFeel, LabelAndMenuFonts)
{
    ulka::UlkaLookAndFeel lnf;
    juce::Label label;
    // The label's own 30-point font is set on purpose: getLabelFont must ignore it and return the
    // panel's mono face at 9.5 with 0.2 tracking.
    label.setFont (juce::Font (30.0f));
    const auto labelFont = lnf.getLabelFont (label);
    EXPECT_EQ (labelFont.getTypefaceName(), "IBM Plex Mono");
    EXPECT_FLOAT_EQ (labelFont.getHeight(), 9.5f);
    EXPECT_FLOAT_EQ (labelFont.getExtraKerningFactor(), 0.2f);

    const auto menuFont = lnf.getPopupMenuFont();
    EXPECT_EQ (menuFont.getTypefaceName(), "IBM Plex Sans");
    EXPECT_EQ (menuFont.getTypefaceStyle(), "Regular");
    EXPECT_FLOAT_EQ (menuFont.getHeight(), 12.0f);
}

// Draws a rotary slider of the given size straight through the look-and-feel.
juce::Image drawKnob (ulka::UlkaLookAndFeel& lnf, juce::Slider& slider, int size, float position, float start,
                      float end)
{
    juce::Image image (juce::Image::ARGB, size, size, true);
    juce::Graphics g (image);
    // Opaque black gives a known backdrop, so any pixel the look-and-feel leaves untouched
    // compares as pure black.
    g.fillAll (juce::Colours::black);
    // This calls drawRotarySlider directly with the whole square as bounds, skipping component
    // painting, so the knob radius follows from the size alone.
    lnf.drawRotarySlider (g, 0, 0, size, size, position, start, end, slider);
    return image;
}

// The sweep runs from 1.25π to 2.75π, which is 270 degrees. JUCE measures these angles clockwise
// from twelve o'clock, so the gap sits at the bottom and 2π, twelve o'clock, lies inside the
// sweep.
constexpr float kStart = juce::MathConstants<float>::pi * 1.25f;
constexpr float kEnd = juce::MathConstants<float>::pi * 2.75f;

// The radii in the comments below fit r = size / 2 - 2, so 48 px gives 22 and 47 px gives 21.5,
// and the large style starts at r = 22.
TEST (UlkaLookAndFeel, KnobStyleChangesAtRadius22)
{
    ulka::UlkaLookAndFeel lnf;
    juce::Slider slider;
    slider.setColour (juce::Slider::rotarySliderFillColourId, Palette::ledRed);

    // 48 pixels give r = 22: the large style, a flat knob face at the centre
    // and a value arc on the rim.
    const auto large = drawKnob (lnf, slider, 48, 0.0f, kStart, kEnd);
    // The point (24, 30) lies 6 px below the centre, on the flat face and well inside the rim arc.
    EXPECT_PIXEL (large, 24, 30, Palette::knobFace, 2);

    // 47 pixels give r = 21.5: the small style, a lit gradient body.
    const auto small = drawKnob (lnf, slider, 47, 0.0f, kStart, kEnd);
    // The same spot on the small knob must differ from knobFace by more than 4, which shows a
    // shaded body rather than the flat face.
    EXPECT_GT (ulka::test::colourDistance (small, 23, 28, Palette::knobFace), 4);
}

TEST (UlkaLookAndFeel, LargeKnobValueArcAndDisabledGrey)
{
    ulka::UlkaLookAndFeel lnf;
    juce::Slider slider;
    slider.setColour (juce::Slider::rotarySliderFillColourId, Palette::ledRed);

    // Full value: the arc passes twelve o'clock at radius r - 1.5 = 60.5 for
    // a 128-pixel knob (centre 64, 64).
    const auto lit = drawKnob (lnf, slider, 128, 1.0f, kStart, kEnd);
    // With r = 62 the arc runs at 60.5 from the centre 64, that is at y = 3.5, so row 4 lies under
    // the stroke. A tolerance of 20 absorbs the anti-aliasing.
    EXPECT_PIXEL (lit, 64, 4, Palette::ledRed, 20);

    // Disabling the slider swaps the arc to textMuted even though ledRed is still set as the fill
    // colour.
    slider.setEnabled (false);
    const auto grey = drawKnob (lnf, slider, 128, 1.0f, kStart, kEnd);
    EXPECT_PIXEL (grey, 64, 4, Palette::textMuted, 20);
}

TEST (UlkaLookAndFeel, EqualAnglesDrawNoArcButTheBody)
{
    ulka::UlkaLookAndFeel lnf;
    juce::Slider slider;
    slider.setColour (juce::Slider::rotarySliderFillColourId, Palette::ledRed);

    // With equal start and end the sweep has zero length, so the 0.5 position cannot place any
    // arc.
    const auto image = drawKnob (lnf, slider, 128, 0.5f, kStart, kStart);
    // A tolerance of zero requires untouched black, so neither the track nor the value arc may be
    // drawn at the top.
    EXPECT_PIXEL (image, 64, 4, juce::Colours::black, 0); // no track, no value
    // The point (64, 80) lies 16 px below the centre, on the body, which is still painted.
    EXPECT_PIXEL (image, 64, 80, Palette::knobFace, 2);   // body
}

TEST (UlkaLookAndFeel, BipolarHorizontalSliderAtCentreShowsOnlyTheThumb)
{
    ulka::UlkaLookAndFeel lnf;
    juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    // The bipolar property makes the fill grow from the middle of the track instead of from one
    // end.
    slider.getProperties().set ("bipolar", true);

    juce::Image image (juce::Image::ARGB, 100, 20, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colours::black);
    // Position 50 is the middle of the 100 px width, so the bipolar fill has zero length and only
    // the thumb should stand out.
    lnf.drawLinearSlider (g, 0, 0, 100, 20, 50.0f, 0.0f, 0.0f, juce::Slider::LinearHorizontal, slider);

    EXPECT_PIXEL (image, 30, 10, Palette::background, 2); // empty track
    EXPECT_PIXEL (image, 70, 10, Palette::background, 2);
    EXPECT_PIXEL (image, 49, 6, Palette::textWhite, 2); // thumb above the track
}

TEST (UlkaLookAndFeel, VerticalSliderFillsFromThePositionDown)
{
    ulka::UlkaLookAndFeel lnf;
    juce::Slider slider (juce::Slider::LinearVertical, juce::Slider::NoTextBox);

    juce::Image image (juce::Image::ARGB, 20, 100, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colours::black);
    // Position 40 is a y coordinate, so the fill runs from y = 40 down to the bottom. That leaves
    // y = 20 above the fill and y = 70 inside it.
    lnf.drawLinearSlider (g, 0, 0, 20, 100, 40.0f, 0.0f, 0.0f, juce::Slider::LinearVertical, slider);

    EXPECT_PIXEL (image, 10, 20, Palette::background, 2);
    // An alpha of 217 is about 85 % opacity. The expected pixel is that fill composited straight
    // over the black backdrop.
    const auto fill = Palette::accent.withAlpha ((juce::uint8)217);
    EXPECT_PIXEL (image, 10, 70, juce::Colours::black.overlaidWith (fill), 3);
    EXPECT_PIXEL (image, 10, 5, Palette::background, 2); // no thumb
}

TEST (UlkaLookAndFeel, ToggleButtonBoxFollowsItsState)
{
    ulka::UlkaLookAndFeel lnf;
    juce::ToggleButton button ("on");
    button.setSize (80, 20);
    // The look-and-feel is attached to the button so that rendering the component goes through its
    // toggle-button drawing.
    button.setLookAndFeel (&lnf);

    button.setToggleState (true, juce::dontSendNotification);
    auto on = ulka::test::render (button);
    // The point (6, 10) falls inside the tick box at the left of the 80 by 20 button.
    EXPECT_PIXEL (on, 6, 10, Palette::accent, 2);

    button.setToggleState (false, juce::dontSendNotification);
    auto off = ulka::test::render (button);
    EXPECT_PIXEL (off, 6, 10, Palette::background, 2);
    button.setLookAndFeel (nullptr);
}

// Three knobs are rendered together against a reference image: an 80 px large-style knob, a 40 px
// small-style knob and a 72 px bipolar knob, each at its own value. compareWithGolden returns an
// empty string on a match, so any text it returns becomes the failure message.
TEST (UlkaLookAndFeel, GoldenKnobs)
{
    ulka::UlkaLookAndFeel lnf;
    juce::Component board;
    board.setSize (200, 80);
    juce::Slider large (juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox);
    juce::Slider small (juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox);
    juce::Slider bipolar (juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox);
    for (auto* s : {&large, &small, &bipolar})
    {
        s->setLookAndFeel (&lnf);
        // The third argument is stopAtEnd, so dragging halts at the ends of the sweep instead of
        // wrapping.
        s->setRotaryParameters (kStart, kEnd, true);
        s->setColour (juce::Slider::rotarySliderFillColourId, Palette::ledRed);
        s->setRange (0.0, 1.0);
        board.addAndMakeVisible (*s);
    }
    bipolar.getProperties().set ("bipolar", true);
    large.setBounds (0, 0, 80, 80);
    large.setValue (0.7);
    small.setBounds (84, 20, 40, 40);
    small.setValue (0.3);
    bipolar.setBounds (128, 4, 72, 72);
    bipolar.setValue (0.25);

    const auto image = ulka::test::render (board, Palette::background);
    EXPECT_EQ (ulka::test::compareWithGolden (image, "knob-styles"), "");
    for (auto* s : {&large, &small, &bipolar})
        s->setLookAndFeel (nullptr);
}
} // namespace
