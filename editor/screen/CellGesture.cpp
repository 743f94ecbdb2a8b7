/*
 * Keeps one change gesture open for a pressed cell: open ends any earlier gesture before beginning
 * the new one, close ends it once, and setValue writes inside the open gesture or wraps the write
 * in one of its own.
 */
#include "editor/screen/CellGesture.h"

#include <utility>

namespace ulka
{
CellGesture::~CellGesture()
{
    close();
}

void CellGesture::open (int cell, juce::AudioProcessorParameter& parameter)
{
    close();
    openCell = cell;
    openParameter = &parameter;
    parameter.beginChangeGesture();
}

void CellGesture::close()
{
    openCell = -1;
    // Clearing the pointer before ending means a second close finds null and ends nothing.
    if (auto* parameter = std::exchange (openParameter, nullptr))
        parameter->endChangeGesture();
}

bool CellGesture::isOpenOn (const juce::AudioProcessorParameter* parameter) const noexcept
{
    return parameter != nullptr && parameter == openParameter;
}

void CellGesture::setValue (juce::AudioProcessorParameter& parameter, float normalised) const
{
    if (isOpenOn (&parameter))
    {
        parameter.setValueNotifyingHost (normalised);
        return;
    }
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (normalised);
    parameter.endChangeGesture();
}
} // namespace ulka
