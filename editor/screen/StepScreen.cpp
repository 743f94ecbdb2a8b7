/*
 * Fills the screen cells for the selected step in one of three layouts chosen from the sub-page
 * title. Cell 0 shows the step number; the other seven come from the step's note fields, its play
 * condition or its retrigger fields. Cells whose field has no effect in the step's state, such as
 * the velocity of a step without a note, are marked inactive.
 */
#include "editor/screen/StepScreen.h"

#include "editor/screen/FieldClamp.h"
#include "editor/editing/StepEdits.h"

namespace ulka
{
namespace
{
juce::String onOff (bool on)
{
    return on ? "On" : "Off";
}

void fillStepLayout (ScreenCells& cells, const Step& step, const ParameterReading& glide)
{
    const bool hasNote = step.noteTrig != 0;
    // Length and clear depend on the step being empty, not on its note trigger.
    const bool empty = isEmptyStep (step);
    const int note = step.notes[0];
    const float length = finiteOr (step.length, 1.0f);
    // Only the first note entry is shown; note 60 reads as C3 with a bar of 60/127.
    cells[1] = fieldCell ("NOTE", hasNote ? noteNameText (note) : "--", !hasNote, note / 127.0, hasNote);
    cells[2] =
        fieldCell ("VEL", hasNote ? juce::String ((int)step.velocity) : "--", !hasNote, step.velocity / 127.0, hasNote);
    cells[3] = fieldCell ("LENGTH", decimalText (length, 1) + " st", empty, length / 16.0, true);
    cells[4] = fieldCell ("SLIDE", onOff (step.slide != 0), !hasNote, step.slide != 0 ? 1.0 : 0.0, true);
    cells[5] = fieldCell ("ACCENT", onOff (step.accent != 0), !hasNote, step.accent != 0 ? 1.0 : 0.0, true);
    cells[6] = fieldCell ("GLIDE", glide.exists ? glide.text : juce::String(), false, glide.normalised, glide.exists);
    cells[7] = fieldCell ("CLEAR", empty ? "--" : "press", empty);
}

void fillConditionLayout (ScreenCells& cells, const Step& step)
{
    const int a = step.condition >> 4;
    const int b = step.condition & 15;
    const int micro = step.microTiming;
    cells[1] = fieldCell ("CHANCE", juce::String ((int)step.probability) + " %", false, step.probability / 100.0, true);
    // B of 0 means no condition: EVERY shows "--" and is inactive, while OF reads "off".
    cells[2] = fieldCell ("EVERY", b == 0 ? juce::String ("--") : juce::String (a), b == 0, a / 8.0, b != 0);
    cells[3] = fieldCell ("OF", b == 0 ? juce::String ("off") : juce::String (b), false, b / 8.0, true);
    // The bar maps -23..23 onto 0..1, so micro 0 sits at the middle.
    cells[4] = fieldCell ("MICRO", (micro > 0 ? "+" : "") + juce::String (micro), false, (micro + 23) / 46.0, true);
    for (size_t i = 5; i < 8; ++i)
        cells[i] = blankCell();
}

void fillRetriggerLayout (ScreenCells& cells, const Step& step)
{
    const bool on = step.retrigRate != 0;
    const int count = step.retrigCount;
    const int decay = step.retrigVelocityStep;
    cells[1] = fieldCell ("RATE", retrigRateText (step.retrigRate), false, step.retrigRate / 8.0, true);
    // A stored count below 1 is shown as 1.
    cells[2] = fieldCell ("HITS", on ? juce::String (count < 1 ? 1 : count) : "--", !on, count / 32.0, on);
    // Decay -12..6 maps onto 0..1; -3 dB gives 9/18, half the bar.
    cells[3] = fieldCell ("DECAY", juce::String (decay) + " dB", !on, (decay + 12) / 18.0, on);
    for (size_t i = 4; i < 8; ++i)
        cells[i] = blankCell();
}
} // namespace

StepLayout stepLayoutFor (const juce::String& title)
{
    // COND is tested first, so a title with both words gets the condition layout.
    if (title.contains ("COND"))
        return StepLayout::condition;
    if (title.contains ("RETRIG"))
        return StepLayout::retrigger;
    return StepLayout::step;
}

int shownStepIndex (int selectedStep)
{
    return selectedStep < 0 ? 0 : (selectedStep >= kNumSteps ? kNumSteps - 1 : selectedStep);
}

juce::String retrigRateText (int rate)
{
    static const char* const texts[] = {"off", "1/1", "1/2", "1/3", "1/4", "1/6", "1/8", "1/12", "1/16"};
    // The rate is limited to 0..8 before indexing the nine texts.
    return texts[rate < 0 ? 0 : (rate > 8 ? 8 : rate)];
}

ScreenCells stepScreenCells (StepLayout layout, const Step& step, int stepIndex, const ParameterReading& glide)
{
    ScreenCells cells;
    const int s = shownStepIndex (stepIndex);
    // The step is shown one-based; step index 0 reads 1.
    cells[0] = fieldCell ("STEP", juce::String (s + 1), false, s / 127.0, true);
    if (layout == StepLayout::condition)
        fillConditionLayout (cells, step);
    else if (layout == StepLayout::retrigger)
        fillRetriggerLayout (cells, step);
    else
        fillStepLayout (cells, step, glide);
    return cells;
}
} // namespace ulka
