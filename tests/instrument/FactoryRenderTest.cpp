// Every factory preset, loaded into the instrument and played: a held note
// from MIDI (or the preset's own sequence, where it has one) must give finite,
// unclipped sound at a sensible level, and a melodic preset must sound the
// note that was played.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include "TestSupport.h"
#include "UlkaBinaryData.h"
#include "core/ParameterLookup.h"
#include "instrument/UlkaProcessor.h"
#include "instrument/PresetManager.h"

namespace ulka::test
{
namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr double kBpm = 120.0;         // presets carry no tempo of their own: the host plays at this one
constexpr double kHeldSeconds = 1.0;   // a phrase from MIDI: one note held this long, or
constexpr double kPastAttack = 0.6;    // this long past a slower attack, at most
constexpr double kLongestHeld = 4.5;   // this long in all ...
constexpr double kTailSeconds = 0.5;   // ... then its release
constexpr double kPitchSeconds = 0.6;  // the pitch is read over this long after the attack
constexpr double kSettleSeconds = 0.1; // and its glide and click
constexpr double kSequenceBeats = 8.0; // two bars of the preset's own sequence ...
constexpr double kSequenceTail = 0.25; // ... then the transport stops
constexpr float kClipLimit = 0.99f;
constexpr double kSoundingFloorDb = -60.0; // 10 ms windows below this are silence

// The level window of each category: RMS over the sounding part (10 ms
// windows above -60 dBFS), in dBFS. Each window is the measured range of the
// category (from its quietest to its loudest preset), widened by at least 4 dB
// and rounded out to 5 dB, inside -50 to -3 dBFS for every category.
//
//   category     measured        window
//   Arp          -43 .. -28      -50 .. -20
//   Bass         -36 .. -25      -45 .. -20
//   Bell         -44 .. -28      -50 .. -20
//   Brass        -33 .. -31      -40 .. -25
//   Choir        -45 .. -42      -50 .. -35
//   Drums        -33 .. -27      -40 .. -20
//   FM           -36 .. -27      -40 .. -20
//   FX           -47 .. -38      -50 .. -30
//   Groove       -31 .. -24      -35 .. -20
//   Keys         -45 .. -37      -50 .. -30
//   Lead         -45 .. -27      -50 .. -20
//   Organ        -31 .. -23      -40 .. -15
//   Pad          -44 .. -24      -50 .. -15
//   Percussion   -49 .. -33      -50 .. -25
//   Pluck        -44 .. -36      -50 .. -30
//   Sequence     -44 .. -24      -50 .. -20
//   Strings      -35 .. -30      -40 .. -25
//   Sync         -32 .. -26      -40 .. -20
//   Texture      -45 .. -30      -50 .. -25
struct LevelWindow
{
    const char* category;
    double low, high;
};
constexpr LevelWindow kLevelWindows[] = {
    {"Arp", -50.0, -20.0},     {"Bass", -45.0, -20.0},       {"Bell", -50.0, -20.0},    {"Brass", -40.0, -25.0},
    {"Choir", -50.0, -35.0},   {"Drums", -40.0, -20.0},      {"FM", -40.0, -20.0},      {"FX", -50.0, -30.0},
    {"Groove", -35.0, -20.0},  {"Keys", -50.0, -30.0},       {"Lead", -50.0, -20.0},    {"Organ", -40.0, -15.0},
    {"Pad", -50.0, -15.0},     {"Percussion", -50.0, -25.0}, {"Pluck", -50.0, -30.0},   {"Sequence", -50.0, -20.0},
    {"Strings", -40.0, -25.0}, {"Sync", -40.0, -20.0},       {"Texture", -50.0, -25.0},
};

// Categories exempt from the pitch check. Their presets sweep the pitch on
// purpose (risers, zaps, the sample-and-hold bleeps), or are noise and
// clicks (snares, hats, claps, rims): measured, several of them are stronger a
// semitone away from the played note than at it. Every other category,
// textures included, sounds its note by more than 10 dB over either
// neighbour, with one exception: a wobble bass whose filter sweeps its
// harmonics still wins by a little more than 1 dB.
const char* const kUnpitchedCategories[] = {"Percussion", "FX"};

const juce::Array<juce::var>& presets()
{
    static const juce::var bank = juce::JSON::parse (
        juce::String::fromUTF8 (UlkaBinaryData::factorypresets_json, UlkaBinaryData::factorypresets_jsonSize));
    return *bank.getProperty ("presets", {}).getArray();
}

class PlayingHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (playing);
        info.setBpm (kBpm);
        info.setPpqPosition ((double)sample / kRate * kBpm / 60.0);
        info.setTimeInSamples (sample);
        return info;
    }

    bool playing = false;
    juce::int64 sample = 0;
};

struct Render
{
    std::vector<float> left, right;
};

// The note a preset of this category is played with.
int noteFor (const juce::String& category)
{
    return category == "Bass" ? 36 : 60;
}

double toDb (double x)
{
    return 20.0 * std::log10 (std::max (x, 1.0e-12));
}

// Mean square over the 10 ms windows louder than the floor.
double soundingRms (const Render& r)
{
    const size_t window = (size_t)(kRate / 100.0);
    double energy = 0.0;
    size_t count = 0;
    for (size_t start = 0; start + window <= r.left.size(); start += window)
    {
        double sum = 0.0;
        for (size_t i = start; i < start + window; ++i)
            sum += 0.5 * ((double)r.left[i] * r.left[i] + (double)r.right[i] * r.right[i]);
        if (toDb (std::sqrt (sum / (double)window)) > kSoundingFloorDb)
        {
            energy += sum;
            count += window;
        }
    }
    return count == 0 ? 0.0 : std::sqrt (energy / (double)count);
}

// Strength of a pitch: its first six harmonics, summed.
double harmonicStrength (const std::vector<float>& mono, double frequency)
{
    double sum = 0.0;
    for (int h = 1; h <= 6 && h * frequency < 16000.0; ++h)
        sum += toneMagnitude (mono.data(), mono.size(), h * frequency, kRate);
    return sum;
}

double noteFrequency (double note)
{
    return 440.0 * std::pow (2.0, (note - 69.0) / 12.0);
}

class FactoryRender : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        processor = std::make_unique<UlkaProcessor>();
        processor->setPlayHead (&head);
        ASSERT_TRUE (processor->presetManager->loadPreset (GetParam()));
        ASSERT_FALSE (processor->presetManager->isMorphing());
        processor->prepareToPlay (kRate, kBlock);
    }

    void TearDown() override
    {
        processor->releaseResources();
        processor->setPlayHead (nullptr);
    }

    // Blocks until the count of samples is reached; MIDI events at absolute samples.
    void render (size_t samples, const std::vector<std::pair<size_t, juce::MidiMessage>>& events,
                 size_t stopAt = SIZE_MAX)
    {
        juce::AudioBuffer<float> buffer (2, kBlock);
        juce::MidiBuffer midi;
        for (size_t at = 0; at < samples; at += kBlock)
        {
            const int n = (int)std::min<size_t> (kBlock, samples - at);
            buffer.setSize (2, n, false, false, true);
            midi.clear();
            for (const auto& [when, message] : events)
                if (when >= at && when < at + (size_t)n)
                    midi.addEvent (message, (int)(when - at));
            if (at >= stopAt)
                head.playing = false;
            head.sample = (juce::int64)at;
            processor->processBlock (buffer, midi);
            out.left.insert (out.left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + n);
            out.right.insert (out.right.end(), buffer.getReadPointer (1), buffer.getReadPointer (1) + n);
        }
    }

    std::unique_ptr<UlkaProcessor> processor;
    PlayingHead head;
    Render out;
};

TEST_P (FactoryRender, SoundsCleanAtItsLevelAndPitch)
{
    const auto& preset = presets()[GetParam()];
    const auto name = preset["name"].toString();
    const auto category = preset["category"].toString();
    const bool sequenced = preset.hasProperty ("seq");
    const int note = noteFor (category);

    // Slow pads and textures are held until they have swelled to their level.
    const double attack = processor->getParameterValue (findParameterIndex ("envAA"));
    const auto held = (size_t)(std::clamp (attack + kPastAttack, kHeldSeconds, kLongestHeld) * kRate);
    if (sequenced)
    {
        head.playing = true;
        const auto playing = (size_t)(kSequenceBeats * 60.0 / kBpm * kRate);
        render (playing + (size_t)(kSequenceTail * kRate), {}, playing);
    }
    else
    {
        render (held + (size_t)(kTailSeconds * kRate), {{0, juce::MidiMessage::noteOn (1, note, (juce::uint8)100)},
                                                        {held, juce::MidiMessage::noteOff (1, note)}});
    }

    // Finite and unclipped everywhere.
    float top = 0.0f;
    size_t bad = 0;
    for (const auto* channel : {&out.left, &out.right})
        for (float x : *channel)
        {
            bad += std::isfinite (x) ? 0 : 1;
            top = std::max (top, std::abs (x));
        }
    EXPECT_EQ (bad, 0u) << name;
    EXPECT_LE (top, kClipLimit) << name;

    // At the level of its category.
    const double level = toDb (soundingRms (out));
    const auto* window = std::find_if (std::begin (kLevelWindows), std::end (kLevelWindows),
                                       [&] (const LevelWindow& w) { return category == w.category; });
    ASSERT_NE (window, std::end (kLevelWindows)) << category;
    EXPECT_GE (level, window->low) << name;
    EXPECT_LE (level, window->high) << name;

    // The played note, stronger than either neighbouring semitone, once the
    // attack is over (at once for plucks and bells, which soon die away).
    const bool pitched = std::none_of (std::begin (kUnpitchedCategories), std::end (kUnpitchedCategories),
                                       [&] (const char* c) { return category == c; });
    if (sequenced || !pitched)
        return;
    std::vector<float> mono ((size_t)(kPitchSeconds * kRate));
    const size_t from = std::min ((size_t)((attack + kSettleSeconds) * kRate), held - mono.size());
    for (size_t i = 0; i < mono.size(); ++i)
        mono[i] = 0.5f * (out.left[from + i] + out.right[from + i]);
    const double here = harmonicStrength (mono, noteFrequency (note));
    EXPECT_GT (here, harmonicStrength (mono, noteFrequency (note - 1))) << name << " sounds a semitone low";
    EXPECT_GT (here, harmonicStrength (mono, noteFrequency (note + 1))) << name << " sounds a semitone high";
}

std::string caseName (const ::testing::TestParamInfo<int>& info)
{
    std::string name = std::to_string (info.param) + "_";
    for (auto c : presets()[info.param]["name"].toString().toStdString())
        name += std::isalnum ((unsigned char)c) ? c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P (Bank, FactoryRender, ::testing::Range (0, 238), caseName);
} // namespace
} // namespace ulka::test
