// Random legal sounds (every parameter anywhere in its range, the matrix
// included), random notes, slides, expression and sound changes while notes
// sound, at every factor: the output stays finite and bounded.

#include "VoiceRig.h"

#include "core/ParameterTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

using namespace ulka;
using namespace ulka::test;

namespace
{
void randomSound (std::mt19937& rng, std::vector<float>& values)
{
    values.resize (kNumParameters);
    for (int i = 0; i < kNumParameters; ++i)
    {
        const auto& spec = parameterSpec (i);
        std::uniform_real_distribution<float> d (spec.start, spec.end);
        float v = d (rng);
        if (spec.step >= 1.0f)
            v = std::round (v);
        values[(size_t)i] = v;
    }
}
} // namespace

TEST (VoiceFuzz, RandomSoundsAndLocksStayFiniteAndBounded)
{
    std::mt19937 rng (20261213u);
    std::vector<float> values;
    float peakSeen = 0.0f;
    for (int round = 0; round < 48; ++round)
    {
        const int factor = 1 << (round % 3);
        PoolRig rig (factor, round % 2 == 0 ? 48000.0f : 44100.0f);
        randomSound (rng, values);
        buildVoiceParams (values.data(), 60.0 + round * 3.0, rig.pool->shared);

        std::uniform_int_distribution<int> noteDist (0, 127);
        std::uniform_real_distribution<float> unit (0.0f, 1.0f);
        rig.pool->pitchBend = unit (rng) * 2.0f - 1.0f;
        rig.pool->modWheel = unit (rng);
        rig.pool->pressure = unit (rng);

        for (int event = 0; event < 12; ++event)
        {
            const int kind = event % 4;
            if (kind == 0)
                rig.pool->startVoice (noteDist (rng), unit (rng), 0);
            else if (kind == 1)
            {
                // A sequencer note with a locked sound of its own.
                randomSound (rng, values);
                VoiceParams own;
                buildVoiceParams (values.data(), 120.0, own);
                rig.pool->startVoice (noteDist (rng), unit (rng), 1, &own);
            }
            else if (kind == 2)
            {
                rig.pool->legatoNoteOn (noteDist (rng), unit (rng), unit (rng) * 2.0f);
                // A lock-only step changes the sounding voice's sound.
                randomSound (rng, values);
                rig.pool->setVoiceSound (event % VoicePool::kNumVoices, values.data(), 120.0);
            }
            else
                rig.pool->releaseNote (noteDist (rng), 0);

            const auto out = rig.render (2048);
            for (std::size_t i = 0; i < out.left.size(); ++i)
            {
                ASSERT_TRUE (std::isfinite (out.left[i]) && std::isfinite (out.right[i]))
                    << "round " << round << " event " << event;
                peakSeen = std::max ({peakSeen, std::abs (out.left[i]), std::abs (out.right[i])});
            }
        }
        for (float m : rig.pool->heldEffectMod)
            ASSERT_TRUE (std::isfinite (m));
    }
    // Sixteen voices at full level and drive stay within a sane bound.
    EXPECT_LT (peakSeen, 64.0f);
}
