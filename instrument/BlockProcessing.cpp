// The audio path: preparation, the per-block parameter snapshot, scheduling
// with the queued pattern switch, the merged event list and the output stage.

#include "instrument/UlkaProcessor.h"

#include <algorithm>
#include <cmath>

#include "core/ParameterIndex.h"
#include "engine/fx/FxSettings.h"
#include "engine/voice/WavetableBank.h"

namespace
{
// Lengths in beats of the ten LFO sync divisions. The division parameter is clamped to 0..9 before
// it indexes this table.
constexpr double kLfoDivisionBeats[] = { 0.125, 0.25, 0.5, 1.0, 2.0, 4.0, 8.0, 16.0, 32.0, 64.0 };
// How long the space effect keeps processing after it was last enabled, so its tail can ring out
// before the effect is reset.
constexpr double kSpaceTailSeconds = 12.0;

// Returns x minus its floor, in [0, 1); -0.25 gives 0.75. NaN, infinity, and a result that rounds
// up to 1.0 for a tiny negative x all give 0.
double fractionalPart (double x) noexcept
{
    const double f = x - std::floor (x);
    return std::isfinite (f) && f < 1.0 ? f : 0.0;
}

// Truncates toward zero and clamps to [low, high], with NaN and infinity mapping to low. The
// pre-clamp to ±1e6 keeps the float-to-int cast in range. With 0..9, 2.9 gives 2 and -3.5 gives 0.
int truncClamp (float value, int low, int high) noexcept
{
    if (! std::isfinite (value))
        return low;
    return std::clamp (static_cast<int> (std::clamp (value, -1.0e6f, 1.0e6f)), low, high);
}
} // namespace

//==============================================================================
void UlkaProcessor::prepareToPlay (double newSampleRate, int samplesPerBlock)
{
    // A rate that is not finite or not positive keeps the previous sampleRate, and everything
    // below is prepared with that rate.
    if (std::isfinite (newSampleRate) && newSampleRate > 0.0)
        sampleRate = newSampleRate;

    // The wavetables are built here, before playback, never on the audio thread.
    ulka::WavetableBank::prepare();

    // The snapshot comes first, so the oversampling factor and voice parameters used below reflect
    // current values.
    syncLiveParameters();
    // The scheduler forgets its pending note-offs: let go of its notes first
    // so none of them is left hanging.
    voicePool.releaseSource (ulka::VoicePool::sequencerSource);
    // Prepared at the current oversampling factor, which is 4 for an offline render.
    voicePool.prepare (static_cast<float> (sampleRate), getOversamplingFactor());
    sequencer.reset (sampleRate);
    // -1 marks each track as having no current step until scheduling publishes one.
    for (auto& step : currentStep)
        step.store (-1);

    chorus.prepare (sampleRate);
    masterEq.prepare (sampleRate);
    space.prepare (sampleRate);
    // No space tail is pending after preparation; finishBlock arms it again while space or delay
    // is on.
    spaceTailSamples = 0;
    // Sizes the scratch buffer to at least one sample. processBlock grows it if a host later sends
    // a larger block.
    const int size = juce::jmax (1, samplesPerBlock);
    if (scratchBuffer.getNumChannels() != 2 || scratchBuffer.getNumSamples() != size)
        scratchBuffer.setSize (2, size);
}

// Offline rendering always uses 4. Otherwise the accuracy parameter decides: below 1, or NaN,
// gives 1; from 1 up to but not including 2 gives 2, so 1.5 gives 2; 2 and above gives 4.
int UlkaProcessor::getOversamplingFactor() const noexcept
{
    if (isNonRealtime())
        return 4;
    const float accuracy = liveValues[ulka::param::accuracy];
    if (! (accuracy >= 1.0f))
        return 1;
    return accuracy >= 2.0f ? 4 : 2;
}

// Fills liveValues from the lock-edit backup while a lock edit is active, and otherwise from the
// raw parameter atomics. It then derives voice parameters and transport settings from that
// snapshot and writes the per-track values into the edited track's sound.
void UlkaProcessor::syncLiveParameters() noexcept
{
    // Taken before any value is read: the capture below is dropped when a
    // message-thread sound operation started or ended meanwhile.
    const auto generation = soundGeneration.load();

    if (lockEditActive.load())
        for (int i = 0; i < ulka::kNumParameters; ++i)
            liveValues[i] = lockEditBackup[(size_t) i].load (std::memory_order_relaxed);
    else
        for (int i = 0; i < ulka::kNumParameters; ++i)
            liveValues[i] = rawValues[(size_t) i]->load (std::memory_order_relaxed);

    // Uses the tempo that processBlock stored just before this call; prepareToPlay gets whatever
    // was stored last.
    ulka::buildVoiceParams (liveValues, hostBpm.load(), voicePool.shared);

    // transport.seqOn still holds the previous block's state here, so live voices are released
    // only on the block where the sequencer turns on. From then on handleMidi sends no live
    // note-offs, so a held live note would otherwise keep sounding.
    const bool seqOn = liveValues[ulka::param::seqOn] > 0.5f;
    if (seqOn && ! transport.seqOn)
        voicePool.releaseSource (ulka::VoicePool::liveSource);

    updateTransportSettings();
    captureLiveValuesIntoEditedTrack (generation, editedTrack.load());
}

void UlkaProcessor::updateTransportSettings() noexcept
{
    transport.seqOn = liveValues[ulka::param::seqOn] > 0.5f;
    transport.internalPlay = internalPlay.load();
    // Divided rather than multiplied by 0.01: 80 % then reads as exactly 0.8f.
    transport.swing = liveValues[ulka::param::seqSwing] / 100.0f;
    transport.gate = liveValues[ulka::param::seqGate] / 100.0f;
    // Non-finite swing or gate falls back to 0.5 or 0.8.
    if (! std::isfinite (transport.swing))
        transport.swing = 0.5f;
    if (! std::isfinite (transport.gate))
        transport.gate = 0.8f;
    transport.track = truncClamp (liveValues[ulka::param::seqTrack], 0, ulka::kNumTracks - 1);

    // The count is clamped because it indexes heldKeys below. With key follow on, the newest held
    // key transposes relative to 60, so holding 64 gives +4.
    const int keys = std::clamp (heldKeyCount.load(), 0, kMaxHeldKeys);
    transport.keysHeld = keys > 0;
    transport.transpose = 0;
    if (liveValues[ulka::param::seqKeyFollow] > 0.5f && keys > 0)
        transport.transpose = heldKeys[(size_t) keys - 1].load() - 60;

    // Publishes the chosen track and transpose as atomics for readers outside the audio callback.
    transportTrack.store (transport.track);
    transportTranspose.store (transport.transpose);
}

// Writes the snapshot's per-track values into the edited track's row only if no sound push or edit
// is pending, the sounds lock is free, and the generation has not changed. The checks are repeated
// under the lock because the first pass is lock-free and can race the message thread. tryEnter
// skips the capture for this block rather than waiting.
void UlkaProcessor::captureLiveValuesIntoEditedTrack (std::uint32_t generation, int track) noexcept
{
    if (track < 0 || track >= ulka::kNumTracks || soundPushPending.load() || soundEditsInProgress.load() != 0)
        return;
    if (! soundsLock.tryEnter())
        return;
    if (soundGeneration.load() == generation && soundEditsInProgress.load() == 0 && editedTrack.load() == track
        && ! soundPushPending.load())
    {
        auto& row = trackSoundValues[track].values;
        for (int i = 0; i < ulka::kNumParameters; ++i)
            if (ulka::isPerTrackParameter (i))
                row[i] = liveValues[i];
    }
    soundsLock.exit();
}

//==============================================================================
int UlkaProcessor::findQueuedSwitchSample (const ulka::PlayHeadState& playHead, int numSamples) const noexcept
{
    const bool runs = transport.seqOn && (playHead.playing || transport.internalPlay || transport.keysHeld);
    if (! runs)
        return -1;

    const auto& first = workingPattern.tracks[0];
    const double length = first.clampedLength();
    // Example: 4 steps per beat at 120 BPM and 48000 Hz gives 8 / 48000, one step every 6000
    // samples.
    const double stepsPerSample = first.stepsPerBeat() * playHead.bpm / 60.0 / sequencer.getSampleRate();
    if (! (stepsPerSample > 0.0))
        return -1;

    // w is track 1's position in steps at the block start; being less than half a sample past step
    // zero counts as already at the wrap.
    const double w = sequencer.startPositionFor (0, workingPattern, playHead);
    if (w < stepsPerSample / 2.0)
        return 0;
    // Samples until the position reaches the track length. With length 16, w = 15.5 and the rate
    // above, n is 0.5 × 6000 = 3000, so a 512-sample block returns -1 and a 4096-sample block
    // returns 3000.
    const double n = (length - w) / stepsPerSample;
    if (n < 0.0 || n >= numSamples)
        return -1;
    return std::clamp (static_cast<int> (n), 0, juce::jmax (0, numSamples - 1));
}

// Sanitises the host position and snapshots parameters. It then schedules the sequencer, split at
// a queued pattern switch, and appends MIDI and UI notes. All events are sorted by time and the
// voices are rendered between them before the output stage runs.
void UlkaProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const juce::ScopedNoDenormals noDenormals;
    buffer.clear();
    const int numSamples = buffer.getNumSamples();

    // Grows the scratch buffer only when a host sends more samples than prepareToPlay announced;
    // the final flag reuses existing storage when it is large enough.
    if (scratchBuffer.getNumSamples() < numSamples || scratchBuffer.getNumChannels() < 2)
        scratchBuffer.setSize (2, numSamples, false, false, true);
    scratchBuffer.clear();

    voicePool.startBlock();

    ulka::PlayHeadState playHead;
    if (auto* head = getPlayHead())
    {
        if (const auto position = head->getPosition())
        {
            playHead.playing = position->getIsPlaying();
            if (const auto bpm = position->getBpm())
                playHead.bpm = *bpm;
            if (const auto ppq = position->getPpqPosition())
                playHead.ppqPosition = *ppq;
        }
    }
    // Values the host does not supply keep the PlayHeadState defaults before sanitising.
    playHead = ulka::sanitisePlayHead (playHead);
    hostPlaying.store (playHead.playing);
    hostBpm.store (playHead.bpm);

    // Called after hostBpm is stored, so tempo-based voice values follow this block's tempo.
    syncLiveParameters();

    // A changed accuracy parameter re-prepares the voice pool here, at its existing sample rate.
    if (const int factor = getOversamplingFactor(); factor != voicePool.getOversampling())
        voicePool.prepare (voicePool.getSampleRate(), factor);

    // Synced LFO phases follow the host position: ppq 10.5 with a 4-beat division gives 2.625, and
    // its fractional part 0.625 becomes the phase.
    if (playHead.playing)
    {
        if (liveValues[ulka::param::lfo1Sync] > 0.5f)
            voicePool.lfoPhase[0] = (float) fractionalPart (
                playHead.ppqPosition / kLfoDivisionBeats[truncClamp (liveValues[ulka::param::lfo1Div], 0, 9)]);
        if (liveValues[ulka::param::lfo2Sync] > 0.5f)
            voicePool.lfoPhase[1] = (float) fractionalPart (
                playHead.ppqPosition / kLfoDivisionBeats[truncClamp (liveValues[ulka::param::lfo2Div], 0, 9)]);
    }

    // A queued pattern switches at once while the sequencer stands still ...
    if (queuedPattern.load() >= 0 && ! sequencer.isRunning())
        switchToQueuedPattern();

    // ... and otherwise exactly where track 1 wraps, splitting the block there.
    // The scheduler reads the working pattern under the tracks lock: an edit
    // on the message thread holds it only for a short copy, and a step is then
    // never read half old, half new.
    int eventCount = 0;
    int wrap = -1;
    blockSwitchSample = -1;
    blockOutgoingPattern = -1;
    // The wrap is looked up only when a switch is queued. The lookup reads the working pattern, so
    // it runs under the tracks lock.
    if (queuedPattern.load() >= 0)
    {
        const juce::SpinLock::ScopedLockType lock (tracksLock);
        wrap = findQueuedSwitchSample (playHead, numSamples);
    }
    // For a wrap inside the block, the first part up to the wrap is scheduled with the outgoing
    // pattern. The switch is then made, and the rest is scheduled from the wrap with the new
    // pattern.
    if (wrap > 0)
    {
        int firstCount = 0;
        {
            const juce::SpinLock::ScopedLockType lock (tracksLock);
            sequencer.holdFirstTrackBeforeWrap();
            firstCount = sequencer.process (workingPattern, transport, playHead, wrap, sequencerEvents);
        }
        blockOutgoingPattern = switchToQueuedPattern();
        // The switch sample is recorded only when switchToQueuedPattern reports an outgoing slot,
        // meaning a switch actually happened.
        blockSwitchSample = blockOutgoingPattern >= 0 ? wrap : -1;
        auto secondHead = playHead;
        // Moves the second part's beat position on by the first part: 256 samples at 120 BPM and
        // 48000 Hz is about 0.0107 beats.
        secondHead.ppqPosition += wrap * playHead.bpm / 60.0 / sampleRate;
        int secondCount = 0;
        {
            const juce::SpinLock::ScopedLockType lock (tracksLock);
            secondCount = sequencer.process (workingPattern, transport, secondHead, numSamples - wrap, splitEvents);
        }

        // Both halves go into the block list whole (it holds two full scheduler
        // lists), so no note-on loses its note-off.
        for (int i = 0; i < secondCount; ++i)
            splitEvents[i].sampleOffset += wrap;
        // The second-part offsets were already shifted by wrap, so both lists share the block's
        // timeline before they are converted into block events.
        for (int i = 0; i < firstCount; ++i)
            blockEvents[eventCount++] = { sequencerEvents[i].sampleOffset,
                                          sequencerEvents[i].noteOn ? ulka::BlockEvent::sequencerTrigger
                                                                    : ulka::BlockEvent::sequencerNoteOff,
                                          sequencerEvents[i].note, sequencerEvents[i].velocity,
                                          sequencerEvents[i].track, sequencerEvents[i].step };
        for (int i = 0; i < secondCount; ++i)
            blockEvents[eventCount++] = { splitEvents[i].sampleOffset,
                                          splitEvents[i].noteOn ? ulka::BlockEvent::sequencerTrigger
                                                                : ulka::BlockEvent::sequencerNoteOff,
                                          splitEvents[i].note, splitEvents[i].velocity, splitEvents[i].track,
                                          splitEvents[i].step };
    }
    else
    {
        // A wrap at sample 0 switches before any scheduling, so the whole block plays the new
        // pattern.
        if (wrap == 0)
            switchToQueuedPattern();
        int count = 0;
        {
            const juce::SpinLock::ScopedLockType lock (tracksLock);
            count = sequencer.process (workingPattern, transport, playHead, numSamples, sequencerEvents);
        }
        for (int i = 0; i < count; ++i)
            blockEvents[eventCount++] = { sequencerEvents[i].sampleOffset,
                                          sequencerEvents[i].noteOn ? ulka::BlockEvent::sequencerTrigger
                                                                    : ulka::BlockEvent::sequencerNoteOff,
                                          sequencerEvents[i].note, sequencerEvents[i].velocity,
                                          sequencerEvents[i].track, sequencerEvents[i].step };
    }

    // Publishes each track's current step, and the selected track's step, once scheduling for the
    // block is done.
    for (int t = 0; t < ulka::kNumTracks; ++t)
        currentStep[(size_t) t].store (sequencer.getCurrentStep (t));
    selectedTrackStep.store (sequencer.getCurrentStep (transport.track));

    // MIDI and then UI notes are appended after the sequencer events; each stops adding once the
    // list holds kMaxBlockEvents.
    handleMidi (midi, numSamples, eventCount);
    drainUiNotes (eventCount);

    // Orders the merged list with blockEventComesFirst, so the loop below can walk it in time.
    std::sort (blockEvents, blockEvents + eventCount, ulka::blockEventComesFirst);

    float* left = scratchBuffer.getWritePointer (0);
    float* right = scratchBuffer.getWritePointer (1);
    int rendered = 0;
    // Renders the voices up to each event's offset and then applies the event, so it takes effect
    // on its exact sample. Events that share an offset render nothing between them.
    for (int i = 0; i < eventCount; ++i)
    {
        const auto& event = blockEvents[i];
        if (event.sampleOffset > rendered)
        {
            voicePool.render (left + rendered, right + rendered, event.sampleOffset - rendered);
            rendered = event.sampleOffset;
        }
        dispatchEvent (event, playHead.bpm);
    }
    // Renders from the last event to the end of the block, or the whole block when there are no
    // events.
    if (numSamples > rendered)
        voicePool.render (left + rendered, right + rendered, numSamples - rendered);

    finishBlock (buffer, numSamples);
}

// Offsets are clamped to 0..numSamples and a note-on with velocity 0 counts as a note-off. With
// the sequencer on, notes make no live events but still update the held keys and the recorder.
// When the event list is full, the remaining messages are dropped.
void UlkaProcessor::handleMidi (const juce::MidiBuffer& midi, int numSamples, int& eventCount) noexcept
{
    for (const auto metadata : midi)
    {
        if (eventCount >= kMaxBlockEvents)
            break;
        if (metadata.numBytes < 1)
            continue;

        const auto* data = metadata.data;
        const int offset = juce::jlimit (0, numSamples, metadata.samplePosition);
        // The channel nibble is masked off, so messages on every channel are handled alike.
        const int status = data[0] & 0xf0;
        const int data1 = metadata.numBytes > 1 ? (data[1] & 0x7f) : 0;
        const int data2 = metadata.numBytes > 2 ? (data[2] & 0x7f) : 0;

        if (status == 0x90 && data2 > 0)
        {
            const float velocity = data2 / 127.0f;
            if (! transport.seqOn)
                blockEvents[eventCount++] = { offset, ulka::BlockEvent::liveNoteOn, data1, velocity, -1, -1 };
            const int held = heldKeyCount.load();
            // Keys beyond kMaxHeldKeys are not tracked, although they still sound when the
            // sequencer is off.
            if (held < kMaxHeldKeys)
            {
                heldKeys[(size_t) held].store (data1);
                heldKeyCount.store (held + 1);
            }
            lastPlayedNote.store (data1);
            recordNoteIntoStep (data1, velocity);
        }
        else if (status == 0x80 || status == 0x90)
        {
            if (! transport.seqOn)
                blockEvents[eventCount++] = { offset, ulka::BlockEvent::liveNoteOff, data1, 0.0f, -1, -1 };
            const int held = std::clamp (heldKeyCount.load(), 0, kMaxHeldKeys);
            // Removes the first matching held key by shifting later keys down, which keeps press
            // order. Holding 60, 64, 67 and releasing 64 leaves 60, 67, so the last entry is still
            // the newest key.
            for (int i = 0; i < held; ++i)
            {
                if (heldKeys[(size_t) i].load() != data1)
                    continue;
                for (int j = i; j + 1 < held; ++j)
                    heldKeys[(size_t) j].store (heldKeys[(size_t) j + 1].load());
                heldKeyCount.store (held - 1);
                break;
            }
        }
        else if (status == 0xe0)
        {
            // Joins the two 7-bit bytes into 0..16383 centred on 8192: 0 gives -1 and 16383 gives
            // 8191/8192.
            voicePool.pitchBend = static_cast<float> (((data2 << 7) | data1) - 8192) / 8192.0f;
        }
        else if (status == 0xd0)
        {
            voicePool.pressure = data1 / 127.0f;
        }
        else if (status == 0xb0)
        {
            if (data1 == 1)
                voicePool.modWheel = data2 / 127.0f;
            midiLearnMap.processController (data1, data2);
            // Controllers 120 and 123, the standard all-sound-off and all-notes-off messages,
            // release every voice and forget all held keys.
            if (data1 == 120 || data1 == 123)
            {
                voicePool.releaseAll();
                heldKeyCount.store (0);
            }
        }
    }
}

// Adds UI notes at offset 0, with a negative velocity marking a note-off. tryEnter leaves the
// queue for a later block when the UI holds the lock. The queue is cleared even when the list
// filled up, so notes not added are dropped.
void UlkaProcessor::drainUiNotes (int& eventCount) noexcept
{
    if (! uiNoteLock.tryEnter())
        return;
    for (const auto& note : uiNoteQueue)
    {
        if (eventCount >= kMaxBlockEvents)
            break;
        if (note.velocity < 0.0f)
        {
            blockEvents[eventCount++] = { 0, ulka::BlockEvent::liveNoteOff, note.note, 0.0f, -1, -1 };
        }
        else
        {
            blockEvents[eventCount++] = { 0, ulka::BlockEvent::liveNoteOn, note.note, note.velocity, -1, -1 };
            lastPlayedNote.store (note.note);
        }
    }
    uiNoteQueue.clear();
    uiNoteLock.exit();
}

void UlkaProcessor::dispatchEvent (const ulka::BlockEvent& event, double bpm) noexcept
{
    switch (event.kind)
    {
        case ulka::BlockEvent::sequencerTrigger:
            // A trigger with a negative note starts no voice; it updates the voices already
            // sounding from that track and step.
            if (event.note >= 0)
                triggerStep ({ event.sampleOffset, event.track, event.step, event.note, event.velocity, true }, bpm);
            else
                updateSoundingVoicesFromStep (event.track, event.step, event.sampleOffset, bpm);
            break;
        case ulka::BlockEvent::sequencerNoteOff:
            voicePool.releaseNote (event.note, ulka::VoicePool::sequencerSource);
            break;
        case ulka::BlockEvent::liveNoteOn:
            voicePool.startVoice (event.note, event.velocity, ulka::VoicePool::liveSource);
            break;
        case ulka::BlockEvent::liveNoteOff:
            voicePool.releaseNote (event.note, ulka::VoicePool::liveSource);
            break;
        default:
            break;
    }
}

// Scales the signal by 0.25 before chorus, EQ and space, and by 4 after them, so the effects work
// at a quarter of the level. It then applies the volume, updates the meters and writes the output
// channels.
void UlkaProcessor::finishBlock (juce::AudioBuffer<float>& buffer, int numSamples) noexcept
{
    float* left = scratchBuffer.getWritePointer (0);
    float* right = scratchBuffer.getWritePointer (1);

    juce::FloatVectorOperations::multiply (left, 0.25f, numSamples);
    juce::FloatVectorOperations::multiply (right, 0.25f, numSamples);

    chorus.process (left, right, numSamples, ulka::chorusModeFromValues (liveValues));

    // While the sequencer is stopped, effect locks are cleared, so locks from the last played
    // steps stop overriding the effect parameters.
    if (! sequencer.isRunning())
        clearFxLocks();
    float effectValues[ulka::kNumParameters];
    std::copy (liveValues, liveValues + ulka::kNumParameters, effectValues);
    // Active locks override values only from kFirstEffectLockParameter to kLastLockableParameter,
    // and only in this copy; liveValues is left unchanged.
    for (int i = ulka::kFirstEffectLockParameter; i <= ulka::kLastLockableParameter; ++i)
        if (fxLockActive[i])
            effectValues[i] = fxLockValues[i];

    voicePool.updateHeldEffectMod();
    std::copy (voicePool.heldEffectMod, voicePool.heldEffectMod + kNumFxModValues, fxModValues);

    ulka::SpaceParams spaceParams;
    ulka::EqSettings eqSettings;
    ulka::buildFxSettings (effectValues, fxModValues, hostBpm.load(), spaceParams, eqSettings);
    masterEq.update (eqSettings);
    for (int i = 0; i < numSamples; ++i)
    {
        left[i] = masterEq.processSample (0, left[i]);
        right[i] = masterEq.processSample (1, right[i]);
    }

    // Each block with space or delay on rearms the tail to 12 seconds, which at 48000 Hz is 576000
    // samples, or 1125 blocks of 512. After both are off, space keeps processing that long and is
    // then reset.
    if (effectValues[ulka::param::spaceOn] > 0.5f || spaceParams.delayMode > 0)
        spaceTailSamples = static_cast<int> (sampleRate * kSpaceTailSeconds);
    if (spaceTailSamples > 0)
    {
        space.processBlock (left, right, numSamples, spaceParams);
        spaceTailSamples -= numSamples;
        if (spaceTailSamples <= 0)
        {
            spaceTailSamples = 0;
            space.reset();
        }
    }

    juce::FloatVectorOperations::multiply (left, 4.0f, numSamples);
    juce::FloatVectorOperations::multiply (right, 4.0f, numSamples);

    const float volume = liveValues[ulka::param::volume];
    // Volume is in dB, and -59.9 or below, or a non-finite value, gives silence; -6 dB gives about
    // 0.501.
    const float gain = (volume <= -59.9f || ! std::isfinite (volume)) ? 0.0f : std::pow (10.0f, volume / 20.0f);
    float peakL = 0.0f, peakR = 0.0f;
    double sumL = 0.0, sumR = 0.0;
    for (int i = 0; i < numSamples; ++i)
    {
        left[i] *= gain;
        right[i] *= gain;
        peakL = std::max (peakL, std::abs (left[i]));
        peakR = std::max (peakR, std::abs (right[i]));
        sumL += (double) left[i] * left[i];
        sumR += (double) right[i] * right[i];
    }
    peakLeft.store (peakL);
    peakRight.store (peakR);
    // Block RMS per channel; an empty block stores 0.
    rmsLeft.store (numSamples > 0 ? static_cast<float> (std::sqrt (sumL / numSamples)) : 0.0f);
    rmsRight.store (numSamples > 0 ? static_cast<float> (std::sqrt (sumR / numSamples)) : 0.0f);

    const int channels = buffer.getNumChannels();
    if (channels >= 2)
    {
        buffer.copyFrom (0, 0, left, numSamples);
        buffer.copyFrom (1, 0, right, numSamples);
    }
    else if (channels == 1)
    {
        // A mono output gets the average of the two channels.
        float* out = buffer.getWritePointer (0);
        for (int i = 0; i < numSamples; ++i)
            out[i] = (left[i] + right[i]) * 0.5f;
    }

    const float p = std::max (peakL, peakR);
    // Peak in dB with a release of at most 0.5 dB per block, and a floor of -60 for near silence.
    // With -3 stored and a block peak of -20 dB, it stores -3.5.
    const float db = p > 1.0e-6f ? 20.0f * std::log10 (p) : -60.0f;
    peakDb.store (std::max (db, peakDb.load() - 0.5f));
    activeVoiceCount.store (voicePool.countActiveVoices());
}
