#pragma once

// The output level meter: "OUT" and fourteen segments, one per 3 dB from
// -42 dB to 0 dB, driven by its own 33 ms timer from the peaks that the
// processor publishes after every audio block.

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

namespace ulka::panel
{
class PanelMeter : public juce::Component, private juce::Timer
{
public:
    static constexpr int numSegments = 14;
    static constexpr int timerIntervalMs = 33;
    static constexpr float decayPerTick = 0.82f;

    // The two published peaks (linear), each read as its own atomic value.
    PanelMeter (const std::atomic<float>& peakLeft, const std::atomic<float>& peakRight);
    ~PanelMeter() override;

    // One tick of the meter: takes the larger peak, or lets the held level fall.
    void timerCallback() override;

    // Segments lit for a held level.
    static int litSegments (float level);

    // Segment i's face.
    juce::Rectangle<float> segmentBounds (int i) const;

    void paint (juce::Graphics& g) override;

    const std::atomic<float>& left;
    const std::atomic<float>& right;
    float heldLevel = 0.0f;
};
} // namespace ulka::panel
