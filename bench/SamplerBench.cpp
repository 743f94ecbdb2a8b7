// The sampler's costs as fractions of real time on one core ("rt" counter:
// seconds of work per second of audio): decoding a long file, slicing it, and
// one voice's sample playback on a looped zone at 4x oversampling of 48 kHz.

#include "engine/sampler/SampleEngine.h"
#include "engine/sampler/SamplerPart.h"
#include "engine/sampler/Slicing.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr double kFileRate = 44100.0;
// At 44.1 kHz two minutes is 5,292,000 frames per channel, about 21 MB per channel as float.
constexpr int kFileSeconds = 120;

// Two minutes of a stereo drum-like pattern: decaying noise hits on a sine bed.
std::vector<std::vector<float>> makeLongSignal()
{
    const auto frames = (std::size_t) (kFileRate * kFileSeconds);
    std::vector<std::vector<float>> channels (2, std::vector<float> (frames));
    std::uint32_t seed = 2463534242u;
    // Hits come every quarter second, 11025 frames apart.
    const std::size_t beat = (std::size_t) (kFileRate * 0.25);
    for (std::size_t i = 0; i < frames; ++i)
    {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        // The seed is read as a signed 32-bit value and scaled to roughly -1..1.
        const float noise = (float)(int32_t)seed * 4.656613e-10f;
        // Each hit decays by a factor of e every 1500 frames, down to about 0.0006 by the next
        // hit.
        const float hit = std::exp (-(float)(i % beat) / 1500.0f);
        const float bed = 0.1f * (float)std::sin (2.0 * 3.14159265358979323846 * 110.0 * (double)i / kFileRate);
        channels[0][i] = 0.6f * hit * noise + bed;
        // The right channel has less noise and the sine inverted, so left and right differ.
        channels[1][i] = 0.5f * hit * noise - bed;
    }
    return channels;
}

// The long file, written once per run in the chosen format.
const juce::File& longFile (bool flac)
{
    // Removed again when the program ends.
    struct Folder
    {
        // Created on the first call to longFile; the static's destructor deletes the folder and
        // both files at program exit. getNonexistentChildFile picks a name not already taken.
        Folder() { file.createDirectory(); }
        ~Folder() { file.deleteRecursively(); }
        const juce::File file = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                    .getNonexistentChildFile ("ulka-sampler-bench", "", false);
    };
    static const Folder folder;
    static const auto write = [] (bool asFlac)
    {
        const auto file = folder.file.getChildFile (asFlac ? "long.flac" : "long.wav");
        const auto channels = makeLongSignal();
        std::unique_ptr<juce::AudioFormat> format;
        if (asFlac)
            format = std::make_unique<juce::FlacAudioFormat>();
        else
            format = std::make_unique<juce::WavAudioFormat>();
        auto stream = std::make_unique<juce::FileOutputStream> (file);
        std::unique_ptr<juce::AudioFormatWriter> writer (
            format->createWriterFor (stream.release(), kFileRate, 2, 24, {}, 0));
        const float* pointers[2] = {channels[0].data(), channels[1].data()};
        // The writer is destroyed when the lambda returns, which finishes the file before it is
        // handed out.
        writer->writeFromFloatArrays (pointers, 2, (int)channels[0].size());
        return file;
    };
    // Both statics initialise on the first call, whichever format is asked for: the WAV first,
    // then the FLAC.
    static const juce::File wav = write (false);
    static const juce::File flacFile = write (true);
    return flac ? flacFile : wav;
}

void realTimeCounter (benchmark::State& state, double audioSecondsPerIteration)
{
    state.counters["rt"] = benchmark::Counter (audioSecondsPerIteration * (double)state.iterations(),
                                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void decodeLongFile (benchmark::State& state)
{
    const bool flac = state.range (0) != 0;
    const auto path = longFile (flac).getFullPathName().toStdString();
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    ulka::SampleEngine engine;
    engine.setFormatManager (&formats);
    for (auto _ : state)
    {
        // Each iteration decodes the whole file anew; a failed load ends the case with the
        // engine's error text.
        auto sample = engine.loadSample (path);
        if (!sample->loaded)
            state.SkipWithError (sample->error.c_str());
        benchmark::DoNotOptimize (sample->channels.data());
    }
    // rt is decode time over 120 s of audio, so 0.01 means 1.2 s per decode.
    realTimeCounter (state, kFileSeconds);
}
BENCHMARK (decodeLongFile)->Arg (0)->Arg (1)->ArgName ("flac")->Unit (benchmark::kMillisecond);

void sliceLongFile (benchmark::State& state)
{
    const bool onsets = state.range (0) != 0;
    ulka::LoadedSample sample;
    sample.channels = makeLongSignal();
    sample.loaded = true;
    // The signal is built directly in memory, so slicing is timed without any decoding.
    const auto frames = sample.numFrames();
    for (auto _ : state)
    {
        // Arg 1 times transient detection and arg 0 times sixteen equal slices; both then build
        // zones from the markers.
        const auto markers = onsets ? ulka::detectTransients (sample) : ulka::equalSlices (frames, 16);
        auto zones = ulka::makeSliceZones ("/samples/long.wav", markers, frames, 36);
        benchmark::DoNotOptimize (zones.data());
    }
    realTimeCounter (state, kFileSeconds);
}
BENCHMARK (sliceLongFile)->Arg (1)->Arg (0)->ArgName ("onsets")->Unit (benchmark::kMillisecond);

// One host block of 512 samples at 48 kHz, 4 sub-samples each.
void playLoopedZone (benchmark::State& state)
{
    const bool stereo = state.range (0) != 0;
    const int loopMode = (int)state.range (1);
    auto sample = std::make_shared<ulka::LoadedSample>();
    auto channels = makeLongSignal();
    for (auto& c : channels)
        c.resize ((std::size_t)kFileRate * 4);
    // Mono keeps only the left channel.
    if (!stereo)
        channels.pop_back();
    sample->channels = std::move (channels);
    sample->loaded = true;

    ulka::SamplerPart part;
    part.zone.sample = sample;
    part.zone.loop = loopMode;
    part.zone.loopStart = 22050;
    part.zone.loopEnd = 88200;
    part.zone.crossfade = 4410;
    part.zone.root = 60;
    part.begin (0.0f);
    // Playback at 1.5 times 261.6256 Hz, the equal-tempered pitch of note 60, which is the zone's
    // root; the step is computed once and reused for every sample.
    const float step = part.sourceStep (261.6256f * 1.5f, true, 4, 48000.0f);
    float sumL = 0.0f, sumR = 0.0f;

    for (auto _ : state)
    {
        // 2048 render calls per iteration: 512 host samples at four sub-samples each.
        for (int i = 0; i < 512 * 4; ++i)
        {
            float l, r;
            // 192000 is 48000 × 4, the rate the sub-samples run at.
            part.render (step, 19200.0f, 192000.0f, l, r);
            sumL += l;
            // Summing keeps every rendered sample in use, so the calls cannot be optimised away.
            sumR += r;
        }
        benchmark::DoNotOptimize (sumL);
        benchmark::DoNotOptimize (sumR);
    }
    realTimeCounter (state, 512.0 / 48000.0);
}
// Mono and stereo, each with loop modes 1 and 2: four cases.
BENCHMARK (playLoopedZone)->ArgsProduct ({{0, 1}, {1, 2}})->ArgNames ({"stereo", "loop"});
} // namespace
