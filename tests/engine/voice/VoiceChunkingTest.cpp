// A voice rendered a chunk at a time gives, bit for bit, what it gives one
// sample at a time: the chunk's stages (modulation, settings four samples at
// a time, whole-chunk oscillators and mix, filters that skip an unmoved
// cutoff) change the order of the work, never its sums.

#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "VoiceRig.h"
#include "engine/voice/Voice.h"
#include "engine/voice/VoiceFilterLanes.h"
#include "engine/voice/WavetableBank.h"

namespace ulka::test
{
namespace
{
struct ChunkingCase
{
    std::string name;
    int factor;
    void (*shape) (VoiceParams&, Voice&);
};

VoiceParams startingSound()
{
    VoiceParams p = plainSound();
    p.osc[0].wave = Oscillator::saw;
    p.osc[1].on = true;
    p.osc[1].detune = 7.0f;
    p.osc[1].pan = 0.4f;
    p.filterACutoff = 900.0f;
    p.filterARes = 0.4f;
    p.filterAEnv = 0.6f;
    p.filterAKey = 0.5f;
    p.envFilter = {0.02f, 0.15f, 0.3f, 0.05f};
    p.envAmp = {0.005f, 0.1f, 0.7f, 0.03f};
    p.velFilter = 0.35f;
    p.velAmp = 0.8f;
    p.spread = 0.5f;
    return p;
}

const ChunkingCase kCases[] = {
    {"two saws through a moving filter", 1, [] (VoiceParams&, Voice&) {}},
    {"the same at 2x", 2, [] (VoiceParams&, Voice&) {}},
    {"the same at 4x", 4, [] (VoiceParams&, Voice&) {}},
    {"vibrato, LFO on the filter, drift and glide", 2,
     [] (VoiceParams& p, Voice& v)
     {
         p.lfo1Depth = 0.5f;
         p.lfo1Dest = 2;
         p.lfo2Depth = 0.3f;
         p.lfo2Dest = 0;
         p.lfo1Delay = 0.01f;
         p.analogue = 0.8f;
         v.glideOffset = -7.0f;
         v.glideCoef = 0.9995f;
     }},
    {"LFO on shape and amplifier, pulse and triangle", 1,
     [] (VoiceParams& p, Voice&)
     {
         p.osc[0].wave = Oscillator::pulse;
         p.osc[1].wave = Oscillator::triangle;
         p.lfo1Depth = 0.7f;
         p.lfo1Dest = 1;
         p.lfo1Wave = 3;
         p.lfo1Rate = 30.0f;
     }},
    {"sub, H1 and noise, filters in series", 4,
     [] (VoiceParams& p, Voice&)
     {
         p.subOn = p.h1On = p.noiseOn = true;
         p.serial = true;
         p.filterBMode = 3;
         p.filterBCutoff = 200.0f;
     }},
    {"a square sub and H1 beside the saws", 2,
     [] (VoiceParams& p, Voice&)
     {
         p.subOn = p.h1On = true;
         p.subSquare = true;
     }},
    {"FM and sync between the oscillators", 2,
     [] (VoiceParams& p, Voice&)
     {
         p.osc[1].sync = true;
         p.osc[1].ratio = 1.5f;
         p.osc[2].on = true;
         p.osc[2].fmAmount = 0.4f;
         p.osc[2].fmSource = 5;
         p.subOn = true;
     }},
    {"matrix slots on pitch, cutoff, pan and the LFO's rate", 1,
     [] (VoiceParams& p, Voice&)
     {
         p.mod[0] = {1, 1, 0.2f};   // LFO 1 to pitch
         p.mod[1] = {3, 14, 0.5f};  // filter envelope to cutoff A
         p.mod[2] = {2, 20, 0.8f};  // LFO 2 to LFO 1's rate
         p.mod[3] = {10, 24, 0.6f}; // envelope 3 to the pan
         p.lfo2Depth = 0.4f;
     }},
    {"moving matrix sources that leave the mix alone", 2,
     [] (VoiceParams& p, Voice&)
     {
         p.mod[0] = {10, 1, 0.3f};  // envelope 3 to pitch
         p.mod[1] = {1, 14, 0.5f};  // LFO 1 to cutoff A
         p.mod[2] = {3, 19, -0.4f}; // filter envelope to the amplifier
         p.mod[3] = {2, 20, 0.6f};  // LFO 2 to LFO 1's rate
         p.mod[4] = {4, 3, 0.1f};   // amplifier envelope to oscillator 2's pitch
         p.env3 = {0.05f, 0.2f, 0.0f, 0.1f};
         p.lfo1Depth = 0.2f;
         p.lfo2Depth = 0.5f;
     }},
    {"matrix sources that hold through a call, into the mix", 1,
     [] (VoiceParams& p, Voice&)
     {
         p.mod[0] = {5, 33, 0.6f}; // velocity to oscillator 1's FM
         p.mod[1] = {8, 24, 0.5f}; // key to the pan
         p.mod[2] = {7, 3, 0.2f};  // mod wheel to oscillator 2's pitch
         p.mod[3] = {9, 14, 0.3f}; // random to cutoff A
         p.mod[4] = {6, 21, 0.4f}; // aftertouch to LFO 1's depth
         p.lfo1Dest = 0;
     }},
    {"blend of both filters, high notes past the staircase", 4,
     [] (VoiceParams& p, Voice&)
     {
         p.blend = 0.5f;
         p.filterBMode = 2;
         p.osc[0].octave = 3;
         p.osc[1].octave = 2;
     }},
};

void PrintTo (const ChunkingCase& c, std::ostream* os)
{
    *os << c.name;
}

class VoiceChunking : public ::testing::TestWithParam<ChunkingCase>
{
};

// Renders `total` samples, released at `releaseAt`, in chunks of `chunk`
// (1: one renderSample call per sample).
std::vector<float> renderInChunks (const ChunkingCase& c, int chunk, int total, int releaseAt)
{
    WavetableBank::prepare();
    VoiceParams p = startingSound();
    auto voice = std::make_unique<Voice>();
    voice->prepare (48000.0f, c.factor, 1);
    c.shape (p, *voice);
    const float glide = voice->glideOffset, glideCoef = voice->glideCoef;
    voice->start (57, 0.7f, Voice::liveSource, p, nullptr);
    voice->glideOffset = glide;
    voice->glideCoef = glideCoef;
    const Expression ex{0.1f, 0.3f, 0.2f};

    std::vector<float> out (2 * (size_t)total, 0.0f);
    for (int at = 0; at < total;)
    {
        if (at == releaseAt)
            voice->release();
        const int n = std::min ({chunk, total - at, (at < releaseAt ? releaseAt : total) - at});
        float* left = out.data() + 2 * at;
        std::vector<float> l ((size_t)n, 0.0f), r ((size_t)n, 0.0f);
        if (chunk == 1)
            voice->renderSample (p, ex, l.data(), r.data());
        else
        {
            voice->renderUpToFilters (p, ex, n);
            Voice* voices[] = {voice.get()};
            runVoiceFilters (voices, 1);
            voice->renderFromFilters (l.data(), r.data());
        }
        for (int i = 0; i < n; ++i)
        {
            left[2 * i] = l[(size_t)i];
            left[2 * i + 1] = r[(size_t)i];
        }
        at += n;
    }
    return out;
}

TEST_P (VoiceChunking, ChunksRenderWhatSingleSamplesRender)
{
    const auto& c = GetParam();
    constexpr int kTotal = 6000, kReleaseAt = 3328;
    const auto single = renderInChunks (c, 1, kTotal, kReleaseAt);
    double energy = 0.0;
    for (float x : single)
        energy += (double)x * x;
    ASSERT_GT (energy, 1.0e-3) << c.name << ": the sound is silent";
    for (int chunk : {32, 13})
    {
        const auto chunked = renderInChunks (c, chunk, kTotal, kReleaseAt);
        for (size_t i = 0; i < single.size(); ++i)
            ASSERT_EQ (std::memcmp (&single[i], &chunked[i], sizeof (float)), 0)
                << c.name << ", chunks of " << chunk << ": sample " << i / 2 << (i % 2 == 0 ? " left " : " right ")
                << single[i] << " against " << chunked[i];
    }
}

INSTANTIATE_TEST_SUITE_P (Voice, VoiceChunking, ::testing::ValuesIn (kCases),
                          [] (const ::testing::TestParamInfo<ChunkingCase>& info)
                          { return "case" + std::to_string (info.index); });
} // namespace
} // namespace ulka::test
