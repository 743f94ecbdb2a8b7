#pragma once

// A small caption-and-value field of the key row. It shows a value text that
// it asks the editor for and turns drags and wheel notches into signed adjust
// amounts; it holds no value of its own.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace ulka::panel
{
class InlineValue : public juce::Component
{
public:
    explicit InlineValue (juce::String caption);

    // Width that fits the caption and a sample of the widest value.
    int getPreferredWidth (const juce::String& sample) const;

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    juce::String caption;
    std::function<juce::String()> valueText;
    std::function<void (float, bool)> onAdjust;
    std::function<void()> onDoubleClick;
    float captionHeight = 10.5f;
    float valueHeight = 10.5f;
    bool tightValue = true;
    bool hover = false;
    bool pressed = false;
    juce::Point<float> lastDragPosition;
};
} // namespace ulka::panel
