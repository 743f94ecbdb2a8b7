/*
 * Allocates, retunes, releases and renders the pool's voices. A note-on goes through pickVoice and
 * then Voice::start with the voice's own or the shared parameters, and is reported to the listener
 * at the current block offset. render runs every sounding voice chunk by chunk in three passes,
 * then advances the two shared LFO phases by the whole block. startBlock resets renderedTo and
 * each render call adds its length, so an event between render calls carries the offset reached so
 * far.
 */
#include "engine/voice/VoicePool.h"

#include <algorithm>
#include <cmath>

#include "engine/voice/VoiceFilterLanes.h"

namespace ulka
{
namespace
{
// Wraps a phase into [0, 1): 1.25 gives 0.25 and -0.25 gives 0.75. A tiny negative x can round to
// exactly 1, and NaN or infinity give a non-finite result; each of these falls back to 0.
float fractionalPart (float x) noexcept
{
    const float f = x - std::floor (x);
    return std::isfinite (f) && f >= 0.0f && f < 1.0f ? f : 0.0f;
}

// Locks a voice's LFO to a shared phase; a shared phase that wrapped since the
// voice last ran draws the next sample-and-hold value first.
void lockPhase (Lfo& lfo, float sharedPhase) noexcept
{
    // A drop of more than half a cycle counts as a wrap: a voice at 0.9 meeting a shared 0.1
    // differs by 0.8.
    if (lfo.phase - sharedPhase > 0.5f)
        lfo.held = nextXorshift (lfo.rng);
    lfo.phase = sharedPhase;
}
} // namespace

void VoicePool::prepare (float newSampleRate, int newOversampling) noexcept
{
    if (std::isfinite (newSampleRate) && newSampleRate > 0.0f)
        sampleRate = newSampleRate;
    // The factor is rounded down to 1, 2 or 4: 3 gives 2, 8 gives 4, and 0 or less gives 1. An
    // invalid rate keeps the previous one.
    oversampling = newOversampling >= 4 ? 4 : (newOversampling >= 2 ? 2 : 1);
    lfoPhase[0] = lfoPhase[1] = 0.0f;
    for (int i = 0; i < kNumVoices; ++i)
        voices[i].prepare (sampleRate, oversampling, i);
}

// Because of >=, ties in age go to the later voice in array order in the releasing search and the
// final search. The final search starts from voice 0, so a voice is always returned.
Voice* VoicePool::pickVoice (int note, int source) noexcept
{
    for (auto& v : voices)
        if (v.isSounding() && v.note == note && v.source == source)
            return &v;
    for (auto& v : voices)
        if (!v.isSounding())
            return &v;

    Voice* oldest = nullptr;
    for (auto& v : voices)
        if (v.isReleasing() && (oldest == nullptr || v.age >= oldest->age))
            oldest = &v;
    if (oldest != nullptr)
        return oldest;

    oldest = &voices[0];
    for (auto& v : voices)
        if (v.age >= oldest->age)
            oldest = &v;
    return oldest;
}

Voice* VoicePool::startVoice (int note, float velocity, int source, const VoiceParams* params) noexcept
{
    Voice* v = pickVoice (note, source);
    // ownParams is set before start, so effectiveParams hands start the copy just taken, or the
    // shared snapshot when no params were given.
    v->ownParams = params != nullptr;
    if (params != nullptr)
        v->params = *params;
    v->start (note, velocity, source, effectiveParams (*v), zoneSource);
    notifyStart (v, false);
    return v;
}

Voice* VoicePool::youngestSequencerVoice (bool heldOnly) noexcept
{
    Voice* youngest = nullptr;
    for (auto& v : voices)
    {
        if (v.source != sequencerSource || !v.isSounding() || (heldOnly && v.isReleasing()))
            continue;
        // With <=, the later voice in array order wins a tie in age.
        if (youngest == nullptr || v.age <= youngest->age)
            youngest = &v;
    }
    return youngest;
}

Voice* VoicePool::legatoNoteOn (int note, float velocity, float glideSeconds, const VoiceParams* params) noexcept
{
    // A held voice is preferred. A releasing sequencer voice is taken over only when no held one
    // exists, and a fresh voice starts only when no sequencer voice is sounding.
    Voice* v = youngestSequencerVoice (true);
    if (v == nullptr)
        v = youngestSequencerVoice (false);
    if (v == nullptr)
        return startVoice (note, velocity, sequencerSource, params);

    v->ownParams = params != nullptr;
    if (params != nullptr)
        v->params = *params;
    // Idle or releasing envelopes go back to decay, so the slide continues without a new attack;
    // envelopes in any other state are left as they are.
    for (auto& e : v->envelopes)
        if (e.state == Envelope::idle || e.state == Envelope::release)
            e.state = Envelope::decay;

    const int newNote = note < 0 ? 0 : (note > 127 ? 127 : note);
    // glideOffset gains the old note minus the new one: a move from 60 to 64 adds -4 to whatever
    // offset is left from earlier slides.
    v->glideOffset += static_cast<float> (v->note - newNote);
    v->note = newNote;
    v->velocity = std::isfinite (velocity) ? (velocity < 0.0f ? 0.0f : (velocity > 1.0f ? 1.0f : velocity)) : 0.0f;
    v->age = 0;
    // Exponential coefficient with a time constant of a quarter of the glide time: 0.2 s at 48000
    // Hz gives 2400 samples and exp(-1/2400), about 0.99958. Glides of 0.5 ms or less give 0, a
    // jump.
    v->glideCoef = glideSeconds > 0.0005f ? std::exp (-1.0f / (glideSeconds * 0.25f * sampleRate)) : 0.0f;
    notifyStart (v, true);
    return v;
}

int VoicePool::indexOf (const Voice* v) const noexcept
{
    // The pointer is compared against the array bounds, so a pointer from outside the pool gives
    // -1.
    if (v == nullptr || v < voices || v >= voices + kNumVoices)
        return -1;
    return static_cast<int> (v - voices);
}

void VoicePool::notifyStart (const Voice* v, bool legato) noexcept
{
    if (listener != nullptr)
        listener->voiceStarted (renderedTo, indexOf (v), v->note, v->velocity, v->source, legato);
}

void VoicePool::releaseVoice (int v) noexcept
{
    if (v < 0 || v >= kNumVoices)
        return;
    // The sounding state is read before the release, so only a voice that was sounding before the
    // call is reported.
    const bool sounding = voices[v].isSounding();
    voices[v].release();
    if (sounding && listener != nullptr)
        listener->voiceReleased (renderedTo, v, voices[v].note, voices[v].source);
}

void VoicePool::releaseNote (int note, int source) noexcept
{
    // Releasing voices of the same note are skipped, so a repeated note-off does nothing.
    for (int v = 0; v < kNumVoices; ++v)
        if (voices[v].isHeld() && voices[v].source == source && voices[v].note == note)
            releaseVoice (v);
}

void VoicePool::releaseSource (int source) noexcept
{
    for (int v = 0; v < kNumVoices; ++v)
        if (voices[v].isSounding() && voices[v].source == source)
            releaseVoice (v);
}

void VoicePool::releaseAll() noexcept
{
    for (int v = 0; v < kNumVoices; ++v)
        releaseVoice (v);
}

void VoicePool::setVoiceSound (int v, const float* sound, double bpm) noexcept
{
    if (v < 0 || v >= kNumVoices || sound == nullptr)
        return;
    // The voice switches to its own copy even while it plays. The listener receives the raw values
    // pointer.
    buildVoiceParams (sound, bpm, voices[v].params);
    voices[v].ownParams = true;
    if (listener != nullptr)
        listener->voiceSoundChanged (renderedTo, v, sound);
}

void VoicePool::render (float* left, float* right, int numSamples) noexcept
{
    if (numSamples <= 0)
        return;
    const Expression ex{pitchBend, modWheel, pressure};
    Voice* playing[kNumVoices];
    int numPlaying = 0;
    for (auto& v : voices)
    {
        if (!v.isSounding())
            continue;
        // LFO 1 follows the shared phase only when synced, while LFO 2 is locked every time.
        // Locking happens once per call, before the first chunk.
        if (shared.lfo1Sync)
            lockPhase (v.lfos[0], lfoPhase[0]);
        lockPhase (v.lfos[1], lfoPhase[1]);
        playing[numPlaying++] = &v;
    }

    // Chunk by chunk: each voice up to its filters, the filters of the voices
    // still sounding together, then each voice's output in voice order (so
    // every sample sums the voices in the same order as voice by voice).
    for (int start = 0; start < numSamples && numPlaying > 0; start += VoiceChunk::kMaxSamples)
    {
        const int n = std::min (VoiceChunk::kMaxSamples, numSamples - start);
        Voice* sounding[kNumVoices];
        int numSounding = 0;
        for (int i = 0; i < numPlaying; ++i)
        {
            playing[i]->renderUpToFilters (effectiveParams (*playing[i]), ex, n);
            // A voice with no active samples in this chunk skips its filters and output. It stays
            // in playing and is rendered again in the next chunk.
            if (playing[i]->chunk.active > 0)
                sounding[numSounding++] = playing[i];
        }
        runVoiceFilters (sounding, numSounding);
        for (int i = 0; i < numSounding; ++i)
            sounding[i]->renderFromFilters (left + start, right + start);
    }
    // The shared phases and renderedTo advance by the whole block even when no voice played. For
    // example, 480 samples of a 2 Hz LFO at 48000 Hz add 0.02 to its phase.
    const float n = static_cast<float> (numSamples);
    lfoPhase[0] = fractionalPart (lfoPhase[0] + n * shared.lfo1Rate / sampleRate);
    lfoPhase[1] = fractionalPart (lfoPhase[1] + n * shared.lfo2Rate / sampleRate);
    renderedTo += numSamples;
}

void VoicePool::updateHeldEffectMod() noexcept
{
    // With <, the first voice in array order keeps a tie in age, unlike the <= of
    // youngestSequencerVoice.
    const Voice* youngest = nullptr;
    for (const auto& v : voices)
        if (v.isSounding() && (youngest == nullptr || v.age < youngest->age))
            youngest = &v;
    if (youngest == nullptr)
        return;
    for (int i = 0; i < kNumEffectMods; ++i)
        heldEffectMod[i] = youngest->effectMod[i];
}

int VoicePool::countActiveVoices() const noexcept
{
    int n = 0;
    for (const auto& v : voices)
        n += v.isSounding() ? 1 : 0;
    return n;
}
} // namespace ulka
