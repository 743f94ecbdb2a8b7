// The zone map: zones on a key strip, dragged and auditioned.

#include "editor/UlkaEditor.h"

#include "core/UlkaProcessor.h"

void UlkaEditor::paintZoneMap (juce::Graphics&, juce::Rectangle<int>) {}

bool UlkaEditor::pressZoneMap (juce::Point<int>, const juce::MouseEvent&)
{
    return false;
}

void UlkaEditor::dragZoneMap (juce::Point<int>) {}

void UlkaEditor::releaseZoneMap() {}

void UlkaEditor::auditionKey (int, bool) {}
