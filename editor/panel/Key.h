#pragma once

// The panel's push key: a rounded key with a centred label that lights when
// the editor says so, highlights under the mouse and reports a completed click.

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/look/Palette.h"

#include <functional>

namespace ulka::panel
{
class Key : public juce::Component
{
public:
    Key (juce::String text, bool small);

    // Width that fits the label: its text width rounded up, plus 20 (26 for a
    // normal-size key).
    int getPreferredWidth() const;

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    std::function<void()> onClick;
    bool lit = false;
    juce::Colour litColour = Palette::ledRed;
    juce::String text;
    bool small;
    bool hover = false;

private:
    juce::Font labelFont() const;
};
} // namespace ulka::panel
