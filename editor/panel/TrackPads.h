#pragma once

// Eight large pads that select a track; a right-button press opens the track
// menu.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace ulka::panel
{
class TrackPads : public juce::Component
{
public:
    // Pad k's rectangle, and the pad under p (-1 when none).
    juce::Rectangle<int> padBounds (int k) const;
    int padAt (juce::Point<int> p) const;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    std::function<void (int)> onPadClick;
    std::function<void (int, const juce::MouseEvent&)> onPadMenu;
    int selectedTrack = 0;
    bool trackActive[8] = {true, true, true, true, true, true, true, true};
    int trackTrigCounts[8] = {};
    int trackLengths[8] = {16, 16, 16, 16, 16, 16, 16, 16};

private:
    void paintPad (juce::Graphics& g, int k);
};
} // namespace ulka::panel
