// The screen's cells: their texts and the wiring of the screen's gestures.

#include "editor/UlkaEditor.h"

#include "core/ParameterTable.h"
#include "core/UlkaProcessor.h"

void UlkaEditor::wireScreen()
{
    // Every press on a screen cell goes to pressCell with the cell's index.
    screen.onCellPress = [this] (int cell) { pressCell (cell); };
}

// Rebuilds all eight cells from a default ScreenCell that carries only the sub-page caption. A
// cell gets a value text, lock flag and bar only when its parameter pointer is set and its index
// is in 0..kNumParameters-1, so nothing carries over from the previous page.
void UlkaEditor::refreshScreen()
{
    const auto& spec = currentSubPageSpec();
    for (int i = 0; i < 8; ++i)
    {
        auto& cell = screen.cells[i];
        cell = ulka::panel::ScreenCell();
        cell.caption = spec.cells[i].caption;
        const int p = cells[i].parameterIndex;
        if (cells[i].parameter != nullptr && p >= 0 && p < ulka::kNumParameters)
        {
            cell.valueText = cells[i].parameter->getCurrentValueAsText();
            cell.inactive = false;
            cell.locked = lockedMask[p];
            cell.hasBar = true;
            cell.barPosition = cells[i].parameter->getValue();
        }
    }
    screen.highlightedCell = pressedCell;
    screen.repaint();
}
