/*
 * Builds the diffuser's two allpass-like stages from millisecond lengths and gains and clears
 * them; Diffuser::diffuse then runs them in series.
 */
#include "engine/fx/Diffuser.h"

#include <algorithm>
#include <cmath>

namespace ulka
{
void AllpassStage::prepare (int length, float stageGain)
{
    // At least 8 samples, so a zero or negative length still gives a working line.
    buffer.assign ((std::size_t)std::max (8, length), 0.0f);
    gain = stageGain;
    index = 0;
}

void AllpassStage::reset() noexcept
{
    std::fill (buffer.begin(), buffer.end(), 0.0f);
    index = 0;
}

void Diffuser::prepare (double rate, float ms1, float gain1, float ms2, float gain2)
{
    first.prepare ((int)std::lround (ms1 * 0.001 * rate), gain1);
    second.prepare ((int)std::lround (ms2 * 0.001 * rate), gain2);
}

void Diffuser::reset() noexcept
{
    first.reset();
    second.reset();
}
} // namespace ulka
