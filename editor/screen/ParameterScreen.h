#pragma once

// The screen's parameter cells and the sub-pages made only of them (plain
// pages, the envelope pair and the oscillator key ranges).

#include "editor/screen/ParameterReading.h"
#include "editor/screen/ScreenCellFormat.h"
#include "editor/panel/PageTable.h"

namespace ulka
{
// What a parameter sub-page reads from the processor and the editor.
struct ParameterScreenInputs
{
    ParameterReader readParameter;    // the parameter tree's readings
    RawValueReader rawValue;          // raw values, for dimming and the source count
    const bool* lockedMask = nullptr; // the editor's lock marks, kNumParameters entries; null: none
};

// A parameter cell: the reading's text and normalised bar (no bar when the
// parameter is missing), active, with the locked and dimmed flags given.
panel::ScreenCell parameterCell (const juce::String& caption, const ParameterReading& reading, bool locked,
                                 bool dimmed);

// How many of the sound sources (four oscillators, sub, first harmonic,
// noise) have their switch's raw value above 0.5.
int countSourcesOn (const RawValueReader& rawValue);

// True when the mask marks parameter index as locked.
bool isMarkedLocked (const bool* lockedMask, int index);

// Every cell of a sub-page drawn from its parameters: parameter cells, the
// two press cells of the source page, and blank inactive cells elsewhere.
ScreenCells parameterScreenCells (const panel::SubPageSpec& spec, const ParameterScreenInputs& inputs);

// The envelope graph's values: the normalised values of the parameters of
// cells 0..3 (first envelope) and 4..7 (second); 0 for a cell without one.
void fillEnvelopeValues (const panel::SubPageSpec& spec, const ParameterReader& readParameter, float (&values)[2][4]);
} // namespace ulka
