// Parameter locks made with the ordinary parameters: holding a step for lock
// editing, recording parameter moves into the held step or (in live record)
// into the playing step, removing a lock and the lock mask.

#include "instrument/UlkaProcessor.h"

#include <cmath>

#include "core/ParameterIndex.h"
#include "core/ParameterLayout.h"

namespace
{
// A difference at or below this counts as unchanged when values are restored after a hold.
constexpr float kSameValue = 1.0e-6f;

bool isStepIndex (int step) noexcept { return step >= 0 && step < ulka::kNumSteps; }
} // namespace

// While a step is held the parameters show its locks, so the track comes from the backed-up value.
// For example, 3.7 gives track 3, and a non-finite value gives 0.
int UlkaProcessor::getCurrentTrack() const noexcept
{
    const float value = lockEditActive.load() ? lockEditBackup[(size_t) ulka::param::seqTrack].load()
                                              : getParameterValue (ulka::param::seqTrack);
    if (! std::isfinite (value))
        return 0;
    return juce::jlimit (0, ulka::kNumTracks - 1, static_cast<int> (juce::jlimit (-1.0f, 8.0f, value)));
}

// Holding a new step ends any earlier hold first, so the backup is taken from the instrument's own
// values and not from the old step's locks.
void UlkaProcessor::beginStepLockEdit (int step)
{
    if (! isStepIndex (step))
        return;
    if (heldStep.load() >= 0)
        endStepLockEdit();

    beginSoundEdit();
    // The backup must be complete before lockEditActive is set, because getCurrentTrack reads the
    // track from the backup from then on.
    for (int i = 0; i < ulka::kNumParameters; ++i)
        lockEditBackup[(size_t) i].store (getParameterValue (i));
    lockEditActive.store (true);
    heldStep.store (step);

    ulka::Step copy;
    {
        const int t = getCurrentTrack();
        const juce::SpinLock::ScopedLockType lock (tracksLock);
        copy = workingPattern.tracks[t].steps[step];
    }

    // Not suppressed: each write comes back through parameterChanged, so the
    // stored lock takes the value the parameter really holds after snapping.
    const int count = copy.validLockCount();
    for (int i = 0; i < count; ++i)
        setParameterWithNotification (copy.lockParam[i], copy.lockValue[i]);
    endSoundEdit();
}

void UlkaProcessor::endStepLockEdit()
{
    if (heldStep.load() < 0)
        return;

    beginSoundEdit();
    // heldStep is cleared and recording suppressed first, so restoring the backup does not write
    // locks into the released step; only parameters that differ are written back.
    heldStep.store (-1);
    suppressLockRecording.store (true);
    for (int i = 0; i < ulka::kNumParameters; ++i)
    {
        const float backup = lockEditBackup[(size_t) i].load();
        if (std::abs (getParameterValue (i) - backup) > kSameValue)
            setParameterWithNotification (i, backup);
    }
    suppressLockRecording.store (false);
    // lockEditActive stays true until the values are restored, so getCurrentTrack keeps reading
    // the backup throughout.
    lockEditActive.store (false);
    endSoundEdit();
}

// out must hold kNumParameters entries. Each one is cleared, then the locked parameters of the
// step on the current track are marked.
void UlkaProcessor::getStepLockMask (int step, bool* out)
{
    std::fill (out, out + ulka::kNumParameters, false);
    if (! isStepIndex (step))
        return;

    const int t = getCurrentTrack();
    const juce::SpinLock::ScopedLockType lock (tracksLock);
    const auto& s = workingPattern.tracks[t].steps[step];
    const int count = s.validLockCount();
    for (int i = 0; i < count; ++i)
        if (s.lockParam[i] >= 0 && s.lockParam[i] < ulka::kNumParameters)
            out[s.lockParam[i]] = true;
}

void UlkaProcessor::removeStepLock (int step, int parameterIndex)
{
    if (! isStepIndex (step) || parameterIndex < 0 || parameterIndex >= ulka::kNumParameters)
        return;
    {
        const int t = getCurrentTrack();
        const juce::SpinLock::ScopedLockType lock (tracksLock);
        workingPattern.tracks[t].steps[step].removeLock (parameterIndex);
    }
    // When the step is held, the parameter returns to the instrument's own value, with recording
    // suppressed so the lock is not written again.
    if (step == heldStep.load())
    {
        suppressLockRecording.store (true);
        setParameterWithNotification (parameterIndex, lockEditBackup[(size_t) parameterIndex].load());
        suppressLockRecording.store (false);
    }
}

// Records a lockable parameter change into the held step; with no hold, it records into
// selectedTrackStep, but only in live record (mode 1) while the sequencer runs.
void UlkaProcessor::parameterChanged (const juce::String& parameterID, float newValue)
{
    if (suppressLockRecording.load())
        return;
    const int p = ulka::findParameterIndex (parameterID);
    if (! ulka::isLockableParameter (p))
        return;

    int s = heldStep.load();
    if (s < 0)
    {
        if (recordMode.load() != 1 || ! sequencer.isRunning())
            return;
        s = selectedTrackStep.load();
    }
    if (! isStepIndex (s))
        return;

    const int t = getCurrentTrack();
    const juce::SpinLock::ScopedLockType lock (tracksLock);
    auto& step = workingPattern.tracks[t].steps[s];
    step.setLock (p, newValue);
    // A step with neither trigger becomes a lock trigger, so the recorded lock belongs to a step
    // that fires.
    if (step.noteTrig == 0 && step.lockTrig == 0)
        step.lockTrig = 1;
}
