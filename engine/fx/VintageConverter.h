#pragma once

#include "engine/fx/OnePoleFilters.h"

#include <cstdint>

namespace ulka
{
// An old 16-bit converter on the wet signal: a steep 13.5 kHz roll-off, 16-bit
// steps, a faint odd curve and dither.
class VintageConverter
{
public:
    void prepare (double rate) noexcept;
    void reset() noexcept;
    void process (float& left, float& right) noexcept;

private:
    float convert (float y, OnePoleLowpass* stages, float dither) noexcept;

    float sampleRate = 48000.0f;
    OnePoleLowpass stagesL[4], stagesR[4];
    std::uint32_t ditherState = 0x2545F491u;
};
} // namespace ulka
