#pragma once

// The four rooms of the space effect: 0 Chamber, 1 Broadcast, 2 Wide, 3 Luxe.

namespace ulka
{
struct EarlyTap
{
    float delayMs;
    float gain;
    float pan; // -1 left .. 1 right
};

struct RoomModel
{
    float extraPreDelayMs;
    float rtLowBase;
    float rtHighBase;
    float dampingHz;
    float defaultLowCutHz;
    // The following six are fractions 0..1.
    float diffusion;
    float highDamping;
    float character;
    float shape;
    float widen;
    float shaperTilt;
    const EarlyTap* taps;
    int numTaps;
};

constexpr int kNumRooms = 4;
constexpr int kMaxEarlyTaps = 14;

// The room for an index; an index outside 0..3 is clamped.
const RoomModel& roomModel (int room) noexcept;
} // namespace ulka
