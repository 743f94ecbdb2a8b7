// Sequencer triggers on the audio thread: a note trigger builds the voice's
// sound from the track's sound and the step's locks; a lock-only trigger
// changes the sound of the track's sounding voices. Master-effect locks become
// overrides that last until the same track triggers again.

#include "instrument/UlkaProcessor.h"

#include <algorithm>

#include "core/ParameterIndex.h"
#include "engine/voice/VoiceParams.h"

namespace
{
// Runs on the audio thread for each sequencer event. copyTriggeredStep copies the step under the
// tracks lock, taking it from the outgoing pattern for offsets before the block's pattern switch
// and from the working pattern otherwise. applyFxLocks drops the master-effect overrides this
// track set before and records those in the new step. A note trigger starts from the live values,
// takes the track sound for per-track slots when the sounds lock is free, applies the step's
// locks, starts or glides a voice and keeps that sound for the voice. A lock-only trigger applies
// the locks to the track's sounding sequencer voices, and isKnownParameter checks each lock index
// before it indexes an array.
bool isKnownParameter (int index) noexcept { return index >= 0 && index < ulka::kNumParameters; }
} // namespace

bool UlkaProcessor::copyTriggeredStep (int track, int step, int sampleOffset, ulka::Step& out) noexcept
{
    if (track < 0 || track >= ulka::kNumTracks || step < 0 || step >= ulka::kNumSteps)
        return false;
    const juce::SpinLock::ScopedLockType lock (tracksLock);
    // Every writer of the bank holds the tracks lock, so the outgoing slot
    // stays in place while it is read here.
    const ulka::Pattern* pattern = &workingPattern;
    // Offsets before blockSwitchSample belong to the pattern that played before the switch in this
    // block. An empty or out-of-range slot falls back to the working pattern.
    if (sampleOffset < blockSwitchSample && blockOutgoingPattern >= 0 && blockOutgoingPattern < ulka::kNumPatternSlots)
        if (const auto* slot = patternBank[(size_t) blockOutgoingPattern].get())
            pattern = &slot->pattern;
    out = pattern->tracks[track].steps[step];
    return true;
}

void UlkaProcessor::clearFxLocks() noexcept
{
    for (int i = ulka::kFirstEffectLockParameter; i <= ulka::kLastLockableParameter; ++i)
        fxLockActive[i] = false;
}

void UlkaProcessor::applyFxLocks (int track, const ulka::Step& step) noexcept
{
    // This track's own overrides are cleared first, so a step without effect locks ends what the
    // track's previous step set, while other tracks' overrides stay in place.
    for (int i = ulka::kFirstEffectLockParameter; i <= ulka::kLastLockableParameter; ++i)
        if (fxLockActive[i] && fxLockOwner[i] == track)
            fxLockActive[i] = false;

    const int count = step.validLockCount();
    for (int i = 0; i < count; ++i)
    {
        const int p = step.lockParam[i];
        // Locks outside the effect range are not overrides; they go only into the voice sound.
        if (p < ulka::kFirstEffectLockParameter || p > ulka::kLastLockableParameter)
            continue;
        fxLockValues[p] = step.lockValue[i];
        fxLockActive[p] = true;
        // A later track that locks the same parameter takes it over, and after that only that
        // track's next trigger clears it.
        fxLockOwner[p] = track;
    }
}

void UlkaProcessor::buildTrackSound (int track, float* out) noexcept
{
    // The live values are copied first so the result is complete. If the sounds lock is busy, the
    // voice uses live values for its per-track slots instead of waiting for the lock.
    std::copy (liveValues, liveValues + ulka::kNumParameters, out);
    if (track < 0 || track >= ulka::kNumTracks || ! soundsLock.tryEnter())
        return;
    const auto& row = trackSoundValues[track].values;
    for (int i = 0; i < ulka::kNumParameters; ++i)
        if (ulka::isPerTrackParameter (i))
            out[i] = row[i];
    soundsLock.exit();
}

void UlkaProcessor::triggerStep (const ulka::SequencerEvent& event, double bpm) noexcept
{
    ulka::Step step;
    if (! copyTriggeredStep (event.track, event.step, event.sampleOffset, step))
        return;
    applyFxLocks (event.track, step);

    float sound[ulka::kNumParameters];
    buildTrackSound (event.track, sound);
    const int count = step.validLockCount();
    for (int i = 0; i < count; ++i)
        if (isKnownParameter (step.lockParam[i]))
            sound[step.lockParam[i]] = step.lockValue[i];

    ulka::VoiceParams params;
    ulka::buildVoiceParams (sound, bpm, params);

    const int note = std::clamp (event.note, 0, 127);
    // A step with slide glides an existing voice to the new note. glideTime is treated as
    // milliseconds and scaled to seconds.
    auto* started = step.slide != 0
                      ? voicePool.legatoNoteOn (note, event.velocity, sound[ulka::param::glideTime] * 0.001f, &params)
                      : voicePool.startVoice (note, event.velocity, ulka::VoicePool::sequencerSource, &params);
    const int voice = voicePool.indexOf (started);
    // If no voice was started or found, there is nothing to record.
    if (voice < 0 || voice >= kNumVoices)
        return;
    voicePool.voice (voice).track = event.track;
    // Each voice keeps its full sound so that a later lock-only trigger can change single slots
    // and rebuild the voice from it.
    std::copy (sound, sound + ulka::kNumParameters, voiceSounds[voice]);
}

void UlkaProcessor::updateSoundingVoicesFromStep (int track, int stepIndex, int sampleOffset, double bpm) noexcept
{
    ulka::Step step;
    if (! copyTriggeredStep (track, stepIndex, sampleOffset, step))
        return;
    applyFxLocks (track, step);

    const int count = step.validLockCount();
    for (int v = 0; v < kNumVoices; ++v)
    {
        const auto& state = voicePool.voice (v);
        // Only this track's sequencer voices that are still sounding are changed, with the locks
        // laid over the sound each voice already has.
        if (! state.isSounding() || state.source != ulka::VoicePool::sequencerSource || state.track != track)
            continue;
        for (int i = 0; i < count; ++i)
            if (isKnownParameter (step.lockParam[i]))
                voiceSounds[v][step.lockParam[i]] = step.lockValue[i];
        voicePool.setVoiceSound (v, voiceSounds[v], bpm);
    }
}
