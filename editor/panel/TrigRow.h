#pragma once

// The row of sixteen step keys under the screen. Step view: the current
// track's steps on the shown page; pattern view: the sixteen slots of a bank;
// mute view: the eight tracks, two key columns each. The editor fills the
// fields and connects the callbacks.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace ulka::panel
{
class TrigRow : public juce::Component
{
public:
    // Index of the key whose rectangle, grown by 2 pixels left and right and
    // 6 up and down, contains p; -1 when none.
    int stepAt (juce::Point<int> p) const;

    // Key i's face and a track's face in the mute view.
    juce::Rectangle<int> keyBounds (int i) const;
    juce::Rectangle<int> trackBounds (int track) const;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;

    std::function<void (int, const juce::MouseEvent&)> onStepPress;
    std::function<void (int)> onStepDrag;
    std::function<void (int, int, bool, bool)> onStepWheel;
    std::function<void (int)> onStepDoubleClick;
    std::function<void (int)> onStepMenu;
    std::function<void (int)> onStepAltClick;
    std::function<void (int)> onTrackPress;
    bool muteView = false;
    std::function<void (int)> onSlotPress;
    bool patternView = false;
    bool inputBlocked = false;
    bool slotUsed[16] = {};
    int currentSlot = -1;
    int queuedSlot = -1;
    bool trackActive[8] = {true, true, true, true, true, true, true, true};
    int trackTrigCounts[8] = {};
    bool trig[16] = {};
    bool hasLocks[16] = {};
    bool selected[16] = {};
    bool accent[16] = {};
    int notes[16] = {};
    int playingStep = -1;
    int page = 0;
    int length = 128;
    int pressedStep = -1;

private:
    float stepWidth() const { return (float)(getWidth() - 60) / 16.0f; }
    int keyHeight() const { return getHeight() < 13 ? 0 : getHeight() - 12; }
    bool isStepView() const { return !patternView && !muteView; }

    void paintSteps (juce::Graphics& g);
    void paintSlots (juce::Graphics& g);
    void paintTracks (juce::Graphics& g);
};
} // namespace ulka::panel
