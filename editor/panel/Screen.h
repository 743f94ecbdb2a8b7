#pragma once

// The panel's display: a header line (pattern, preset, transport mode,
// tempo), a footer line (sub-page dots, track, volume) and a body showing
// eight cells, an envelope graph, or a graphic drawn by the editor above a
// strip of compact cells. It turns mouse gestures into callbacks and never
// changes a parameter itself.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace ulka::panel
{
struct ScreenCell
{
    juce::String caption;
    juce::String valueText;
    bool inactive = true;
    bool locked = false;
    float barPosition = 0.0f;
    bool hasBar = false;
    bool dimmed = false;
};

class Screen : public juce::Component
{
public:
    enum DisplayMode
    {
        cellsMode = 0,
        envelopeMode = 1,
        waveMode = 2,
        mapMode = 3
    };

    // The first active cell whose last painted bounds contain p, or -1.
    int cellAt (juce::Point<int> p) const;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;

    bool lockBadge = false;
    int lockStep = 0;
    std::function<void (int)> onCellPress;
    std::function<void (int, float, bool)> onCellDrag;
    std::function<void (int, float, bool)> onCellWheel;
    std::function<void (int)> onCellGestureStart;
    std::function<void (int)> onCellGestureEnd;
    std::function<void (int)> onCellDoubleClick;
    std::function<void (int)> onCellMenu;
    std::function<void (int)> onCellAltClick;
    int displayMode = cellsMode;
    ScreenCell cells[8];
    int highlightedCell = -1;
    juce::String patternText{"A01"};
    juce::String presetName{"INIT"};
    juce::String modeText{"GRID"};
    juce::String tempoText{"120.0"};
    juce::String trackText{"T1"};
    juce::String volumeText{"0.0 dB"};
    int subPageCount = 1;
    int subPageIndex = 0;
    bool playing = false;
    bool recording = false;
    bool trackSoundPage = false;
    float envelopeValues[2][4] = {};
    juce::String envelopeLabels[2] = {"ENV FILTER", "ENV AMP"};
    std::function<void (juce::Graphics&, juce::Rectangle<int>)> paintWave;
    std::function<void (juce::Graphics&, juce::Rectangle<int>)> paintMap;
    std::function<bool (juce::Point<int>, const juce::MouseEvent&)> onContentPress;
    std::function<void (juce::Point<int>)> onContentDrag;
    std::function<void (juce::Point<int>)> onContentHover;
    std::function<void()> onContentRelease;
    juce::Rectangle<int> contentArea;
    juce::Rectangle<int> cellBounds[8];
    int hoverCell = -1;
    int dragCell = -1;
    juce::Point<float> lastDragPosition;
    bool contentDragging = false;

private:
    void paintFrame (juce::Graphics& g);
    void paintHeaderAndFooter (juce::Graphics& g);
    void paintCells (juce::Graphics& g, juce::Rectangle<int> area, bool compact);
    void paintCell (juce::Graphics& g, int i, juce::Rectangle<int> bounds, bool compact);
    void paintEnvelopes (juce::Graphics& g);
};
} // namespace ulka::panel
