/*
 * Feeds the same signals to two separate VoiceFilters and to an interleaved pair run through
 * processPair, for modes 0 to 3. The two outputs must be exactly equal at every sample.
 */
#include "engine/voice/VoiceFilter.h"

#include <gtest/gtest.h>

#include <cmath>

// The interleaved pair gives each channel exactly what a filter of its own gives.
TEST (VoiceFilterPair, MatchesTwoSingleFiltersBitForBit)
{
    for (int mode = 0; mode < 4; ++mode)
    {
        ulka::VoiceFilter single[2], pair[2];
        for (auto* f : {&single[0], &single[1], &pair[0], &pair[1]})
        {
            f->sampleRate = 96000.0f;
            f->reset();
        }
        float cutoff = 200.0f;
        // The cutoff climbs by 0.3 % per sample for 250 samples, then falls for 250, so
        // coefficients keep changing while resonance drifts on a slow sine.
        for (int i = 0; i < 20000; ++i)
        {
            cutoff = i % 500 < 250 ? cutoff * 1.003f : cutoff / 1.003f;
            const float res = 0.5f + 0.5f * std::sin (i * 0.001f);
            const float l = std::sin (i * 0.05f) * 2.0f;
            const float r = (i % 97 < 48 ? 1.0f : -1.0f) * 0.7f;
            const float a = single[0].process (l, cutoff, res, mode);
            const float b = single[1].process (r, cutoff, res, mode);
            float pl = 0.0f, pr = 0.0f;
            ulka::VoiceFilter::processPair (pair[0], pair[1], l, r, cutoff, res, mode, pl, pr);
            ASSERT_EQ (a, pl) << mode << " " << i;
            ASSERT_EQ (b, pr) << mode << " " << i;
        }
    }
}
