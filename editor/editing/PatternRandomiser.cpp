/*
 * Generates random tracks from a juce::Random. randomiseTracks draws the scale and root, then
 * fills each requested track through randomiseTrack. That function places trigs by density and
 * hands each trig to randomiseStep, which sets its note, velocity, timing, conditions, retrigs and
 * sometimes parameter locks through drawLocks. Locks start from the RandomLockSource that
 * readRandomLockSource fills from the parameter tree. The result sits in a separate Pattern, which
 * applyTo copies over the working pattern.
 */
#include "editor/editing/PatternRandomiser.h"

#include "editor/editing/StepEdits.h"

#include "core/ParameterIndex.h"
#include "core/ParameterTable.h"

namespace ulka
{
namespace
{
constexpr int kMinorScale[] = {0, 2, 3, 5, 7, 8, 10};
constexpr int kPhrygianScale[] = {0, 1, 3, 5, 7, 8, 10};
constexpr int kPentatonicScale[] = {0, 3, 5, 7, 10};
constexpr int kRoots[] = {33, 35, 36, 38, 40, 41, 43};
constexpr int kTrackLengths[] = {16, 16, 16, 32, 12, 24, 64, 48, 14};

void drawLocks (juce::Random& random, Step& step, const RandomLockSource& locks)
{
    // One or two draws; the same parameter may come up twice.
    const int count = 1 + random.nextInt (2);
    for (int i = 0; i < count; ++i)
    {
        const int which = random.nextInt (kNumRandomLockParameters);
        const int p = randomLockParameters()[(size_t)which];
        const auto& entry = locks.entries[(size_t)which];
        // An absent parameter has still used up its draw, so the sequence of draws does not depend
        // on which parameters exist.
        if (!entry.present)
            continue;

        const float spread = (p == param::fACutoff || p == param::fBCutoff) ? 0.35f : 0.22f;
        float v = juce::jlimit (0.0f, 1.0f, entry.range.convertTo0to1 (entry.value));
        // The jitter is uniform within plus or minus spread in normalised units. At 0.5 with a
        // draw of 0.9 and spread 0.22, v becomes 0.676 before it is clamped and snapped back in
        // the parameter's range.
        v = v + (2.0f * random.nextFloat() - 1.0f) * spread;
        v = juce::jlimit (0.0f, 1.0f, v);
        step.setLock (p, entry.range.snapToLegalValue (entry.range.convertFrom0to1 (v)));
    }
}

void randomiseStep (juce::Random& random, Step& step, int s, int trackIndex, int root, int octave,
                    const RandomScale& scale, const RandomLockSource& locks)
{
    const bool first = trackIndex == 0;
    step.noteTrig = 1;
    // octave is -1 on the first track.
    step.notes[0] = (std::int8_t)clampNote (scale.offsets[random.nextInt (scale.size)] + 12 * octave + root);

    // The && skips this draw on the first track, so track 0 uses fewer draws per step.
    if (!first && random.nextInt (8) == 0)
    {
        const int interval = random.nextBool() ? 7 : 12;
        step.notes[1] = (std::int8_t)clampNote (step.notes[0] + interval);
    }

    // Velocity lands in 60..119.
    step.velocity = (std::uint8_t) (60 + random.nextInt (60));

    // Steps on a multiple of four get an accent one time in three; other steps get one time in
    // eight.
    if (s % 4 == 0)
        step.accent = random.nextInt (3) == 0 ? 1 : 0;
    else
        step.accent = random.nextInt (8) == 0 ? 1 : 0;

    // Length lands in 0.4 up to 1.6.
    step.length = (float)(random.nextFloat() * 1.2 + 0.4);

    if (!first)
        step.slide = random.nextInt (12) == 0 ? 1 : 0;

    if (random.nextInt (14) == 0)
        step.microTiming = (std::int8_t) (random.nextInt (13) - 6);

    if (!first && random.nextInt (10) == 0)
    {
        if (!random.nextBool())
        {
            // b is 2..4 and a is 1..b, packed with a in the upper four bits and b in the lower
            // four: a = 2, b = 3 gives 35.
            const int b = 2 + random.nextInt (3);
            const int a = 1 + random.nextInt (b);
            step.condition = (std::uint8_t) (a * 16 + b);
        }
        else
        {
            step.probability = (std::uint8_t) (25 + random.nextInt (60));
        }
    }

    if (random.nextInt (16) == 0)
    {
        // Rate 4..8, count 2..5, and a velocity step from 0 down to -7.
        step.retrigRate = (std::uint8_t) (4 + random.nextInt (5));
        step.retrigCount = (std::uint8_t) (2 + random.nextInt (4));
        step.retrigVelocityStep = (std::int8_t)-random.nextInt (8);
    }

    if (random.nextInt (4) == 0)
        drawLocks (random, step, locks);
}
} // namespace

const std::array<int, kNumRandomLockParameters>& randomLockParameters()
{
    static const std::array<int, kNumRandomLockParameters> list{
        param::fACutoff,   param::fARes,       param::fADrive,         param::fAEnv,     param::fBCutoff,
        param::fBRes,      param::fBDrive,     param::blend,           param::envFD,     param::envAD,
        param::envAR,      param::envMD,       param::osc1Shape,       param::osc2Shape, param::osc1Detune,
        param::osc2Detune, param::osc1Level,   param::osc2Level,       param::subLevel,  param::noiseLevel,
        param::osc1Fm,     param::osc2Fm,      param::osc1Ratio,       param::osc2Ratio, param::pan,
        param::spread,     param::sampleStart, param::sampleBandwidth, param::lfo1Rate,  param::lfo1Depth,
        param::lfo2Rate,   param::lfo2Depth};
    return list;
}

RandomLockSource readRandomLockSource (juce::AudioProcessorValueTreeState& tree)
{
    RandomLockSource source;
    for (size_t i = 0; i < source.entries.size(); ++i)
    {
        // Entry i belongs to the i-th parameter of randomLockParameters().
        const auto& id = kParameterIds[(size_t)randomLockParameters()[i]];
        auto* parameter = tree.getParameter (id);
        auto* raw = tree.getRawParameterValue (id);
        // A parameter missing from the tree leaves its entry absent, and drawLocks then skips it.
        if (parameter == nullptr || raw == nullptr)
            continue;
        auto& entry = source.entries[i];
        entry.present = true;
        entry.range = parameter->getNormalisableRange();
        entry.value = raw->load();
    }
    return source;
}

RandomScale randomScale (int index) noexcept
{
    switch (index)
    {
    case 1:
        return {kPhrygianScale, (int)std::size (kPhrygianScale)};
    case 2:
        return {kPentatonicScale, (int)std::size (kPentatonicScale)};
    // Any index other than 1 or 2 gives kMinorScale.
    default:
        return {kMinorScale, (int)std::size (kMinorScale)};
    }
}

void randomiseTrack (juce::Random& random, Track& out, int trackIndex, int root, const RandomScale& scale,
                     const RandomLockSource& locks)
{
    // Every step is reset first, so steps past the new length also end up empty.
    for (auto& step : out.steps)
        step = Step();

    const bool first = trackIndex == 0;
    if (first)
    {
        out.length = 16;
        out.scale = 1;
    }
    else
    {
        out.length = kTrackLengths[random.nextInt ((int)std::size (kTrackLengths))];
        out.scale = random.nextInt (10) != 0 ? 1 : 2;
    }
    out.active = 1;
    const int n = out.clampedLength();

    int octave = -1;
    double density = 0.0;
    if (!first)
    {
        const float f = random.nextFloat();
        // Tracks 1..3 get a density of 0.2 to 0.65, and later tracks get 0.06 to 0.36.
        density = trackIndex < 4 ? f * 0.45 + 0.2 : f * 0.3 + 0.06;
        // Octave is 0..1 for tracks 1..3 and 1..2 for tracks 4 and up.
        octave = random.nextInt (2) + (trackIndex > 3 ? 1 : 0);
    }

    for (int s = 0; s < n; ++s)
    {
        // The first track trigs every fourth step without drawing. The other tracks draw once per
        // step against their density, and an untrigged step 0 gets a further one-in-three chance.
        bool trig = first ? s % 4 == 0 : random.nextFloat() < density;
        if (!trig && !first && s == 0)
            trig = random.nextInt (3) == 0;
        if (trig)
            randomiseStep (random, out.steps[s], s, trackIndex, root, octave, scale, locks);
    }
}

void RandomTracks::applyTo (Pattern& working) const noexcept
{
    if (pattern == nullptr)
        return;
    // A run for one track replaces only that track and leaves the other tracks as the working
    // pattern has them.
    if (onlyTrack < 0)
        working = *pattern;
    else
        working.tracks[onlyTrack] = pattern->tracks[onlyTrack];
}

RandomTracks randomiseTracks (juce::Random& random, bool wholePattern, int currentTrack, const RandomLockSource& locks)
{
    RandomTracks run;
    // The scale is drawn before the root, and both before any track, which keeps the draw order
    // fixed.
    run.scaleIndex = random.nextInt (3);
    run.root = kRoots[random.nextInt ((int)std::size (kRoots))];
    run.pattern = std::make_unique<Pattern>();
    const auto scale = randomScale (run.scaleIndex);

    if (wholePattern)
    {
        for (int i = 0; i < kNumTracks; ++i)
            randomiseTrack (random, run.pattern->tracks[i], i, run.root, scale, locks);
    }
    else
    {
        // A single track keeps its own index, so track 0 gets the first track's rules here too.
        run.onlyTrack = juce::jlimit (0, kNumTracks - 1, currentTrack);
        randomiseTrack (random, run.pattern->tracks[run.onlyTrack], run.onlyTrack, run.root, scale, locks);
    }
    return run;
}

juce::String randomStatusText (bool wholePattern, int currentTrack)
{
    if (wholePattern)
        return "random: the whole pattern, FUNC for one track";
    return "random: track " + juce::String (currentTrack + 1);
}
} // namespace ulka
