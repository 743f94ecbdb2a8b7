/*
 * Imitates a 16-bit converter on the wet signal, in place. Each channel runs through four low-pass
 * stages at 13.5 kHz, is floored to a 1/32768 step, and then gets a small sine term plus dither.
 * Both channels draw their dither from one generator, which reset restarts.
 */
#include "engine/fx/VintageConverter.h"

#include "engine/fx/SpaceRandom.h"

#include <cmath>

namespace ulka
{
void VintageConverter::prepare (double rate) noexcept
{
    sampleRate = (float)rate;
    reset();
}

void VintageConverter::reset() noexcept
{
    for (auto& s : stagesL)
        s.reset();
    for (auto& s : stagesR)
        s.reset();
    ditherState = 0x2545F491u;
}

float VintageConverter::convert (float y, OnePoleLowpass* stages, float dither) noexcept
{
    for (int i = 0; i < 4; ++i)
        y = stages[i].process (y, 13500.0f, sampleRate);
    // floor rounds toward minus infinity, so -0.00001 becomes -1/32768 rather than zero.
    const float q = std::floor (y * 32768.0f) / 32768.0f;
    return q + std::sin (22.0f * q) * 1.0681152e-5f + dither * 3.5e-5f;
}

void VintageConverter::process (float& left, float& right) noexcept
{
    // Two draws per call, left first, give each channel its own dither value.
    const std::uint32_t s1 = lcgNext (ditherState);
    const std::uint32_t s2 = lcgNext (ditherState);
    left = convert (left, stagesL, lcgToBipolar (s1));
    right = convert (right, stagesR, lcgToBipolar (s2));
}
} // namespace ulka
