#pragma once

// The three transport keys: play, stop and record; in function mode they
// read clear, paste and copy. What a key does is the editor's.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace ulka::panel
{
class TransportKeys : public juce::Component
{
public:
    static constexpr int keyPitch = 36; // a key is 30 wide, then a 6-pixel gap

    // The key under a release at x (the gap after a key belongs to it), or -1.
    static int keyAt (int x);

    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    std::function<void (int)> onKey;
    bool playing = false;
    bool recording = false;
    bool functionMode = false;
};
} // namespace ulka::panel
