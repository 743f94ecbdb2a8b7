#pragma once

// The changes a drag or wheel turn makes to a sampler zone; each takes the
// zone and a whole number of steps n (positive: up). Zones come from host
// states and preset files unchecked: every field may be out of range, a range
// may be inverted and floats may not be numbers. Each adjuster leaves the
// field it changes inside its limits and never overflows or asserts.

#include "editor/sampler/ZoneLookup.h"
#include "engine/sampler/SampleZone.h"

namespace ulka
{
void adjustZoneLowKey (SampleZone& zone, int n);       // 0..hiNote (taken within 0..127)
void adjustZoneHighKey (SampleZone& zone, int n);      // loNote (taken within 0..127)..127
void adjustZoneLowVelocity (SampleZone& zone, int n);  // 0..hiVel (taken within 0..127)
void adjustZoneHighVelocity (SampleZone& zone, int n); // loVel (taken within 0..127)..127
void adjustZoneRoot (SampleZone& zone, int n);         // 0..127
void adjustZoneTune (SampleZone& zone, int n);         // one cent per n, -1200..1200
void adjustZoneGain (SampleZone& zone, int n);         // 0.5 dB per n, -48..12
void adjustZonePan (SampleZone& zone, int n);          // 0.02 per n, -1..1
void adjustZoneLoop (SampleZone& zone, int n);         // one mode up when n > 0, else down; 0..2

// n times a millisecond's worth of frames (truncated) at the shown sample's
// rate (44100 when it is not a number above 0); 0 at least.
void adjustZoneCrossfade (SampleZone& zone, int n, double shownSampleRate);
} // namespace ulka
