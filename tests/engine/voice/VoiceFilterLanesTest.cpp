/*
 * Checks that the eight-lane voice filter pass and the four-lane pass leave identical bits behind.
 * For each scene, and for every voice count from one to twenty, two voice vectors start as copies
 * of each other. fillChunks fills both from the same random stream, and each vector then runs
 * through its own filter pass. Over four consecutive chunks, the active output samples and each
 * filter's state are compared byte for byte. A Scene fixes or randomises the filter modes, the
 * wiring, the mono pattern, idle voices and switched-off filters. pick turns a fixed setting, or a
 * -1, into one value per voice.
 */
#include "engine/voice/Voice.h"
#include "engine/voice/VoiceFilterLanes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace
{
using ulka::Voice;
using ulka::VoiceChunk;

// How the chunks of a scene's voices are filled.
struct Scene
{
    const char* name;
    // Sub-samples per chunk sample. Settings arrays are indexed by chunk sample, while inputs and
    // outputs are indexed by sub-sample, up to kMaxSamples times this.
    int factor;
    int modeA, modeB; // -1: a mode per voice
    int serial;       // 0 parallel, 1 serial, -1 per voice
    int mono;         // 0 both sides apart, 1 equal, -1 by voice and sample
    bool goIdle;      // voices go idle mid-chunk (some are idle throughout)
    bool filtersOff;  // voices leave filter A or B out here and there
};

// Returns fixed when it is zero or more, otherwise a draw in [0, count). With a -1 and count 5, a
// voice gets one of 0 to 4. The draw comes from whichever generator is passed, so a per-voice
// generator gives the same answer in every chunk.
int pick (std::mt19937& rng, int fixed, int count)
{
    return fixed >= 0 ? fixed : static_cast<int> (rng() % static_cast<unsigned> (count));
}

// One chunk of settings and signal for each voice; the voices keep their
// modes and wiring from chunk to chunk, the cutoffs glide (some stand still).
void fillChunks (std::vector<Voice>& voices, const Scene& scene, std::mt19937& rng, int chunkIndex)
{
    // unit feeds the per-sample settings; signal spans -2 to 2 for the inputs.
    std::uniform_real_distribution<float> unit (0.0f, 1.0f), signal (-2.0f, 2.0f);
    const int samples = VoiceChunk::kMaxSamples;
    for (std::size_t n = 0; n < voices.size(); ++n)
    {
        VoiceChunk& ch = voices[n].chunk;
        // Seeded from the voice index alone, so mode, wiring, mono pattern and the still-cutoff
        // choice are the same in both vectors and in every chunk; only rng changes between chunks.
        std::mt19937 wiring (static_cast<unsigned> (n) * 7919u + 17u);
        ch.mode[0] = pick (wiring, scene.modeA, 5);
        ch.mode[1] = pick (wiring, scene.modeB, 5);
        ch.serial = pick (wiring, scene.serial, 2) == 1;
        const int voiceMono = pick (wiring, scene.mono, 3); // 2: sample by sample
        // About one voice in four keeps a fixed cutoff, 900 at index 0 and 1000 at index 1. Its
        // filters therefore see a cutoff that does not move from sample to sample.
        const bool stillCutoff = wiring() % 4 == 0;

        ch.active = samples;
        // When the scene allows it, about one voice in three stops after a random count in [0,
        // samples). A count of 0 leaves that voice idle for the whole chunk.
        if (scene.goIdle && rng() % 3 == 0)
            ch.active = static_cast<int32_t> (rng() % samples);

        for (int j = 0; j < samples; ++j)
        {
            for (int i = 0; i < 2; ++i)
            {
                // A sine of the running sample index, so the cutoff continues smoothly across
                // chunk boundaries, ranging from 30 to 19030. n and 3 * i shift the phase per
                // voice and per index.
                const float glide = 0.5f + 0.5f * std::sin (0.05f * static_cast<float> (chunkIndex * samples + j) +
                                                            static_cast<float> (n + 3 * i));
                ch.cutoff[i][j] = stillCutoff ? 900.0f + 100.0f * static_cast<float> (i) : 30.0f + 19000.0f * glide;
                // Resonance spans -0.1 to 1.1 and drive spans 0 to 2.
                ch.resonance[i][j] = 1.2f * unit (rng) - 0.1f;
                ch.drive[i][j] = 2.0f * unit (rng);
                ch.makeUp[i][j] = 0.5f + unit (rng);
                // With filtersOff, each filter is skipped on about one sample in five.
                ch.run[i][j] = !scene.filtersOff || rng() % 5 != 0;
            }
            ch.blend[j] = unit (rng);
        }
        // The mono flag and the inputs run over samples * factor sub-samples. A mono sub-sample
        // copies the left input to the right.
        for (int at = 0; at < samples * scene.factor; ++at)
        {
            ch.mono[at] = voiceMono == 2 ? rng() % 2 == 0 : voiceMono == 1;
            ch.in[0][at] = signal (rng);
            ch.in[1][at] = ch.mono[at] ? ch.in[0][at] : signal (rng);
        }
    }
}

// Compares raw bytes, so -0 against +0, or two NaNs with different payloads, count as different,
// unlike with ==.
bool sameBits (const void* a, const void* b, std::size_t size)
{
    return std::memcmp (a, b, size) == 0;
}

// The eight-lane filters give what the four-lane ones give, bit for bit:
// every active sample's output and every filter's state, chunk after chunk.
class VoiceFilterLanes : public ::testing::TestWithParam<Scene>
{
};

TEST_P (VoiceFilterLanes, EightLanesMatchFourBitForBit)
{
    if (!ulka::eightLaneFiltersAvailable())
        GTEST_SKIP() << "the processor has no eight-lane path";
    const Scene& scene = GetParam();
    for (int count = 1; count <= 20; ++count)
    {
        // Both vectors are prepared here and then copied, so every filter in the two starts from
        // the same state.
        std::vector<Voice> four (static_cast<std::size_t> (count));
        for (int n = 0; n < count; ++n)
            four[static_cast<std::size_t> (n)].prepare (48000.0f, scene.factor, n);
        std::vector<Voice> eight = four;
        std::vector<Voice*> fourPointers, eightPointers;
        for (int n = 0; n < count; ++n)
        {
            fourPointers.push_back (&four[static_cast<std::size_t> (n)]);
            eightPointers.push_back (&eight[static_cast<std::size_t> (n)]);
        }

        // Seeded by the voice count, so each count gets its own repeatable sequence.
        std::mt19937 rng (static_cast<unsigned> (count));
        for (int chunk = 0; chunk < 4; ++chunk)
        {
            // The copy makes both fills draw the same numbers. rng itself moves on, so the next
            // chunk gets fresh values.
            std::mt19937 same = rng;
            fillChunks (four, scene, rng, chunk);
            fillChunks (eight, scene, same, chunk);
            ulka::runVoiceFiltersFourLanes (fourPointers.data(), count);
            ulka::runVoiceFiltersEightLanes (eightPointers.data(), count);

            for (int n = 0; n < count; ++n)
            {
                const Voice& a = four[static_cast<std::size_t> (n)];
                const Voice& b = eight[static_cast<std::size_t> (n)];
                // Only active * factor sub-samples are compared; outputs after a voice goes idle
                // are not checked.
                const std::size_t sub = static_cast<std::size_t> (a.chunk.active * scene.factor);
                for (int c = 0; c < 2; ++c)
                    ASSERT_TRUE (sameBits (a.chunk.out[c], b.chunk.out[c], sub * sizeof (float)))
                        << count << " voices, chunk " << chunk << ", voice " << n << ", side " << c;
                // All four filters of each voice are compared on stage state, output, coefficient
                // and lastCutoff. A difference in when the coefficient was recomputed shows up
                // here even if the audio agrees.
                for (int f = 0; f < 4; ++f)
                {
                    const ulka::VoiceFilter &fa = a.filters[f], &fb = b.filters[f];
                    ASSERT_TRUE (sameBits (fa.s, fb.s, sizeof fa.s) && sameBits (&fa.y, &fb.y, sizeof fa.y) &&
                                 sameBits (&fa.g, &fb.g, sizeof fa.g) &&
                                 sameBits (&fa.lastCutoff, &fb.lastCutoff, sizeof fa.lastCutoff))
                        << count << " voices, chunk " << chunk << ", voice " << n << ", filter " << f;
                }
            }
        }
    }
}

// The first three scenes fix the mono pattern and the wiring. The everythingMixed scenes draw both
// per voice and add idle voices and switched-off filters at each factor.
INSTANTIATE_TEST_SUITE_P (Voice, VoiceFilterLanes,
                          ::testing::Values (Scene{"lowPassStereo1x", 1, 0, 0, 0, 0, false, false},
                                             Scene{"mixedModesMono2x", 2, -1, -1, 0, 1, false, false},
                                             Scene{"serialStereo4x", 4, -1, -1, 1, 0, false, false},
                                             Scene{"everythingMixed1x", 1, -1, -1, -1, -1, true, true},
                                             Scene{"everythingMixed2x", 2, -1, -1, -1, -1, true, true},
                                             Scene{"everythingMixed4x", 4, -1, -1, -1, -1, true, true},
                                             Scene{"idleMidChunkMono4x", 4, 2, 3, 0, 1, true, false}),
                          [] (const ::testing::TestParamInfo<Scene>& info) { return std::string (info.param.name); });
} // namespace
