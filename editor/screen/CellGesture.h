#pragma once

// The change gesture that a press on a screen cell holds open until the
// release, on the parameter it was opened for. At most one is open at a time;
// opening another closes the first, closing twice does nothing, and the
// gesture still open when the holder goes is closed then. Writes made while a
// gesture is open on their parameter go inside it, so none is ever nested.

#include <juce_audio_processors/juce_audio_processors.h>

namespace ulka
{
class CellGesture
{
public:
    CellGesture() = default;
    ~CellGesture();

    // Closes any open gesture, then opens one on parameter for the cell.
    void open (int cell, juce::AudioProcessorParameter& parameter);

    // Ends the open gesture, if any.
    void close();

    // The cell whose gesture is open, -1 when none is.
    int cell() const noexcept { return openCell; }

    // True while a gesture is open on this parameter.
    bool isOpenOn (const juce::AudioProcessorParameter* parameter) const noexcept;

    // Sets the normalised value with notification inside a change gesture:
    // the open one when it is on this parameter, else one of its own.
    void setValue (juce::AudioProcessorParameter& parameter, float normalised) const;

private:
    int openCell = -1;
    juce::AudioProcessorParameter* openParameter = nullptr;

    JUCE_DECLARE_NON_COPYABLE (CellGesture)
};
} // namespace ulka
