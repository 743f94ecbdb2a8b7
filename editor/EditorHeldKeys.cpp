// The computer keys held over the window (F, N, V, P) and the note and
// velocity gesture they start.

#include "editor/UlkaEditor.h"

void UlkaEditor::wireHeldKeys() {}

void UlkaEditor::pollHeldKeys() {}

void UlkaEditor::continueHeldKeyGesture() {}
