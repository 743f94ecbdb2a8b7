#pragma once

// Shared set-up for the space effect's tests.

#include "engine/fx/SpaceProcessor.h"

#include <cstdint>
#include <vector>

namespace ulka::test
{
constexpr double kSpaceRate = 48000.0;

// Everything off and fully wet: the output is only what the effect adds.
inline SpaceParams silentSpace()
{
    SpaceParams p;
    p.level = 0.0f;
    p.wet = 100.0f;
    p.early = 0.0f;
    p.detune = 0.0f;
    p.delayMode = 0;
    p.vintage = false;
    return p;
}

struct StereoBuffer
{
    std::vector<float> left, right;

    explicit StereoBuffer (std::size_t n = 0)
        : left (n, 0.0f)
        , right (n, 0.0f)
    {
    }
    std::size_t size() const { return left.size(); }
};

// Processes in blocks of 256, as the processor would.
inline void runSpace (SpaceProcessor& space, const SpaceParams& p, StereoBuffer& io)
{
    constexpr std::size_t block = 256;
    for (std::size_t start = 0; start < io.size(); start += block)
    {
        const auto n = (int)std::min (block, io.size() - start);
        space.processBlock (io.left.data() + start, io.right.data() + start, n, p);
    }
}

// White noise in -amp .. amp from a fixed seed (xorshift32).
inline void fillNoise (std::vector<float>& v, std::size_t from, std::size_t to, float amp, std::uint32_t seed)
{
    for (std::size_t i = from; i < to; ++i)
    {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        v[i] = amp * ((float)(seed >> 8) / 8388608.0f - 1.0f);
    }
}
} // namespace ulka::test
