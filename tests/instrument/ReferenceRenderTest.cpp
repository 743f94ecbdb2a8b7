// Short renders of the voices and of a few factory presets, held against
// stored references sample by sample: any change to the engine that changes
// its sound by more than -90 dB of a render's peak fails here.
//
// The references live in tests/instrument/reference, one file per render: the
// frame count and the render's peak, then the left channel and the right as
// 16-bit steps of that peak (within -96 dB of it), high bytes first then low
// bytes, GZIP-compressed. Run with ULKA_WRITE_REFERENCE_RENDERS=1 to
// (re)write them.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include "core/ParameterTable.h"
#include "instrument/UlkaProcessor.h"
#include "engine/voice/VoicePool.h"
#include "engine/voice/WavetableBank.h"
#include "instrument/PresetManager.h"

namespace ulka::test
{
namespace
{
constexpr double kRate = 48000.0;
// The largest allowed sample difference relative to the reference's peak: -90 dB is a factor of
// about 3.16e-5, so a peak of 0.5 allows about 1.6e-5.
constexpr double kLimitDb = -90.0;

struct Stereo
{
    std::vector<float> left, right;
};

juce::File referenceFolder()
{
    // Resolved from __FILE__, the source path as compiled, so references are found beside this
    // source rather than beside the test binary.
    return juce::File (__FILE__).getSiblingFile ("reference");
}

bool writingReferences()
{
    const char* flag = std::getenv ("ULKA_WRITE_REFERENCE_RENDERS");
    // Only a value starting with '1' turns writing on; any other value, or none, compares.
    return flag != nullptr && flag[0] == '1';
}

float peakOf (const Stereo& r)
{
    float top = 0.0f;
    for (const auto* ch : {&r.left, &r.right})
        for (float x : *ch)
            top = std::max (top, std::abs (x));
    return top;
}

void writeRender (const juce::File& file, const Stereo& r)
{
    // Left channel first, then right, so right sample i sits at index frames + i.
    std::vector<float> all (r.left);
    all.insert (all.end(), r.right.begin(), r.right.end());
    const size_t n = all.size();
    const float top = peakOf (r);
    // Two planes of n bytes: all high bytes first, then all low bytes.
    std::vector<std::uint8_t> planes (n * 2);
    for (size_t i = 0; i < n; ++i)
    {
        // Each sample is scaled to the peak and rounded to a 16-bit step: with peak 0.8, a sample
        // of 0.4 gives 16383.5, rounded to 16384, and the peak itself maps to 32767.
        const auto step = (std::int16_t)std::lround (all[i] / top * 32767.0f);
        // The signed step is read as unsigned before splitting, so a step of -1 gives high byte
        // 0xFF and low byte 0xFF.
        planes[i] = (std::uint8_t) ((std::uint16_t)step >> 8);
        planes[n + i] = (std::uint8_t) ((std::uint16_t)step & 0xFF);
    }
    // FileOutputStream writes at the end of an existing file, so the old reference is removed
    // first.
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk()) << file.getFullPathName();
    // The header, frame count then peak, stays uncompressed; only the planes go through the
    // compressor.
    out.writeInt ((int)r.left.size());
    out.writeFloat (top);
    // Level 9; zip is declared after out, so it is destroyed, and finishes its stream, before out
    // closes.
    juce::GZIPCompressorOutputStream zip (out, 9);
    zip.write (planes.data(), planes.size());
}

bool readRender (const juce::File& file, Stereo& r)
{
    juce::FileInputStream in (file);
    if (!in.openedOk())
        return false;
    // frames counts one channel; n below counts both.
    const int frames = in.readInt();
    const float top = in.readFloat();
    // A frame count of zero or less, or a peak that is zero, negative or NaN, rejects the file;
    // the negated comparison catches NaN as well.
    if (frames <= 0 || !(top > 0.0f))
        return false;
    const size_t n = 2 * (size_t)frames;
    std::vector<std::uint8_t> planes (n * 2);
    juce::GZIPDecompressorInputStream zip (in);
    // A short read means the file holds fewer samples than its header claims.
    if (zip.read (planes.data(), (int)planes.size()) != (int)planes.size())
        return false;
    std::vector<float> all (n);
    for (size_t i = 0; i < n; ++i)
        all[i] = (float)(std::int16_t) (std::uint16_t) ((planes[i] << 8) | planes[n + i]) * (top / 32767.0f);
    r.left.assign (all.begin(), all.begin() + frames);
    r.right.assign (all.begin() + frames, all.end());
    return true;
}

// Writes the render, or checks it against its reference.
void compareWithReference (const char* name, const Stereo& r)
{
    // One file per render, named after its case.
    const auto file = referenceFolder().getChildFile (juce::String (name) + ".s16z");
    // In writing mode the render becomes the new reference and nothing is compared.
    if (writingReferences())
    {
        referenceFolder().createDirectory();
        writeRender (file, r);
        return;
    }
    Stereo ref;
    ASSERT_TRUE (readRender (file, ref)) << file.getFullPathName();
    // Lengths must match before the loop below, which indexes both renders up to the reference's
    // length.
    ASSERT_EQ (ref.left.size(), r.left.size()) << name;

    // The limit comes from the decoded reference's peak, not from the new render's.
    const float top = peakOf (ref);
    // A silent reference would make the limit zero and the decibel figure meaningless, so it fails
    // at once.
    ASSERT_GT (top, 1.0e-4f) << name << ": the reference is silent";
    const double limit = top * std::pow (10.0, kLimitDb / 20.0);

    double worst = 0.0;
    size_t worstAt = 0;
    for (size_t i = 0; i < ref.left.size(); ++i)
    {
        // Both channels' errors at each frame are checked; the frame of the largest is kept for
        // the report.
        for (double e : {std::abs ((double)r.left[i] - ref.left[i]), std::abs ((double)r.right[i] - ref.right[i])})
        {
            if (!(e <= worst)) // a NaN counts as the worst
            {
                // Infinities and NaNs are stored as 1e30, a finite value far above any limit, so
                // no later finite error replaces it.
                worst = std::isfinite (e) ? e : 1.0e30;
                worstAt = i;
            }
        }
    }
    // The 1e-30 keeps log10 finite when the worst error is zero.
    EXPECT_LE (worst, limit) << name << ": off by " << 20.0 * std::log10 (worst / top + 1.0e-30)
                             << " dB of its peak at sample " << worstAt;
}

// --- Voices rendered through a pool --------------------------------------

VoiceParams defaultSound()
{
    // Every parameter at its default, turned into voice settings at 120 bpm; each case starts from
    // this shared sound and changes only what it sets.
    std::vector<float> values (kNumParameters);
    for (int i = 0; i < kNumParameters; ++i)
        values[(size_t)i] = parameterSpec (i).defaultValue;
    VoiceParams p;
    buildVoiceParams (values.data(), 120.0, p);
    return p;
}

// A stereo looped zone on every key, root 60: two detuned saws with a fade.
class StereoSawZone : public ZoneSource
{
public:
    StereoSawZone()
    {
        // The sample's rate differs from the pool's 48 kHz.
        sample->sampleRate = 44100.0;
        sample->loaded = true;
        // Half a second at 44.1 kHz.
        const int frames = 22050;
        std::vector<float> l ((size_t)frames), r ((size_t)frames);
        for (int i = 0; i < frames; ++i)
        {
            const double t = i / 44100.0;
            // Phases of two saws whose frequencies are about 8 cents apart.
            const double a = std::fmod (t * 261.63, 1.0), b = std::fmod (t * 262.9, 1.0);
            // Linear fade-in, reaching full level at frame 400.
            const double fade = std::min (1.0, i / 400.0);
            l[(size_t)i] = (float)(fade * 0.6 * (2.0 * a - 1.0));
            // The right channel adds a sine to its saw, so the two channels differ.
            r[(size_t)i] = (float)(fade * (0.4 * (2.0 * b - 1.0) + 0.2 * std::sin (2.0 * M_PI * 523.25 * t)));
        }
        sample->channels = {l, r};
    }
    // Every note and velocity gets the same zone, and the lookup always succeeds.
    bool findZone (int note, int velocity, SampleZone& out) override
    {
        out = {};
        out.root = 60;
        out.pan = -0.3f;
        out.gain = -2.0f;
        out.loop = SampleZone::loopForward;
        // Loop from frame 4000 to 20000 with a 300-frame crossfade, all inside the 22050 frames
        // written.
        out.loopStart = 4000;
        out.loopEnd = 20000;
        out.crossfade = 300;
        out.sample = sample;
        return true;
    }
    // One buffer shared by every zone handed out, so all voices play the same sample data.
    std::shared_ptr<LoadedSample> sample = std::make_shared<LoadedSample>();
};

struct PoolCase
{
    const char* name;
    // Passed to VoicePool::prepare together with the rate.
    int factor;
    double seconds;
    // Sets the sound and starts notes; called once before rendering.
    std::function<void (VoicePool&)> start;
    // Called every 64 samples with the sample reached: sound changes, releases.
    std::function<void (VoicePool&, int)> during;
};

Stereo renderPool (const PoolCase& c, ZoneSource* zones)
{
    WavetableBank::prepare();
    auto pool = std::make_unique<VoicePool>();
    pool->prepare ((float)kRate, c.factor);
    pool->setZoneSource (zones);
    pool->shared = defaultSound();
    c.start (*pool);
    // 0.75 s at 48 kHz is 36000 samples.
    const int total = (int)(c.seconds * kRate);
    Stereo r;
    r.left.assign ((size_t)total, 0.0f);
    r.right.assign ((size_t)total, 0.0f);
    // Uneven chunks, as a block split by events would come.
    constexpr int kChunk = 64;
    for (int at = 0; at < total; at += kChunk)
    {
        // during runs before each 64-sample chunk with that chunk's start, so events land only on
        // multiples of 64: sample 25600 begins chunk 400.
        if (c.during)
            c.during (*pool, at);
        pool->startBlock();
        const int n = std::min (kChunk, total - at);
        // A full chunk renders as 13 samples then 51; a chunk of 13 or fewer renders whole,
        // followed by a zero-length call.
        const int first = n > 13 ? 13 : n;
        pool->render (r.left.data() + at, r.right.data() + at, first);
        pool->render (r.left.data() + at + first, r.right.data() + at + first, n - first);
    }
    return r;
}

// Every note starts as live input at the same velocity.
void playChord (VoicePool& pool, std::initializer_list<int> notes, float velocity = 0.8f)
{
    for (int n : notes)
        pool.startVoice (n, velocity, VoicePool::liveSource);
}

// Run by index; an entry with null start and during takes the filter sweep defined below.
const PoolCase kPoolCases[] = {
    {"default_chord_1x", 1, 0.75,
     [] (VoicePool& p) {
         playChord (p, {48, 55, 60, 64});
     },
     [] (VoicePool& p, int at)
     {
         // At 25600 samples, about 0.53 s, every voice is released and the rest of the render
         // holds their release.
         if (at == 25600)
             p.releaseAll();
     }},
    {"fm_sync_chord_2x", 2, 0.75,
     [] (VoicePool& p)
     {
         auto& s = p.shared;
         s.spread = 0.7f;
         s.analogue = 0.6f;
         // Pans step by 0.4, so oscillators 0 to 3 sit at -0.6, -0.2, 0.2 and 0.6.
         for (int i = 0; i < kNumOscillators; ++i)
         {
             s.osc[i].on = true;
             s.osc[i].level = 0.5f;
             s.osc[i].pan = -0.6f + 0.4f * (float)i;
         }
         s.osc[0].wave = 0;
         s.osc[1].wave = 1;
         s.osc[1].sync = true;
         s.osc[1].octave = 1;
         s.osc[1].detune = 7.0f;
         s.osc[1].shape = 0.3f;
         s.osc[2].wave = 3;
         s.osc[2].fmAmount = 0.6f;
         s.osc[2].fmSource = 0;
         s.osc[3].wave = 5;
         s.osc[3].ratio = 2.0f;
         s.osc[3].sync = true;
         s.osc[3].fmAmount = 0.3f;
         s.osc[3].fmSource = 5;
         s.osc[0].fmAmount = 0.2f;
         s.osc[0].fmSource = 6;
         s.subOn = true;
         s.subSquare = false;
         s.h1On = true;
         s.noiseOn = true;
         s.noiseLevel = 0.1f;
         s.noisePan = 0.5f;
         s.filterARes = 0.3f;
         s.filterACutoff = 3000.0f;
         s.filterAEnv = 0.5f;
         playChord (p, {45, 52, 57, 61, 64, 69});
     },
     [] (VoicePool& p, int at)
     {
         // At 0.4 s one note of the chord is released while the others keep sounding.
         if (at == 19200)
             p.releaseNote (57, VoicePool::liveSource);
     }},
    // A resonant sweep through both filters in parallel (the second a band
    // pass), moved every 64 samples, at each factor.
    {"filter_sweep_1x", 1, 0.75, nullptr, nullptr},
    {"filter_sweep_2x", 2, 0.75, nullptr, nullptr},
    {"filter_sweep_4x", 4, 0.75, nullptr, nullptr},
    {"sample_zone_2x", 2, 0.75,
     [] (VoicePool& p)
     {
         auto& s = p.shared;
         s.osc[0].on = false;
         s.sampleOn = true;
         s.sampleLevel = 0.8f;
         s.samplePan = 0.2f;
         s.sampleBandwidth = 12000.0f;
         s.filterARes = 0.5f;
         s.filterAMode = 1;
         s.filterACutoff = 900.0f;
         playChord (p, {48, 60, 67}, 0.7f);
     },
     [] (VoicePool& p, int at)
     {
         // The bend changes at about 0.33 s, while the chord still sounds.
         if (at == 16000)
             p.pitchBend = 0.5f;
     }},
    {"matrix_heavy_4x", 4, 0.9,
     [] (VoicePool& p)
     {
         auto& s = p.shared;
         s.spread = 0.4f;
         s.analogue = 1.0f;
         s.osc[1].on = true;
         s.osc[1].wave = 6;
         s.osc[1].shape = 0.4f;
         s.osc[2].on = true;
         s.osc[2].wave = 2;
         s.osc[2].keyLow = 50;
         s.osc[2].keyHigh = 70;
         s.osc[2].fadeIn = 6;
         s.lfo1Wave = 3;
         s.lfo1Depth = 0.5f;
         s.lfo1Rate = 7.0f;
         s.lfo1Dest = 1;
         s.lfo1Delay = 0.1f;
         s.lfo2Depth = 0.3f;
         s.serial = true;
         s.filterBMode = 3;
         s.filterBCutoff = 200.0f;
         s.filterARes = 0.6f;
         s.filterADrive = 2.0f;
         // One entry per mod slot, copied over the shared sound's whole mod array.
         const ModSlot slots[kNumModSlots] = {{1, 14, 0.4f}, {2, 1, 0.02f},  {3, 24, 0.8f}, {4, 15, 0.3f},
                                              {5, 33, 0.5f}, {6, 7, -0.3f},  {7, 20, 1.0f}, {8, 25, 0.5f},
                                              {9, 31, 0.7f}, {10, 16, 0.5f}, {1, 6, 0.3f},  {2, 19, -0.4f}};
         std::copy (std::begin (slots), std::end (slots), s.mod);
         p.pressure = 0.4f;
         p.modWheel = 0.3f;
         playChord (p, {40, 47, 52, 59, 64}, 0.9f);
     },
     [] (VoicePool& p, int at)
     {
         // A legato note at 12800 samples, a bend at 19200 and a full release at 32000, of the
         // 43200 rendered.
         if (at == 12800)
             p.legatoNoteOn (71, 0.5f, 0.08f);
         if (at == 19200)
             p.pitchBend = -0.7f;
         if (at == 32000)
             p.releaseAll();
     }},
};

void startSweep (VoicePool& p)
{
    auto& s = p.shared;
    s.spread = 0.5f;
    s.osc[0].wave = 0;
    s.osc[1].on = true;
    s.osc[1].wave = 1;
    s.osc[1].detune = -9.0f;
    s.filterARes = 0.85f;
    s.filterBRes = 0.95f;
    s.filterBMode = 2;
    s.blend = 0.4f;
    s.filterAEnv = 0.3f;
    playChord (p, {36, 43, 48});
}

void moveSweep (VoicePool& p, int at)
{
    const float t = (float)at / (float)kRate;
    // Filter A rises 10 octaves per second from 60 Hz while filter B falls 9 octaves per second
    // from 15 kHz: at 0.5 s A is at 1920 Hz and B near 663 Hz.
    p.shared.filterACutoff = 60.0f * std::pow (2.0f, 10.0f * t);
    p.shared.filterBCutoff = 15000.0f * std::pow (2.0f, -9.0f * t);
    // Released at the same point as the default chord.
    if (at == 25600)
        p.releaseAll();
}

class VoiceReference : public ::testing::TestWithParam<int>
{
};

TEST_P (VoiceReference, MatchesItsStoredRender)
{
    // A copy, so filling in the sweep functions leaves the table unchanged.
    PoolCase c = kPoolCases[GetParam()];
    if (!c.start)
    {
        c.start = startSweep;
        c.during = moveSweep;
    }
    StereoSawZone zones;
    compareWithReference (c.name, renderPool (c, &zones));
}

// One test per entry of kPoolCases, by index.
INSTANTIATE_TEST_SUITE_P (Engine, VoiceReference, ::testing::Range (0, (int)std::size (kPoolCases)));

// --- Factory presets through the whole processor --------------------------

struct PresetCase
{
    const char* name;
    int preset;
};

const PresetCase kPresetCases[] = {
    {"preset_bass", 0}, {"preset_pad", 28}, {"preset_fm", 116}, {"preset_sync", 128}, {"preset_texture", 138},
};

class PresetReference : public ::testing::TestWithParam<PresetCase>
{
};

TEST_P (PresetReference, MatchesItsStoredRender)
{
    constexpr int kBlock = 512;
    const auto c = GetParam();
    auto processor = std::make_unique<UlkaProcessor>();
    // The load must succeed, or the render would hold some other sound.
    ASSERT_TRUE (processor->presetManager->loadPreset (c.preset));
    processor->prepareToPlay (kRate, kBlock);
    // 36000 samples is not a multiple of 512, so the loop runs 71 full blocks and the render holds
    // 36352 samples.
    const int total = (int)(0.75 * kRate);
    Stereo r;
    juce::AudioBuffer<float> buffer (2, kBlock);
    juce::MidiBuffer midi;
    for (int at = 0; at < total; at += kBlock)
    {
        midi.clear();
        if (at == 0)
            for (int note : {48, 55, 63})
                midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8)100), 0);
        if (at == 20480)
            for (int note : {48, 55, 63})
                midi.addEvent (juce::MidiMessage::noteOff (1, note), 100);
        processor->processBlock (buffer, midi);
        r.left.insert (r.left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + kBlock);
        r.right.insert (r.right.end(), buffer.getReadPointer (1), buffer.getReadPointer (1) + kBlock);
    }
    processor->releaseResources();
    compareWithReference (c.name, r);
}

INSTANTIATE_TEST_SUITE_P (Factory, PresetReference, ::testing::ValuesIn (kPresetCases),
                          [] (const auto& info) { return std::string (info.param.name); });
} // namespace
} // namespace ulka::test
