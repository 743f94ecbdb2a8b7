// The eight track sounds and the parameters: capture, push, track selection
// and sound copies (message thread).

#include "instrument/UlkaProcessor.h"

#include <cmath>

#include "core/ParameterIndex.h"

namespace
{
// Keeps one stored sound per track in step with the parameters, which show the edited track. Each
// change that moves values between the two here runs inside a beginSoundEdit/endSoundEdit pair,
// which bumps a nesting counter and soundGeneration under the sounds lock. Pairs may nest, as when
// writeTrackSound calls selectTrack. During a switch editedTrack is set to -1 so captureTrackSound
// does nothing, and it gets the new track only after that track's sound has reached the
// parameters.
constexpr float kSameValue = 1.0e-6f;
}

void UlkaProcessor::setParameterWithNotification (int index, float value)
{
    if (index < 0 || index >= ulka::kNumParameters)
        return;
    // value is in plain units and is normalised through the parameter's range before the host is
    // notified.
    if (auto* parameter = parameters.getParameter (ulka::kParameterIds[index]))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

void UlkaProcessor::beginSoundEdit()
{
    const juce::SpinLock::ScopedLockType lock (soundsLock);
    // Both begin and end bump the generation, so its value changes across every edit boundary.
    soundEditsInProgress.fetch_add (1);
    soundGeneration.fetch_add (1);
}

void UlkaProcessor::endSoundEdit()
{
    const juce::SpinLock::ScopedLockType lock (soundsLock);
    soundGeneration.fetch_add (1);
    soundEditsInProgress.fetch_sub (1);
}

void UlkaProcessor::captureTrackSound()
{
    const int t = editedTrack.load();
    if (t < 0 || t >= ulka::kNumTracks)
        return;

    float source[ulka::kNumParameters];
    // During a step-lock edit the knobs show lock values, so the track's own values are taken from
    // the backup instead.
    const bool fromBackup = lockEditActive.load();
    for (int i = 0; i < ulka::kNumParameters; ++i)
        source[i] = fromBackup ? lockEditBackup[(size_t) i].load() : getParameterValue (i);

    // The parameters are read before the lock is taken, so the lock covers only the row copy.
    const juce::SpinLock::ScopedLockType lock (soundsLock);
    for (int i = 0; i < ulka::kNumParameters; ++i)
        if (ulka::isPerTrackParameter (i))
            trackSoundValues[t].values[i] = source[i];
}

// Every slot of every track, not only the per-track ones, starts as a copy of the current
// parameters.
void UlkaProcessor::initTrackSoundsFromParameters()
{
    float values[ulka::kNumParameters];
    for (int i = 0; i < ulka::kNumParameters; ++i)
        values[i] = getParameterValue (i);

    beginSoundEdit();
    {
        const juce::SpinLock::ScopedLockType lock (soundsLock);
        for (auto& sound : trackSoundValues)
            std::copy (values, values + ulka::kNumParameters, sound.values);
    }
    endSoundEdit();
}

void UlkaProcessor::applyTrackSoundToParameters (int track)
{
    ulka::TrackSound row;
    {
        const juce::SpinLock::ScopedLockType lock (soundsLock);
        row = trackSoundValues[track];
    }

    // Lock recording is suppressed while the knobs move to the stored sound, and the old flag is
    // put back so an outer suppression survives. Only values that differ are written, which avoids
    // needless host notifications.
    const bool wasSuppressed = suppressLockRecording.exchange (true);
    for (int i = 0; i < ulka::kNumParameters; ++i)
        if (ulka::isPerTrackParameter (i) && std::abs (getParameterValue (i) - row.values[i]) > kSameValue)
            setParameterWithNotification (i, row.values[i]);
    suppressLockRecording.store (wasSuppressed);
}

void UlkaProcessor::pushTrackSoundToParameters()
{
    const int t = editedTrack.load();
    if (t < 0 || t >= ulka::kNumTracks)
        return;

    beginSoundEdit();
    applyTrackSoundToParameters (t);

    soundPushPending.store (false);
    endSoundEdit();
}

void UlkaProcessor::selectTrack (int track)
{
    const int t = juce::jlimit (0, ulka::kNumTracks - 1, track);
    // Selecting the track already being edited only re-announces seqTrack, and its sound is
    // neither captured nor pushed again.
    if (t == editedTrack.load())
    {
        setParameterWithNotification (ulka::param::seqTrack, (float) t);
        return;
    }

    beginSoundEdit();
    // The old track's knobs are saved into its sound before editedTrack is cleared. editedTrack
    // stays -1 while the new sound is pushed, so no capture can write it into the wrong track.
    captureTrackSound();
    editedTrack.store (-1);

    applyTrackSoundToParameters (t);

    editedTrack.store (t);
    setParameterWithNotification (ulka::param::seqTrack, (float) t);
    endSoundEdit();
}

void UlkaProcessor::copyTrackSound (int fromTrack, int toTrack)
{
    const int from = juce::jlimit (0, ulka::kNumTracks - 1, fromTrack);
    const int to = juce::jlimit (0, ulka::kNumTracks - 1, toTrack);
    if (from == to)
        return;

    beginSoundEdit();
    writeTrackSound (to, readTrackSound (from));
    endSoundEdit();
}

ulka::TrackSound UlkaProcessor::readTrackSound (int track)
{
    const int t = juce::jlimit (0, ulka::kNumTracks - 1, track);
    // Capturing first makes a read of the edited track return its current knob values.
    captureTrackSound();
    const juce::SpinLock::ScopedLockType lock (soundsLock);
    return trackSoundValues[t];
}

void UlkaProcessor::writeTrackSound (int track, const ulka::TrackSound& sound)
{
    const int t = juce::jlimit (0, ulka::kNumTracks - 1, track);

    beginSoundEdit();
    // When the written track is the edited one, editedTrack is cleared so that selectTrack sees a
    // change and pushes the new sound to the knobs. During a lock edit the backup that
    // captureTrackSound reads also gets the new values.
    const bool edited = editedTrack.load() == t;
    if (edited)
        editedTrack.store (-1);
    {
        const juce::SpinLock::ScopedLockType lock (soundsLock);
        trackSoundValues[t] = sound;
    }
    if (edited)
    {
        if (lockEditActive.load())
            for (int i = 0; i < ulka::kNumParameters; ++i)
                if (ulka::isPerTrackParameter (i))
                    lockEditBackup[(size_t) i].store (sound.values[i]);
        selectTrack (t);
    }
    endSoundEdit();
}
