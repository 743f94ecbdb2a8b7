/*
 * Exercises SamplerPart, the sample player behind a voice, together with its helpers
 * interpolateCubic and Butterworth6. Most tests start a part on a zone through startOn. They then
 * call render once per output frame at 192 kHz, passing a source step and a band-limit frequency,
 * until playing turns false. The cases cover start conditions, one-shot ends, forward and
 * ping-pong loops, equal-power loop crossfades, 12-bit output steps, band-limiting of each
 * channel, and the pitch and gain a part takes from its zone.
 */
#include "engine/sampler/SamplerPart.h"

#include "engine/sampler/CubicInterpolation.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr float kRate = 192000.0f;     // 4x oversampling at 48 kHz
// 0.49 of 192000 is 94080 Hz, far above any tone these tests feed in.
constexpr float kOpen = 0.49f * kRate; // band-limit as open as it goes

// Builds a mono sample, or a stereo one when right is non-empty, flagged as loaded.
std::shared_ptr<ulka::LoadedSample> makeSample (std::vector<float> left, std::vector<float> right = {})
{
    auto sample = std::make_shared<ulka::LoadedSample>();
    sample->channels.push_back (std::move (left));
    if (!right.empty())
        sample->channels.push_back (std::move (right));
    sample->loaded = true;
    return sample;
}

// Values i / frames rise from 0 to just under 1, so the output shows which way playback moves.
std::vector<float> ramp (int frames)
{
    std::vector<float> v ((std::size_t)frames);
    for (int i = 0; i < frames; ++i)
        v[(std::size_t)i] = (float)i / (float)frames;
    return v;
}

// A sine with period frames per cycle. The period need not be a whole number, so a loop can cut a
// cycle anywhere.
std::vector<float> sine (int frames, double period, float amplitude = 0.5f)
{
    std::vector<float> v ((std::size_t)frames);
    for (int i = 0; i < frames; ++i)
        v[(std::size_t)i] = amplitude * (float)std::sin (2.0 * 3.14159265358979323846 * i / period);
    return v;
}

// Starts a part on the zone (the sample set on it) at the given start fraction.
bool startOn (ulka::SamplerPart& part, const ulka::SampleZone& zone, float sampleStart = 0.0f)
{
    // Resets the part before copying the zone in, so a part can be reused. begin then reports
    // whether the zone can play.
    part.reset();
    part.zone = zone;
    return part.begin (sampleStart);
}

// Renders until the part stops or `limit` calls, returning the left channel.
std::vector<float> renderAll (ulka::SamplerPart& part, float step, int limit, float bandwidth = kOpen,
                              std::vector<float>* right = nullptr)
{
    std::vector<float> out;
    // Ends as soon as playing goes false, so the returned length is the number of frames the part
    // produced.
    for (int i = 0; i < limit && part.playing; ++i)
    {
        float l = 0.0f, r = 0.0f;
        part.render (step, bandwidth, kRate, l, r);
        out.push_back (l);
        if (right != nullptr)
            right->push_back (r);
    }
    return out;
}

// Returns the largest absolute difference between neighbouring values in [from, to), starting at
// index 1 at the earliest and stopping at the vector's end. A click shows up as a large jump.
float largestJump (const std::vector<float>& v, std::size_t from, std::size_t to)
{
    float jump = 0.0f;
    for (std::size_t i = std::max<std::size_t> (from, 1); i < std::min (to, v.size()); ++i)
        jump = std::max (jump, std::abs (v[i] - v[i - 1]));
    return jump;
}

class FixedZone : public ulka::ZoneSource
{
public:
    // Answers every lookup with its single stored zone, copying it out only when note and velocity
    // match.
    bool findZone (int note, int velocity, ulka::SampleZone& out) override
    {
        if (!zone.matches (note, velocity))
            return false;
        out = zone;
        return true;
    }
    ulka::SampleZone zone;
};

TEST (InterpolateCubic, HitsTheFramesAndFollowsACubicExactly)
{
    std::vector<float> cubic (16);
    // Values between frames must match this cubic to 1e-4, so interpolateCubic has to reproduce a
    // cubic exactly, not just pass through the frames.
    const auto f = [] (double x) { return 0.01 * x * x * x - 0.1 * x * x + 0.3 * x - 0.5; };
    for (int i = 0; i < 16; ++i)
        cubic[(std::size_t)i] = (float)f (i);
    for (const double x : {3.0, 4.25, 7.5, 10.875})
        EXPECT_NEAR (ulka::interpolateCubic (cubic.data(), 16, x), f (x), 1e-4) << x;
    // Past the ends the edge frames repeat.
    EXPECT_FLOAT_EQ (ulka::interpolateCubic (cubic.data(), 16, 15.0), cubic[15]);
    EXPECT_FLOAT_EQ (ulka::interpolateCubic (cubic.data(), 16, 40.0), cubic[15]);
    EXPECT_FLOAT_EQ (ulka::interpolateCubic (cubic.data(), 16, -3.0), cubic[0]);
    // A null buffer or a zero length yields silence instead of a read.
    EXPECT_EQ (ulka::interpolateCubic (nullptr, 16, 2.0), 0.0f);
    EXPECT_EQ (ulka::interpolateCubic (cubic.data(), 0, 2.0), 0.0f);
}

TEST (Butterworth6, PassesThroughUntilDesignedAndIsThreeDecibelsDownAtTheCutoff)
{
    ulka::Butterworth6 filter;
    // Until design is called, the filter passes its input through unchanged.
    EXPECT_EQ (filter.process (0.75f), 0.75f);

    const float rate = 48000.0f;
    for (const float cutoff : {500.0f, 4000.0f})
    {
        const struct
        {
            float hz;
            double gain;
            double tolerance;
        } cases[] = {{cutoff * 0.25f, 1.0, 0.01}, {cutoff, std::sqrt (0.5), 0.01}, {cutoff * 4.0f, 0.0, 0.001}};
        for (const auto& c : cases)
        {
            ulka::Butterworth6 lp;
            lp.design (cutoff, rate);
            std::vector<float> out (48000);
            for (int i = 0; i < 48000; ++i)
                out[(std::size_t)i] = lp.process ((float)std::sin (2.0 * 3.14159265358979323846 * c.hz * i / rate));
            // Only the second half-second is measured, once the filter's start-up has passed.
            EXPECT_NEAR (ulka::test::toneMagnitude (out.data() + 24000, 24000, c.hz, rate), c.gain, c.tolerance)
                << cutoff << " at " << c.hz;
        }
    }
}

TEST (SamplerPart, StartsOnlyOnADecodedSampleWithFrames)
{
    ulka::SamplerPart part;
    ulka::SampleZone zone;
    EXPECT_FALSE (startOn (part, zone)); // no sample
    zone.sample = makeSample ({});
    EXPECT_FALSE (startOn (part, zone)); // no frames
    zone.sample = makeSample (ramp (100));
    zone.sample->loaded = false;
    EXPECT_FALSE (startOn (part, zone)); // failed decode
    zone.sample->loaded = true;
    EXPECT_TRUE (startOn (part, zone));

    // Both outputs start at 1, so the check proves that render wrote zeros after the reset.
    float l = 1.0f, r = 1.0f;
    part.reset();
    part.render (1.0f, kOpen, kRate, l, r);
    EXPECT_EQ (l, 0.0f);
    EXPECT_EQ (r, 0.0f);
}

TEST (SamplerPart, StartLooksTheZoneUpAndKeepsItsOwnCopy)
{
    FixedZone source;
    source.zone.loNote = source.zone.hiNote = 36;
    source.zone.file = "/s/kick.wav";
    source.zone.sample = makeSample (ramp (1000));
    ulka::SamplerPart part;

    // Refuses to start with no source, or for a note outside the zone's 36..36 range.
    EXPECT_FALSE (part.start (nullptr, 36, 100, 0.0f));
    EXPECT_FALSE (part.start (&source, 37, 100, 0.0f));
    ASSERT_TRUE (part.start (&source, 36, 100, 0.0f));
    EXPECT_EQ (part.zone.file, "/s/kick.wav");

    // The zone list may change; the playing note keeps its sample.
    const auto* data = source.zone.sample.get();
    source.zone.sample.reset();
    // The part holds its own pointer to the decoded sample. Dropping the zone's pointer therefore
    // leaves all 1000 frames playable.
    EXPECT_EQ (part.sample.get(), data);
    EXPECT_EQ (renderAll (part, 1.0f, 5000).size(), 1000u);
}

TEST (SamplerPart, OneShotsEndAtTheEndOfTheZoneOrTheSample)
{
    const struct
    {
        int64_t start, end;
        float sampleStart;
        std::size_t calls;
    } cases[] = {
        {0, -1, 0.0f, 1000},   // end -1: to the last frame
        {0, 5000, 0.0f, 1000}, // end past the sample: to its end
        {200, 600, 0.0f, 400}, // start to end
        {200, 600, 0.5f, 200}, // half-way between start and end
        {-10, 100, 0.0f, 100}, // a negative start is the first frame
        {600, 200, 0.0f, 0},   // start past the end: nothing to play
        {0, -1, 1.0f, 0},      // starting at the very end: nothing
    };
    for (const auto& c : cases)
    {
        ulka::SampleZone zone;
        zone.sample = makeSample (ramp (1000));
        zone.start = c.start;
        zone.end = c.end;
        ulka::SamplerPart part;
        // Playback begins at start + sampleStart * (end - start), with start clamped up to 0 and
        // end clamped to the sample. For example, 200..600 at 0.5 begins at 400 and renders 200
        // frames.
        startOn (part, zone, c.sampleStart);
        EXPECT_EQ (renderAll (part, 1.0f, 5000).size(), c.calls) << c.start << ".." << c.end;
        EXPECT_FALSE (part.playing);
    }

    // Reading at half speed takes twice the calls and never runs backwards.
    ulka::SampleZone zone;
    zone.sample = makeSample (ramp (1000));
    ulka::SamplerPart part;
    startOn (part, zone);
    const auto slow = renderAll (part, 0.5f, 5000);
    EXPECT_EQ (slow.size(), 2000u);
    // The first 100 frames are left out of the check. From there on, each output is at least the
    // one before it.
    for (std::size_t i = 100; i < slow.size(); ++i)
        EXPECT_GE (slow[i], slow[i - 1]) << i;
}

TEST (SamplerPart, LoopsThatDoNotFitPlayAsOneShots)
{
    // A loop end past the 1000-frame sample, an empty loop and a reversed loop all fail loopPlays.
    // In each case the part runs straight through and stops after 1000 frames.
    for (const auto& [loopStart, loopEnd] : {std::pair<int64_t, int64_t>{500, 1500}, {500, 500}, {600, 400}})
    {
        ulka::SampleZone zone;
        zone.sample = makeSample (ramp (1000));
        zone.loop = ulka::SampleZone::loopForward;
        zone.loopStart = loopStart;
        zone.loopEnd = loopEnd;
        ulka::SamplerPart part;
        startOn (part, zone);
        EXPECT_EQ (renderAll (part, 1.0f, 5000).size(), 1000u) << loopStart << ".." << loopEnd;
    }
}

TEST (SamplerPart, LoopPositionsStayInsideTheLoopWhateverTheStep)
{
    for (const int mode : {1, 2, 7})
        for (const float step : {1.0f, 0.37f, 999.0f, 1000.0f, 2500.0f, 3333.3f})
        {
            ulka::SampleZone zone;
            zone.sample = makeSample (ramp (3000));
            zone.loop = mode;
            zone.loopStart = 1000;
            zone.loopEnd = 2000;
            zone.start = 2500; // beyond the loop: it comes in at once
            ulka::SamplerPart part;
            startOn (part, zone);
            float l, r;
            // This first call goes unchecked. Every call after it must leave the position within
            // 1000..2000, even with steps far larger than the 1000-frame loop.
            part.render (step, kOpen, kRate, l, r);
            for (int i = 0; i < 2000; ++i)
            {
                part.render (step, kOpen, kRate, l, r);
                ASSERT_TRUE (part.playing);
                ASSERT_GE (part.position, 1000.0) << mode << " step " << step;
                ASSERT_LE (part.position, 2000.0) << mode << " step " << step;
            }
        }
}

TEST (SamplerPart, ForwardLoopsPlayTheLeadInThenRepeat)
{
    ulka::SampleZone zone;
    zone.sample = makeSample (ramp (3000));
    zone.loop = ulka::SampleZone::loopForward;
    zone.loopStart = 1000;
    zone.loopEnd = 2000;
    zone.end = 1200; // not checked inside a loop
    ulka::SamplerPart part;
    startOn (part, zone);

    std::vector<double> positions;
    float l, r;
    for (int i = 0; i < 4000; ++i)
    {
        positions.push_back (part.position);
        part.render (1.0f, kOpen, kRate, l, r);
    }
    // Each position is recorded before its render call. Frame 1999 is reached, the next call wraps
    // to loopStart 1000, and one loop length later, at call 3000, the position is back at 1000.
    EXPECT_EQ (positions[999], 999.0);
    EXPECT_EQ (positions[1999], 1999.0);
    EXPECT_EQ (positions[2000], 1000.0);
    EXPECT_EQ (positions[3000], 1000.0);
    EXPECT_TRUE (part.playing);
}

TEST (SamplerPart, PingPongLoopsTurnAtBothEndsAfterTheLeadIn)
{
    ulka::SampleZone zone;
    zone.sample = makeSample (ramp (3000));
    zone.loop = ulka::SampleZone::loopPingPong;
    zone.loopStart = 1000;
    zone.loopEnd = 2000;
    ulka::SamplerPart part;
    startOn (part, zone);

    std::vector<double> positions;
    float l, r;
    for (int i = 0; i < 5000; ++i)
    {
        positions.push_back (part.position);
        part.render (1.0f, kOpen, kRate, l, r);
    }
    EXPECT_EQ (positions[500], 500.0); // the lead-in plays forward
    EXPECT_EQ (positions[1999], 1999.0);
    EXPECT_EQ (positions[2000], 2000.0); // turned at the end
    EXPECT_EQ (positions[2001], 1999.0);
    EXPECT_EQ (positions[3000], 1000.0); // turned at the start
    EXPECT_EQ (positions[3001], 1001.0);
    EXPECT_EQ (positions[4000], 2000.0);
}

TEST (SamplerPart, TheCrossfadeIsLimitedToHalfTheLoop)
{
    // Loop content 0.5, the frames before it -0.5: the fade shows where the
    // output leaves 0.5.
    std::vector<float> data (3000, 0.5f);
    std::fill (data.begin(), data.begin() + 1000, -0.5f);
    ulka::SampleZone zone;
    zone.sample = makeSample (data);
    zone.loop = ulka::SampleZone::loopForward;
    zone.loopStart = 1000;
    zone.loopEnd = 2000;
    zone.crossfade = 4000;
    zone.start = 1000;
    ulka::SamplerPart part;
    startOn (part, zone);
    // A crossfade of 4000 is more than the loop holds. The checks below expect it cut to 500, half
    // the 1000-frame loop.
    const auto out = renderAll (part, 1.0f, 1000);

    // Until 500 frames into the loop, only loop content sounds.
    EXPECT_NEAR (out[400], 0.5f, 0.002f);
    EXPECT_NEAR (out[490], 0.5f, 0.002f);
    EXPECT_LT (out[520], 0.499f); // fading from 500 frames before the end
    // Equal power: half-way both are at sqrt(1/2).
    EXPECT_NEAR (out[750], 0.5f * std::sqrt (0.5f) - 0.5f * std::sqrt (0.5f), 0.002f);
    // At 490 of the 500 fade frames the loop content is at sqrt(0.02), and the -0.5 frames from
    // before the loop are at sqrt(0.98).
    EXPECT_NEAR (out[990], -0.5f * std::sqrt (0.98f) + 0.5f * std::sqrt (0.02f), 0.02f);
}

TEST (SamplerPart, TheCrossfadeSmoothsTheWrapAndKeepsASeamlessLoopSeamless)
{
    // 440 frames per cycle: a loop of 1000 frames wraps mid-cycle (a click),
    // one of 880 frames wraps cleanly.
    const struct
    {
        int64_t loopEnd;
        int32_t crossfade;
        float maxJump;
    } cases[] = {
        {2000, 0, 0.1f}, // the click is there without a fade
        {2000, 300, 0.05f},
        {1880, 0, 0.01f},
        {1880, 300, 0.05f}, // equal-power curves start and end steeply
    };
    for (const auto& c : cases)
    {
        ulka::SampleZone zone;
        zone.sample = makeSample (sine (3000, 440.0));
        zone.loop = ulka::SampleZone::loopForward;
        zone.loopStart = 1000;
        zone.loopEnd = c.loopEnd;
        zone.crossfade = c.crossfade;
        ulka::SamplerPart part;
        startOn (part, zone);
        const auto out = renderAll (part, 1.0f, 6000);
        // Measuring from output 1100 leaves out the start. With step 1 and a lead-in from frame 0,
        // the first wrap falls at output 2000.
        const float jump = largestJump (out, 1100, out.size());
        // Only the unfaded 1000-frame loop must exceed its limit. Every other case must stay below
        // its limit.
        if (c.crossfade == 0 && c.loopEnd == 2000)
        {
            EXPECT_GT (jump, c.maxJump);
        }
        else
        {
            EXPECT_LT (jump, c.maxJump) << c.loopEnd << " fade " << c.crossfade;
        }
    }
}

TEST (SamplerPart, TheCrossfadeNeedsFramesBeforeTheLoop)
{
    // A loop from frame 0 has nothing to fade from: it plays unfaded.
    std::vector<float> data (2000, 0.5f);
    ulka::SampleZone zone;
    zone.sample = makeSample (data);
    zone.loop = ulka::SampleZone::loopForward;
    zone.loopStart = 0;
    zone.loopEnd = 1000;
    zone.crossfade = 200;
    ulka::SamplerPart part;
    startOn (part, zone);
    const auto out = renderAll (part, 1.0f, 3000);
    for (std::size_t i = 100; i < out.size(); ++i)
        ASSERT_NEAR (out[i], 0.5f, 0.002f) << i;
}

TEST (SamplerPart, OutputComesInTwelveBitSteps)
{
    ulka::SampleZone zone;
    zone.sample = makeSample (sine (20000, 97.3, 1.0f));
    ulka::SamplerPart part;
    startOn (part, zone);
    std::vector<float> right;
    const auto out = renderAll (part, 1.0f, 20000, kOpen, &right);
    float largest = 0.0f;
    for (const float v : out)
    {
        // Multiplying by 2047 turns each output into a count of 12-bit steps, and a whole count
        // means the value sits on the step grid.
        const float steps = v * 2047.0f;
        ASSERT_NEAR (steps, std::round (steps), 1e-3f);
        largest = std::max (largest, std::abs (v));
    }
    EXPECT_FLOAT_EQ (largest, 1.0f); // full scale clamps to the top step
    EXPECT_EQ (out, right);          // a mono sample plays the same on both sides

    // Below half a step is silence.
    zone.sample = makeSample (std::vector<float> (1000, 0.4f / 2047.0f));
    startOn (part, zone);
    const auto quiet = renderAll (part, 1.0f, 1000);
    // A level of 0.4 of a step rounds to zero once the first 100 frames have passed.
    EXPECT_EQ (*std::max_element (quiet.begin() + 100, quiet.end()), 0.0f);
}

TEST (SamplerPart, BandLimitsEachChannelAtTheBandwidth)
{
    // 48 kHz source read at step 0.25: at 192 kHz the tone keeps its pitch.
    const double period = 48000.0 / 1000.0; // 1 kHz
    ulka::SampleZone zone;
    // The left channel carries 1 kHz and the right 8 kHz, both at amplitude 0.5, so each channel's
    // level shows its own filtering.
    zone.sample = makeSample (sine (48000, period), sine (48000, 48000.0 / 8000.0)); // right: 8 kHz
    // At 19.2 kHz both tones pass. At 1.5 kHz the 1 kHz tone still passes, but 8 kHz lies about
    // 2.4 octaves above the band-limit.
    for (const float bandwidth : {19200.0f, 1500.0f})
    {
        ulka::SamplerPart part;
        startOn (part, zone);
        std::vector<float> right;
        const auto left = renderAll (part, 0.25f, 96000, bandwidth, &right);
        // Measures the second block of 48000 outputs, a quarter-second at 192 kHz, after the
        // filter has settled.
        const double l = ulka::test::toneMagnitude (left.data() + 48000, 48000, 1000.0, kRate);
        const double r = ulka::test::toneMagnitude (right.data() + 48000, 48000, 8000.0, kRate);
        EXPECT_NEAR (l, 0.5, 0.01) << bandwidth;
        if (bandwidth > 8000.0f)
        {
            EXPECT_NEAR (r, 0.5, 0.03);
        }
        else
        {
            EXPECT_LT (r, 0.001); // 36 dB per octave, under half a 12-bit step
        }
    }
}

TEST (SamplerPart, TheVoiceGetsPitchAndLevelFromTheZone)
{
    ulka::SamplerPart part;
    part.zone.sample = makeSample (ramp (100));
    part.zone.sample->sampleRate = 44100.0;
    part.zone.root = 69;
    part.zone.gain = -6.0f;
    ASSERT_TRUE (part.begin (0.0f));
    // Root note 69 with no tuning gives 440 Hz. A tune of 1200 cents below raises it one octave to
    // 880 Hz.
    EXPECT_FLOAT_EQ (part.rootFrequency(), 440.0f);
    // -6 dB as a linear gain is 10^(-6/20), about 0.5012.
    EXPECT_NEAR (part.zoneGain(), 0.5012f, 1e-4f);
    // An octave up at 4x oversampling of 48 kHz.
    EXPECT_FLOAT_EQ (part.sourceStep (880.0f, true, 4, 48000.0f), 44100.0f / 192000.0f * 2.0f);
    // With the flag false, the requested 880 Hz is not applied, and the step stays at the sample's
    // rate over 4 x 48000.
    EXPECT_FLOAT_EQ (part.sourceStep (880.0f, false, 4, 48000.0f), 44100.0f / 192000.0f);
    part.zone.tune = 1200.0f;
    EXPECT_FLOAT_EQ (part.rootFrequency(), 880.0f);
}
} // namespace
