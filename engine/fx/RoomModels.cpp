/*
 * Holds the fixed settings of the four rooms as compile-time tables and returns one by index. Each
 * room points at its own list of early reflection taps (delay in ms, gain, pan) and stores that
 * list's length. count takes the length from the array's type, so a row's length always matches
 * its list. roomModel clamps the index, so any int, negative ones included, yields a reference to
 * static storage that lasts for the whole program.
 */
#include "engine/fx/RoomModels.h"

#include <algorithm>

namespace ulka
{
namespace
{
constexpr EarlyTap kChamberTaps[] = {
    {6.1f, 0.62f, -0.55f}, {9.7f, 0.54f, 0.62f},   {13.3f, 0.47f, -0.2f}, {17.9f, 0.41f, 0.78f}, {21.7f, 0.35f, -0.82f},
    {26.3f, 0.3f, 0.15f},  {31.1f, 0.25f, -0.45f}, {36.7f, 0.21f, 0.88f}, {42.3f, 0.17f, -0.1f}, {47.9f, 0.14f, 0.5f}};

constexpr EarlyTap kBroadcastTaps[] = {{4.3f, 0.58f, -0.4f},  {7.9f, 0.49f, 0.35f},   {12.1f, 0.41f, -0.7f},
                                       {16.7f, 0.33f, 0.6f},  {21.3f, 0.26f, -0.15f}, {25.9f, 0.2f, 0.82f},
                                       {31.7f, 0.15f, -0.5f}, {37.1f, 0.11f, 0.25f}};

constexpr EarlyTap kWideTaps[] = {{7.3f, 0.66f, -0.6f},  {11.9f, 0.58f, 0.5f},  {17.1f, 0.51f, 0.2f},
                                  {23.7f, 0.44f, -0.8f}, {29.3f, 0.38f, 0.7f},  {36.1f, 0.32f, -0.3f},
                                  {41.7f, 0.27f, 0.9f},  {49.3f, 0.23f, -0.5f}, {56.9f, 0.19f, 0.4f},
                                  {63.1f, 0.16f, -0.9f}, {71.3f, 0.13f, 0.1f},  {79.7f, 0.1f, -0.2f}};

constexpr EarlyTap kLuxeTaps[] = {{5.3f, 0.7f, -0.5f},   {9.1f, 0.63f, 0.45f},   {13.7f, 0.56f, -0.75f},
                                  {18.9f, 0.49f, 0.65f}, {24.7f, 0.43f, -0.15f}, {30.3f, 0.37f, 0.85f},
                                  {36.9f, 0.32f, -0.4f}, {43.1f, 0.27f, 0.3f},   {50.7f, 0.23f, -0.9f},
                                  {58.3f, 0.19f, 0.55f}, {66.9f, 0.16f, -0.25f}, {75.1f, 0.13f, 0.75f},
                                  {84.3f, 0.11f, -0.6f}, {93.7f, 0.09f, 0.2f}};

// Deduces N from the array's type at compile time: it gives 12 for kWideTaps and 14 for kLuxeTaps.
template <int N> constexpr int count (const EarlyTap (&)[N])
{
    return N;
}

// Each row follows RoomModel's field order, and the row's position is the room number.
constexpr RoomModel kRooms[kNumRooms] = {
    {42.0f, 1.72f, 0.38f, 7600.0f, 115.0f, 0.5f, 0.24f, 0.34f, 0.16f, 0.12f, 0.0f, kChamberTaps, count (kChamberTaps)},
    {8.0f, 1.3f, 0.62f, 8600.0f, 70.0f, 0.9f, 0.44f, 0.52f, 0.34f, 0.2f, 0.0f, kBroadcastTaps, count (kBroadcastTaps)},
    {12.0f, 0.96f, 0.58f, 10400.0f, 135.0f, 0.78f, 0.48f, 0.66f, 0.42f, 0.3f, 0.0f, kWideTaps, count (kWideTaps)},
    {0.0f, 1.0f, 1.0f, 13000.0f, 30.0f, 0.88f, 0.28f, 0.5f, 0.72f, 0.08f, 0.0f, kLuxeTaps, count (kLuxeTaps)},
};

// Fails the build if either of the two longest tap lists (12 and 14 entries) exceeds
// kMaxEarlyTaps. Luxe sits exactly at the limit of 14, and the two shorter lists are not checked
// here.
static_assert (count (kLuxeTaps) <= kMaxEarlyTaps && count (kWideTaps) <= kMaxEarlyTaps);
} // namespace

const RoomModel& roomModel (int room) noexcept
{
    // Clamps rather than rejects: -3 gives room 0 and 9 gives room 3.
    return kRooms[std::clamp (room, 0, kNumRooms - 1)];
}
} // namespace ulka
