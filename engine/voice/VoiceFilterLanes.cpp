#include "engine/voice/VoiceFilterLanes.h"

#include <algorithm>
#include <cmath>

#include "engine/voice/Float4.h"
#include "engine/voice/Float8.h"
#include "engine/voice/Voice.h"
#include "engine/voice/VoiceFilterDesign.h"

namespace ulka
{
namespace
{
using namespace voicefilter;

// The most voices filtered together.
constexpr int kMostAtOnce = 16;

// The wiring of one filter of each voice of a group; V is Float4 or Float8,
// a lane per voice.
template <typename V> struct LaneModes
{
    V highPass1, highPass2, o, f;
    V bandPass6, highPass12; // the outputs of modes 2 and 3
};

template <typename V> LaneModes<V> modesFor (const int* modes, int count) noexcept
{
    constexpr int kLanes = V::kLanes;
    float o[kLanes] = {}, f[kLanes] = {};
    bool hp1[kLanes] = {}, hp2[kLanes] = {}, bp[kLanes] = {}, hp[kLanes] = {};
    for (int n = 0; n < count; ++n)
    {
        const ModeSetup m = setupFor (modes[n]);
        o[n] = m.o;
        f[n] = m.f;
        hp1[n] = m.highPass1;
        hp2[n] = m.highPass2;
        bp[n] = modes[n] == 2;
        hp[n] = modes[n] == 3;
    }
    const auto maskOf = [] (const bool* flags) { return V::maskEach ([flags] (int n) { return flags[n]; }); };
    return {maskOf (hp1), maskOf (hp2), V::load (o), V::load (f), maskOf (bp), maskOf (hp)};
}

// One side of one filter of a group's voices.
template <typename V> struct FilterLanes
{
    V s0, s1, s2, s3, y, g, lastCutoff;
};

template <typename V> inline FilterLanes<V> choose (V mask, const FilterLanes<V>& a, const FilterLanes<V>& b) noexcept
{
    return {select (mask, a.s0, b.s0),
            select (mask, a.s1, b.s1),
            select (mask, a.s2, b.s2),
            select (mask, a.s3, b.s3),
            select (mask, a.y, b.y),
            select (mask, a.g, b.g),
            select (mask, a.lastCutoff, b.lastCutoff)};
}

template <typename V> struct LaneArrays
{
    static constexpr int kLanes = V::kLanes;
    float s0[kLanes] = {}, s1[kLanes] = {}, s2[kLanes] = {}, s3[kLanes] = {}, y[kLanes] = {}, g[kLanes] = {},
          lastCutoff[kLanes] = {};

    FilterLanes<V> load() const noexcept
    {
        return {V::load (s0), V::load (s1),  V::load (s2),        V::load (s3),
                V::load (y),  V::gather (g), V::load (lastCutoff)};
    }
    void store (const FilterLanes<V>& l) noexcept
    {
        l.s0.store (s0);
        l.s1.store (s1);
        l.s2.store (s2);
        l.s3.store (s3);
        l.y.store (y);
        l.g.store (g);
        l.lastCutoff.store (lastCutoff);
    }
};

// VoiceFilter::followCutoff for the lanes in `run`.
template <typename V> void followCutoff (FilterLanes<V>& l, V cutoffHz, V sampleRate, V run) noexcept
{
    constexpr int kLanes = V::kLanes;
    V units = cutoffHz / V::broadcast (kCutoffUnit);
    const V lowest = V::broadcast (kMinCutoffUnits), highest = V::broadcast (kMaxCutoffUnits);
    units = select (greaterThan (units, lowest), select (lessThan (units, highest), units, highest), lowest);
    V c = units * V::broadcast (kCutoffUnit);
    const V limit = V::broadcast (0.49f) * sampleRate;
    c = select (greaterThan (c, limit), limit, c);
    const V moved = greaterThan (absolute (c - l.lastCutoff), l.lastCutoff * V::broadcast (0.001f));
    const V update = select (moved, run, V::zero());
    if (!anyLane (update))
        return;

    float cs[kLanes], rates[kLanes], g[kLanes], last[kLanes], flags[kLanes];
    c.store (cs);
    sampleRate.store (rates);
    l.g.store (g);
    l.lastCutoff.store (last);
    select (update, V::broadcast (1.0f), V::zero()).store (flags);
    for (int n = 0; n < kLanes; ++n)
    {
        if (flags[n] == 0.0f)
            continue;
        const float bigG = std::tan (kPi * cs[n] / rates[n]);
        g[n] = bigG / (1.0f + bigG);
        last[n] = cs[n];
    }
    l.g = V::gather (g);
    l.lastCutoff = V::gather (last);
}

template <typename V> inline bool anyMonoRun (V mono, V run) noexcept
{
    return anyLane (select (mono, run, V::zero()));
}

// One solve of a group's lanes: its inputs, then its output and new states.
template <typename V> struct Job
{
    const FilterLanes<V>* state;
    V input, k, kOverLoop;
    const LaneModes<V>* modes;
    FilterLanes<V> next;
    V out;
};

// Up to V::kLanes voices whose filters run as the lanes of one group.
template <typename V> struct Group
{
    static constexpr int kLanes = V::kLanes;
    using FilterLanes = ulka::FilterLanes<V>;
    using Job = ulka::Job<V>;

    Voice* const* voices = nullptr;
    int count = 0;

    // Filter i side c of voice n is lane n of lanes[i][c].
    LaneArrays<V> arrays[2][2];
    FilterLanes lanes[2][2];
    V rate[2][2];
    LaneModes<V> modes[2];
    V serial;

    // The settings of the host sample being filtered.
    bool any[2] = {};
    bool allRun[2] = {}; // every voice of the group runs the filter (the spare lanes are never saved)

    // The host sample's settings: every voice sounds (a full group).
    bool full = false;

    // The oversampled sample being filtered.
    V in[2], mono, out[2][2];
    // A full group's inputs and outputs of a host sample at four times
    // oversampling: [side][oversampled sample].
    V inColumns[2][4], outColumns[2][4];
    bool allMono = false, anyMono = false;
    int sides[2] = {};    // solves per filter: 0 (not run), 1 (left only) or 2
    int firstJob[2] = {}; // where they are in the job list
    V run[2], drive[2], makeUp[2], k[2], kOverLoop[2], blend;

    void load (Voice* const* groupVoices, int groupCount) noexcept
    {
        voices = groupVoices;
        count = groupCount;
        int modeValues[2][kLanes] = {};
        bool serialFlags[kLanes] = {};
        float rates[2][2][kLanes] = {};
        for (int n = 0; n < count; ++n)
        {
            const Voice& v = *voices[n];
            for (int i = 0; i < 2; ++i)
            {
                modeValues[i][n] = v.chunk.mode[i];
                for (int c = 0; c < 2; ++c)
                {
                    const VoiceFilter& f = v.filters[2 * i + c];
                    auto& a = arrays[i][c];
                    a.s0[n] = f.s[0];
                    a.s1[n] = f.s[1];
                    a.s2[n] = f.s[2];
                    a.s3[n] = f.s[3];
                    a.y[n] = f.y;
                    a.g[n] = f.g;
                    a.lastCutoff[n] = f.lastCutoff;
                    rates[i][c][n] = f.sampleRate;
                }
            }
            serialFlags[n] = v.chunk.serial;
        }
        modes[0] = modesFor<V> (modeValues[0], count);
        modes[1] = modesFor<V> (modeValues[1], count);
        serial = V::maskEach ([&] (int n) { return serialFlags[n]; });
        for (int i = 0; i < 2; ++i)
            for (int c = 0; c < 2; ++c)
            {
                lanes[i][c] = arrays[i][c].load();
                rate[i][c] = V::load (rates[i][c]);
            }
    }

    void save() noexcept
    {
        for (int i = 0; i < 2; ++i)
            for (int c = 0; c < 2; ++c)
            {
                auto& a = arrays[i][c];
                a.store (lanes[i][c]);
                for (int n = 0; n < count; ++n)
                {
                    VoiceFilter& f = voices[n]->filters[2 * i + c];
                    f.s[0] = a.s0[n];
                    f.s[1] = a.s1[n];
                    f.s[2] = a.s2[n];
                    f.s[3] = a.s3[n];
                    f.y = a.y[n];
                    f.g = a.g[n];
                    f.lastCutoff = a.lastCutoff[n];
                }
            }
    }

    // What followCutoff last saw for each filter and side: the cutoffs, the
    // lanes that ran and the cutoffs it left. The same again changes nothing.
    struct Seen
    {
        bool valid = false;
        V cutoff, run, lastCutoff;
    };
    Seen seen[2][2];

    void followSide (int i, int c, V cutoff) noexcept
    {
        FilterLanes& l = lanes[i][c];
        Seen& s = seen[i][c];
        if (s.valid && sameBits (cutoff, s.cutoff) && sameBits (run[i], s.run) && sameBits (l.lastCutoff, s.lastCutoff))
            return;
        followCutoff (l, cutoff, rate[i][c], run[i]);
        s = {true, cutoff, run[i], l.lastCutoff};
    }

    // Both sides get the same cutoffs; a right side that stands where the
    // left one stood (as it does unless something set them apart) ends where
    // the left one ends, without working out its coefficients again.
    void follow (int i, V cutoff) noexcept
    {
        FilterLanes& left = lanes[i][0];
        FilterLanes& right = lanes[i][1];
        const bool alike = sameBits (left.g, right.g) && sameBits (left.lastCutoff, right.lastCutoff) &&
                           sameBits (rate[i][0], rate[i][1]);
        followSide (i, 0, cutoff);
        if (!alike)
        {
            followSide (i, 1, cutoff);
            return;
        }
        right.g = left.g;
        right.lastCutoff = left.lastCutoff;
        seen[i][1] = {true, cutoff, run[i], right.lastCutoff};
    }

    // Every voice of a full group sounds at host sample j.
    bool allSound (int j) const noexcept
    {
        if (count != kLanes)
            return false;
        bool all = true;
        for (int n = 0; n < kLanes; ++n)
            all = all && j < voices[n]->chunk.active;
        return all;
    }

    // Each filter's settings for host sample j; its coefficient follows the
    // cutoff once, as the first oversampled sample would.
    void startSample (int j) noexcept
    {
        full = allSound (j);
        if (full)
        {
            startFullSample (j);
            return;
        }
        bool runs[2][kLanes] = {};
        float blendValues[kLanes] = {};
        for (int i = 0; i < 2; ++i)
        {
            any[i] = false;
            float driveValues[kLanes] = {}, makeUpValues[kLanes] = {}, kValues[kLanes] = {}, cutoffValues[kLanes] = {};
            for (int n = 0; n < count; ++n)
            {
                const VoiceChunk& ch = voices[n]->chunk;
                runs[i][n] = j < ch.active && ch.run[i][j];
                if (!runs[i][n])
                    continue;
                any[i] = true;
                driveValues[n] = ch.drive[i][j];
                makeUpValues[n] = ch.makeUp[i][j];
                kValues[n] = feedbackFor (ch.resonance[i][j]);
                cutoffValues[n] = ch.cutoff[i][j];
            }
            run[i] = V::maskEach ([&] (int n) { return runs[i][n]; });
            allRun[i] = true;
            for (int n = 0; n < count; ++n)
                allRun[i] = allRun[i] && runs[i][n];
            drive[i] = V::gather (driveValues);
            makeUp[i] = V::gather (makeUpValues);
            k[i] = V::gather (kValues);
            kOverLoop[i] = k[i] / V::broadcast (kLoopScale);
            if (!any[i])
                continue;
            const V cutoff = V::gather (cutoffValues);
            follow (i, cutoff);
        }
        for (int n = 0; n < count; ++n)
            if (j < voices[n]->chunk.active)
                blendValues[n] = voices[n]->chunk.blend[j];
        blend = V::gather (blendValues);
    }

    // startSample for a full group of sounding voices: the settings go
    // straight into the lanes (through memory the vector loads wait for the
    // stores), each lane as startSample gives it.
    void startFullSample (int j) noexcept
    {
        const VoiceChunk* ch[kLanes];
        for (int n = 0; n < kLanes; ++n)
            ch[n] = &voices[n]->chunk;
        for (int i = 0; i < 2; ++i)
        {
            bool r[kLanes];
            any[i] = false;
            allRun[i] = true;
            for (int n = 0; n < kLanes; ++n)
            {
                r[n] = ch[n]->run[i][j];
                any[i] = any[i] || r[n];
                allRun[i] = allRun[i] && r[n];
            }
            run[i] = V::maskEach ([&] (int n) { return r[n]; });
            const auto lanesOf = [&] (float (VoiceChunk::*values)[2][VoiceChunk::kMaxSamples])
            { return V::each ([&] (int n) { return r[n] ? (ch[n]->*values)[i][j] : 0.0f; }); };
            drive[i] = lanesOf (&VoiceChunk::drive);
            makeUp[i] = lanesOf (&VoiceChunk::makeUp);
            k[i] = V::each ([&] (int n) { return r[n] ? feedbackFor (ch[n]->resonance[i][j]) : 0.0f; });
            kOverLoop[i] = k[i] / V::broadcast (kLoopScale);
            if (!any[i])
                continue;
            const V cutoff = lanesOf (&VoiceChunk::cutoff);
            follow (i, cutoff);
        }
        blend = V::each ([&] (int n) { return ch[n]->blend[j]; });
    }

    // Each voice's row of side c's values from oversampled sample `at` on.
    void rowsOf (float (VoiceChunk::*values)[2][VoiceChunk::kMaxSubSamples], int c, int at, float** rows) const noexcept
    {
        for (int n = 0; n < kLanes; ++n)
            rows[n] = &(voices[n]->chunk.*values)[c][at];
    }

    // Oversampled sample `at` (sub of host sample j): its inputs.
    void gather (int j, int at, int sub, int factor) noexcept
    {
        // A full group of sounding voices: the inputs go straight into the
        // lanes (through memory the vector load waits for the stores); at
        // four times oversampling, a host sample's four at once.
        if (full)
        {
            if (factor == 4)
            {
                if (sub == 0)
                    for (int c = 0; c < 2; ++c)
                    {
                        float* rows[kLanes];
                        rowsOf (&VoiceChunk::in, c, at, rows);
                        V::loadColumns (rows, inColumns[c]);
                    }
                in[0] = inColumns[0][sub];
                in[1] = inColumns[1][sub];
            }
            else
            {
                in[0] = V::each ([&] (int n) { return voices[n]->chunk.in[0][at]; });
                in[1] = V::each ([&] (int n) { return voices[n]->chunk.in[1][at]; });
            }
            bool m[kLanes];
            allMono = true;
            anyMono = false;
            for (int n = 0; n < kLanes; ++n)
            {
                m[n] = voices[n]->chunk.mono[at];
                allMono = allMono && m[n];
                anyMono = anyMono || m[n];
            }
            mono = anyMono ? V::maskEach ([&] (int n) { return m[n]; }) : V::zero();
            return;
        }
        float inValues[2][kLanes] = {};
        bool monoFlags[kLanes] = {};
        allMono = true;
        anyMono = false;
        for (int n = 0; n < count; ++n)
        {
            const VoiceChunk& ch = voices[n]->chunk;
            if (j >= ch.active)
            {
                allMono = false;
                continue;
            }
            inValues[0][n] = ch.in[0][at];
            inValues[1][n] = ch.in[1][at];
            monoFlags[n] = ch.mono[at];
            allMono = allMono && monoFlags[n];
            anyMono = anyMono || monoFlags[n];
        }
        in[0] = V::gather (inValues[0]);
        in[1] = V::gather (inValues[1]);
        mono = anyMono ? V::maskEach ([&] (int n) { return monoFlags[n]; }) : V::zero();
    }

    // The solves filter i needs (fed by filter A's output when in series).
    // With both sides equal the right filter becomes a copy of the left one
    // first, so both give the left one's output; with every voice so, only
    // the left one runs.
    void addJobs (int i, Job* jobs, int& numJobs) noexcept
    {
        sides[i] = 0;
        if (!any[i])
            return;
        const bool leftOnly = allRun[i] && allMono;
        if (!leftOnly && anyMono && anyMonoRun (mono, run[i]))
            lanes[i][1] = choose (select (mono, run[i], V::zero()), lanes[i][0], lanes[i][1]);
        sides[i] = leftOnly ? 1 : 2;
        for (int c = 0; c < sides[i]; ++c)
        {
            const V source = i == 0 ? in[c] : select (serial, out[0][c], in[c]);
            Job& job = jobs[numJobs];
            job.state = &lanes[i][c];
            job.input = drive[i] * source;
            job.k = k[i];
            job.kOverLoop = kOverLoop[i];
            job.modes = &modes[i];
            firstJob[i] = c == 0 ? numJobs : firstJob[i];
            ++numJobs;
        }
    }

    void takeJobs (int i, const Job* jobs) noexcept
    {
        const V zero = V::zero();
        if (sides[i] == 0)
        {
            out[i][0] = out[i][1] = zero;
            return;
        }
        if (sides[i] == 1)
        {
            const Job& job = jobs[firstJob[i]];
            lanes[i][0] = lanes[i][1] = job.next;
            out[i][0] = out[i][1] = job.out * makeUp[i];
            return;
        }
        for (int c = 0; c < 2; ++c)
        {
            const Job& job = jobs[firstJob[i] + c];
            if (allRun[i])
            {
                lanes[i][c] = job.next;
                out[i][c] = job.out * makeUp[i];
            }
            else
            {
                lanes[i][c] = choose (run[i], job.next, lanes[i][c]);
                out[i][c] = select (run[i], job.out * makeUp[i], zero);
            }
        }
    }

    // The filters' output for sample `at` (sub of host sample j): B alone
    // in series, else the blend.
    void finish (int j, int at, int sub, int factor) noexcept
    {
        V results[2];
        for (int c = 0; c < 2; ++c)
        {
            const V parallel = (V::broadcast (1.0f) - blend) * out[0][c] + blend * out[1][c];
            results[c] = select (serial, out[1][c], parallel);
        }
        if (full && factor == 4)
        {
            for (int c = 0; c < 2; ++c)
            {
                outColumns[c][sub] = results[c];
                if (sub < 3)
                    continue;
                float* rows[kLanes];
                rowsOf (&VoiceChunk::out, c, at - 3, rows);
                V::storeColumns (outColumns[c], rows);
            }
            return;
        }
        float values[2][kLanes];
        results[0].store (values[0]);
        results[1].store (values[1]);
        for (int n = 0; n < count; ++n)
        {
            VoiceChunk& ch = voices[n]->chunk;
            if (j >= ch.active)
                continue;
            ch.out[0][at] = values[0][n];
            ch.out[1][at] = values[1][n];
        }
    }
};

// One stage of the ladder: its input bent, then a one-pole low pass of
// coefficient g from state; gives the low pass, with the bent input and the
// state moved on.
template <typename V> inline V ladderStage (V input, V state, V g, V bend, V& bent, V& nextState) noexcept
{
    bent = input + bend * input * input;
    const V w = (bent - state) * g;
    const V lp = state + w;
    nextState = lp + w;
    return lp;
}

// N solves (VoiceFilter's runLanes, lane by lane), each statement done for
// all of them before the next, so the processor works on every solve at once.
template <typename V, int N> void filterSteps (Job<V>* jobs) noexcept
{
#define ULKA_EACH for (int n = 0; n < N; ++n)
    const V one = V::broadcast (1.0f);
    V g[N], h[N], s1[N], g1[N], l2[N], s2[N], g2[N], s3[N], s4[N], gt[N], st[N], x[N], yy[N], kgt[N];
    ULKA_EACH
    {
        const FilterLanes<V>& v = *jobs[n].state;
        g[n] = v.g;
        h[n] = one - g[n];
    }
    ULKA_EACH
    {
        const V hs0 = h[n] * jobs[n].state->s0;
        s1[n] = select (jobs[n].modes->highPass1, -hs0, hs0);
        g1[n] = select (jobs[n].modes->highPass1, h[n], g[n]);
    }
    ULKA_EACH l2[n] = jobs[n].state->s1 + (s1[n] - jobs[n].state->s1) * g[n];
    ULKA_EACH
    {
        const LaneModes<V>& m = *jobs[n].modes;
        s2[n] = select (m.highPass2, s1[n] - l2[n], l2[n]);
        g2[n] = select (m.highPass2, g1[n] * h[n], g1[n] * g[n]);
    }
    ULKA_EACH s3[n] = jobs[n].state->s2 + (s2[n] - jobs[n].state->s2) * g[n];
    ULKA_EACH s4[n] = jobs[n].state->s3 + (s3[n] - jobs[n].state->s3) * g[n];
    ULKA_EACH
    {
        const LaneModes<V>& m = *jobs[n].modes;
        gt[n] = m.o * g2[n] * g[n] * g[n] + m.f * g2[n];
        st[n] = m.o * s4[n] + m.f * s2[n];
        x[n] = V::broadcast (kInputScale) * jobs[n].input;
        yy[n] = jobs[n].state->y;
        kgt[n] = jobs[n].k * gt[n];
    }

    const V loop = V::broadcast (kLoopScale);
    const V three = V::broadcast (3.0f), minusThree = V::broadcast (-3.0f);
    const V c27 = V::broadcast (27.0f), c9 = V::broadcast (9.0f);
    for (int step = 0; step < 2; ++step)
    {
        V u[N], num[N], d[N];
        ULKA_EACH u[n] = loop * (gt[n] * yy[n] + st[n]);
        ULKA_EACH
        {
            u[n] = select (greaterThan (u[n], minusThree), select (lessThan (u[n], three), u[n], three), minusThree);
            const V u2 = u[n] * u[n];
            num[n] = u[n] * (c27 + u2);
            d[n] = c27 + c9 * u2;
        }
        ULKA_EACH yy[n] = yy[n] - (num[n] * jobs[n].kOverLoop + (yy[n] - x[n]) * d[n]) * d[n] /
                                      ((d[n] * d[n] - num[n] * num[n]) * kgt[n] + d[n] * d[n]);
    }

    const V bend = V::broadcast (kBend);
    V out1[N], out2[N], lp3[N], lp4[N];
    ULKA_EACH
    {
        const FilterLanes<V>& v = *jobs[n].state;
        FilterLanes<V>& next = jobs[n].next;
        next.g = g[n];
        next.lastCutoff = v.lastCutoff;
        next.y = yy[n];
        V bent;
        const V lp = ladderStage (yy[n], v.s0, g[n], bend, bent, next.s0);
        out1[n] = select (jobs[n].modes->highPass1, bent - lp, lp);
    }
    ULKA_EACH
    {
        V bent;
        const V lp = ladderStage (out1[n], jobs[n].state->s1, g[n], bend, bent, jobs[n].next.s1);
        out2[n] = select (jobs[n].modes->highPass2, bent - lp, lp);
    }
    ULKA_EACH
    {
        V bent;
        lp3[n] = ladderStage (out2[n], jobs[n].state->s2, g[n], bend, bent, jobs[n].next.s2);
    }
    ULKA_EACH
    {
        V bent;
        lp4[n] = ladderStage (lp3[n], jobs[n].state->s3, g[n], bend, bent, jobs[n].next.s3);
    }
    ULKA_EACH
    {
        const LaneModes<V>& m = *jobs[n].modes;
        const V mixed = V::broadcast (0.6875f) * lp4[n] + V::broadcast (0.3125f) * out2[n];
        jobs[n].out = select (m.highPass12, out2[n], select (m.bandPass6, mixed, lp4[n]));
    }
#undef ULKA_EACH
}

// Filters at rest, for the solves that pad a list.
template <typename V> const FilterLanes<V> kIdleLanes{};

// Runs a list of solves together (at most two per group), the list padded
// with idle ones.
template <typename V> inline void runJobs (Job<V>* jobs, int numJobs) noexcept
{
    constexpr int kMaxJobs = 2 * kMostAtOnce / V::kLanes;
    if (numJobs == 0)
        return;
    const int padded = numJobs <= 2 ? 2 : (numJobs <= 4 ? 4 : 8);
    for (int n = numJobs; n < padded; ++n)
    {
        jobs[n] = jobs[0];
        jobs[n].state = &kIdleLanes<V>;
        jobs[n].input = jobs[n].k = jobs[n].kOverLoop = V::zero();
    }
    if (padded == 2)
        filterSteps<V, 2> (jobs);
    else if (kMaxJobs <= 4 || padded == 4)
        filterSteps<V, 4> (jobs);
    else
        filterSteps<V, kMaxJobs> (jobs);
}

// Up to kMostAtOnce voices in groups of V::kLanes, the groups interleaved
// sample by sample so that their solves overlap too.
template <typename V> void runGroups (Voice* const* voices, int count) noexcept
{
    constexpr int kLanes = V::kLanes;
    constexpr int kMaxGroups = kMostAtOnce / kLanes;
    int longest = 0;
    for (int n = 0; n < count; ++n)
        longest = std::max (longest, static_cast<int> (voices[n]->chunk.active));
    if (longest == 0)
        return;
    const int factor = voices[0]->oversampling;

    Group<V> groups[kMaxGroups];
    const int numGroups = (count + kLanes - 1) / kLanes;
    for (int g = 0; g < numGroups; ++g)
        groups[g].load (voices + g * kLanes, std::min (kLanes, count - g * kLanes));

    for (int j = 0; j < longest; ++j)
    {
        for (int g = 0; g < numGroups; ++g)
            groups[g].startSample (j);
        for (int sub = 0; sub < factor; ++sub)
        {
            const int at = j * factor + sub;
            for (int g = 0; g < numGroups; ++g)
                groups[g].gather (j, at, sub, factor);
            for (int i = 0; i < 2; ++i)
            {
                Job<V> jobs[2 * kMaxGroups];
                int numJobs = 0;
                for (int g = 0; g < numGroups; ++g)
                    groups[g].addJobs (i, jobs, numJobs);
                runJobs (jobs, numJobs);
                for (int g = 0; g < numGroups; ++g)
                    groups[g].takeJobs (i, jobs);
            }
            for (int g = 0; g < numGroups; ++g)
                groups[g].finish (j, at, sub, factor);
        }
    }

    for (int g = 0; g < numGroups; ++g)
        groups[g].save();
}
#if ULKA_FLOAT8
// Eight lanes built for AVX: everything runGroups calls is inlined here, so
// the AVX instructions stay in this function, which only runs where the
// processor has them.
__attribute__ ((target ("avx"), flatten)) void runGroupsWithAvx (Voice* const* voices, int count) noexcept
{
    runGroups<Float8> (voices, count);
}

bool detectAvx() noexcept
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx");
}

const bool hasAvx = detectAvx();
#endif
} // namespace

bool eightLaneFiltersAvailable() noexcept
{
#if ULKA_FLOAT8
    return hasAvx;
#else
    return false;
#endif
}

void runVoiceFiltersFourLanes (Voice* const* voices, int count) noexcept
{
    for (int first = 0; first < count; first += kMostAtOnce)
        runGroups<Float4> (voices + first, std::min (kMostAtOnce, count - first));
}

void runVoiceFiltersEightLanes (Voice* const* voices, int count) noexcept
{
#if ULKA_FLOAT8
    if (hasAvx)
    {
        for (int first = 0; first < count; first += kMostAtOnce)
            runGroupsWithAvx (voices + first, std::min (kMostAtOnce, count - first));
        return;
    }
#endif
    runVoiceFiltersFourLanes (voices, count);
}

void runVoiceFilters (Voice* const* voices, int count) noexcept
{
    for (int first = 0; first < count; first += kMostAtOnce)
    {
        const int batch = std::min (kMostAtOnce, count - first);
#if ULKA_FLOAT8
        // Four voices or fewer fill one group of four, which costs less; so
        // does a chunk without oversampling, where setting up each sample's
        // lanes outweighs the shorter solves.
        if (hasAvx && batch > Float4::kLanes && voices[first]->oversampling > 1)
        {
            runGroupsWithAvx (voices + first, batch);
            continue;
        }
#endif
        runGroups<Float4> (voices + first, batch);
    }
}
} // namespace ulka
