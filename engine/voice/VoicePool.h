#pragma once

// The sixteen voices, the live parameter snapshot they share, the channel's
// expression values, the two shared LFO phases and the link to the sampler's
// zone lookup. Voices are allocated (a repeated note reuses its voice, then
// an idle one, then the oldest releasing one, then the oldest of all),
// slid to new notes with glide, released and rendered here.
//
// A listener, when set, hears every start, release and sound change with the
// sample offset within the block it lands on (the point up to which the
// block has been rendered); tests use it to watch the block processing.

#include <cstdint>

#include "engine/voice/Voice.h"

namespace ulka
{
class VoicePool
{
public:
    static constexpr int kNumVoices = 16;
    static constexpr int kNumEffectMods = Voice::kNumEffectMods;

    enum Source
    {
        liveSource = Voice::liveSource,
        sequencerSource = Voice::sequencerSource
    };

    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void voiceStarted (int offset, int voice, int note, float velocity, int source, bool legato) = 0;
        virtual void voiceReleased (int offset, int voice, int note, int source) = 0;
        virtual void voiceSoundChanged (int offset, int voice, const float* sound) = 0;
    };

    VoicePool() noexcept = default;

    void setZoneSource (ZoneSource* source) noexcept { zoneSource = source; }
    ZoneSource* getZoneSource() const noexcept { return zoneSource; }
    void setListener (Listener* newListener) noexcept { listener = newListener; }

    // Rate and factor for every voice; shared LFO phases to 0; drift reseeded.
    void prepare (float newSampleRate, int newOversampling) noexcept;
    float getSampleRate() const noexcept { return sampleRate; }
    int getOversampling() const noexcept { return oversampling; }

    // Picks a voice (never fails) and starts it. With params the voice keeps
    // its own copy of the sound, else it plays the shared snapshot.
    Voice* startVoice (int note, float velocity, int source, const VoiceParams* params = nullptr) noexcept;
    // Slides the youngest sounding sequencer voice to the note, or starts one.
    Voice* legatoNoteOn (int note, float velocity, float glideSeconds, const VoiceParams* params = nullptr) noexcept;

    // The index of a voice of this pool, or -1 (also for null).
    int indexOf (const Voice* v) const noexcept;

    // Sends a voice into release (every envelope that is not idle).
    void releaseVoice (int v) noexcept;
    // Every held (neither idle nor releasing) voice of that key and source.
    void releaseNote (int note, int source) noexcept;
    // Every sounding voice of that source.
    void releaseSource (int source) noexcept;
    void releaseAll() noexcept;

    // The voice plays its own sound from now on, built from 208 values.
    void setVoiceSound (int v, const float* sound, double bpm) noexcept;

    // A new block begins: listener offsets count from its sample 0.
    void startBlock() noexcept { renderedTo = 0; }
    // Adds every sounding voice into the buffers (the caller clears them)
    // and advances the shared LFO phases.
    void render (float* left, float* right, int numSamples) noexcept;

    // The youngest sounding voice's effect modulation goes to heldEffectMod;
    // with no voice sounding the held values stay.
    void updateHeldEffectMod() noexcept;

    const VoiceParams& effectiveParams (const Voice& v) const noexcept { return v.ownParams ? v.params : shared; }

    Voice& voice (int v) noexcept { return voices[v]; }
    const Voice& voice (int v) const noexcept { return voices[v]; }
    int countActiveVoices() const noexcept;

    VoiceParams shared;
    float pitchBend = 0.0f;
    float modWheel = 0.0f;
    float pressure = 0.0f;
    float lfoPhase[2] = {0.0f, 0.0f};
    float heldEffectMod[kNumEffectMods] = {};

private:
    Voice* pickVoice (int note, int source) noexcept;
    Voice* youngestSequencerVoice (bool heldOnly) noexcept;
    void notifyStart (const Voice* v, bool legato) noexcept;

    float sampleRate = 48000.0f;
    int oversampling = 1;
    Voice voices[kNumVoices];
    ZoneSource* zoneSource = nullptr;
    Listener* listener = nullptr;
    int renderedTo = 0;
};
} // namespace ulka
