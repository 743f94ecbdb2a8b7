// The pop-up menus of the trig row's steps and of the track pads.

#include "editor/UlkaEditor.h"

#include "core/UlkaProcessor.h"

void UlkaEditor::showStepMenu (int) {}

void UlkaEditor::showTrackMenu (int) {}
