#pragma once

// Edits of one sampler zone's keys as the zone map and the key cells make
// them. Zone records that come from host states and preset files may be
// inverted or out of range; every edit here bounds its result by clamps that
// tolerate such records (an inverted pair of limits never reaches std::clamp)
// and adds in 64 bits, so any record gives a zone with keys in 0..127 and
// nothing asserts.

#include "engine/SampleZone.h"

#include <cstdint>

namespace ulka
{
// v limited to lo..hi; when lo > hi the result is lo.
int64_t clampOrdered (int64_t v, int64_t lo, int64_t hi) noexcept;

// What a drag on the zone map changes.
enum ZoneDragMode : int
{
    zoneDragNone = 0,
    zoneDragLowEdge = 1,
    zoneDragHighEdge = 2,
    zoneDragMove = 3,
    zoneDragRoot = 4
};

// One step of a drag: the key under the pointer, its distance from the key
// where the drag started, and the zone's keys when it started.
struct ZoneDragEdit
{
    int mode = zoneDragNone;
    int key = 0;
    int distance = 0;
    int startLo = 0;
    int startHi = 0;
    int startRoot = 0;

    void operator() (SampleZone& zone) const noexcept;
};

// The key cells: add n to one key of the zone, kept inside 0..127 and on its
// side of the partner key (LO never passes HI, nor HI LO; VEL LO and VEL HI
// likewise).
void shiftLoNote (SampleZone& zone, int n) noexcept;
void shiftHiNote (SampleZone& zone, int n) noexcept;
void shiftRoot (SampleZone& zone, int n) noexcept;
void shiftLoVelocity (SampleZone& zone, int n) noexcept;
void shiftHiVelocity (SampleZone& zone, int n) noexcept;

// The XFADE cell: n milliseconds more (or fewer) crossfade at the sample rate
// (44100 when the rate is not a positive number); never below 0.
void shiftCrossfade (SampleZone& zone, int n, double sampleRate) noexcept;

struct ZoneKeys
{
    int lo = 0;
    int hi = 127;
    int root = 60;
};

// Keys of a zone added beside the selected one: the single key above its high
// key (127 at most). Without a selected zone: key 36 alone, or keys 0..127
// with root 60 when key tracking is on.
ZoneKeys keysForAddedZone (const SampleZone* selected, bool keyTrackOn) noexcept;

// A zone index kept inside a list of `count` zones (0 when the list is empty).
int clampZoneIndex (int index, int count) noexcept;

// The ZONE cells: the index moved by n and kept inside the list; unchanged
// when the list is empty.
int stepZoneIndex (int index, int n, int count) noexcept;
} // namespace ulka
