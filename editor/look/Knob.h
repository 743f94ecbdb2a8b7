#pragma once

// The rotary control on every parameter cell: a knob bound to one parameter
// of the parameter tree, with a caption and a value line below it, an inline
// text entry for typing a value, and the editor's lock and MIDI-learn marks.

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace ulka
{
// The knob's slider: a right-button press goes to onRightClick and never
// moves the value.
class KnobSlider : public juce::Slider
{
public:
    ~KnobSlider() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    std::function<void()> onRightClick;
};

class Knob : public juce::Component
{
public:
    Knob (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, juce::String caption,
          juce::Colour colour, bool bipolar);
    ~Knob() override;

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    // Applies the typed text to the parameter and closes the entry.
    void commitTextEntry();

    // Closes the text entry after the current message.
    void dismissTextEntry();

    std::function<void (const juce::String&)> onHover;
    juce::String parameterId;
    const bool* lockedFlag = nullptr;
    std::function<void()> onLockedDoubleClick;
    std::function<void()> onRightClick;
    const bool* learnFlag = nullptr;
    float valueFontHeight = 12.0f;
    juce::String caption;
    KnobSlider slider;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;
    std::unique_ptr<juce::TextEditor> textEntry;

private:
    int bandHeight() const { return juce::jmin (getHeight(), 26); }
    bool isLocked() const { return lockedFlag != nullptr && *lockedFlag; }
    bool isLearning() const { return learnFlag != nullptr && *learnFlag; }
    juce::Rectangle<int> textEntryBounds() const;
    void openTextEntry();
    void releaseTextEntry();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Knob)
};
} // namespace ulka
