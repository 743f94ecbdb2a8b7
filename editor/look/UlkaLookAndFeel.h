#pragma once

// The panel's look: the dark scheme with the palette's colours, and the
// toggle buttons, linear sliders and knobs drawn in the panel's style. The
// editor window owns one and sets it on itself, so every child that does not
// paint itself uses it.

#include <juce_gui_basics/juce_gui_basics.h>

namespace ulka
{
class UlkaLookAndFeel : public juce::LookAndFeel_V4
{
public:
    UlkaLookAndFeel();

    void drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool down) override;

    juce::Font getPopupMenuFont() override;

    juce::Font getLabelFont (juce::Label& label) override;

    void drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle style, juce::Slider& slider) override;

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;
};
} // namespace ulka
