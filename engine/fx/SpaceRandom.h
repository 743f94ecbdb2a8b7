#pragma once

#include <cstdint>

// Random sources of the space effect: a linear congruential generator for
// noise and dither, and the two fixed room offsets.

namespace ulka
{
// state = state x 1664525 + 1013904223 (mod 2^32); returns the new state.
inline std::uint32_t lcgNext (std::uint32_t& state) noexcept
{
    state = state * 1664525u + 1013904223u;
    return state;
}

// A generator state as a value in -1 .. 1 (from its top 24 bits).
inline float lcgToBipolar (std::uint32_t state) noexcept
{
    return (float)(state >> 8) * (1.0f / 8388608.0f) - 1.0f;
}

struct RoomOffsets
{
    float seedA; // -0.15 .. 0.15, darkens the damping when negative
    float seedC; // 0.15 .. 0.4, sets the modulation and wobble speeds
};

// The same pair on every run and every machine.
RoomOffsets deriveRoomOffsets() noexcept;
} // namespace ulka
