#pragma once

// What a voice asks for the sampler zone of a note.

#include "engine/sampler/SampleZone.h"

namespace ulka
{
class ZoneSource
{
public:
    virtual ~ZoneSource() = default;

    // Copies the zone that plays this key and velocity (0..127) into out and
    // returns true, or returns false when no zone does.
    virtual bool findZone (int note, int velocity, SampleZone& out) = 0;
};
} // namespace ulka
