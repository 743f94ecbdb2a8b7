/*
 * Decides per parameter whether its cell is dimmed by reading the raw value of the parameter that
 * switches it, where a raw value above 0.5 counts as on.
 */
#include "editor/screen/CellDimming.h"

#include "core/ParameterIndex.h"

namespace ulka
{
bool isCellDimmed (int index, const RawValueReader& rawValue)
{
    // Without a reader, nothing is dimmed.
    if (!rawValue)
        return false;
    const auto on = [&rawValue] (int switchIndex) { return rawValue (switchIndex) > 0.5f; };
    switch (index)
    {
    case param::subOct:
    case param::subWave:
    case param::subLevel:
    case param::subPan:
        return !on (param::subOn);
    case param::h1Level:
        return !on (param::h1On);
    case param::noiseLevel:
    case param::noisePan:
        return !on (param::noiseOn);
    // The rate and the division dim in opposite states of the same sync switch, so exactly one of
    // each pair is dimmed.
    case param::lfo1Rate:
        return on (param::lfo1Sync);
    case param::lfo1Div:
        return !on (param::lfo1Sync);
    case param::spaceModRate:
        // Depth is compared directly here, dimming the rate while depth is below 0.5.
        return rawValue (param::spaceModDepth) < 0.5f;
    case param::delayTime1:
    case param::delayTime2:
        return on (param::delaySync);
    case param::delayDiv1:
    case param::delayDiv2:
        return !on (param::delaySync);
    default:
        return false;
    }
}
} // namespace ulka
