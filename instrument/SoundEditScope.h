#pragma once

// Marks a message-thread change of the track sounds (or of the parameters that
// feed them) for the block processing, which then skips its capture of the
// live values into the edited track's sound until the change is over, so an
// old knob value can never overwrite a sound that was just loaded.

#include "instrument/UlkaProcessor.h"

namespace ulka
{
class SoundEditScope
{
public:
    explicit SoundEditScope (UlkaProcessor& p)
        : processor (p)
    {
        processor.beginSoundEdit();
    }

    ~SoundEditScope() { processor.endSoundEdit(); }

private:
    UlkaProcessor& processor;
    JUCE_DECLARE_NON_COPYABLE (SoundEditScope)
};
} // namespace ulka
