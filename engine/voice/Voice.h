#pragma once

// One voice of the instrument: four oscillators with FM and hard sync, sub
// and first harmonic, noise, the sample player, two filters in parallel or in
// series, three envelopes, two LFOs and the twelve-slot modulation matrix,
// rendered at 1x, 2x or 4x the host rate and decimated back.
//
// Everything is a fixed-size member; a voice allocates nothing after it is
// built (the sampler part reserves its zone texts up front).

#include <cstdint>

#include "engine/voice/Envelope.h"
#include "engine/voice/HalfbandDecimator.h"
#include "engine/voice/Lfo.h"
#include "engine/voice/Oscillator.h"
#include "engine/sampler/SamplerPart.h"
#include "engine/voice/VoiceChunk.h"
#include "engine/voice/VoiceFilter.h"
#include "engine/voice/VoiceMemos.h"
#include "engine/voice/VoiceParams.h"
#include "engine/sampler/ZoneSource.h"

namespace ulka
{
// The channel's expression values, read by every voice each sample.
struct Expression
{
    float pitchBend = 0.0f; // -1 .. 1
    float modWheel = 0.0f;  // 0 .. 1
    float pressure = 0.0f;  // 0 .. 1
};

// Analogue drift: fixed per-voice offsets from its seed and a slowly
// wandering pitch.
struct VoiceDrift
{
    float oscDrift[kNumOscillators] = {}; // cents
    float shapeDrift[kNumOscillators] = {};
    float cutoffDrift[2] = {}; // filter A, B
    float envDrift = 0.0f;
    float driftValue = 0.0f;
    float driftTarget = 0.0f;
    float driftCoef = 0.0f;
    int32_t driftCountdown = 0;
};

// The value of a xorshift32 step: the new state as a signed number, -1 <= v < 1.
inline float nextXorshift (uint32_t& state) noexcept
{
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float> (static_cast<int32_t> (state)) * 4.656612873077393e-10f;
}

class Voice
{
public:
    static constexpr int kNumEffectMods = 11;
    static constexpr int kNumDestinations = 48;
    static constexpr int kFirstEffectDestination = 37;

    enum Source
    {
        liveSource = 0,
        sequencerSource = 1
    };

    Voice() noexcept;

    // Rate, factor and side; every building block at its rate and cleared;
    // drift seeded from the index. The pool calls this for voice i.
    void prepare (float hostRate, int factor, int voiceIndex) noexcept;
    void seedDrift (int voiceIndex) noexcept;

    void start (int note, float velocity, int source, const VoiceParams& p, ZoneSource* zones) noexcept;
    void updateEnvelopeTimes (const VoiceParams& p) noexcept;

    // Adds one host-rate sample of the voice into *left and *right.
    void renderSample (const VoiceParams& p, const Expression& ex, float* left, float* right) noexcept;

    // A chunk of numSamples (at most VoiceChunk::kMaxSamples) host samples in
    // three stages: everything before the filters into the chunk, then the
    // filters (runVoiceFilters, several voices at once), then the decimators
    // and the amplifier, added into left and right.
    void renderUpToFilters (const VoiceParams& p, const Expression& ex, int numSamples) noexcept;
    void renderFromFilters (float* left, float* right) noexcept;

    // Every envelope that is not idle goes to release.
    void release() noexcept;
    // Silent and idle at once, every state cleared.
    void silence() noexcept;
    void resetOscillatorPhases() noexcept;

    bool isSounding() const noexcept { return envelopes[ampEnvelope].state != Envelope::idle; }
    bool isReleasing() const noexcept { return envelopes[ampEnvelope].state == Envelope::release; }
    // Neither idle nor releasing.
    bool isHeld() const noexcept { return isSounding() && !isReleasing(); }

    enum EnvelopeIndex
    {
        filterEnvelope = 0,
        ampEnvelope = 1,
        thirdEnvelope = 2
    };

private:
    // The mix and filter settings that follow from the matrix outputs and the
    // sound alone (no signal of the sample): worked out once per call when
    // no slot reaches them or the matrix holds, else per sample. No member
    // starts set: a sample's own copy costs no clearing before it is worked
    // out.
    struct MixSettings
    {
        float gainL[kNumOscillators], gainR[kNumOscillators];
        float fmDepth[kNumOscillators];
        int32_t fmSlot[kNumOscillators];
        bool run[kNumOscillators]; // heard, feeding a heard one's FM, or syncing
        float shapeBase[kNumOscillators];
        bool runSub, runNoise;
        float subL, subR, subGain, h1Gain;
        float noiseL, noiseR;
        float voicePan;
        float resonance[2], drive[2], makeUp[2];
        float blend;
        bool runFilter[2];
    };

    // What stays fixed through one render call.
    struct CallSetup
    {
        int32_t slots[kNumModSlots] = {}; // the matrix slots that count, in order
        int32_t numSlots = 0;
        bool matrixReads[16] = {}; // by source
        float zoneGain[kNumOscillators] = {};
        float octaveOffset[kNumOscillators] = {}; // drift, detune and octave
        float sampleZoneGain = 0.0f;
        float key = 0.0f;  // octaves from middle C
        float rate = 0.0f; // the oversampled rate
        // The matrix's output when it holds through the call (no slot counts,
        // or every slot's source holds), else null.
        const float* heldRow = nullptr;
        float heldMatrix[kNumDestinations];
        bool mixHeld = false; // mix holds the whole call's settings
        MixSettings mix;
    };

    // A chunk's control values per host sample, from one stage to the next.
    struct ChunkControls
    {
        static constexpr int kMax = VoiceChunk::kMaxSamples;
        float eF[kMax], eA[kMax], e3[kMax];
        float driftCents[kMax], lfo1Out[kMax], lfo2Out[kMax];
        float matrix[kMax][kNumDestinations]; // only when the matrix moves within the call
        MixSettings mix[kMax];                // only when the mix moves within the call
        float glide[kMax], baseHz[kMax];
        float frequency[kNumOscillators][kMax], shape[kNumOscillators][kMax];

        const float* modulation (const CallSetup& setup, int j) const noexcept;
        const MixSettings& mixAt (const CallSetup& setup, int j) const noexcept
        {
            return setup.mixHeld ? setup.mix : mix[j];
        }
    };

    void workOutMix (const VoiceParams& p, const float* m, const CallSetup& setup, MixSettings& mix) noexcept;
    // The matrix's output for a sample whose LFOs and envelopes gave these.
    void workOutMatrix (const VoiceParams& p, const Expression& ex, const CallSetup& setup, float l1, float l2,
                        float eF, float eA, float e3, float* row) const noexcept;

    // The chunk's stages before the filters: drift, LFOs and the matrix, one
    // sample after another; then each sample's pitch, mix, filter and
    // amplifier settings; then the oscillators, sub, noise and sample mixed
    // into the chunk.
    void modulate (const VoiceParams& p, const Expression& ex, const CallSetup& setup, ChunkControls& c) noexcept;
    void modulateSample (const VoiceParams& p, const Expression& ex, const CallSetup& setup, int j,
                         ChunkControls& c) noexcept;
    void setUpSamples (const VoiceParams& p, const Expression& ex, const CallSetup& setup, ChunkControls& c) noexcept;
    // Host sample j's settings (T float), or samples j to j + 3's (T Float4);
    // m (destination) gives the matrix's output.
    template <typename T, typename Modulation>
    void setUpLanes (const VoiceParams& p, const Expression& ex, const CallSetup& setup, int j, ChunkControls& c,
                     const MixSettings& mix, Modulation m) noexcept;
    void renderSound (const VoiceParams& p, const CallSetup& setup, const ChunkControls& c) noexcept;
    // The oscillators' mix into the chunk; true when nothing else is added
    // (halved and marked mono where the sides are equal, as finished).
    bool mixOscillators (const MixSettings& mix, const float (*oscOut)[VoiceChunk::kMaxSubSamples], int count,
                         bool samplePlays) noexcept;

public:
    uint32_t age = 0;
    int32_t track = -1;
    bool ownParams = false;
    VoiceParams params;
    float effectMod[kNumEffectMods] = {};
    float sampleRate = 48000.0f;
    int32_t oversampling = 1;
    float spreadSide = -1.0f;
    int32_t note = 60;
    float glideOffset = 0.0f;
    float glideCoef = 0.0f;
    int32_t source = liveSource;
    float velocity = 1.0f;
    float noteRandom = 0.0f;
    float lfoMod[4] = {};
    uint32_t rng = 0x1234ABCDu;
    VoiceDrift drift;
    Oscillator oscillators[kNumOscillators];
    float subRate = 48000.0f;
    float subPhase = 0.0f;
    uint32_t noiseRng = 0x9E3779B9u;
    VoiceFilter filters[4]; // A left, A right, B left, B right
    HalfbandDecimator decimators[2];
    Envelope envelopes[3];
    Lfo lfos[2];
    float lastOut[6] = {}; // oscillators 1 to 4, sub, noise
    SamplerPart sampler;
    VoiceChunk chunk;
    VoiceMemos memos;
};
} // namespace ulka
