// The right-click menu of a parameter: MIDI learn, unlink, remove a step's lock.

#include "editor/UlkaEditor.h"

#include "core/UlkaProcessor.h"

void UlkaEditor::showParameterMenu (int) {}

void UlkaEditor::handleParameterMenuResult (int, int) {}
