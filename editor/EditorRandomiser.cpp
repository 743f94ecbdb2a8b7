// The RANDOM key: a new pattern or a new track.

#include "editor/UlkaEditor.h"

void UlkaEditor::randomise (bool) {}
