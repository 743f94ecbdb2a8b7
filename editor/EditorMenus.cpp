// The pop-up menus of the knobs, the trig row and the track pads.

#include "editor/UlkaEditor.h"

void UlkaEditor::showParameterMenu (int) {}

void UlkaEditor::showStepMenu (int) {}

void UlkaEditor::showTrackMenu (int) {}
