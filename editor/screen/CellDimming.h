#pragma once

// Which screen parameters are drawn dimmed because another parameter switches
// them off (a sub oscillator's settings while it is off, an LFO's rate while
// it follows the tempo, and so on).

#include "editor/screen/ParameterReading.h"

namespace ulka
{
// True when parameter `index` is switched off by the raw value of its switch.
bool isCellDimmed (int index, const RawValueReader& rawValue);
} // namespace ulka
