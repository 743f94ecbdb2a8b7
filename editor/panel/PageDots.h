#pragma once

// The "PAGE" label with one dot per sixteen-step page of the current track.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace ulka::panel
{
class PageDots : public juce::Component
{
public:
    // Dot i's face, and its hit area (the face grown by 5 pixels on every side).
    juce::Rectangle<int> dotBounds (int i) const;
    juce::Rectangle<int> dotHitArea (int i) const { return dotBounds (i).expanded (5); }

    // The width the editor gives it: the dots, with room past the last one
    // for its selection ring and its hit area.
    static int widthFor (int pageCount) noexcept { return 22 * pageCount + 42; }

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    std::function<void (int)> onPage;
    int pageCount = 1;
    int selectedPage = 0;
    int playingPage = -1;
};
} // namespace ulka::panel
