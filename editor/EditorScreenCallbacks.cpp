// What the screen's gestures do to the cells: drags and wheel turns, change
// gestures, double-click defaults and typed values.

#include "editor/UlkaEditor.h"

#include "core/UlkaProcessor.h"

void UlkaEditor::adjustCell (int, float, bool) {}

void UlkaEditor::beginCellGesture (int) {}

void UlkaEditor::endCellGesture (int) {}

void UlkaEditor::resetCellToDefault (int) {}

void UlkaEditor::showValueEntry (int) {}
