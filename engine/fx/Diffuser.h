#pragma once

#include <cstddef>
#include <vector>

namespace ulka
{
// One allpass-like stage of a diffuser.
struct AllpassStage
{
    std::vector<float> buffer;
    float gain = 0.0f;
    int index = 0;

    void prepare (int length, float stageGain);
    void reset() noexcept;

    float process (float x) noexcept
    {
        if (buffer.empty())
            return x;
        const float d = buffer[(std::size_t)index];
        buffer[(std::size_t)index] = d * gain + x;
        if (++index >= (int)buffer.size())
            index = 0;
        return d - x;
    }
};

// Two stages in series, blended with the dry signal by an amount.
struct Diffuser
{
    AllpassStage first, second;

    // Stage lengths in milliseconds, rounded to samples with at least 8.
    void prepare (double rate, float ms1, float gain1, float ms2, float gain2);
    void reset() noexcept;

    float diffuse (float x, float amount) noexcept
    {
        const float y = second.process (first.process (x));
        return (1.0f - amount) * x + amount * y;
    }
};
} // namespace ulka
