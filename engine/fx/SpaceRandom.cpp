/*
 * Turns a constant string into two fixed room offsets. The string is hashed into a seed, and the
 * seed drives a small 32-bit generator, so the offsets are identical on every run.
 */
#include "engine/fx/SpaceRandom.h"

namespace ulka
{
namespace
{
std::uint32_t fnv1a (const char* text, int length) noexcept
{
    std::uint32_t hash = 2166136261u;
    for (int i = 0; i < length; ++i)
    {
        // Each byte is mixed in with an xor and then a multiply, wrapping mod 2^32.
        hash ^= (std::uint8_t)text[i];
        hash *= 16777619u;
    }
    return hash;
}

struct Mulberry32
{
    std::uint32_t state;

    double next() noexcept
    {
        state += 0x6D2B79F5u;
        std::uint32_t z = state;
        z = (z ^ (z >> 15)) * (z | 1u);
        z ^= z + (z ^ (z >> 7)) * (z | 61u);
        z ^= z >> 14;
        // Dividing by 2^32 gives a value in 0..1 that never reaches 1.
        return z / 4294967296.0;
    }
};
} // namespace

RoomOffsets deriveRoomOffsets() noexcept
{
    static constexpr char kText[] = "7F2C91A0::vesk::qel";
    Mulberry32 generator{fnv1a (kText, (int)sizeof (kText) - 1)};
    const double u1 = generator.next();
    // The second draw is discarded; only the first and third are used.
    generator.next();
    const double u3 = generator.next();
    return {(float)((u1 * 2.0 - 1.0) * 0.15), (float)(u3 * 0.25 + 0.15)};
}
} // namespace ulka
