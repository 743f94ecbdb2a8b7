#pragma once

// The editor's clipboard: one step, one track and the track whose sound was
// copied. It lives as long as the editor; the flags never go back to false.

#include "core/SequencerRecords.h"

namespace ulka
{
struct EditClipboard
{
    bool hasTrack = false;
    bool hasStep = false;
    Track track;
    Step step;
    // The track whose sound was copied, -1 for none. Only the number is kept:
    // the paste reads that track's sound when it runs.
    int soundTrack = -1;
};
} // namespace ulka
