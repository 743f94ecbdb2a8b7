#pragma once

// Stand-in until the voices land: keeps the pool's interface and a plain
// record of its sixteen voices (note, source, track, sounding, releasing) so
// the block processing can be driven and observed. It renders silence. A
// listener, when set, hears every call with the sample offset it lands on
// (the point up to which the block has been rendered).

#include <cstdint>

namespace ulka
{
class ZoneSource;

class VoicePool
{
public:
    static constexpr int kNumVoices = 16;

    enum Source
    {
        liveSource = 0,
        sequencerSource = 1
    };

    struct VoiceState
    {
        int note = -1;
        int source = liveSource;
        int track = -1;
        std::uint32_t age = 0;
        bool sounding = false;  // the amplifier envelope is not idle
        bool releasing = false; // the amplifier envelope is in release
        bool ownParameters = false;
    };

    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void voiceStarted (int offset, int voice, int note, float velocity, int source, bool legato) = 0;
        virtual void voiceReleased (int offset, int voice, int note, int source) = 0;
        virtual void voiceSoundChanged (int offset, int voice, const float* sound) = 0;
    };

    void setZoneSource (ZoneSource* source) noexcept { zoneSource = source; }
    ZoneSource* getZoneSource() const noexcept { return zoneSource; }
    void setListener (Listener* newListener) noexcept { listener = newListener; }

    void prepare (double newSampleRate, int newOversampling) noexcept
    {
        if (newSampleRate > 0.0)
            sampleRate = newSampleRate;
        oversampling = newOversampling;
    }
    double getSampleRate() const noexcept { return sampleRate; }
    int getOversampling() const noexcept { return oversampling; }

    // Starts a voice (the oldest one is taken when all sound) and returns it.
    int startVoice (int note, float velocity, int source) noexcept
    {
        const int v = pickVoice();
        voices[v] = { note, source, -1, ++ageCounter, true, false, false };
        if (listener != nullptr)
            listener->voiceStarted (renderedTo, v, note, velocity, source, false);
        return v;
    }

    // Glides the newest sounding sequencer voice to the note, or starts one.
    int legatoNoteOn (int note, float velocity, float glideSeconds) noexcept
    {
        (void) glideSeconds;
        int newest = -1;
        for (int v = 0; v < kNumVoices; ++v)
            if (voices[v].sounding && ! voices[v].releasing && voices[v].source == sequencerSource
                && (newest < 0 || voices[v].age > voices[newest].age))
                newest = v;
        if (newest < 0)
            return startVoice (note, velocity, sequencerSource);
        voices[newest].note = note;
        voices[newest].age = ++ageCounter;
        if (listener != nullptr)
            listener->voiceStarted (renderedTo, newest, note, velocity, sequencerSource, true);
        return newest;
    }

    // Sends the voice into release (all of its envelopes that are not idle).
    void releaseVoice (int v) noexcept
    {
        if (v < 0 || v >= kNumVoices || ! voices[v].sounding)
            return;
        voices[v].releasing = true;
        if (listener != nullptr)
            listener->voiceReleased (renderedTo, v, voices[v].note, voices[v].source);
    }

    // Releases every held (neither idle nor releasing) voice of that key and source.
    void releaseNote (int note, int source) noexcept
    {
        for (int v = 0; v < kNumVoices; ++v)
            if (voices[v].sounding && ! voices[v].releasing && voices[v].source == source && voices[v].note == note)
                releaseVoice (v);
    }

    void releaseSource (int source) noexcept
    {
        for (int v = 0; v < kNumVoices; ++v)
            if (voices[v].sounding && voices[v].source == source)
                releaseVoice (v);
    }

    void releaseAll() noexcept
    {
        for (int v = 0; v < kNumVoices; ++v)
            releaseVoice (v);
    }

    // The voice plays its own sound from now on (a step's locks changed it).
    void setVoiceSound (int v, const float* sound) noexcept
    {
        if (v < 0 || v >= kNumVoices)
            return;
        voices[v].ownParameters = true;
        if (listener != nullptr)
            listener->voiceSoundChanged (renderedTo, v, sound);
    }

    // A new block begins: calls until the first render land on its sample 0.
    void startBlock() noexcept { renderedTo = 0; }

    // Adds the voices' output for samples [startSample, startSample + numSamples)
    // of the block into the two mix channels. A call from sample 0 opens a block.
    void render (float* left, float* right, int startSample, int numSamples) noexcept
    {
        (void) left;
        (void) right;
        renderedTo = startSample + numSamples;
    }

    const VoiceState& voice (int v) const noexcept { return voices[v]; }
    VoiceState& voice (int v) noexcept { return voices[v]; }

    int countActiveVoices() const noexcept
    {
        int n = 0;
        for (const auto& v : voices)
            n += v.sounding ? 1 : 0;
        return n;
    }

    float pitchBend = 0.0f;
    float modWheel = 0.0f;
    float pressure = 0.0f;
    double lfoPhase[2] = { 0.0, 0.0 };

private:
    int pickVoice() const noexcept
    {
        int oldest = 0;
        for (int v = 0; v < kNumVoices; ++v)
        {
            if (! voices[v].sounding)
                return v;
            if (voices[v].age < voices[oldest].age)
                oldest = v;
        }
        return oldest;
    }

    ZoneSource* zoneSource = nullptr;
    Listener* listener = nullptr;
    VoiceState voices[kNumVoices];
    std::uint32_t ageCounter = 0;
    int renderedTo = 0;
    double sampleRate = 48000.0;
    int oversampling = 1;
};
} // namespace ulka
