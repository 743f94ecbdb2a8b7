#pragma once

// Edits of one sampler zone's keys as the zone map and the key cells make
// them. Zone records that come from host states and preset files may be
// inverted or out of range; every edit here bounds its result by clamps that
// tolerate such records (an inverted pair of limits never reaches std::clamp)
// and adds in 64 bits, so any record gives a zone with keys in 0..127 and
// nothing asserts.

#include "editor/screen/FieldClamp.h"
#include "engine/sampler/SampleZone.h"

#include <cstdint>

namespace ulka
{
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

} // namespace ulka
