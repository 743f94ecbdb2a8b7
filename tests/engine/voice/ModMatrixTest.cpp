// Every destination of the modulation matrix, each shown to move what it
// names: one slot with velocity (1 at full velocity) as its source, measured
// against the same sound without the slot.

#include "VoiceRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>

using namespace ulka;
using namespace ulka::test;

namespace
{
// What one render leaves behind: the audio, voice 0's two LFO phases after the note, and the
// pool's held effect modulation, so one Metric type can read any of them.
struct Measured
{
    Rendered out;
    float lfoPhase[2];
    float heldEffectMod[Voice::kNumEffectMods];
};

using Setup = std::function<void (VoiceParams&)>;
using Metric = std::function<double (const Measured&)>;

// setup gives the destination something audible to move, and metric reduces a Measured to one
// number that the test compares with and without the slot.
struct DestinationCase
{
    std::string name;
    int destination;
    float amount;
    Setup setup;
    Metric metric;
    bool rises; // the metric grows with the modulation (else it falls)
};

// Switches on oscillator i alone; passing -1 matches no index and switches all of them off, which
// lets the sub, harmonic and noise cases hear one source by itself.
void onlyOscillator (VoiceParams& p, int i)
{
    for (int k = 0; k < kNumOscillators; ++k)
        p.osc[k].on = k == i;
}

Metric tone (double hz)
{
    return [hz] (const Measured& m) { return m.out.toneLeft (hz); };
}
Metric level()
{
    return [] (const Measured& m) { return m.out.rmsLeft() + m.out.rmsRight(); };
}
Metric rightShare()
{
    return [] (const Measured& m) { return m.out.rmsRight() / (m.out.rmsLeft() + m.out.rmsRight()); };
}
// Note 69 is 440 Hz, so a rise in pitch moves energy from the 440 Hz tone to 880 Hz and the
// difference grows.
Metric octaveUp()
{
    return [] (const Measured& m) { return m.out.toneLeft (880.0) - m.out.toneLeft (440.0); };
}
Metric secondHarmonicShare()
{
    return [] (const Measured& m) { return m.out.toneLeft (880.0) / m.out.toneLeft (440.0); };
}
// How much the level of 10 ms windows varies over the last 0.2 s.
Metric wobble()
{
    // Measures 480-sample windows (10 ms at 48 kHz) over the last 9600 samples and returns the
    // spread between the quietest and the loudest; lo starts high so the first window sets it. The
    // signal must hold at least 9600 samples, which the 24000-sample render does.
    return [] (const Measured& m)
    {
        double lo = 1e9, hi = 0.0;
        const auto& x = m.out.left;
        for (std::size_t start = x.size() - 9600; start + 480 <= x.size(); start += 480)
        {
            const double r = rms (x.data() + start, 480);
            lo = std::min (lo, r);
            hi = std::max (hi, r);
        }
        return hi - lo;
    };
}
Metric lfoPhase (int i)
{
    return [i] (const Measured& m) { return (double)m.lfoPhase[i]; };
}
Metric effect (int i)
{
    return [i] (const Measured& m) { return (double)m.heldEffectMod[i]; };
}

// A saw through a low cutoff on filter A or B; for B, blend is set to 1 so the chosen filter is
// the one the metric hears.
Setup sawThroughLowCutoff (float cutoff, bool filterB)
{
    return [=] (VoiceParams& p)
    {
        p.osc[0].wave = Oscillator::saw;
        (filterB ? p.filterBCutoff : p.filterACutoff) = cutoff;
        if (filterB)
            p.blend = 1.0f;
    };
}
// Oscillator i sounds alone while its partner (0 with 1, 2 with 3) runs at level 0 and ratio 1.5,
// heard only through FM: at 440 Hz the 660 Hz partner adds a sideband at 440 + 660 = 1100 Hz, the
// tone the FmOsc cases measure.
Setup fmPair (int i)
{
    return [i] (VoiceParams& p)
    {
        const int partner = i ^ 1;
        onlyOscillator (p, i);
        p.osc[partner].on = true;
        p.osc[partner].level = 0.0f;
        p.osc[partner].ratio = 1.5f;
    };
}
Setup nothing()
{
    return [] (VoiceParams&) {};
}

// Each run gets a fresh PoolRig, so the two renders in a test start from the same state; the note
// is 69 for 24000 samples, and heldEffectMod is copied only after updateHeldEffectMod has run.
Measured run (const VoiceParams& p)
{
    PoolRig rig;
    Measured m;
    m.out = rig.play (p, 69, 24000);
    m.lfoPhase[0] = rig.pool->voice (0).lfos[0].phase;
    m.lfoPhase[1] = rig.pool->voice (0).lfos[1].phase;
    rig.pool->updateHeldEffectMod();
    std::copy (rig.pool->heldEffectMod, rig.pool->heldEffectMod + Voice::kNumEffectMods, m.heldEffectMod);
    return m;
}

std::vector<DestinationCase> destinationCases()
{
    // Level cases start their source at level 0, so any sound comes from the slot; Amp takes a
    // negative amount and expects the level to fall.
    std::vector<DestinationCase> cases = {
        {"PitchAll", 1, 0.5f, nothing(), octaveUp(), true},
        {"ShapeAll", 6, 0.8f, [] (VoiceParams& p) { p.osc[0].wave = Oscillator::pulse; }, secondHarmonicShare(), true},
        {"SubLevel", 11, 0.5f,
         [] (VoiceParams& p)
         {
             onlyOscillator (p, -1);
             p.subOn = true;
             p.subLevel = 0.0f;
         },
         level(), true},
        {"H1Level", 12, 0.5f,
         [] (VoiceParams& p)
         {
             onlyOscillator (p, -1);
             p.h1On = true;
             p.h1Level = 0.0f;
         },
         level(), true},
        {"NoiseLevel", 13, 0.5f,
         [] (VoiceParams& p)
         {
             onlyOscillator (p, -1);
             p.noiseOn = true;
             p.noiseLevel = 0.0f;
         },
         level(), true},
        {"FilterACutoff", 14, 0.6f, sawThroughLowCutoff (200.0f, false), tone (3520.0), true},
        {"FilterARes", 15, 0.9f, sawThroughLowCutoff (1320.0f, false), tone (1320.0), true},
        {"FilterBCutoff", 16, 0.6f, sawThroughLowCutoff (200.0f, true), tone (3520.0), true},
        {"FilterBRes", 17, 0.9f, sawThroughLowCutoff (1320.0f, true), tone (1320.0), true},
        {"Blend", 18, 1.0f,
         [] (VoiceParams& p)
         {
             p.osc[0].wave = Oscillator::saw;
             p.filterACutoff = 200.0f;
         },
         tone (3520.0), true},
        {"Amp", 19, -0.5f, nothing(), level(), false},
        {"Lfo1Rate", 20, 1.0f, [] (VoiceParams& p) { p.lfo1Rate = 0.5f; }, lfoPhase (0), true},
        {"Lfo1Depth", 21, 1.0f,
         [] (VoiceParams& p)
         {
             p.lfo1Dest = 3;
             p.lfo1Wave = 0;
             p.lfo1Rate = 5.0f;
         },
         wobble(), true},
        {"Lfo2Rate", 22, 1.0f, [] (VoiceParams& p) { p.lfo2Rate = 0.5f; }, lfoPhase (1), true},
        {"Lfo2Depth", 23, 1.0f,
         [] (VoiceParams& p)
         {
             sawThroughLowCutoff (400.0f, false) (p);
             p.lfo2Dest = 1;
             p.lfo2Rate = 5.0f;
         },
         wobble(), true},
        {"Pan", 24, 1.0f, nothing(), rightShare(), true},
        {"PanSub", 29, 1.0f,
         [] (VoiceParams& p)
         {
             onlyOscillator (p, -1);
             p.subOn = true;
         },
         rightShare(), true},
        {"PanNoise", 30, 1.0f,
         [] (VoiceParams& p)
         {
             onlyOscillator (p, -1);
             p.noiseOn = true;
         },
         rightShare(), true},
        {"DriveA", 31, 4.0f, nothing(), secondHarmonicShare(), true},
        {"DriveB", 32, 4.0f, [] (VoiceParams& p) { p.blend = 1.0f; }, secondHarmonicShare(), true},
    };
    // Per-oscillator destinations come in runs of four, one per oscillator: pitch from 2, level
    // from 7, pan from 25, FM from 33, so oscillator i uses base + i.
    const char* digits[] = {"1", "2", "3", "4"};
    for (int i = 0; i < kNumOscillators; ++i)
    {
        const std::string n = digits[i];
        const std::string base[] = {"PitchOsc" + n, "LevelOsc" + n, "PanOsc" + n, "FmOsc" + n};
        cases.push_back ({base[0], 2 + i, 0.5f, [i] (VoiceParams& p) { onlyOscillator (p, i); }, octaveUp(), true});
        cases.push_back ({base[1], 7 + i, 0.5f,
                          [i] (VoiceParams& p)
                          {
                              onlyOscillator (p, i);
                              p.osc[i].level = 0.0f;
                          },
                          level(), true});
        cases.push_back ({base[2], 25 + i, 1.0f, [i] (VoiceParams& p) { onlyOscillator (p, i); }, rightShare(), true});
        cases.push_back ({base[3], 33 + i, 0.7f, fmPair (i), tone (1100.0), true});
    }
    // Effect destinations run from 37, one per effect mod, in the order of these names.
    const char* effectNames[] = {"SpaceDecay",    "SpaceLevel", "WetBalance", "SpaceSize", "SpaceMod", "DelayTime",
                                 "DelayFeedback", "DelayMix",   "EqLow",      "EqHigh",    "EqDrive"};
    for (int i = 0; i < Voice::kNumEffectMods; ++i)
        cases.push_back ({effectNames[i], 37 + i, 0.5f, nothing(), effect (i), true});
    return cases;
}

// Lets gtest print a failing case by its name rather than by its bytes.
void PrintTo (const DestinationCase& c, std::ostream* os)
{
    *os << c.name;
}

class MatrixDestination : public ::testing::TestWithParam<DestinationCase>
{
};
} // namespace

// A rising metric must beat 1.3 times the plain value plus 1e-5, so a metric that is zero without
// the slot still needs a real rise; a falling one must drop below 0.75 times it.
TEST_P (MatrixDestination, MovesWhatItNames)
{
    const auto& c = GetParam();
    auto p = plainSound();
    c.setup (p);
    const double without = c.metric (run (p));
    // Slot 3 is used, leaving slots 0 to 2 as plainSound set them.
    p.mod[3] = {5, c.destination, c.amount}; // velocity
    const double with = c.metric (run (p));
    if (c.rises)
        EXPECT_GT (with, without * 1.3 + 1e-5) << c.name << " without " << without;
    else
        EXPECT_LT (with, without * 0.75) << c.name << " without " << without;
}

// Each case name becomes the test name, so names must be unique and usable as gtest identifiers.
INSTANTIATE_TEST_SUITE_P (Voice, MatrixDestination, ::testing::ValuesIn (destinationCases()),
                          [] (const auto& info) { return info.param.name; });

// Whole sample vectors are compared, so none of these slots may change even one bit of the output.
TEST (ModMatrix, SlotsThatAreOffOrTooSmallChangeNothing)
{
    auto p = plainSound();
    p.osc[0].wave = Oscillator::saw;
    const auto plain = run (p).out;
    p.mod[0] = {0, 14, 1.0f};       // no source
    p.mod[1] = {5, 0, 1.0f};        // no destination
    p.mod[2] = {5, 14, 0.0000005f}; // below 1e-6
    const auto off = run (p).out;
    EXPECT_EQ (plain.left, off.left);
    EXPECT_EQ (plain.right, off.right);
}

// Worked through: after the first sample the phase is 1 / 48000; the second sample adds 4 / 48000,
// giving 5 / 48000.
TEST (ModMatrix, LfoRateModulationActsOneSampleLate)
{
    auto p = plainSound();
    p.lfo1Rate = 1.0f;
    p.mod[0] = {5, 20, 1.0f};
    PoolRig rig;
    rig.play (p, 60, 1);
    // The first sample still ran at the plain rate; the second runs four times as fast.
    EXPECT_FLOAT_EQ (rig.pool->voice (0).lfos[0].phase, 1.0f / 48000.0f);
    rig.render (1);
    EXPECT_FLOAT_EQ (rig.pool->voice (0).lfos[0].phase, 5.0f / 48000.0f);
}

// At note 84 the key source must put exactly 2 into the first effect mod, and the random source
// must pass the voice's noteRandom through unchanged, which must lie in [-1, 1).
TEST (ModMatrix, KeyAndRandomSourcesFollowTheNote)
{
    auto p = plainSound();
    p.mod[0] = {8, 37, 1.0f}; // key -> first effect destination
    p.mod[1] = {9, 38, 1.0f}; // random -> second
    PoolRig rig;
    rig.play (p, 84, 1);
    EXPECT_FLOAT_EQ (rig.pool->voice (0).effectMod[0], 2.0f);
    EXPECT_FLOAT_EQ (rig.pool->voice (0).effectMod[1], rig.pool->voice (0).noteRandom);
    EXPECT_GE (rig.pool->voice (0).noteRandom, -1.0f);
    EXPECT_LT (rig.pool->voice (0).noteRandom, 1.0f);
}
