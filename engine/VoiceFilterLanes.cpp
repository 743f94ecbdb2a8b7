/*
 * Runs the voices' filters as Float4 lanes, four voices per group, with the same stage and solve
 * arithmetic as VoiceFilter::process, for two filters per voice (A at index 0, B at 1), each with
 * a left and a right side. runGroups copies each group's filter state out of its voices, then for
 * each host sample sets the per-sample settings and follows the cutoff, and for each oversampled
 * sample gathers inputs, solves filter A for all groups together, then filter B, and writes the
 * mixed result into each voice's chunk. The states go back to the voices only after the last
 * sample.
 */
#include "engine/VoiceFilterLanes.h"

#include <algorithm>
#include <cmath>

#include "engine/Float4.h"
#include "engine/Voice.h"
#include "engine/VoiceFilterDesign.h"

namespace ulka
{
namespace
{
using namespace voicefilter;

// The Float4 width; with kMaxGroups it caps runGroups at 16 voices and one filter's job list at 8
// solves, two sides per group.
constexpr int kLanes = 4;
constexpr int kMaxGroups = 4;

// The wiring of one filter of each of four voices.
struct LaneModes
{
    Float4 highPass1, highPass2, o, f;
    Float4 bandPass6, highPass12; // the outputs of modes 2 and 3
};

// Lanes at and beyond count keep zero weights and false masks, so a spare lane's solve gets no
// feedback terms from o or f.
LaneModes modesFor (const int* modes, int count) noexcept
{
    float o[kLanes] = {}, f[kLanes] = {};
    bool hp1[kLanes] = {}, hp2[kLanes] = {}, bp[kLanes] = {}, hp[kLanes] = {};
    for (int n = 0; n < count; ++n)
    {
        const ModeSetup m = setupFor (modes[n]);
        o[n] = m.o;
        f[n] = m.f;
        hp1[n] = m.highPass1;
        hp2[n] = m.highPass2;
        // Only modes 2 and 3 pick another output; every other mode ends at the fourth stage, as in
        // VoiceFilter::process.
        bp[n] = modes[n] == 2;
        hp[n] = modes[n] == 3;
    }
    return {Float4::mask (hp1[0], hp1[1], hp1[2], hp1[3]),
            Float4::mask (hp2[0], hp2[1], hp2[2], hp2[3]),
            Float4::load (o),
            Float4::load (f),
            Float4::mask (bp[0], bp[1], bp[2], bp[3]),
            Float4::mask (hp[0], hp[1], hp[2], hp[3])};
}

// One side of one filter of four voices.
struct FilterLanes
{
    Float4 s0, s1, s2, s3, y, g, lastCutoff;
};

// Field by field, takes a where the mask is set and b elsewhere, so masked lanes move to the new
// state while the others keep theirs.
inline FilterLanes choose (Float4 mask, const FilterLanes& a, const FilterLanes& b) noexcept
{
    return {select (mask, a.s0, b.s0),
            select (mask, a.s1, b.s1),
            select (mask, a.s2, b.s2),
            select (mask, a.s3, b.s3),
            select (mask, a.y, b.y),
            select (mask, a.g, b.g),
            select (mask, a.lastCutoff, b.lastCutoff)};
}

// Staging between the voices' scalar VoiceFilter fields and the vectors: Group::load fills these
// from the voices, and save empties them back.
struct LaneArrays
{
    float s0[kLanes] = {}, s1[kLanes] = {}, s2[kLanes] = {}, s3[kLanes] = {}, y[kLanes] = {}, g[kLanes] = {},
          lastCutoff[kLanes] = {};

    FilterLanes load() const noexcept
    {
        return {Float4::load (s0), Float4::load (s1),  Float4::load (s2),        Float4::load (s3),
                Float4::load (y),  Float4::gather (g), Float4::load (lastCutoff)};
    }
    void store (const FilterLanes& l) noexcept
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
void followCutoff (FilterLanes& l, Float4 cutoffHz, Float4 sampleRate, Float4 run) noexcept
{
    // The same clamp as VoiceFilter::process: a value that is not a number fails greaterThan and
    // lands on the lowest cutoff; e.g. 20000 Hz is 3.4 units, held to 3.
    Float4 units = cutoffHz / Float4::broadcast (kCutoffUnit);
    const Float4 lowest = Float4::broadcast (kMinCutoffUnits), highest = Float4::broadcast (kMaxCutoffUnits);
    units = select (greaterThan (units, lowest), select (lessThan (units, highest), units, highest), lowest);
    Float4 c = units * Float4::broadcast (kCutoffUnit);
    const Float4 limit = Float4::broadcast (0.49f) * sampleRate;
    c = select (greaterThan (c, limit), limit, c);
    // A lane counts as moved once the cutoff shifts by more than 0.1 % of the last one; a
    // lastCutoff of -1, as VoiceFilter::reset leaves it, makes the right side negative, so any
    // cutoff counts as moved.
    const Float4 moved = greaterThan (absolute (c - l.lastCutoff), l.lastCutoff * Float4::broadcast (0.001f));
    const Float4 update = select (moved, run, Float4::zero());
    // On most samples no lane changes, and this return skips the per-lane tan below.
    if (!anyLane (update))
        return;

    float cs[kLanes], rates[kLanes], g[kLanes], last[kLanes], flags[kLanes];
    c.store (cs);
    sampleRate.store (rates);
    l.g.store (g);
    l.lastCutoff.store (last);
    select (update, Float4::broadcast (1.0f), Float4::zero()).store (flags);
    // tan is taken in scalar code, lane by lane; only flagged lanes get a new g and lastCutoff,
    // and the rest go back unchanged.
    for (int n = 0; n < kLanes; ++n)
    {
        if (flags[n] == 0.0f)
            continue;
        const float bigG = std::tan (kPi * cs[n] / rates[n]);
        g[n] = bigG / (1.0f + bigG);
        last[n] = cs[n];
    }
    l.g = Float4::gather (g);
    l.lastCutoff = Float4::gather (last);
}

// True when at least one lane is both mono and running the filter.
inline bool anyMonoRun (Float4 mono, Float4 run) noexcept
{
    return anyLane (select (mono, run, Float4::zero()));
}

// One solve of four lanes: its inputs, then its output and new states.
struct Job
{
    // state is only read, so padding solves can all point at the same resting state; filterSteps
    // writes only next and out, which takeJobs then copies in.
    const FilterLanes* state;
    Float4 input, k, kOverLoop;
    const LaneModes* modes;
    FilterLanes next;
    Float4 out;
};

// Up to four voices whose filters run as the lanes of one group.
struct Group
{
    Voice* const* voices = nullptr;
    int count = 0;

    // Filter i side c of voice n is lane n of lanes[i][c].
    LaneArrays arrays[2][2];
    // The working state for the whole call; arrays only carry it to and from the voices in load
    // and save.
    FilterLanes lanes[2][2];
    // Each filter side's own sample rate, passed to followCutoff.
    Float4 rate[2][2];
    LaneModes modes[2];
    // Lanes whose voice feeds filter B from filter A's output.
    Float4 serial;

    // The settings of the host sample being filtered.
    bool any[2] = {};
    bool allRun[2] = {}; // every voice of the group runs the filter (the spare lanes are never saved)

    // The oversampled sample being filtered.
    Float4 in[2], mono, out[2][2];
    bool allMono = false, anyMono = false;
    int sides[2] = {};    // solves per filter: 0 (not run), 1 (left only) or 2
    int firstJob[2] = {}; // where they are in the job list
    // Per-sample settings, zero in lanes not running that filter; kOverLoop is k / kLoopScale,
    // computed once per host sample instead of in every solve.
    Float4 run[2], drive[2], makeUp[2], k[2], kOverLoop[2], blend;

    // Voice n's filter i side c is filters[2 * i + c]; lanes beyond groupCount stay zero, so their
    // g is 0 and their stages hold a zero state.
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
        modes[0] = modesFor (modeValues[0], count);
        modes[1] = modesFor (modeValues[1], count);
        serial = Float4::mask (serialFlags[0], serialFlags[1], serialFlags[2], serialFlags[3]);
        for (int i = 0; i < 2; ++i)
            for (int c = 0; c < 2; ++c)
            {
                lanes[i][c] = arrays[i][c].load();
                rate[i][c] = Float4::load (rates[i][c]);
            }
    }

    // Writes back only the first count lanes; until this runs, the states live only in the lanes.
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
        Float4 cutoff, run, lastCutoff;
    };
    Seen seen[2][2];

    // Skips followCutoff when the cutoff, the running lanes and the cutoffs it left are bit for
    // bit those of last time, since it would give back the same g; seen starts invalid in each new
    // Group, so the first sample always follows.
    void follow (int i, Float4 cutoff) noexcept
    {
        for (int c = 0; c < 2; ++c)
        {
            FilterLanes& l = lanes[i][c];
            Seen& s = seen[i][c];
            if (s.valid && sameBits (cutoff, s.cutoff) && sameBits (run[i], s.run) &&
                sameBits (l.lastCutoff, s.lastCutoff))
                continue;
            followCutoff (l, cutoff, rate[i][c], run[i]);
            s = {true, cutoff, run[i], l.lastCutoff};
        }
    }

    // Each filter's settings for host sample j; its coefficient follows the
    // cutoff once, as the first oversampled sample would.
    void startSample (int j) noexcept
    {
        // The fast path needs a full group in which every voice still has sample j; otherwise the
        // loop below zeroes the settings of lanes past their end or not running filter i.
        if (count == kLanes && j < voices[0]->chunk.active && j < voices[1]->chunk.active &&
            j < voices[2]->chunk.active && j < voices[3]->chunk.active)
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
                // A voice past its active length counts as not running, so choose in takeJobs
                // keeps its lanes' state.
                runs[i][n] = j < ch.active && ch.run[i][j];
                if (!runs[i][n])
                    continue;
                any[i] = true;
                driveValues[n] = ch.drive[i][j];
                makeUpValues[n] = ch.makeUp[i][j];
                kValues[n] = feedbackFor (ch.resonance[i][j]);
                cutoffValues[n] = ch.cutoff[i][j];
            }
            run[i] = Float4::mask (runs[i][0], runs[i][1], runs[i][2], runs[i][3]);
            // allRun looks only at the count real voices, so spare lanes do not block the unmasked
            // path in takeJobs.
            allRun[i] = true;
            for (int n = 0; n < count; ++n)
                allRun[i] = allRun[i] && runs[i][n];
            drive[i] = Float4::gather (driveValues);
            makeUp[i] = Float4::gather (makeUpValues);
            k[i] = Float4::gather (kValues);
            kOverLoop[i] = k[i] / Float4::broadcast (kLoopScale);
            // With no lane running, g stays as it is and addJobs adds no solve for this filter.
            if (!any[i])
                continue;
            const Float4 cutoff = Float4::gather (cutoffValues);
            follow (i, cutoff);
        }
        // Voices past their end get blend 0; finish writes nothing for them.
        for (int n = 0; n < count; ++n)
            if (j < voices[n]->chunk.active)
                blendValues[n] = voices[n]->chunk.blend[j];
        blend = Float4::gather (blendValues);
    }

    // startSample for a full group of sounding voices: the settings go
    // straight into the lanes (through memory the vector loads wait for the
    // stores), each lane as startSample gives it.
    void startFullSample (int j) noexcept
    {
        const VoiceChunk* ch[kLanes] = {&voices[0]->chunk, &voices[1]->chunk, &voices[2]->chunk, &voices[3]->chunk};
        for (int i = 0; i < 2; ++i)
        {
            const bool r0 = ch[0]->run[i][j], r1 = ch[1]->run[i][j], r2 = ch[2]->run[i][j], r3 = ch[3]->run[i][j];
            any[i] = r0 || r1 || r2 || r3;
            allRun[i] = r0 && r1 && r2 && r3;
            run[i] = Float4::mask (r0, r1, r2, r3);
            // Reads one per-sample array through a member pointer, giving 0 in lanes not running
            // filter i, the same as the general path.
            const auto lanesOf = [&] (float (VoiceChunk::*values)[2][VoiceChunk::kMaxSamples])
            {
                return Float4::set (r0 ? (ch[0]->*values)[i][j] : 0.0f, r1 ? (ch[1]->*values)[i][j] : 0.0f,
                                    r2 ? (ch[2]->*values)[i][j] : 0.0f, r3 ? (ch[3]->*values)[i][j] : 0.0f);
            };
            drive[i] = lanesOf (&VoiceChunk::drive);
            makeUp[i] = lanesOf (&VoiceChunk::makeUp);
            k[i] = Float4::set (
                r0 ? feedbackFor (ch[0]->resonance[i][j]) : 0.0f, r1 ? feedbackFor (ch[1]->resonance[i][j]) : 0.0f,
                r2 ? feedbackFor (ch[2]->resonance[i][j]) : 0.0f, r3 ? feedbackFor (ch[3]->resonance[i][j]) : 0.0f);
            kOverLoop[i] = k[i] / Float4::broadcast (kLoopScale);
            if (!any[i])
                continue;
            const Float4 cutoff = lanesOf (&VoiceChunk::cutoff);
            follow (i, cutoff);
        }
        // Blend is not masked by run: every voice here is active at j, and that is all the general
        // path checks.
        blend = Float4::set (ch[0]->blend[j], ch[1]->blend[j], ch[2]->blend[j], ch[3]->blend[j]);
    }

    // Oversampled sample `at` (of host sample j): its inputs.
    void gather (int j, int at) noexcept
    {
        // A full group of sounding voices: the inputs go straight into the
        // lanes (through memory the vector load waits for four stores).
        if (count == kLanes && j < voices[0]->chunk.active && j < voices[1]->chunk.active &&
            j < voices[2]->chunk.active && j < voices[3]->chunk.active)
        {
            const VoiceChunk &c0 = voices[0]->chunk, &c1 = voices[1]->chunk, &c2 = voices[2]->chunk,
                             &c3 = voices[3]->chunk;
            in[0] = Float4::set (c0.in[0][at], c1.in[0][at], c2.in[0][at], c3.in[0][at]);
            in[1] = Float4::set (c0.in[1][at], c1.in[1][at], c2.in[1][at], c3.in[1][at]);
            const bool m0 = c0.mono[at], m1 = c1.mono[at], m2 = c2.mono[at], m3 = c3.mono[at];
            allMono = m0 && m1 && m2 && m3;
            anyMono = m0 || m1 || m2 || m3;
            mono = anyMono ? Float4::mask (m0, m1, m2, m3) : Float4::zero();
            return;
        }
        float inValues[2][kLanes] = {};
        bool monoFlags[kLanes] = {};
        allMono = true;
        anyMono = false;
        for (int n = 0; n < count; ++n)
        {
            const VoiceChunk& ch = voices[n]->chunk;
            // A finished voice makes allMono false, so a group with one never takes the left-only
            // shortcut; its lanes get input 0.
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
        in[0] = Float4::gather (inValues[0]);
        in[1] = Float4::gather (inValues[1]);
        // mono stays all zero when no lane is mono, and anyMono lets addJobs skip the lane test.
        mono = anyMono ? Float4::mask (monoFlags[0], monoFlags[1], monoFlags[2], monoFlags[3]) : Float4::zero();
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
        // One solve serves both sides only when every voice runs the filter and every input is
        // mono.
        const bool leftOnly = allRun[i] && allMono;
        if (!leftOnly && anyMono && anyMonoRun (mono, run[i]))
            lanes[i][1] = choose (select (mono, run[i], Float4::zero()), lanes[i][0], lanes[i][1]);
        sides[i] = leftOnly ? 1 : 2;
        for (int c = 0; c < sides[i]; ++c)
        {
            // In series, filter B reads filter A's makeUp-scaled output for this same oversampled
            // sample; in parallel both filters read the input.
            const Float4 source = i == 0 ? in[c] : select (serial, out[0][c], in[c]);
            Job& job = jobs[numJobs];
            job.state = &lanes[i][c];
            // The solve input is drive times the source; filterSteps then scales it by
            // kInputScale.
            job.input = drive[i] * source;
            job.k = k[i];
            job.kOverLoop = kOverLoop[i];
            job.modes = &modes[i];
            // firstJob is set at the left side's job, and the right side is always the entry after
            // it.
            firstJob[i] = c == 0 ? numJobs : firstJob[i];
            ++numJobs;
        }
    }

    void takeJobs (int i, const Job* jobs) noexcept
    {
        const Float4 zero = Float4::zero();
        if (sides[i] == 0)
        {
            // A filter run in no lane gives silence on both sides, which is also what a series
            // filter B then reads from A.
            out[i][0] = out[i][1] = zero;
            return;
        }
        if (sides[i] == 1)
        {
            const Job& job = jobs[firstJob[i]];
            // Both sides take the one solve's state, so they stay identical for the next sample.
            lanes[i][0] = lanes[i][1] = job.next;
            out[i][0] = out[i][1] = job.out * makeUp[i];
            return;
        }
        for (int c = 0; c < 2; ++c)
        {
            const Job& job = jobs[firstJob[i] + c];
            // With every voice running, results are taken whole; otherwise lanes not running keep
            // their old state and output 0.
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

    // The filters' output for sample `at`: B alone in series, else the blend.
    void finish (int j, int at) noexcept
    {
        float results[2][kLanes];
        for (int c = 0; c < 2; ++c)
        {
            // Crossfade: blend 0 gives A alone, 1 gives B alone, 0.25 gives 0.75 A + 0.25 B.
            const Float4 parallel = (Float4::broadcast (1.0f) - blend) * out[0][c] + blend * out[1][c];
            select (serial, out[1][c], parallel).store (results[c]);
        }
        // Only voices active at j are written; spare lanes and finished voices are dropped.
        for (int n = 0; n < count; ++n)
        {
            VoiceChunk& ch = voices[n]->chunk;
            if (j >= ch.active)
                continue;
            ch.out[0][at] = results[0][n];
            ch.out[1][at] = results[1][n];
        }
    }
};

// N solves (VoiceFilter's runLanes, lane by lane), each statement done for
// all of them before the next, so the processor works on every solve at once.
template <int N> void filterSteps (Job* jobs) noexcept
{
#define ULKA_EACH for (int n = 0; n < N; ++n)
    const Float4 one = Float4::broadcast (1.0f);
    // One Float4 per job for each intermediate; s1 to s4 and st are the stages' responses to zero
    // input, and g1, g2 and gt their gains for the chain input.
    Float4 g[N], h[N], s1[N], g1[N], l2[N], s2[N], g2[N], s3[N], s4[N], gt[N], st[N], x[N], yy[N], kgt[N];
    ULKA_EACH
    {
        const FilterLanes& v = *jobs[n].state;
        g[n] = v.g;
        h[n] = one - g[n];
    }
    ULKA_EACH
    {
        const Float4 hs0 = h[n] * jobs[n].state->s0;
        s1[n] = select (jobs[n].modes->highPass1, -hs0, hs0);
        g1[n] = select (jobs[n].modes->highPass1, h[n], g[n]);
    }
    ULKA_EACH l2[n] = jobs[n].state->s1 + (s1[n] - jobs[n].state->s1) * g[n];
    ULKA_EACH
    {
        const LaneModes& m = *jobs[n].modes;
        s2[n] = select (m.highPass2, s1[n] - l2[n], l2[n]);
        g2[n] = select (m.highPass2, g1[n] * h[n], g1[n] * g[n]);
    }
    ULKA_EACH s3[n] = jobs[n].state->s2 + (s2[n] - jobs[n].state->s2) * g[n];
    ULKA_EACH s4[n] = jobs[n].state->s3 + (s3[n] - jobs[n].state->s3) * g[n];
    // k * gt does not change between the two Newton steps, so it is formed once here.
    ULKA_EACH
    {
        const LaneModes& m = *jobs[n].modes;
        gt[n] = m.o * g2[n] * g[n] * g[n] + m.f * g2[n];
        st[n] = m.o * s4[n] + m.f * s2[n];
        x[n] = Float4::broadcast (kInputScale) * jobs[n].input;
        yy[n] = jobs[n].state->y;
        kgt[n] = jobs[n].k * gt[n];
    }

    const Float4 loop = Float4::broadcast (kLoopScale);
    const Float4 three = Float4::broadcast (3.0f), minusThree = Float4::broadcast (-3.0f);
    const Float4 c27 = Float4::broadcast (27.0f), c9 = Float4::broadcast (9.0f);
    // Two Newton steps from the previous sample's y; each step builds the clipper's numerator and
    // denominator for every job before any job's update.
    for (int step = 0; step < 2; ++step)
    {
        Float4 u[N], num[N], d[N];
        ULKA_EACH u[n] = loop * (gt[n] * yy[n] + st[n]);
        ULKA_EACH
        {
            u[n] = select (greaterThan (u[n], minusThree), select (lessThan (u[n], three), u[n], three), minusThree);
            const Float4 u2 = u[n] * u[n];
            num[n] = u[n] * (c27 + u2);
            d[n] = c27 + c9 * u2;
        }
        ULKA_EACH yy[n] = yy[n] - (num[n] * jobs[n].kOverLoop + (yy[n] - x[n]) * d[n]) * d[n] /
                                      ((d[n] * d[n] - num[n] * num[n]) * kgt[n] + d[n] * d[n]);
    }

    const Float4 bend = Float4::broadcast (kBend);
    Float4 out1[N], out2[N], lp3[N], lp4[N];
    // Each stage is a trapezoidal one-pole: lp is its output and lp + w its new state; g and
    // lastCutoff pass through unchanged, since only followCutoff moves them.
    ULKA_EACH
    {
        const FilterLanes& v = *jobs[n].state;
        FilterLanes& next = jobs[n].next;
        next.g = g[n];
        next.lastCutoff = v.lastCutoff;
        next.y = yy[n];
        const Float4 u1 = yy[n] + bend * yy[n] * yy[n];
        const Float4 w = (u1 - v.s0) * g[n];
        const Float4 lp = v.s0 + w;
        next.s0 = lp + w;
        out1[n] = select (jobs[n].modes->highPass1, u1 - lp, lp);
    }
    ULKA_EACH
    {
        const FilterLanes& v = *jobs[n].state;
        const Float4 in2 = out1[n] + bend * out1[n] * out1[n];
        const Float4 w = (in2 - v.s1) * g[n];
        const Float4 lp = v.s1 + w;
        jobs[n].next.s1 = lp + w;
        out2[n] = select (jobs[n].modes->highPass2, in2 - lp, lp);
    }
    ULKA_EACH
    {
        const FilterLanes& v = *jobs[n].state;
        const Float4 in3 = out2[n] + bend * out2[n] * out2[n];
        const Float4 w = (in3 - v.s2) * g[n];
        lp3[n] = v.s2 + w;
        jobs[n].next.s2 = lp3[n] + w;
    }
    ULKA_EACH
    {
        const FilterLanes& v = *jobs[n].state;
        const Float4 in4 = lp3[n] + bend * lp3[n] * lp3[n];
        const Float4 w = (in4 - v.s3) * g[n];
        lp4[n] = v.s3 + w;
        jobs[n].next.s3 = lp4[n] + w;
    }
    // highPass12 is tested first; modesFor sets it and bandPass6 from different mode values, so no
    // lane has both.
    ULKA_EACH
    {
        const LaneModes& m = *jobs[n].modes;
        const Float4 mixed = Float4::broadcast (0.6875f) * lp4[n] + Float4::broadcast (0.3125f) * out2[n];
        jobs[n].out = select (m.highPass12, out2[n], select (m.bandPass6, mixed, lp4[n]));
    }
#undef ULKA_EACH
}

// Filters at rest, for the solves that pad a list.
const FilterLanes kIdleLanes{};

// Runs a list of solves together, the list padded with idle ones.
inline void runJobs (Job* jobs, int numJobs) noexcept
{
    if (numJobs == 0)
        return;
    // Rounds up to 2, 4 or 8 so only three sizes of filterSteps exist: e.g. 3 solves run as 4 and
    // 5 as 8. numJobs is at most 8, the size of runGroups' job list.
    const int padded = numJobs <= 2 ? 2 : (numJobs <= 4 ? 4 : 8);
    for (int n = numJobs; n < padded; ++n)
    {
        // Padding copies jobs[0] to get a valid modes pointer, then takes the resting state with
        // zero input and feedback; takeJobs reads only entries below numJobs, so these results are
        // dropped.
        jobs[n] = jobs[0];
        jobs[n].state = &kIdleLanes;
        jobs[n].input = jobs[n].k = jobs[n].kOverLoop = Float4::zero();
    }
    if (padded == 2)
        filterSteps<2> (jobs);
    else if (padded == 4)
        filterSteps<4> (jobs);
    else
        filterSteps<8> (jobs);
}

// Up to sixteen voices in groups of four, the groups interleaved sample by
// sample so that their solves overlap too.
void runGroups (Voice* const* voices, int count) noexcept
{
    // longest is the most host samples any voice has; shorter voices are masked off sample by
    // sample.
    int longest = 0;
    for (int n = 0; n < count; ++n)
        longest = std::max (longest, static_cast<int> (voices[n]->chunk.active));
    if (longest == 0)
        return;
    // Every voice uses voices[0]'s oversampling factor, and at = j * factor + sub indexes the
    // oversampled arrays.
    const int factor = voices[0]->oversampling;

    Group groups[kMaxGroups];
    // E.g. 10 voices make 3 groups, of 4, 4 and 2.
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
                groups[g].gather (j, at);
            // Filter 0 of every group is solved and taken before filter 1's jobs are built,
            // because a series filter 1 reads out[0].
            for (int i = 0; i < 2; ++i)
            {
                Job jobs[2 * kMaxGroups];
                int numJobs = 0;
                for (int g = 0; g < numGroups; ++g)
                    groups[g].addJobs (i, jobs, numJobs);
                runJobs (jobs, numJobs);
                for (int g = 0; g < numGroups; ++g)
                    groups[g].takeJobs (i, jobs);
            }
            for (int g = 0; g < numGroups; ++g)
                groups[g].finish (j, at);
        }
    }

    // The states go back to the voices once, after the last sample.
    for (int g = 0; g < numGroups; ++g)
        groups[g].save();
}
} // namespace

void runVoiceFilters (Voice* const* voices, int count) noexcept
{
    // Voices go in calls of up to 16, each independent of the others: e.g. 20 voices run as 16 and
    // then 4.
    constexpr int kMostAtOnce = kLanes * kMaxGroups;
    for (int first = 0; first < count; first += kMostAtOnce)
        runGroups (voices + first, std::min (kMostAtOnce, count - first));
}
} // namespace ulka
