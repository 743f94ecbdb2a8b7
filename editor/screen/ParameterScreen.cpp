/*
 * Builds the eight cells of sub-pages drawn from parameters: each cell with a parameter index gets
 * its reading, lock mark and dimming, the source page fills its spare cells 6 and 7 with a press
 * cell and the count of sources on, and other cells are blank. Empty readers give empty readings
 * and a source count of 0.
 */
#include "editor/screen/ParameterScreen.h"

#include "core/ParameterIndex.h"
#include "core/ParameterTable.h"
#include "editor/screen/CellDimming.h"

namespace ulka
{
namespace
{
ParameterReading readingOf (const ParameterReader& readParameter, int index)
{
    return readParameter ? readParameter (index) : ParameterReading{};
}

panel::ScreenCell sourcesCell (const RawValueReader& rawValue)
{
    const int n = countSourcesOn (rawValue);
    // The bar is the count over the seven sources, so 7 on fills it and 3 on fills 3/7 of it.
    return fieldCell ("SOURCES", n == 0 ? juce::String ("none") : juce::String (n) + " on", false, n / 7.0, true);
}
} // namespace

panel::ScreenCell parameterCell (const juce::String& caption, const ParameterReading& reading, bool locked, bool dimmed)
{
    panel::ScreenCell cell = fieldCell (caption, reading.exists ? reading.text : juce::String(), false,
                                        reading.exists ? reading.normalised : 0.0, reading.exists);
    cell.locked = locked;
    cell.dimmed = dimmed;
    return cell;
}

int countSourcesOn (const RawValueReader& rawValue)
{
    if (!rawValue)
        return 0;
    int n = 0;
    for (const int index :
         {param::osc1On, param::osc2On, param::osc3On, param::osc4On, param::subOn, param::h1On, param::noiseOn})
        if (rawValue (index) > 0.5f)
            ++n;
    return n;
}

bool isMarkedLocked (const bool* lockedMask, int index)
{
    // The index range is checked before reading, since the mask holds kNumParameters entries.
    return lockedMask != nullptr && index >= 0 && index < kNumParameters && lockedMask[index];
}

ScreenCells parameterScreenCells (const panel::SubPageSpec& spec, const ParameterScreenInputs& inputs)
{
    ScreenCells cells;
    // The source page is recognised by its title, which decides whether cells 6 and 7 get the
    // special cells below.
    const bool sourcePage = juce::String (spec.title) == "SOURCE";
    for (int i = 0; i < 8; ++i)
    {
        const auto& cellSpec = spec.cells[i];
        const int p = cellSpec.parameterIndex;
        if (p >= 0)
            cells[(size_t)i] = parameterCell (cellSpec.caption, readingOf (inputs.readParameter, p),
                                              isMarkedLocked (inputs.lockedMask, p), isCellDimmed (p, inputs.rawValue));
        else if (sourcePage && i == 6)
            cells[(size_t)i] = fieldCell ("CLEAN", "press", false);
        else if (sourcePage && i == 7)
            cells[(size_t)i] = sourcesCell (inputs.rawValue);
        else
            cells[(size_t)i] = blankCell (cellSpec.caption);
    }
    return cells;
}

void fillEnvelopeValues (const panel::SubPageSpec& spec, const ParameterReader& readParameter, float (&values)[2][4])
{
    for (int i = 0; i < 8; ++i)
    {
        const int p = spec.cells[i].parameterIndex;
        // Cell i goes to envelope i / 4, stage i % 4; cell 5 is the second envelope's stage 1.
        values[i / 4][i % 4] = p >= 0 ? readingOf (readParameter, p).normalised : 0.0f;
    }
}
} // namespace ulka
