#include "editor/screen/ZoneFieldAdjusters.h"

#include "editor/screen/FieldClamp.h"
#include "editor/screen/ZoneScreen.h"

#include <cmath>
#include <limits>

namespace ulka
{
namespace
{
// A 0..127 field moved by n within lo..hi, where the partner bound is first
// taken into 0..127 so that an inverted or wild range cannot push the field out.
void moveMidiField (int32_t& field, int n, int64_t lo, int64_t hi)
{
    lo = clampField (lo, 0, 127);
    hi = clampField (hi, 0, 127);
    field = static_cast<int32_t> (clampField (static_cast<int64_t> (field) + n, lo, hi));
}

void moveFloatField (float& field, double amount, double lo, double hi)
{
    field = static_cast<float> (clampReal (static_cast<double> (finiteOr (field, 0.0f)) + amount, lo, hi));
}
} // namespace

void adjustZoneLowKey (SampleZone& zone, int n)
{
    moveMidiField (zone.loNote, n, 0, zone.hiNote);
}

void adjustZoneHighKey (SampleZone& zone, int n)
{
    moveMidiField (zone.hiNote, n, zone.loNote, 127);
}

void adjustZoneLowVelocity (SampleZone& zone, int n)
{
    moveMidiField (zone.loVel, n, 0, zone.hiVel);
}

void adjustZoneHighVelocity (SampleZone& zone, int n)
{
    moveMidiField (zone.hiVel, n, zone.loVel, 127);
}

void adjustZoneRoot (SampleZone& zone, int n)
{
    moveMidiField (zone.root, n, 0, 127);
}

void adjustZoneTune (SampleZone& zone, int n)
{
    moveFloatField (zone.tune, n, -1200.0, 1200.0);
}

void adjustZoneGain (SampleZone& zone, int n)
{
    moveFloatField (zone.gain, 0.5 * n, -48.0, 12.0);
}

void adjustZonePan (SampleZone& zone, int n)
{
    moveFloatField (zone.pan, 0.02 * n, -1.0, 1.0);
}

void adjustZoneLoop (SampleZone& zone, int n)
{
    zone.loop = static_cast<int32_t> (clampField (static_cast<int64_t> (zone.loop) + (n > 0 ? 1 : -1), 0, 2));
}

void adjustZoneCrossfade (SampleZone& zone, int n, double shownSampleRate)
{
    // The step is bounded well past any 32-bit crossfade, so the 64-bit sum cannot overflow.
    constexpr double bound = 1099511627776.0; // 2^40
    const double frames = std::trunc (n * screenSampleRate (shownSampleRate) / 1000.0);
    const int64_t sum =
        static_cast<int64_t> (zone.crossfade) + static_cast<int64_t> (clampReal (frames, -bound, bound));
    zone.crossfade = static_cast<int32_t> (clampField (sum, 0, std::numeric_limits<int32_t>::max()));
}
} // namespace ulka
