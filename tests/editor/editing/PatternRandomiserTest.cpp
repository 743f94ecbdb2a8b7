/*
 * Tests the pattern randomiser against a second, hand-written generator and against property
 * checks over many seeds. ReferenceRun replays the draws for one track from a shared juce::Random.
 * DrawsInTheFixedOrder runs it and the randomiser from the same seed: scale first, then root, then
 * each track, and finally one further draw to show both made the same number of draws. The other
 * tests sweep seeds to bound note, velocity, length, condition and lock values. They also check
 * that lock sources come from the parameter tree, that absent parameters lock nothing, that
 * applying a one-track run leaves other tracks alone, and the status texts.
 */
#include <gtest/gtest.h>

#include "core/ParameterIndex.h"
#include "core/ParameterLookup.h"
#include "instrument/UlkaProcessor.h"
#include "editor/editing/PatternRandomiser.h"

#include <cstring>
#include <set>
#include <vector>

using namespace ulka;

namespace
{
// The generator's rules written out draw by draw, one statement per draw, as a
// second reading to hold the randomiser to: same seed, same draws, same tracks.
struct ReferenceRun
{
    // Shared with the caller; every member call advances it, so the order of the statements below
    // is itself under test.
    juce::Random& r;
    // Holds 32 entries in the same order as randomLockParameters(), so a drawn index picks both
    // the entry and its parameter.
    const RandomLockSource& locks;

    // Track 0 draws nothing before its steps: it keeps the default length and octave -1, and its
    // trigs come from the step index alone.
    void track (Track& t, int i, int root, const std::vector<int>& scale)
    {
        // Starts from a default track so that untouched fields and steps match the randomiser's
        // output byte for byte under sameTrack's memcmp.
        t = Track();
        // Nine entries with 16 three times, so nextInt (9) gives 16 with odds of 3 in 9.
        static const int lengths[] = {16, 16, 16, 32, 12, 24, 64, 48, 14};
        int octave = -1;
        double density = 0.0;
        if (i != 0)
        {
            t.length = lengths[r.nextInt (9)];
            // Scale is 1 on nine draws in ten and 2 otherwise.
            t.scale = r.nextInt (10) != 0 ? 1 : 2;
            const float f = r.nextFloat();
            // Tracks 1 to 3 get a trig density in [0.2, 0.65); later tracks get [0.06, 0.36).
            density = i < 4 ? f * 0.45 + 0.2 : f * 0.3 + 0.06;
            // Octave is 0 or 1, shifted to 1 or 2 past track 3, which is the range TrackShapes
            // accepts.
            octave = r.nextInt (2);
            if (i > 3)
                ++octave;
        }
        t.active = 1;

        for (int s = 0; s < t.length; ++s)
        {
            bool trig;
            // The pulse track spends no draw on trigs: steps 0, 4, 8 and 12 of its 16.
            if (i == 0)
                trig = s % 4 == 0;
            else
                trig = r.nextFloat() < density;
            // Other tracks get a second, one-in-three chance on step 0; that draw happens only
            // when the density draw missed.
            if (!trig && i > 0 && s == 0)
                trig = r.nextInt (3) == 0;
            if (!trig)
                continue;

            Step& st = t.steps[s];
            st.noteTrig = 1;
            // For example, root 33, octave 1 and degree 7 give 7 + 12 + 33 = 52.
            const int degree = scale[(size_t)r.nextInt ((int)scale.size())];
            st.notes[0] = (std::int8_t)std::clamp (degree + 12 * octave + root, 0, 127);
            // One non-pulse trig in eight gets a second note, a fifth (+7) or an octave (+12)
            // above, clamped to 127.
            if (i > 0 && r.nextInt (8) == 0)
            {
                const bool fifth = r.nextBool();
                st.notes[1] = (std::int8_t)std::clamp (st.notes[0] + (fifth ? 7 : 12), 0, 127);
            }
            // Velocity 60 to 119.
            st.velocity = (std::uint8_t) (60 + r.nextInt (60));
            // The accent draw is always made: one in three on every fourth step, one in eight
            // elsewhere.
            const int accentDraw = s % 4 == 0 ? r.nextInt (3) : r.nextInt (8);
            st.accent = accentDraw == 0 ? 1 : 0;
            // Step length in [0.4, 1.6).
            st.length = (float)(r.nextFloat() * 1.2 + 0.4);
            if (i > 0)
                st.slide = r.nextInt (12) == 0 ? 1 : 0;
            if (r.nextInt (14) == 0)
                st.microTiming = (std::int8_t) (r.nextInt (13) - 6);
            if (i > 0 && r.nextInt (10) == 0)
            {
                // Half of the chosen steps get a probability of 25 to 84 and the other half get a
                // condition.
                if (r.nextBool())
                {
                    st.probability = (std::uint8_t) (25 + r.nextInt (60));
                }
                else
                {
                    const int b = 2 + r.nextInt (3);
                    const int a = 1 + r.nextInt (b);
                    // Packs a into the high nibble and b into the low one; for example b = 3 and a
                    // = 2 give 2 * 16 + 3 = 35.
                    st.condition = (std::uint8_t) (a * 16 + b);
                }
            }
            if (r.nextInt (16) == 0)
            {
                // Retrig rate 4 to 8, count 2 to 5, velocity step 0 down to -7.
                st.retrigRate = (std::uint8_t) (4 + r.nextInt (5));
                st.retrigCount = (std::uint8_t) (2 + r.nextInt (4));
                st.retrigVelocityStep = (std::int8_t) (-r.nextInt (8));
            }
            if (r.nextInt (4) == 0)
            {
                // One trig in four tries one or two locks; a repeated index may land on the same
                // parameter twice.
                const int count = 1 + r.nextInt (2);
                for (int k = 0; k < count; ++k)
                {
                    const int which = r.nextInt (32);
                    const auto& e = locks.entries[(size_t)which];
                    // An absent entry is skipped after its index was drawn but before any value
                    // draw, which ParametersMissingFromTheTreeDrawNoValue depends on.
                    if (!e.present)
                        continue;
                    const int p = randomLockParameters()[(size_t)which];
                    // Two parameter indices get a wider normalised spread of 0.35; all others get
                    // 0.22.
                    const float spread = (p == 54 || p == 61) ? 0.35f : 0.22f;
                    // The current value is normalised and moved by up to ±spread. Both ends are
                    // clamped to [0, 1], then the value is mapped back and snapped. For example,
                    // 0.9 plus a full +0.22 clamps to 1.0.
                    float v = std::clamp (e.range.convertTo0to1 (e.value), 0.0f, 1.0f);
                    v = std::clamp (v + (2.0f * r.nextFloat() - 1.0f) * spread, 0.0f, 1.0f);
                    st.setLock (p, e.range.snapToLegalValue (e.range.convertFrom0to1 (v)));
                }
            }
        }
    }
};

// Indexed by run.scaleIndex, which is drawn with nextInt (3).
const std::vector<int> scales[] = {{0, 2, 3, 5, 7, 8, 10}, {0, 1, 3, 5, 7, 8, 10}, {0, 3, 5, 7, 10}};
// Drawn with nextInt (7) straight after the scale.
const int roots[] = {33, 35, 36, 38, 40, 41, 43};

// Raw byte comparison, so padding counts too; both sides must start from default-constructed
// tracks.
bool sameTrack (const Track& a, const Track& b)
{
    return std::memcmp (&a, &b, sizeof (Track)) == 0;
}

// Names the first differing part for a failure message. It returns "padding" when the header
// fields and every step match, meaning the bytes differ elsewhere.
std::string firstDifference (const Track& a, const Track& b)
{
    if (a.length != b.length || a.scale != b.scale || a.active != b.active)
        return "length, scale or active flag";
    for (int s = 0; s < kNumSteps; ++s)
        if (std::memcmp (&a.steps[s], &b.steps[s], sizeof (Step)) != 0)
            return "step " + std::to_string (s);
    return "padding";
}
} // namespace

// The reference's nextInt (32) indexes this list, so this fixes which parameter each drawn index
// locks.
TEST (PatternRandomiser, LockParametersInDrawOrder)
{
    const std::vector<std::string> expected{
        "fACutoff",   "fARes",      "fADrive",   "fAEnv",     "fBCutoff", "fBRes",       "fBDrive",
        "blend",      "envFD",      "envAD",     "envAR",     "envMD",    "osc1Shape",   "osc2Shape",
        "osc1Detune", "osc2Detune", "osc1Level", "osc2Level", "subLevel", "noiseLevel",  "osc1Fm",
        "osc2Fm",     "osc1Ratio",  "osc2Ratio", "pan",       "spread",   "sampleStart", "sampleBandwidth",
        "lfo1Rate",   "lfo1Depth",  "lfo2Rate",  "lfo2Depth"};
    std::vector<std::string> ids;
    for (const int p : randomLockParameters())
        ids.push_back (kParameterIds[(size_t)p]);
    EXPECT_EQ (ids, expected);
}

TEST (PatternRandomiser, LockSourceReadsTheTreeValuesAndRanges)
{
    UlkaProcessor p;
    auto* cutoff = p.parameters.getParameter ("fACutoff");
    // A non-default cutoff shows that the first entry's value is read from the tree.
    cutoff->setValueNotifyingHost (cutoff->convertTo0to1 (1500.0f));
    const auto source = readRandomLockSource (p.parameters);
    for (size_t i = 0; i < source.entries.size(); ++i)
    {
        const int index = randomLockParameters()[i];
        EXPECT_TRUE (source.entries[i].present) << index;
        EXPECT_EQ (source.entries[i].value, p.getParameterValue (index)) << index;
    }
    // Allows 1 Hz because the value passes through the normalised conversion.
    EXPECT_NEAR (source.entries[0].value, 1500.0f, 1.0f);
    EXPECT_EQ (source.entries[0].range.end, cutoff->getNormalisableRange().end);
}

// For fixed seeds, the randomiser makes exactly the reference's draws: the same
// tracks come out and both generators stand at the same place afterwards.
TEST (PatternRandomiser, DrawsInTheFixedOrder)
{
    UlkaProcessor p;
    const auto locks = readRandomLockSource (p.parameters);
    struct Case
    {
        juce::int64 seed;
        bool whole;
        int track;
    };
    // Three whole-pattern cases and four single-track cases; track 11 lies outside 0 to 7 and is
    // expected to clamp to 7.
    const Case cases[] = {{1, true, 0},  {42, true, 3}, {20261213, true, 7}, {5, false, 0},
                          {6, false, 4}, {7, false, 2}, {8, false, 11}};
    for (const auto& c : cases)
    {
        juce::Random tested (c.seed), reference (c.seed);
        const auto run = randomiseTracks (tested, c.whole, c.track, locks);

        // The randomiser must draw the scale, then the root, before any track.
        const int scale = reference.nextInt (3);
        const int root = roots[reference.nextInt (7)];
        EXPECT_EQ (run.scaleIndex, scale) << c.seed;
        EXPECT_EQ (run.root, root) << c.seed;
        ReferenceRun ref{reference, locks};
        // A one-track run clamps the requested track into 0 to 7 and reports it in onlyTrack; a
        // whole run reports -1.
        const int first = c.whole ? 0 : std::clamp (c.track, 0, 7);
        const int last = c.whole ? 7 : first;
        EXPECT_EQ (run.onlyTrack, c.whole ? -1 : first);
        for (int i = first; i <= last; ++i)
        {
            auto expected = std::make_unique<Track>();
            ref.track (*expected, i, root, scales[scale]);
            EXPECT_TRUE (sameTrack (run.pattern->tracks[i], *expected))
                << "seed " << c.seed << " track " << i << ": " << firstDifference (run.pattern->tracks[i], *expected);
        }
        // From equal seeds, the next draws agree only if both generators stand at the same place.
        EXPECT_EQ (tested.nextInt(), reference.nextInt()) << "seed " << c.seed << ": a different number of draws";
    }
}

TEST (PatternRandomiser, TrackShapes)
{
    UlkaProcessor p;
    const auto locks = readRandomLockSource (p.parameters);
    std::set<int> lengthsSeen;
    for (juce::int64 seed = 1; seed <= 300; ++seed)
    {
        juce::Random random (seed);
        const auto run = randomiseTracks (random, true, 0, locks);
        const auto& scale = scales[run.scaleIndex];

        // The pulse track must be 16 steps on scale 1, with trigs on every fourth step and none
        // past step 15.
        const auto& pulse = run.pattern->tracks[0];
        ASSERT_EQ (pulse.length, 16);
        ASSERT_EQ (pulse.scale, 1);
        for (int s = 0; s < kNumSteps; ++s)
        {
            const auto& st = pulse.steps[s];
            ASSERT_EQ (st.noteTrig, (s < 16 && s % 4 == 0) ? 1 : 0) << "seed " << seed << " step " << s;
            if (st.noteTrig == 0)
                continue;
            // The pulse track uses octave -1, so its notes are degree + root - 12.
            const int degree = st.notes[0] - (run.root - 12);
            EXPECT_NE (std::find (scale.begin(), scale.end(), degree), scale.end());
            EXPECT_EQ (st.notes[1], -1);
            EXPECT_EQ (st.slide, 0);
            EXPECT_EQ (st.condition, 0);
            EXPECT_EQ (st.probability, 100);
        }

        for (int i = 1; i < kNumTracks; ++i)
        {
            const auto& t = run.pattern->tracks[i];
            lengthsSeen.insert (t.length);
            // Steps past the track length must equal a default step; step 127 of the pulse track,
            // never triggered, serves as that sample.
            for (int s = t.length; s < kNumSteps; ++s)
                ASSERT_EQ (std::memcmp (&t.steps[s], &pulse.steps[127], sizeof (Step)), 0);
            for (int s = 0; s < t.length; ++s)
            {
                const auto& st = t.steps[s];
                if (st.noteTrig == 0)
                    continue;
                // Whole octaves above the root; any note below the root counts as -1 and fails.
                const int octave = (st.notes[0] - run.root) >= 0 ? (st.notes[0] - run.root) / 12 : -1;
                EXPECT_TRUE (i > 3 ? (octave == 1 || octave == 2) : (octave == 0 || octave == 1))
                    << "seed " << seed << " track " << i << " note " << (int)st.notes[0];
                EXPECT_TRUE (st.velocity >= 60 && st.velocity <= 119);
                EXPECT_TRUE (st.length >= 0.4f && st.length < 1.6f);
                EXPECT_TRUE (st.microTiming >= -6 && st.microTiming <= 6);
                // Unpacks the condition as the generator packed it: b in the low nibble, a in the
                // high one.
                const int b = st.condition & 15, a = st.condition >> 4;
                EXPECT_TRUE (st.condition == 0 || (b >= 2 && b <= 4 && a >= 1 && a <= b));
                EXPECT_TRUE (st.probability == 100 || (st.probability >= 25 && st.probability <= 84));
                EXPECT_TRUE (st.lockCount >= 0 && st.lockCount <= 2);
            }
        }
    }
    // Over 300 seeds every entry of the length table appears.
    EXPECT_EQ (lengthsSeen, (std::set<int>{12, 14, 16, 24, 32, 48, 64}));
}

TEST (PatternRandomiser, LocksStayNearTheCurrentValueAndInsideTheRange)
{
    UlkaProcessor p;
    const auto locks = readRandomLockSource (p.parameters);
    int locksSeen = 0;
    for (juce::int64 seed = 1; seed <= 200; ++seed)
    {
        juce::Random random (seed);
        const auto run = randomiseTracks (random, true, 0, locks);
        for (const auto& track : run.pattern->tracks)
            for (const auto& st : track.steps)
                for (int k = 0; k < st.validLockCount(); ++k)
                {
                    const int param = st.lockParam[k];
                    // Finds the entry for the locked parameter, falling back to entry 0.
                    const auto* entry = &locks.entries[0];
                    for (size_t e = 0; e < locks.entries.size(); ++e)
                        if (randomLockParameters()[e] == param)
                            entry = &locks.entries[e];
                    const auto& range = entry->range;
                    const float value = st.lockValue[k];
                    ASSERT_GE (value, range.start) << kParameterIds[(size_t)param];
                    ASSERT_LE (value, range.end) << kParameterIds[(size_t)param];
                    const float moved = std::abs (range.convertTo0to1 (value) - range.convertTo0to1 (entry->value));
                    const bool wide = param == param::fACutoff || param == param::fBCutoff;
                    // One snapping interval in normalised units, since snapToLegalValue can move
                    // the value that far past the spread.
                    const float interval = range.interval > 0.0f ? range.interval / (range.end - range.start) : 0.0f;
                    // The cutoffs get the wider 0.35 bound; everything else gets 0.22, plus
                    // snapping and a small float tolerance.
                    EXPECT_LE (moved, (wide ? 0.35f : 0.22f) + interval + 1.0e-4f) << kParameterIds[(size_t)param];
                    ++locksSeen;
                }
    }
    EXPECT_GT (locksSeen, 100);
}

TEST (PatternRandomiser, ParametersMissingFromTheTreeDrawNoValue)
{
    RandomLockSource none; // no parameter present
    UlkaProcessor p;
    const auto all = readRandomLockSource (p.parameters);
    juce::Random a (99), b (99);
    const auto without = randomiseTracks (a, true, 0, none);
    const auto with = randomiseTracks (b, true, 0, all);
    int lockedSteps = 0;
    for (const auto& track : without.pattern->tracks)
        for (const auto& st : track.steps)
            lockedSteps += st.lockCount;
    EXPECT_EQ (lockedSteps, 0);
    // Skipped value draws leave the two generators at different places.
    EXPECT_NE (a.nextInt(), b.nextInt()); // the missing parameters skipped their value draws
}

TEST (PatternRandomiser, ApplyingOneTrackLeavesTheOthers)
{
    UlkaProcessor p;
    const auto locks = readRandomLockSource (p.parameters);
    Pattern working;
    // Marks tracks 1 and 2. Length 77 is not in the length table, so any randomised track 2 must
    // differ from it.
    working.tracks[1].steps[0].noteTrig = 1;
    working.tracks[2].length = 77;
    juce::Random random (3);
    const auto run = randomiseTracks (random, false, 2, locks);
    run.applyTo (working);
    EXPECT_EQ (working.tracks[1].steps[0].noteTrig, 1);
    EXPECT_TRUE (sameTrack (working.tracks[2], run.pattern->tracks[2]));
    EXPECT_NE (working.tracks[2].length, 77);
}

TEST (PatternRandomiser, StatusTexts)
{
    // The track index is shown one-based; in the whole-pattern text it is not used.
    EXPECT_EQ (randomStatusText (true, 3), "random: the whole pattern, FUNC for one track");
    EXPECT_EQ (randomStatusText (false, 3), "random: track 4");
}
