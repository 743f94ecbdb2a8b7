/*
 * Gives the message thread copies of, and edits on, the working pattern's tracks, each done under
 * the processor's tracksLock spin lock. Step numbers outside 0..127 are turned away before the
 * lock is taken, while track numbers are clamped instead.
 */
#include "editor/editing/TrackAccess.h"

namespace ulka
{
namespace
{
int clampTrack (int track) noexcept
{
    return juce::jlimit (0, kNumTracks - 1, track);
}
bool isStep (int step) noexcept
{
    return step >= 0 && step < kNumSteps;
}
} // namespace

Step readStepOf (UlkaProcessor& processor, int track, int step)
{
    if (!isStep (step))
        return {};
    const juce::SpinLock::ScopedLockType lock (processor.tracksLock);
    return processor.workingPattern.tracks[clampTrack (track)].steps[step];
}

Track readTrackOf (UlkaProcessor& processor, int track)
{
    const juce::SpinLock::ScopedLockType lock (processor.tracksLock);
    return processor.workingPattern.tracks[clampTrack (track)];
}

bool editStepOf (UlkaProcessor& processor, int track, int step, const std::function<void (Step&)>& fn)
{
    if (!isStep (step))
        return false;
    const juce::SpinLock::ScopedLockType lock (processor.tracksLock);
    // fn runs with the spin lock held, so anything waiting for the lock spins for as long as fn
    // takes.
    fn (processor.workingPattern.tracks[clampTrack (track)].steps[step]);
    return true;
}

void editTrackOf (UlkaProcessor& processor, int track, const std::function<void (Track&)>& fn)
{
    const juce::SpinLock::ScopedLockType lock (processor.tracksLock);
    fn (processor.workingPattern.tracks[clampTrack (track)]);
}

void writeTrackOf (UlkaProcessor& processor, int track, const Track& source)
{
    const juce::SpinLock::ScopedLockType lock (processor.tracksLock);
    processor.workingPattern.tracks[clampTrack (track)] = source;
}
} // namespace ulka
