/*
 * Tests what a single voice renders: key zones and fades, stereo spread and pan, FM, hard sync,
 * oversampling, and sample playback. Most tests play one note of plainSound with one parameter
 * changed. They compare tone magnitudes or RMS levels against a reference render, or against the
 * same sound with the change undone. inharmonicShare measures aliasing by finding the FFT energy
 * that lies off the harmonic series. SineZone stands in for a sample library, so the pool can
 * fetch a zone through setZoneSource.
 */
#include "VoiceRig.h"

#include "engine/voice/Fft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>

using namespace ulka;
using namespace ulka::test;

namespace
{
// One zone case: the zone's key ends, the fade widths in keys, the note played, and the expected
// amplitude relative to an unzoned render.
struct ZoneCase
{
    int keyLow, keyHigh, fadeIn, fadeOut, note;
    double gain;
};

class KeyZones : public ::testing::TestWithParam<ZoneCase>
{
};

// Share of a block's energy that lies away from the harmonics of f (Hann window).
double inharmonicShare (const std::vector<float>& x, double f, double rate)
{
    // A 16384-point FFT. At 48 kHz each bin is about 2.93 Hz wide.
    constexpr int log2Size = 14;
    constexpr int size = 1 << log2Size;
    std::vector<std::complex<double>> data (size);
    // Analyses the last 16384 samples, so x must hold at least that many.
    const std::size_t start = x.size() - size;
    for (int i = 0; i < size; ++i)
    {
        const double w = 0.5 - 0.5 * std::cos (2.0 * M_PI * i / size);
        data[(size_t)i] = {x[start + (size_t)i] * w, 0.0};
    }
    fft (data.data(), log2Size, false);
    double total = 0.0, away = 0.0;
    // Bin 0 (DC) is left out of both sums.
    for (int k = 1; k < size / 2; ++k)
    {
        const double hz = k * rate / size;
        const double e = std::norm (data[(size_t)k]);
        total += e;
        const double h = hz / f;
        // h is the bin's position in harmonics of f. A bin counts as away when it lies more than
        // 12 bins (about 35 Hz at 48 kHz) from the nearest harmonic. For example, at f = 2637 Hz a
        // bin at 5300 Hz is 26 Hz from harmonic 2, so it counts as harmonic.
        if (std::abs (h - std::round (h)) * f > 12.0 * rate / size)
            away += e;
    }
    return away / total;
}
} // namespace

TEST_P (KeyZones, GainFollowsTheZoneAndItsFades)
{
    const auto c = GetParam();
    auto p = plainSound();
    PoolRig reference;
    // The same note with the default full-keyboard zone and no fades sets the reference level.
    const double full = reference.play (p, c.note, 9600).rmsLeft();

    p.osc[0].keyLow = c.keyLow;
    p.osc[0].keyHigh = c.keyHigh;
    p.osc[0].fadeIn = c.fadeIn;
    p.osc[0].fadeOut = c.fadeOut;
    PoolRig rig;
    // The RMS ratio is the amplitude gain the zone applies.
    EXPECT_NEAR (rig.play (p, c.note, 9600).rmsLeft() / full, c.gain, 0.01);
}

// With fade-in 6 from key 60, note 60 is silent, note 63 (halfway) has gain √0.5, which is half
// the power, and note 66 is at full level. With fade-out 4 to key 72, note 70 is halfway again.
// Keys 59 and 73 lie outside the zone.
INSTANTIATE_TEST_SUITE_P (Voice, KeyZones,
                          ::testing::Values (ZoneCase{60, 72, 6, 0, 60, 0.0},
                                             ZoneCase{60, 72, 6, 0, 63, std::sqrt (0.5)},
                                             ZoneCase{60, 72, 6, 0, 66, 1.0},
                                             ZoneCase{72, 60, 6, 0, 63, std::sqrt (0.5)}, // swapped ends
                                             ZoneCase{60, 72, 0, 4, 70, std::sqrt (0.5)},
                                             ZoneCase{60, 72, 0, 0, 59, 0.0}, ZoneCase{60, 72, 0, 0, 73, 0.0}));

TEST (Voice, SpreadSendsEvenVoicesLeftAndOddVoicesRight)
{
    auto p = plainSound();
    // Spread 1 pushes each voice fully to its side.
    p.spread = 1.0f;
    PoolRig rig;
    rig.pool->shared = p;
    rig.pool->startVoice (60, 1.0f, 0);
    rig.pool->startVoice (64, 1.0f, 0);
    // Only voice 0, an even voice, stays audible.
    rig.pool->voice (1).silence();
    const auto even = rig.render (9600);
    EXPECT_GT (even.rmsLeft(), 0.1);
    EXPECT_LT (even.rmsRight(), 1e-4);

    PoolRig other;
    other.pool->shared = p;
    other.pool->startVoice (60, 1.0f, 0);
    other.pool->startVoice (64, 1.0f, 0);
    // Only voice 1, an odd voice, stays audible.
    other.pool->voice (0).silence();
    const auto odd = other.render (9600);
    EXPECT_LT (odd.rmsLeft(), 1e-4);
    EXPECT_GT (odd.rmsRight(), 0.1);
}

TEST (Voice, ElementPanFollowsTheEqualPowerLaw)
{
    auto p = plainSound();
    PoolRig centre;
    const auto c = centre.play (p, 60, 9600);
    EXPECT_NEAR (c.rmsLeft() / c.rmsRight(), 1.0, 1e-3);

    // The test expects position P to move from 0.5 to 0.75, with left gain √(1-P) and right gain
    // √P. Against the centre's √0.5 on each side, that gives left √0.25/√0.5 and right √0.75/√0.5.
    p.osc[0].pan = 0.5f; // voice pan 0: P = 0.5
    PoolRig panned;
    const auto r = panned.play (p, 60, 9600);
    EXPECT_NEAR (r.rmsLeft() / c.rmsLeft(), std::sqrt (0.25) / std::sqrt (0.5), 0.01);
    EXPECT_NEAR (r.rmsRight() / c.rmsRight(), std::sqrt (0.75) / std::sqrt (0.5), 0.01);

    p.osc[0].pan = 0.0f;
    p.pan = -1.0f; // an element at 0 follows the voice
    PoolRig left;
    const auto l = left.play (p, 60, 9600);
    EXPECT_LT (l.rmsRight(), 1e-4);
}

TEST (Voice, FrequencyModulationAddsSidebandsAtTheSumAndDifference)
{
    auto p = plainSound();
    p.osc[1].on = true;
    p.osc[1].level = 0.0f; // the modulator is not heard
    p.osc[1].ratio = 1.5f; // 660 Hz
    PoolRig plain;
    const auto dry = plain.play (p, 69, 9600);

    // Sidebands appear at 440 ± 660 Hz, which is 1100 Hz and, folded, 220 Hz. The carrier loses
    // some of its energy to them.
    p.osc[0].fmAmount = 0.7f; // pair: oscillator 2 modulates oscillator 1
    PoolRig fm;
    const auto wet = fm.play (p, 69, 9600);
    EXPECT_LT (dry.toneLeft (1100.0), 0.01);
    EXPECT_LT (dry.toneLeft (220.0), 0.01);
    EXPECT_GT (wet.toneLeft (1100.0), 0.05);
    EXPECT_GT (wet.toneLeft (220.0), 0.05);
    EXPECT_LT (wet.toneLeft (440.0), dry.toneLeft (440.0) * 0.9);
}

TEST (Voice, HardSyncLocksTheSlaveToTheMastersPeriod)
{
    auto p = plainSound();
    p.osc[0].level = 0.0f; // the master is not heard
    p.osc[1].on = true;
    p.osc[1].wave = Oscillator::saw;
    p.osc[1].ratio = 1.37f;
    PoolRig free;
    const auto unsynced = free.play (p, 69, 9600);

    p.osc[1].sync = true;
    PoolRig synced;
    const auto locked = synced.play (p, 69, 9600);
    // The slave runs at 602.8 Hz.
    const double slaveHz = 440.0 * 1.37;
    // A count of 0 measures over all 9600 samples. The free slave has no 440 Hz content, and
    // syncing restarts it every master period, so 440 Hz appears.
    EXPECT_LT (unsynced.toneLeft (440.0, 0), 0.01);
    EXPECT_GT (locked.toneLeft (440.0, 0), 0.05);
    EXPECT_LT (locked.toneLeft (slaveHz, 0), unsynced.toneLeft (slaveHz, 0) * 0.5);
}

TEST (Voice, FourTimesOversamplingAliasesFarLessThanNone)
{
    auto p = plainSound();
    p.osc[0].wave = Oscillator::saw;
    const int note = 100; // 2637 Hz
    auto aliasing = [&] (int factor)
    {
        PoolRig rig (factor);
        const auto r = rig.play (p, note, 24000);
        // The 24000-sample render leaves room for the 16384-point window after the onset.
        return inharmonicShare (r.left, noteHz (note), 48000.0);
    };
    const double x1 = aliasing (1), x2 = aliasing (2), x4 = aliasing (4);
    // 4x oversampling must cut the aliased share by more than four against none, be no worse than
    // 2x, and stay under 0.1%.
    EXPECT_LT (x4, x1 * 0.25);
    EXPECT_LE (x4, x2);
    EXPECT_LT (x4, 1e-3);
}

TEST (Voice, EveryFactorPlaysTheSamePitchAndLevel)
{
    auto p = plainSound();
    PoolRig one (1);
    const auto a = one.play (p, 69, 9600);
    for (int factor : {2, 4})
    {
        PoolRig rig (factor);
        const auto b = rig.play (p, 69, 9600);
        // Each factor's 440 Hz magnitude must stay within 2% of the factor-1 render.
        EXPECT_NEAR (b.toneLeft (440.0), a.toneLeft (440.0), 0.02 * a.toneLeft (440.0)) << factor;
    }
}

TEST (Voice, AnIdleAmplifierEnvelopeAddsNothing)
{
    auto p = plainSound();
    PoolRig rig;
    rig.play (p, 60, 480);
    auto& v = rig.pool->voice (0);
    // The release is 0.05 s. The 9600 samples rendered next are 0.2 s, so the envelope reaches
    // idle.
    v.release();
    rig.render (9600);
    EXPECT_FALSE (v.isSounding());
    float l = 0.0f, r = 0.0f;
    const auto age = v.age;
    // Even with its envelope idle, the voice still advances its age by one per sample call while
    // adding nothing.
    v.renderSample (p, {}, &l, &r);
    EXPECT_EQ (l, 0.0f);
    EXPECT_EQ (v.age, age + 1);
}

TEST (Voice, ADriveModulatedToZeroSilencesItsPathWithoutDividingByZero)
{
    auto p = plainSound();
    p.mod[0] = {5, 31, -1.0f}; // velocity -> drive A, -1: the drive is 0
    PoolRig rig;
    const auto r = rig.play (p, 60, 4800);
    for (float x : r.left)
        ASSERT_TRUE (std::isfinite (x));
    // The RMS must be exactly zero, not just small.
    EXPECT_EQ (r.rmsLeft(), 0.0);
}

TEST (Voice, StackedPitchModulationStaysFinite)
{
    auto p = plainSound();
    p.osc[0].wave = Oscillator::saw;
    for (auto& m : p.mod)
        m = {8, 1, 1.0f}; // key -> pitch all, twelve times
    for (int i = 0; i < kNumOscillators; ++i)
        p.osc[i].on = true;
    p.mod[11] = {8, 14, 1.0f}; // and the cutoff
    for (int factor : {1, 4})
    {
        PoolRig rig (factor);
        // Note 127, the top key, with every pitch slot stacked pushes pitch as high as it can go.
        // The output must stay finite, under magnitude 16, at both factors.
        const auto r = rig.play (p, 127, 4800);
        for (float x : r.left)
            ASSERT_TRUE (std::isfinite (x) && std::abs (x) < 16.0f);
        EXPECT_TRUE (rig.pool->voice (0).isSounding());
    }
}

TEST (Voice, AVoiceThatTurnsNonFiniteIsSilencedAndReset)
{
    auto p = plainSound();
    PoolRig rig;
    rig.play (p, 60, 480);
    auto& v = rig.pool->voice (0);
    // Poisons the first filter's state so the next render produces non-finite values.
    v.filters[0].s[0] = std::numeric_limits<float>::quiet_NaN();
    const auto r = rig.render (480);
    for (float x : r.left)
        ASSERT_TRUE (std::isfinite (x));
    // The voice is stopped rather than left to emit NaN.
    EXPECT_FALSE (v.isSounding());

    // The voice plays cleanly again at its next note.
    const auto again = rig.play (p, 69, 9600);
    EXPECT_GT (again.toneLeft (440.0), 0.3);
}

namespace
{
// One looped sine zone with its root at 60, on keys 48..84.
class SineZone : public ZoneSource
{
public:
    // One second of note 60's pitch (about 261.63 Hz) at amplitude 0.5, at 48 kHz.
    SineZone()
    {
        sample->sampleRate = 48000.0;
        sample->loaded = true;
        std::vector<float> frames (48000);
        for (std::size_t i = 0; i < frames.size(); ++i)
            frames[i] = 0.5f * (float)std::sin (2.0 * M_PI * noteHz (60) * (double)i / 48000.0);
        sample->channels.push_back (frames);
    }
    bool findZone (int note, int velocity, SampleZone& out) override
    {
        // The velocity is recorded before the range check, so lookups outside the zone also update
        // it.
        lastVelocity = velocity;
        // Keys outside 48..84 have no zone.
        if (note < 48 || note > 84)
            return false;
        out.loNote = 48;
        out.hiNote = 84;
        out.root = 60;
        out.gain = 0.0f;
        out.pan = 0.0f;
        out.loop = SampleZone::loopOff;
        out.start = 0;
        out.end = -1;
        out.sample = sample;
        return true;
    }
    // The one shared sample is handed to every zone found.
    std::shared_ptr<LoadedSample> sample = std::make_shared<LoadedSample>();
    int lastVelocity = -1;
};
} // namespace

TEST (Voice, TheSamplePlaysAtTheKeyAndOnlyInsideItsZone)
{
    SineZone zones;
    auto p = plainSound();
    p.osc[0].on = false;
    p.sampleOn = true;
    p.sampleBandwidth = 19000.0f;

    PoolRig rig;
    rig.pool->setZoneSource (&zones);
    // The velocity of 0.5 reaches findZone as 64. Key 72 is an octave above root 60, so the sample
    // plays at note 72's pitch.
    const auto octaveUp = rig.play (p, 72, 9600, 0.5f);
    EXPECT_EQ (zones.lastVelocity, 64);
    EXPECT_GT (octaveUp.toneLeft (noteHz (72)), 0.1);
    EXPECT_LT (octaveUp.toneLeft (noteHz (60)), 0.01);
    EXPECT_GT (rig.pool->voice (0).sampler.zone.file.capacity(), 0u); // the zone copy lands in reserved room

    // With key tracking off, the sample plays at its root pitch whatever the key.
    p.sampleKeyTrack = false;
    PoolRig fixed;
    fixed.pool->setZoneSource (&zones);
    EXPECT_GT (fixed.play (p, 72, 9600).toneLeft (noteHz (60)), 0.1);

    PoolRig outside;
    outside.pool->setZoneSource (&zones);
    // Key 90 finds no zone, so only silence is heard.
    EXPECT_LT (outside.play (p, 90, 9600).rmsLeft(), 1e-6);
    EXPECT_TRUE (outside.pool->voice (0).isSounding()); // the voice plays on without its sample
}
