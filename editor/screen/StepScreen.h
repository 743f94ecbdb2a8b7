#pragma once

// The step sub-pages of the screen: the fields of the selected step in three
// layouts (notes and length, play condition, retrigger).

#include "core/SequencerRecords.h"
#include "editor/screen/ParameterReading.h"
#include "editor/screen/ScreenCellFormat.h"

namespace ulka
{
enum class StepLayout
{
    step,
    condition,
    retrigger
};

// The layout a step sub-page's title asks for: "COND" in it gives the
// condition layout, else "RETRIG" the retrigger layout, else the step layout.
StepLayout stepLayoutFor (const juce::String& title);

// The step the screen shows for the editor's selection: 0 when none is
// selected, at most the last step.
int shownStepIndex (int selectedStep);

// The cells of a step sub-page for a copy of step `stepIndex` (as given by
// shownStepIndex); `glide` is the reading of the glide time parameter, which
// the step layout shows in cell 6.
ScreenCells stepScreenCells (StepLayout layout, const Step& step, int stepIndex, const ParameterReading& glide);

// The retrigger rate's text: "off", "1/1" .. "1/16"; rates above 8 read as 8.
juce::String retrigRateText (int rate);
} // namespace ulka
