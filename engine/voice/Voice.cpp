/*
 * Renders one synth voice in chunks of host samples, through three stages that must run in order,
 * as renderSample shows. renderUpToFilters ticks the envelopes and evaluates the modulation matrix
 * and mix settings. These are worked out once per call when nothing in them can change, otherwise
 * per sample. It then derives pitches, cutoffs and amplitude, and runs the oscillators, sub, noise
 * and sampler at the oversampled rate into chunk.in. runVoiceFilters takes an array of voices
 * between the stages. renderFromFilters decimates chunk.out, applies the amplitude and adds the
 * result to the output. Per-sample random-state snapshots in the chunk let a voice that turns
 * non-finite be silenced mid-chunk.
 */
#include "engine/voice/Voice.h"

#include <algorithm>
#include <cmath>

#include "engine/voice/FastExp2Lanes.h"
#include "engine/voice/Float4.h"
#include "engine/voice/PolyBlep.h"
#include "engine/voice/VoiceFilterLanes.h"

namespace ulka
{
namespace
{
constexpr float kTwoPi = 6.283185307179586f;

// Matrix sources (the "modNSrc" choices).
enum ModSource
{
    srcOff = 0,
    srcLfo1,
    srcLfo2,
    srcEnvFilter,
    srcEnvAmp,
    srcVelocity,
    srcAftertouch,
    srcModWheel,
    srcKey,
    srcRandom,
    srcEnv3,
    // A slot whose source is at or past this count is still kept; it marks matrixReads[0] and
    // contributes 0.
    kNumSources
};

// The row used when no slot is active, so every destination reads 0.
constexpr float kNoModulation[Voice::kNumDestinations] = {};

// Matrix destinations (the "modNDst" choices) the voice itself reads.
enum ModDestination
{
    // Per-oscillator destinations run on by oscillator index (dstPitchOsc1 + i, dstLevelOsc1 + i,
    // dstPanOsc1 + i, dstFmOsc1 + i). dstLfo1Rate to + 3 are LFO 1 rate, LFO 1 depth, LFO 2 rate
    // and LFO 2 depth.
    dstPitchAll = 1,
    dstPitchOsc1 = 2,
    dstShapeAll = 6,
    dstLevelOsc1 = 7,
    dstSubLevel = 11,
    dstH1Level = 12,
    dstNoiseLevel = 13,
    dstCutoffA = 14,
    dstResA = 15,
    dstCutoffB = 16,
    dstResB = 17,
    dstBlend = 18,
    dstAmp = 19,
    dstLfo1Rate = 20,
    dstPan = 24,
    dstPanOsc1 = 25,
    dstPanSub = 29,
    dstPanNoise = 30,
    dstDriveA = 31,
    dstDriveB = 32,
    dstFmOsc1 = 33
};

// A source whose value stays the same through a render call: the voice's
// velocity, key and random value, the channel's expression (fixed per call),
// or an unknown source (which reads 0).
inline bool sourceHoldsThroughCall (int source) noexcept
{
    // srcOff never reaches this test, because slots reading it are dropped earlier. The LFOs and
    // envelopes move every sample, so they break the hold.
    return source == srcVelocity || source == srcAftertouch || source == srcModWheel || source == srcKey ||
           source == srcRandom || source >= kNumSources;
}

// A destination the mix and filter settings read (Voice::workOutMix); the
// others are the pitches, cutoffs, amplifier, LFO rates and depths and the
// effects.
inline bool reachesMix (int destination) noexcept
{
    // dstResA and dstBlend reach the mix; dstCutoffA and destinations 1 to 5, the overall and
    // per-oscillator pitches, do not.
    const bool outside = (destination >= dstPitchAll && destination <= dstPitchOsc1 + 3) || destination == dstCutoffA ||
                         destination == dstCutoffB || destination == dstAmp ||
                         (destination >= dstLfo1Rate && destination <= dstLfo1Rate + 3) ||
                         destination >= Voice::kFirstEffectDestination;
    return !outside;
}

// Bounds that keep the exponents the matrix can stack finite.
constexpr float kMaxSemitonesFromA4 = 120.0f;
// Together with kMaxSemitonesFromA4, these bound the 2^x factors. Pitch stays within 10 octaves of
// 440 Hz (about 0.43 Hz to 450 kHz), an oscillator offset within 2^16, a cutoff within about
// 1.07e9 and an LFO rate within about 1.05e6.
constexpr float kMaxOscillatorOctaves = 16.0f;
constexpr float kMaxCutoffOctaves = 30.0f;
constexpr float kMaxLfoRateOctaves = 20.0f;

inline float keyZoneGain (const OscParams& op, int note) noexcept
{
    // The zone's ends may be given in either order.
    const int lo = std::min (op.keyLow, op.keyHigh);
    const int hi = std::max (op.keyLow, op.keyHigh);
    if (note < lo || note > hi)
        return 0.0f;
    float g = 1.0f;
    if (op.fadeIn > 0 && note < lo + op.fadeIn)
        g = static_cast<float> (note - lo) / static_cast<float> (op.fadeIn);
    // Where both fades overlap in a narrow zone, they multiply.
    if (op.fadeOut > 0 && note > hi - op.fadeOut)
        g *= static_cast<float> (hi - note) / static_cast<float> (op.fadeOut);
    // The square root turns the linear fade into an equal-power one, so two crossfading zones keep
    // their summed power.
    return std::sqrt (std::clamp (g, 0.0f, 1.0f));
}

// A host sample's value, or four samples' values in lanes, and what the
// standard functions give for each lane.
template <typename T> T loadAt (const float* p) noexcept;
template <> inline float loadAt<float> (const float* p) noexcept
{
    return *p;
}
template <> inline Float4 loadAt<Float4> (const float* p) noexcept
{
    return Float4::load (p);
}
inline void storeAt (float x, float* p) noexcept
{
    *p = x;
}
inline void storeAt (Float4 x, float* p) noexcept
{
    x.store (p);
}
// Lifts a per-call value to the type being worked on, so one setUpLanes body serves both one
// sample and four.
template <typename T> T every (float x) noexcept;
template <> inline float every<float> (float x) noexcept
{
    return x;
}
template <> inline Float4 every<Float4> (float x) noexcept
{
    return Float4::broadcast (x);
}
// A matrix value that already differs by lane passes through unchanged. The one-sample path always
// reads a float matrix, so no float form of this overload is needed.
template <typename T> T every (Float4 x) noexcept;
template <> inline Float4 every<Float4> (Float4 x) noexcept
{
    return x;
}
inline float clampTo (float x, float low, float high) noexcept
{
    return std::clamp (x, low, high);
}
inline Float4 clampTo (Float4 x, float low, float high) noexcept
{
    return clampLanes (x, Float4::broadcast (low), Float4::broadcast (high));
}
inline float smaller (float a, float b) noexcept
{
    return std::min (a, b);
}
inline Float4 smaller (Float4 a, Float4 b) noexcept
{
    return minLanes (a, b);
}
inline float larger (float a, float b) noexcept
{
    return std::max (a, b);
}
inline Float4 larger (Float4 a, Float4 b) noexcept
{
    return maxLanes (a, b);
}
// 2^x: a single value through its memo, lanes worked out afresh.
inline float exp2Of (Exp2Memo& memo, float x) noexcept
{
    return memo (x);
}
inline Float4 exp2Of (Exp2Memo& memo, Float4 x) noexcept
{
    // The memo is reused only when all four lanes match its last argument bit for bit, as they do
    // when the exponent holds across the chunk.
    const Float4 key = Float4::broadcast (memo.lastArgument());
    if (sameBits (x, key))
        return Float4::broadcast (memo.value);
    // The last lane's argument and result are the memo's from now on.
    const Float4 y = fastExp2 (x);
    float arguments[4], results[4];
    x.store (arguments);
    y.store (results);
    // Lane 3 is the latest of the four samples, the one the next group is most likely to continue
    // from.
    memo.remember (arguments[3], results[3]);
    return y;
}

// The lastOut slot an oscillator's FM reads: its partner for "Pair", else the
// chosen oscillator, the sub or the noise.
inline int fmInputSlot (int oscillator, int fmSource) noexcept
{
    // Sources 1 to 6 pick slots 0 to 5: the four oscillators, then the sub (lastOut[4]) and the
    // noise (lastOut[5]). Source 3 on oscillator 2 reads its own last output.
    if (fmSource >= 1 && fmSource <= 6)
        return fmSource - 1;
    // Any other source means the pair partner: oscillators 0 and 1 read each other, as do 2 and 3.
    return oscillator ^ 1;
}
} // namespace

Voice::Voice() noexcept
{
    // The tap sets are computed only here; prepare and silence just set the factor and clear the
    // histories.
    for (auto& d : decimators)
        d.design();
    for (auto& f : filters)
        f.reset();
}

void Voice::prepare (float hostRate, int factor, int voiceIndex) noexcept
{
    // A zero, negative or NaN rate falls back to 48000.
    sampleRate = hostRate > 0.0f ? hostRate : 48000.0f;
    // Snaps to 1, 2 or 4: 3 becomes 2, 8 becomes 4, and anything below 2 becomes 1.
    oversampling = factor >= 4 ? 4 : (factor >= 2 ? 2 : 1);
    // Even voice indices spread left and odd ones right; a negative odd index goes right too,
    // since its remainder is -1.
    spreadSide = (voiceIndex % 2 == 0) ? -1.0f : 1.0f;
    // The oscillators, sub and filters run at the oversampled rate, while the envelopes and LFOs
    // tick once per host sample.
    const float rate = sampleRate * static_cast<float> (oversampling);

    for (auto& osc : oscillators)
    {
        osc.sampleRate = rate;
        osc.phase = 0.0f;
        osc.triangleState = 0.0f;
        osc.wrapped = false;
    }
    subRate = rate;
    subPhase = 0.0f;
    for (auto& f : filters)
    {
        f.sampleRate = rate;
        f.reset();
    }
    for (auto& d : decimators)
        d.reset (oversampling);
    for (auto& e : envelopes)
    {
        e.sampleRate = sampleRate;
        e.value = 0.0f;
        e.state = Envelope::idle;
        e.attackTime = e.decayTime = e.releaseTime = -1.0f;
    }
    for (auto& l : lfos)
    {
        l.sampleRate = sampleRate;
        l.phase = 0.0f;
        l.fadeGain = 0.0f;
    }
    std::fill (std::begin (lastOut), std::end (lastOut), 0.0f);
    sampler.reset();
    // This call comes last because the drift countdown and smoothing read the sampleRate set
    // above.
    seedDrift (voiceIndex);
}

void Voice::seedDrift (int voiceIndex) noexcept
{
    // Each voice index gives its own seed, with unsigned wrap-around, so the voices drift
    // differently.
    rng = 495056334u - static_cast<uint32_t> (voiceIndex) * 1640531527u;
    for (auto& d : drift.oscDrift)
        d = nextXorshift (rng) * 5.0f;
    for (auto& d : drift.shapeDrift)
        d = nextXorshift (rng) * 0.03f;
    for (auto& d : drift.cutoffDrift)
        d = nextXorshift (rng) * 0.06f;
    drift.driftValue = drift.driftTarget = 0.0f;
    drift.envDrift = nextXorshift (rng) * 0.1f;
    // The first target change comes after a randomised countdown of around half a second, so the
    // voices do not all move together.
    drift.driftCountdown = static_cast<int32_t> ((nextXorshift (rng) * 0.5f + 1.0f) * sampleRate * 0.5f);
    // One-pole smoothing with a 0.4 s time constant: at 48000 Hz the coefficient is 1 -
    // exp(-1/19200), about 5.2e-5 per sample.
    drift.driftCoef = 1.0f - std::exp (-1.0f / (sampleRate * 0.4f));
}

void Voice::updateEnvelopeTimes (const VoiceParams& p) noexcept
{
    // Drift stretches or shortens attack, decay and release alike but never sustain: envDrift 0.05
    // at analogue 1 makes them 5% longer.
    const float e = drift.envDrift * p.analogue + 1.0f;
    const EnvelopeParams* sets[3] = {&p.envFilter, &p.envAmp, &p.env3};
    for (int i = 0; i < 3; ++i)
        envelopes[i].setTimes (sets[i]->attack * e, sets[i]->decay * e, sets[i]->sustain, sets[i]->release * e);
}

void Voice::start (int newNote, float newVelocity, int newSource, const VoiceParams& p, ZoneSource* zones) noexcept
{
    note = std::clamp (newNote, 0, 127);
    // A NaN or infinite velocity becomes 0; any other value is held to 0..1.
    velocity = std::isfinite (newVelocity) ? std::clamp (newVelocity, 0.0f, 1.0f) : 0.0f;
    source = newSource;
    track = -1;

    // Without oscReset, the oscillators keep running from where they were.
    if (p.oscReset)
        resetOscillatorPhases();
    for (auto& f : filters)
        f.reset();

    updateEnvelopeTimes (p);
    for (auto& e : envelopes)
        e.state = Envelope::attack;

    // FM inputs, including the sub and noise slots, read zero on the first sample of the note.
    std::fill (std::begin (lastOut), std::end (lastOut), 0.0f);
    lfos[0].startFade (p.lfo1Delay);
    // Drawn once per note as the srcRandom value, which holds until the next start.
    noteRandom = nextXorshift (rng);
    age = 0;
    glideOffset = 0.0f;

    // The zone copy lands in the sampler part's reserved texts: no allocation.
    if (p.sampleOn && zones != nullptr)
        sampler.start (zones, note, std::clamp (static_cast<int> (velocity * 127.0f + 0.5f), 0, 127), p.sampleStart);
    else
        sampler.reset();
}

void Voice::resetOscillatorPhases() noexcept
{
    for (auto& osc : oscillators)
    {
        osc.phase = 0.0f;
        osc.triangleState = 0.0f;
        osc.wrapped = false;
    }
    subPhase = 0.0f;
}

void Voice::release() noexcept
{
    // Idle envelopes stay idle, so a finished envelope is not restarted into release.
    for (auto& e : envelopes)
        if (e.state != Envelope::idle)
            e.state = Envelope::release;
}

void Voice::silence() noexcept
{
    // Clears everything that carries sound from sample to sample. The voice's and noise's random
    // states and the LFO fades are left as they are.
    for (auto& e : envelopes)
    {
        e.state = Envelope::idle;
        e.value = 0.0f;
    }
    resetOscillatorPhases();
    for (auto& f : filters)
        f.reset();
    for (auto& d : decimators)
        d.reset (oversampling);
    for (auto& l : lfos)
    {
        l.phase = 0.0f;
        l.held = 0.0f;
    }
    std::fill (std::begin (lastOut), std::end (lastOut), 0.0f);
    std::fill (std::begin (lfoMod), std::end (lfoMod), 0.0f);
    std::fill (std::begin (effectMod), std::end (effectMod), 0.0f);
    glideOffset = 0.0f;
    drift.driftValue = drift.driftTarget = 0.0f;
    sampler.reset();
}

void Voice::renderSample (const VoiceParams& p, const Expression& ex, float* left, float* right) noexcept
{
    // Runs one host sample through the same three stages a chunk uses. The filter stage takes an
    // array of voices; here the batch holds one.
    renderUpToFilters (p, ex, 1);
    Voice* self = this;
    runVoiceFilters (&self, 1);
    renderFromFilters (left, right);
}

void Voice::renderUpToFilters (const VoiceParams& p, const Expression& ex, int numSamples) noexcept
{
    // The times follow the sound and the drift, both fixed for the call, as
    // are the matrix slots that count, the key zones and the sample's zone.
    updateEnvelopeTimes (p);
    CallSetup setup;
    for (int i = 0; i < kNumModSlots; ++i)
    {
        const auto& slot = p.mod[i];
        // A slot counts only if it has a source, a destination inside the row and an amount of at
        // least 1e-6. The negated test also drops a NaN amount.
        if (slot.source <= srcOff || slot.destination <= 0 || slot.destination >= kNumDestinations ||
            !(std::abs (slot.amount) >= 1.0e-6f))
            continue;
        setup.slots[setup.numSlots++] = i;
        // Unknown sources are marked at index 0, the otherwise unused srcOff entry.
        setup.matrixReads[slot.source < kNumSources ? slot.source : 0] = true;
    }
    for (int i = 0; i < kNumOscillators; ++i)
    {
        const OscParams& op = p.osc[i];
        setup.zoneGain[i] = keyZoneGain (op, note);
        // Detune in cents plus analogue drift, converted to octaves: detune 7 at octave -1 gives
        // about -0.99417.
        setup.octaveOffset[i] = (p.analogue * drift.oscDrift[i] + op.detune) / 1200.0f + static_cast<float> (op.octave);
    }
    if (p.sampleOn && sampler.sample != nullptr)
        setup.sampleZoneGain = sampler.zoneGain();
    // Octaves from note 60, so note 72 gives 1.
    setup.key = static_cast<float> (note - 60) / 12.0f;
    setup.rate = sampleRate * static_cast<float> (oversampling);
    // The matrix holds through the call when every slot reads a source that
    // does; the mix holds too when no slot reaches it.
    bool sourcesHold = true, mixReached = false;
    for (int s = 0; s < setup.numSlots; ++s)
    {
        const auto& slot = p.mod[setup.slots[s]];
        sourcesHold = sourcesHold && sourceHoldsThroughCall (slot.source);
        mixReached = mixReached || reachesMix (slot.destination);
    }
    if (setup.numSlots == 0)
        setup.heldRow = kNoModulation;
    else if (sourcesHold)
    {
        // The LFO and envelope inputs are passed as 0, because no selected slot reads them when
        // every source holds.
        workOutMatrix (p, ex, setup, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, setup.heldMatrix);
        setup.heldRow = setup.heldMatrix;
    }
    // The mix can also be held while the matrix moves, if no slot reaches it: every mix
    // destination is then 0 in every row, just as in kNoModulation.
    if (setup.heldRow != nullptr || !mixReached)
    {
        workOutMix (p, setup.heldRow != nullptr ? setup.heldRow : kNoModulation, setup, setup.mix);
        setup.mixHeld = true;
    }
    chunk.active = 0;
    chunk.mode[0] = p.filterAMode;
    chunk.mode[1] = p.filterBMode;
    chunk.serial = p.serial;
    // Samples beyond kMaxSamples are not rendered, and a negative count renders none.
    const int count = std::clamp (numSamples, 0, VoiceChunk::kMaxSamples);
    ChunkControls controls;
    for (int j = 0; j < count; ++j)
    {
        ++age;
        // The envelopes tick for every sample of the call, active or not, so their timing stays
        // tied to host samples.
        controls.eF[j] = envelopes[filterEnvelope].tick();
        controls.eA[j] = envelopes[ampEnvelope].tick();
        controls.e3[j] = envelopes[thirdEnvelope].tick();
        // An idle amplifier stays idle: the rest of the chunk only ticks.
        if (envelopes[ampEnvelope].state != Envelope::idle && chunk.active == j)
            chunk.active = j + 1;
    }
    // active is the leading run of samples whose amplifier was not idle after its tick. If it goes
    // idle on sample 5, samples 0 to 4 are rendered and the rest are only ticked. Modulation feeds
    // the per-sample setup, which feeds the sound, so this order is needed.
    modulate (p, ex, setup, controls);
    setUpSamples (p, ex, setup, controls);
    renderSound (p, setup, controls);
}

const float* Voice::ChunkControls::modulation (const CallSetup& setup, int j) const noexcept
{
    return setup.heldRow != nullptr ? setup.heldRow : matrix[j];
}

void Voice::workOutMix (const VoiceParams& p, const float* m, const CallSetup& setup, MixSettings& mix) noexcept
{
    const float voicePan = std::clamp (spreadSide * p.spread + p.pan + m[dstPan], -1.0f, 1.0f);
    mix.voicePan = voicePan;

    bool fmUsesSub = false, fmUsesNoise = false;
    for (int i = 0; i < kNumOscillators; ++i)
    {
        const OscParams& op = p.osc[i];
        const float fm = std::clamp (m[dstFmOsc1 + i] + op.fmAmount, 0.0f, 1.0f);
        // Depth is squared after clamping, giving finer control near zero: 0.5 becomes 0.25.
        mix.fmDepth[i] = fm * fm;
        mix.fmSlot[i] = fmInputSlot (i, op.fmSource);
        // fmSource 5 and 6 read the sub and the noise, which must then run even if they are
        // silent.
        fmUsesSub = fmUsesSub || op.fmSource == 5;
        fmUsesNoise = fmUsesNoise || op.fmSource == 6;

        // A switched-off or zone-muted oscillator gets level 0, and a negative modulated level is
        // held at 0.
        const float level = op.on ? std::max (0.0f, m[dstLevelOsc1 + i] + op.level) * setup.zoneGain[i] : 0.0f;
        mix.gainL[i] = mix.gainR[i] = 0.0f;
        // The pan memo is consulted only for an audible oscillator.
        if (level > 0.0f)
        {
            const auto g = memos.oscillatorPan[i](voicePan, std::clamp (m[dstPanOsc1 + i] + op.pan, -1.0f, 1.0f));
            mix.gainL[i] = level * g.left;
            mix.gainR[i] = level * g.right;
        }
        // This is the shape before the LFO; setUpLanes adds LFO 1 and clamps the result to 0..1.
        mix.shapeBase[i] = p.analogue * drift.shapeDrift[i] + 0.5f * m[dstShapeAll] + op.shape;
    }

    // Sub and H1.
    const bool subHeard = p.subOn || p.h1On;
    mix.subL = mix.subR = mix.subGain = mix.h1Gain = 0.0f;
    if (subHeard)
    {
        const auto g = memos.subPan (voicePan, std::clamp (m[dstPanSub] + p.subPan, -1.0f, 1.0f));
        mix.subL = g.left;
        mix.subR = g.right;
        mix.subGain = p.subOn ? std::max (0.0f, m[dstSubLevel] + p.subLevel) : 0.0f;
        mix.h1Gain = p.h1On ? std::max (0.0f, m[dstH1Level] + p.h1Level) : 0.0f;
    }
    mix.runSub = subHeard || fmUsesSub;

    // Noise.
    mix.noiseL = mix.noiseR = 0.0f;
    if (p.noiseOn)
    {
        const float gain = std::max (0.0f, m[dstNoiseLevel] + p.noiseLevel);
        const auto g = memos.noisePan (voicePan, std::clamp (m[dstPanNoise] + p.noisePan, -1.0f, 1.0f));
        mix.noiseL = gain * g.left;
        mix.noiseR = gain * g.right;
    }
    mix.runNoise = p.noiseOn || fmUsesNoise;

    // Filter settings; a filter whose output the blend drops entirely is not run.
    mix.resonance[0] = std::clamp (m[dstResA] + p.filterARes, 0.0f, 1.0f);
    mix.resonance[1] = std::clamp (m[dstResB] + p.filterBRes, 0.0f, 1.0f);
    // Drive modulation scales the set drive: -1 or less removes it, and +1 doubles it.
    mix.drive[0] = std::max (0.0f, m[dstDriveA] + 1.0f) * p.filterADrive;
    mix.drive[1] = std::max (0.0f, m[dstDriveB] + 1.0f) * p.filterBDrive;
    mix.makeUp[0] = memos.makeUp[0](mix.drive[0], p.filterALevel);
    mix.makeUp[1] = memos.makeUp[1](mix.drive[1], p.filterBLevel);
    mix.blend = std::clamp (m[dstBlend] + p.blend, 0.0f, 1.0f);
    // In parallel, blend 0 runs only filter A and blend 1 only filter B; in serial mode both
    // always run.
    mix.runFilter[0] = p.serial || mix.blend < 1.0f;
    mix.runFilter[1] = p.serial || mix.blend > 0.0f;

    // Only oscillators that are heard, feed a running oscillator's FM or reset
    // a running one by sync are run; the others stand still (as the sub and
    // the noise do when nothing uses them).
    bool* run = mix.run;
    for (int i = 0; i < kNumOscillators; ++i)
        run[i] = mix.gainL[i] != 0.0f || mix.gainR[i] != 0.0f;
    // Each pass adds the FM sources and sync masters of oscillators already marked, so four passes
    // cover every chain through the four oscillators.
    for (int pass = 0; pass < kNumOscillators; ++pass)
    {
        for (int i = 0; i < kNumOscillators; ++i)
            if (run[i] && mix.fmDepth[i] > 0.0f && mix.fmSlot[i] < kNumOscillators)
                run[mix.fmSlot[i]] = true;
        // A synced second oscillator needs its first one running, because the first one's wrap
        // resets its phase.
        run[0] = run[0] || (p.osc[1].sync && run[1]);
        run[2] = run[2] || (p.osc[3].sync && run[3]);
    }
}

void Voice::workOutMatrix (const VoiceParams& p, const Expression& ex, const CallSetup& setup, float l1, float l2,
                           float eF, float eA, float e3, float* row) const noexcept
{
    // The row is zeroed first, so each destination sums every slot that reaches it.
    std::fill (row, row + kNumDestinations, 0.0f);
    for (int s = 0; s < setup.numSlots; ++s)
    {
        const auto& slot = p.mod[setup.slots[s]];
        float value = 0.0f;
        switch (slot.source)
        {
        case srcLfo1:
            value = l1;
            break;
        case srcLfo2:
            value = l2;
            break;
        case srcEnvFilter:
            value = eF;
            break;
        case srcEnvAmp:
            value = eA;
            break;
        case srcVelocity:
            value = velocity;
            break;
        case srcAftertouch:
            value = ex.pressure;
            break;
        case srcModWheel:
            value = ex.modWheel;
            break;
        case srcKey:
            value = setup.key;
            break;
        case srcRandom:
            value = noteRandom;
            break;
        case srcEnv3:
            value = e3;
            break;
        default:
            break;
        }
        // Several slots on one destination add together, and an unknown source adds 0.
        row[slot.destination] += slot.amount * value;
    }
}

void Voice::modulate (const VoiceParams& p, const Expression& ex, const CallSetup& setup, ChunkControls& c) noexcept
{
    for (int j = 0; j < chunk.active; ++j)
        modulateSample (p, ex, setup, j, c);
}

inline void Voice::modulateSample (const VoiceParams& p, const Expression& ex, const CallSetup& setup, int j,
                                   ChunkControls& c) noexcept
{
    // Analogue drift.
    drift.driftValue += (drift.driftTarget - drift.driftValue) * drift.driftCoef;
    if (--drift.driftCountdown <= 0)
    {
        // After the first, randomised countdown, the target changes every half second.
        drift.driftCountdown = static_cast<int32_t> (sampleRate * 0.5f);
        drift.driftTarget = 3.0f * nextXorshift (rng);
    }
    // Drift is in cents here; setUpLanes divides it by 100 to get semitones.
    c.driftCents[j] = drift.driftValue * p.analogue;

    // LFOs, with last sample's rate and depth modulation.
    const float rate1 =
        lfoMod[0] != 0.0f
            ? p.lfo1Rate * memos.lfoRate[0](std::clamp (2.0f * lfoMod[0], -kMaxLfoRateOctaves, kMaxLfoRateOctaves))
            : p.lfo1Rate;
    const float rate2 =
        lfoMod[2] != 0.0f
            ? p.lfo2Rate * memos.lfoRate[1](std::clamp (2.0f * lfoMod[2], -kMaxLfoRateOctaves, kMaxLfoRateOctaves))
            : p.lfo2Rate;
    // An LFO at no depth that no matrix slot reads only moves on: its output
    // would only ever be scaled to a zero, which adds nothing wherever it goes.
    const float depth1 = std::clamp (p.lfo1Depth + lfoMod[1], 0.0f, 1.0f);
    // LFO 2 also takes the mod wheel and aftertouch as depth, and it always runs as a sine.
    const float depth2 = std::clamp (p.lfo2Depth + lfoMod[3] + ex.modWheel + ex.pressure * p.atVibrato, 0.0f, 1.0f);
    float l1 = 0.0f, l2 = 0.0f;
    if (depth1 != 0.0f || setup.matrixReads[srcLfo1])
        l1 = lfos[0].tick (rate1, p.lfo1Wave);
    else
        lfos[0].advance (rate1);
    if (depth2 != 0.0f || setup.matrixReads[srcLfo2])
        l2 = lfos[1].tick (rate2, 0);
    else
        lfos[1].advance (rate2);
    c.lfo1Out[j] = depth1 * l1;
    c.lfo2Out[j] = depth2 * l2;

    // The modulation matrix, worked out here unless it holds for the call.
    if (setup.heldRow == nullptr)
        workOutMatrix (p, ex, setup, l1, l2, c.eF[j], c.eA[j], c.e3[j], c.matrix[j]);
    // With a held row, lfoMod and effectMod are set once from sample 0's row, which every sample
    // shares.
    if (setup.heldRow == nullptr || j == 0)
    {
        const float* m = c.modulation (setup, j);
        for (int i = 0; i < 4; ++i)
            lfoMod[i] = m[dstLfo1Rate + i];
        for (int i = 0; i < kNumEffectMods; ++i)
            effectMod[i] = m[kFirstEffectDestination + i];
    }

    // Per-sample snapshots of the random and fade state, which renderFromFilters restores if this
    // sample's output is non-finite.
    chunk.rng[j] = rng;
    chunk.driftCountdown[j] = drift.driftCountdown;
    for (int i = 0; i < 2; ++i)
    {
        chunk.lfoRng[i][j] = lfos[i].rng;
        chunk.lfoFade[i][j] = lfos[i].fadeGain;
    }
}

void Voice::setUpSamples (const VoiceParams& p, const Expression& ex, const CallSetup& setup, ChunkControls& c) noexcept
{
    // The glide moves on sample by sample.
    for (int j = 0; j < chunk.active; ++j)
    {
        if (glideOffset != 0.0f)
        {
            // The glide offset decays by glideCoef each host sample and snaps to 0 once it is
            // within 0.0005 semitones.
            glideOffset *= glideCoef;
            if (std::abs (glideOffset) < 0.0005f)
                glideOffset = 0.0f;
        }
        c.glide[j] = glideOffset;
    }

    // With the mix held, four samples at a time.
    int j = 0;
    // A held row implies a held mix, so this path feeds one row to all four lanes, while the next
    // path feeds four rows lane by lane.
    if (setup.mixHeld && setup.heldRow != nullptr)
    {
        const float* m = setup.heldRow;
        for (; j + 4 <= chunk.active; j += 4)
            setUpLanes<Float4> (p, ex, setup, j, c, setup.mix, [m] (int d) noexcept { return m[d]; });
    }
    else if (setup.mixHeld)
    {
        for (; j + 4 <= chunk.active; j += 4)
        {
            const float* const rows[4] = {c.matrix[j], c.matrix[j + 1], c.matrix[j + 2], c.matrix[j + 3]};
            setUpLanes<Float4> (p, ex, setup, j, c, setup.mix,
                                [&rows] (int d) noexcept
                                { return Float4::set (rows[0][d], rows[1][d], rows[2][d], rows[3][d]); });
        }
    }
    // Leftover samples, or every sample when the mix moves, are handled one at a time; each
    // sample's mix is worked out into c.mix[j] first.
    for (; j < chunk.active; ++j)
    {
        const float* m = c.modulation (setup, j);
        if (!setup.mixHeld)
            workOutMix (p, m, setup, c.mix[j]);
        setUpLanes<float> (p, ex, setup, j, c, c.mixAt (setup, j), [m] (int d) noexcept { return m[d]; });
    }
}

template <typename T, typename Modulation>
void Voice::setUpLanes (const VoiceParams& p, const Expression& ex, const CallSetup& setup, int j, ChunkControls& c,
                        const MixSettings& mix, Modulation m) noexcept
{
    // 1 for float, 4 for Float4.
    constexpr int kLanes = static_cast<int> (sizeof (T) / sizeof (float));
    const T lfo1Out = loadAt<T> (c.lfo1Out + j), lfo2Out = loadAt<T> (c.lfo2Out + j);

    // Pitch with bend, matrix, drift, vibrato and glide.
    using M = decltype (m (0)); // float, or Float4 when the matrix moves within the lanes
    // Pitch in semitones: 24 per unit of overall pitch modulation, plus drift cents divided by
    // 100.
    T pitch = every<T> (p.bendRange * ex.pitchBend) + every<T> (24.0f) * every<T> (m (dstPitchAll)) +
              loadAt<T> (c.driftCents + j) / every<T> (100.0f);
    // At full depth, LFO 1 on pitch swings ±2 semitones and LFO 2 ±0.5.
    if (p.lfo1Dest == 0)
        pitch = pitch + every<T> (2.0f) * lfo1Out;
    if (p.lfo2Dest == 0)
        pitch = pitch + every<T> (0.5f) * lfo2Out;
    const T semitones = clampTo (every<T> (static_cast<float> (note - 69)) + pitch + loadAt<T> (c.glide + j),
                                 -kMaxSemitonesFromA4, kMaxSemitonesFromA4);
    // Note 81 with no offset is 12 semitones up: 440 × 2 = 880 Hz.
    const T baseHz = every<T> (440.0f) * exp2Of (memos.pitch, semitones / every<T> (12.0f));
    storeAt (baseHz, c.baseHz + j);

    // Filters.
    const float key = setup.key;
    const T eF = loadAt<T> (c.eF + j);
    // velFilter 0 ignores velocity, while velFilter 1 scales the envelope amount fully by it.
    const float vf = p.velFilter * velocity + (1.0f - p.velFilter);
    T common = every<T> (ex.pressure * p.atFilter * 2.0f);
    if (p.lfo1Dest == 2)
        common = common + every<T> (3.0f) * lfo1Out;
    if (p.lfo2Dest == 1)
        common = common + every<T> (1.5f) * lfo2Out;
    // Cutoff offset in octaves: filterAEnv 1, eF 0.5 and vf 1 give 2.5 octaves, about 5.66 times
    // the set cutoff.
    const T xA = clampTo (every<T> (p.filterAEnv * 5.0f) * eF * every<T> (vf) + every<T> (key * p.filterAKey) + common +
                              every<T> (5.0f) * every<T> (m (dstCutoffA)),
                          -kMaxCutoffOctaves, kMaxCutoffOctaves);
    const T xB = clampTo (every<T> (p.filterBEnv * 5.0f) * eF * every<T> (vf) + every<T> (key * p.filterBKey) + common +
                              every<T> (5.0f) * every<T> (m (dstCutoffB)),
                          -kMaxCutoffOctaves, kMaxCutoffOctaves);
    storeAt (exp2Of (memos.cutoff[0], xA) * every<T> (p.filterACutoff) *
                 every<T> (p.analogue * drift.cutoffDrift[0] + 1.0f),
             chunk.cutoff[0] + j);
    storeAt (exp2Of (memos.cutoff[1], xB) * every<T> (p.filterBCutoff) *
                 every<T> (p.analogue * drift.cutoffDrift[1] + 1.0f),
             chunk.cutoff[1] + j);
    // These values are the same in every lane; within a group, only the cutoffs and amplitude vary
    // by sample.
    for (int f = 0; f < 2; ++f)
    {
        storeAt (every<T> (mix.resonance[f]), chunk.resonance[f] + j);
        storeAt (every<T> (mix.drive[f]), chunk.drive[f] + j);
        storeAt (every<T> (mix.makeUp[f]), chunk.makeUp[f] + j);
        for (int n = 0; n < kLanes; ++n)
            chunk.run[f][j + n] = mix.runFilter[f];
    }
    storeAt (every<T> (mix.blend), chunk.blend + j);

    // Oscillator frequencies and shapes.
    const T maxHz = every<T> (0.5f * setup.rate);
    for (int i = 0; i < kNumOscillators; ++i)
    {
        // An oscillator that need not run gets frequency and shape 0 and is not ticked.
        if (!mix.run[i])
        {
            storeAt (every<T> (0.0f), c.frequency[i] + j);
            storeAt (every<T> (0.0f), c.shape[i] + j);
            continue;
        }
        const OscParams& op = p.osc[i];
        // M is float when the row is held, so the memo sees one exponent per oscillator for the
        // whole call.
        const M octaves = clampTo (every<M> (setup.octaveOffset[i]) + every<M> (2.0f) * m (dstPitchOsc1 + i),
                                   -kMaxOscillatorOctaves, kMaxOscillatorOctaves);
        // Capped at half the oversampled rate, for example 96000 Hz at 192000.
        storeAt (smaller (baseHz * every<T> (op.ratio) * every<T> (exp2Of (memos.oscillator[i], octaves)), maxHz),
                 c.frequency[i] + j);
        T shape = every<T> (mix.shapeBase[i]);
        if (p.lfo1Dest == 1)
            shape = shape + every<T> (0.5f) * lfo1Out;
        // LFO 1 on shape moves it by up to ±0.5 before the clamp to 0..1.
        storeAt (clampTo (shape, 0.0f, 1.0f), c.shape[i] + j);
    }

    // Velocity weighting times the amp envelope times the matrix gain, where 1 + dstAmp cannot
    // fall below 0.
    T amp = every<T> (p.velAmp * velocity + (1.0f - p.velAmp)) * loadAt<T> (c.eA + j) *
            every<T> (larger (every<M> (0.0f), m (dstAmp) + every<M> (1.0f)));
    // As a tremolo at full depth, LFO 1 scales the amplitude between 0.5 and 1.5.
    if (p.lfo1Dest == 3)
        amp = amp * (every<T> (0.5f) * lfo1Out + every<T> (1.0f));
    storeAt (amp, chunk.amp + j);
}

bool Voice::mixOscillators (const MixSettings& mix, const float (*oscOut)[VoiceChunk::kMaxSubSamples], int count,
                            bool samplePlays) noexcept
{
    // The oscillators' sums into the chunk, four sub-samples at a time; the
    // spare lanes of the last four read the zeros behind the outputs.
    Float4 gainL[kNumOscillators], gainR[kNumOscillators];
    for (int i = 0; i < kNumOscillators; ++i)
    {
        gainL[i] = Float4::broadcast (mix.gainL[i]);
        gainR[i] = Float4::broadcast (mix.gainR[i]);
    }
    // With no sub, noise or sample to add, the oscillators' sum is final, so the 0.5 output scale
    // is applied here.
    const bool finished = !mix.runSub && !mix.runNoise && !samplePlays;
    const Float4 scale = Float4::broadcast (finished ? 0.5f : 1.0f);
    // count need not be a multiple of four; the last group reads the zeros that renderSound leaves
    // after the outputs.
    for (int at = 0; at < count; at += 4)
    {
        const Float4 o1 = Float4::load (oscOut[0] + at), o2 = Float4::load (oscOut[1] + at),
                     o3 = Float4::load (oscOut[2] + at), o4 = Float4::load (oscOut[3] + at);
        const Float4 L = o1 * gainL[0] + o2 * gainL[1] + o3 * gainL[2] + o4 * gainL[3];
        const Float4 R = o1 * gainR[0] + o2 * gainR[1] + o3 * gainR[2] + o4 * gainR[3];
        (L * scale).store (chunk.in[0] + at);
        (R * scale).store (chunk.in[1] + at);
    }
    // Otherwise chunk.in holds the unscaled sum, which renderSound's per-sub-sample loop adds to
    // and then halves.
    if (!finished)
        return false;
    for (int at = 0; at < count; ++at)
        chunk.mono[at] = chunk.in[0][at] == chunk.in[1][at];
    return true;
}

void Voice::renderSound (const VoiceParams& p, const CallSetup& setup, const ChunkControls& c) noexcept
{
    const int active = chunk.active;
    const int factor = oversampling;
    const int waves[kNumOscillators] = {p.osc[0].wave, p.osc[1].wave, p.osc[2].wave, p.osc[3].wave};
    const bool sync2 = p.osc[1].sync, sync4 = p.osc[3].sync;
    const float sampleBandwidth = p.sampleBandwidth;
    const float rate = setup.rate;

    // Without FM or sync between them the oscillators do not meet until the
    // mix: each runs through its sub-samples on its own (its phase
    // modulation, a zero times a last output, changes nothing).
    const auto alone = [sync2, sync4] (const MixSettings& mix) noexcept
    {
        bool result = !(sync2 && mix.run[0]) && !(sync4 && mix.run[2]);
        for (int i = 0; i < kNumOscillators; ++i)
            result = result && !(mix.run[i] && mix.fmDepth[i] != 0.0f);
        return result;
    };

    // When the same oscillators run alone through the whole chunk, each goes
    // through it at once; with the mix held for the call their mix is then
    // done four sub-samples at a time.
    float oscOut[kNumOscillators][VoiceChunk::kMaxSubSamples];
    for (auto& out : oscOut)
        for (int at = active * factor; at < std::min (active * factor + 3, VoiceChunk::kMaxSubSamples); ++at)
            out[at] = 0.0f;
    const MixSettings& first = c.mixAt (setup, 0);
    bool wholeChunk = active > 0 && alone (first);
    // With the mix held, only the first sample is checked. Otherwise every sample must be alone,
    // with the same oscillators running.
    for (int j = 1; j < active && wholeChunk && !setup.mixHeld; ++j)
    {
        const MixSettings& mix = c.mixAt (setup, j);
        wholeChunk = alone (mix) && std::equal (std::begin (mix.run), std::end (mix.run), std::begin (first.run));
    }
    bool mixed = false;
    if (wholeChunk)
    {
        Oscillator* running[kNumOscillators];
        int runningWaves[kNumOscillators];
        const float* frequencies[kNumOscillators];
        const float* shapes[kNumOscillators];
        float* outs[kNumOscillators];
        int numRunning = 0;
        for (int i = 0; i < kNumOscillators; ++i)
        {
            if (!first.run[i])
            {
                // An oscillator that is not run gives FM a zero and reports no wrap.
                lastOut[i] = 0.0f;
                oscillators[i].wrapped = false;
                std::fill (oscOut[i], oscOut[i] + active * factor, 0.0f);
                continue;
            }
            running[numRunning] = &oscillators[i];
            runningWaves[numRunning] = waves[i];
            frequencies[numRunning] = c.frequency[i];
            shapes[numRunning] = c.shape[i];
            outs[numRunning] = oscOut[i];
            ++numRunning;
        }
        // All running oscillators go through the whole chunk in one batch, their saws four
        // sub-samples at a time.
        Oscillator::runChunks (running, numRunning, runningWaves, frequencies, shapes, active, factor, outs);
        for (int i = 0; i < kNumOscillators; ++i)
            if (first.run[i])
                lastOut[i] = oscOut[i][active * factor - 1];
        if (setup.mixHeld)
        {
            // A true result means the chunk's sound is complete. The noise did not run, so its
            // unchanged state goes into every sample's snapshot.
            if (mixOscillators (setup.mix, oscOut, active * factor, sampler.playing))
            {
                for (int j = 0; j < active; ++j)
                    chunk.noiseRng[j] = noiseRng;
                return;
            }
            mixed = true;
        }
    }

    for (int j = 0; j < active; ++j)
    {
        const MixSettings& mix = c.mixAt (setup, j);
        const bool* run = mix.run;
        const float* gainL = mix.gainL;
        const float* gainR = mix.gainR;
        const float* fmDepth = mix.fmDepth;
        const int32_t* fmSlot = mix.fmSlot;
        const bool runSub = mix.runSub, runNoise = mix.runNoise;
        const float subL = mix.subL, subR = mix.subR, subGain = mix.subGain, h1Gain = mix.h1Gain;
        const float noiseL = mix.noiseL, noiseR = mix.noiseR;
        const float baseHz = c.baseHz[j];
        // The sub runs at half the base frequency, or a quarter for sub octave 2 and above: 220 Hz
        // at 96000 gives an increment of 110/96000.
        const float subInc = baseHz / ((p.subOctave >= 2 ? 4.0f : 2.0f) * subRate);

        // Sample.
        float smpL = 0.0f, smpR = 0.0f, smpStep = 0.0f;
        if (p.sampleOn && sampler.sample != nullptr)
        {
            const float gain = setup.sampleZoneGain * p.sampleLevel;
            const auto g = memos.samplePan (mix.voicePan, std::clamp (sampler.zone.pan + p.samplePan, -1.0f, 1.0f));
            smpL = gain * g.left;
            smpR = gain * g.right;
            smpStep = sampler.sourceStep (baseHz, p.sampleKeyTrack, oversampling, sampleRate);
        }
        // Records whether the sample plays at the start of this host sample; it is checked again
        // per sub-sample, since rendering may end it.
        const bool samplePlays = sampler.playing;

        bool aloneNow = wholeChunk;
        if (!wholeChunk)
        {
            for (int i = 0; i < kNumOscillators; ++i)
            {
                if (!run[i])
                {
                    lastOut[i] = 0.0f;
                    oscillators[i].wrapped = false;
                }
            }
            // When the whole chunk could not run at once, each sample is decided on its own, and
            // an alone sample runs factor ticks per oscillator in one go.
            aloneNow = alone (mix);
            if (aloneNow)
            {
                for (int i = 0; i < kNumOscillators; ++i)
                {
                    float* out = oscOut[i] + j * factor;
                    if (!run[i])
                    {
                        std::fill (out, out + factor, 0.0f);
                        continue;
                    }
                    oscillators[i].tickRun (c.frequency[i][j], waves[i], c.shape[i][j], factor, out);
                    lastOut[i] = out[factor - 1];
                }
            }
        }

        for (int k = 0; k < factor; ++k)
        {
            const int at = j * factor + k;
            float o[kNumOscillators];
            if (aloneNow)
            {
                for (int i = 0; i < kNumOscillators; ++i)
                    o[i] = oscOut[i][at];
            }
            else
            {
                // In pairs: the second of each may be synced to the first.
                for (int i = 0; i < kNumOscillators; ++i)
                {
                    o[i] = !run[i] ? 0.0f
                                   : oscillators[i].tick (c.frequency[i][j], waves[i], c.shape[i][j],
                                                          fmDepth[i] * lastOut[fmSlot[i]]);
                    lastOut[i] = o[i];
                    // A wrap of oscillator 0 or 2 resets its synced partner before the partner
                    // ticks in the same sub-sample.
                    if (i % 2 == 0 && p.osc[i + 1].sync && oscillators[i].wrapped)
                        oscillators[i + 1].phase = 0.0f;
                }
            }

            float L, R;
            // In the mixed case, chunk.in already holds the oscillators' unscaled sum.
            if (mixed)
            {
                L = chunk.in[0][at];
                R = chunk.in[1][at];
            }
            else
            {
                L = o[0] * gainL[0] + o[1] * gainL[1] + o[2] * gainL[2] + o[3] * gainL[3];
                R = o[0] * gainR[0] + o[1] * gainR[1] + o[2] * gainR[2] + o[3] * gainR[3];
            }

            if (runSub)
            {
                // The sine is worked out even for a square sub, because H1 reads it.
                const float sine = std::sin (kTwoPi * subPhase);
                // A band-limited square at the sub's increment: a positive blep at phase 0 and a
                // negative one at one half.
                const float sub = p.subSquare ? (subPhase < 0.5f ? 1.0f : -1.0f) + polyBlep (subPhase, subInc) -
                                                    polyBlep (frac (subPhase - 0.5f), subInc)
                                              : sine;
                subPhase += subInc;
                if (subPhase >= 1.0f)
                    subPhase -= 1.0f;
                // Wraps a phase that the single subtraction left outside 0..1, such as after a
                // negative increment or one of more than a cycle.
                if (!(subPhase >= 0.0f && subPhase < 1.0f))
                    subPhase = frac (subPhase);
                lastOut[4] = sub;
                const float u = h1Gain * sine + subGain * sub;
                L += u * subL;
                R += u * subR;
            }
            if (runNoise)
            {
                const float n = nextXorshift (noiseRng);
                lastOut[5] = n;
                L += n * noiseL;
                R += n * noiseR;
            }
            if (samplePlays && sampler.playing)
            {
                float sl = 0.0f, sr = 0.0f;
                sampler.render (smpStep, sampleBandwidth, rate, sl, sr);
                L += sl * smpL;
                R += sr * smpR;
            }

            // The final 0.5 output scale, the same one mixOscillators applies in its shortcut.
            L *= 0.5f;
            R *= 0.5f;
            chunk.in[0][at] = L;
            chunk.in[1][at] = R;
            chunk.mono[at] = L == R;
        }
        // The noise state after this host sample, kept for renderFromFilters to restore.
        chunk.noiseRng[j] = noiseRng;
    }
}

void Voice::renderFromFilters (float* left, float* right) noexcept
{
    // A voice that goes silent below resets its decimators, so running them
    // over the whole chunk first leaves the same state.
    float decimated[2][VoiceChunk::kMaxSamples];
    // Each channel's decimator turns active × factor sub-samples into active host samples.
    decimators[0].decimateRun (chunk.out[0], chunk.active, decimated[0]);
    decimators[1].decimateRun (chunk.out[1], chunk.active, decimated[1]);
    for (int j = 0; j < chunk.active; ++j)
    {
        // The amplitude is applied at the host rate, after decimation.
        const float yL = decimated[0][j] * chunk.amp[j];
        const float yR = decimated[1][j] * chunk.amp[j];

        // A voice that went unstable goes quiet rather than poisoning the mix;
        // what its silence leaves alone is as it was after this sample.
        if (!std::isfinite (yL) || !std::isfinite (yR))
        {
            // silence leaves the random generators, drift countdown and LFO fades alone, so they
            // are set back to this sample's snapshot. Earlier samples have already been added, and
            // the rest of the chunk adds nothing.
            silence();
            rng = chunk.rng[j];
            noiseRng = chunk.noiseRng[j];
            drift.driftCountdown = chunk.driftCountdown[j];
            for (int i = 0; i < 2; ++i)
            {
                lfos[i].rng = chunk.lfoRng[i][j];
                lfos[i].fadeGain = chunk.lfoFade[i][j];
            }
            return;
        }
        // Adds into the output, so many voices can share the same buffers.
        left[j] += yL;
        right[j] += yR;
    }
}
} // namespace ulka
