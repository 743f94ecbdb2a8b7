/*
 * Turns a pattern into timed note and lock events for one audio block at a time, while the host
 * play head, the internal play flag or held keys keep it running. process sanitises the play head,
 * releases pending events that fall due in this block, then lets scheduleTrack walk each track's
 * steps through the window the block covers; stepPasses and emitNotes decide what a step plays.
 * Events landing past the block are held in the pending list with a countdown and emitted by later
 * process calls. Per-track position, current step and the running flag are atomics that the
 * getters read, and startPositionFor repeats the same continue-or-resync decision that process and
 * scheduleTrack make.
 */
#include "core/Sequencer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ulka
{
namespace
{
constexpr double kMinBpm = 1.0;

// A call never walks more steps per track than this, whatever the block
// length, tempo and rate (a block covering several loops still plays each of
// its steps at most a few times over, and the event lists are bounded anyway).
constexpr std::int64_t kMaxStepsPerCall = 4 * kNumSteps;

// Longest note the scheduler places, in samples: keeps every offset well
// inside the 32-bit range.
constexpr double kMaxNoteSamples = 1 << 29;

// How close to a whole sample a time must be to count as on it.
constexpr double kSampleSnap = 1.0e-4;

// Accumulated step positions drift by tiny amounts, so 99.99995 snaps to 100 here while 99.9 stays
// as it is.
double snapToWholeSample (double samples) noexcept
{
    const double whole = std::nearbyint (samples);
    return std::abs (samples - whole) < kSampleSnap ? whole : samples;
}

// The negated test also sends NaN to zero, and the upper cap keeps the later int additions from
// overflowing.
int toSampleCount (double samples) noexcept
{
    samples = snapToWholeSample (samples);
    if (! (samples > 0.0))
        return 0;
    return static_cast<int> (std::min (samples, kMaxNoteSamples));
}

// Gives a length in steps that is never negative and never longer than one full pattern.
double noteLengthInSteps (float length) noexcept
{
    if (! std::isfinite (length) || length < 0.0f)
        return 0.0;
    return std::min (static_cast<double> (length), static_cast<double> (kNumSteps));
}
} // namespace

// A bpm that is not finite or not positive takes the default before the clamp, so later divisions
// and multiplications by bpm stay finite.
PlayHeadState sanitisePlayHead (PlayHeadState state) noexcept
{
    if (! std::isfinite (state.bpm) || state.bpm <= 0.0)
        state.bpm = kDefaultBpm;
    state.bpm = std::clamp (state.bpm, kMinBpm, kMaxBpm);
    if (! std::isfinite (state.ppqPosition))
        state.ppqPosition = 0.0;
    return state;
}

double loopPositionAt (const Track& track, double ppqPosition) noexcept
{
    const double length = track.clampedLength();
    // Steps elapsed since ppq 0, wrapped into the loop. For example, a 16-step track at 4 steps
    // per beat with ppq -1 gives fmod(-4, 16) = -4, which becomes 12.
    double position = std::fmod (track.stepsPerBeat() * ppqPosition, length);
    if (! std::isfinite (position))
        return 0.0;
    if (position < 0.0)
        position += length;
    // Adding length to a tiny negative remainder can round up to exactly length, which counts as
    // the loop start.
    return position >= length ? 0.0 : position;
}

float retrigIntervalSteps (int rate) noexcept
{
    // Entries are fractions of one step, namely 1, 1/2, 1/3, 1/4, 1/6, 1/8, 1/12 and 1/16; rate 0
    // gives no interval, and rates outside 0..8 are clamped onto the table.
    static constexpr float intervals[] = { 0.0f,  1.0f,         0.5f,   0.33333334f, 0.25f,
                                           0.16666667f, 0.125f, 0.083333336f, 0.0625f };
    return intervals[std::clamp (rate, 0, 8)];
}

//==============================================================================
Sequencer::Sequencer() noexcept
{
    for (auto& p : position)
        p.store (0.0, std::memory_order_relaxed);
    for (auto& s : currentStep)
        s.store (-1, std::memory_order_relaxed);
}

void Sequencer::reset (double newSampleRate) noexcept
{
    // An invalid rate keeps the previous one, but all playback state is still cleared, and pending
    // events are dropped without sending their note-offs.
    if (std::isfinite (newSampleRate) && newSampleRate > 0.0)
        sampleRate = newSampleRate;
    for (auto& p : position)
        p.store (0.0, std::memory_order_relaxed);
    for (auto& s : currentStep)
        s.store (-1, std::memory_order_relaxed);
    pendingCount = 0;
    running.store (false, std::memory_order_relaxed);
    haveExpectedPpq = false;
    fenceFirstTrack = false;
}

// Returns -1 for a track index out of range, and before any step has played or after the sequencer
// stops.
int Sequencer::getCurrentStep (int track) const noexcept
{
    if (track < 0 || track >= kNumTracks)
        return -1;
    return currentStep[(size_t) track].load (std::memory_order_relaxed);
}

double Sequencer::getPosition (int track) const noexcept
{
    if (track < 0 || track >= kNumTracks)
        return 0.0;
    return position[(size_t) track].load (std::memory_order_relaxed);
}

// Repeats the decision made by process and scheduleTrack without changing any state: the carried
// position is kept only while the host continues from the expected ppq on an unchanged grid,
// otherwise the position comes from the play head.
double Sequencer::startPositionFor (int track, const Pattern& pattern, const PlayHeadState& playHead) const noexcept
{
    if (track < 0 || track >= kNumTracks)
        return 0.0;
    const auto& tr = pattern.tracks[track];
    const bool wasRunning = running.load (std::memory_order_relaxed);
    if (playHead.playing)
    {
        // Half a sample expressed in beats; at 120 bpm and 48 kHz that is 0.5 * 2 / 48000, about
        // 2.1e-5 beats.
        const double tolerance = 0.5 * playHead.bpm / 60.0 / sampleRate;
        const bool continuing = wasRunning && haveExpectedPpq && std::abs (playHead.ppqPosition - expectedPpq) <= tolerance
                             && lastLength[track] == tr.clampedLength() && lastStepsPerBeat[track] == tr.stepsPerBeat();
        if (continuing)
            return std::fmod (getPosition (track), (double) tr.clampedLength());
        return loopPositionAt (tr, playHead.ppqPosition);
    }
    // With the host stopped, a sequencer already running on internal play or held keys carries on
    // from where it is, and one that is starting begins at step 0.
    return wasRunning ? std::fmod (getPosition (track), (double) tr.clampedLength()) : 0.0;
}

// Xorshift32 generator with shifts 13, 17 and 5, drawn only by stepPasses.
std::uint32_t Sequencer::nextRandom() noexcept
{
    auto x = rngState;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    rngState = x;
    return x;
}

bool Sequencer::canPlacePair (int onOffset, int offOffset, const Output& out) const noexcept
{
    // Counts how many of the two events land in this block; the rest need pending slots, and both
    // limits must hold so that a note-on is never kept without its note-off.
    const int intoOutput = (onOffset < out.numSamples ? 1 : 0) + (offOffset < out.numSamples ? 1 : 0);
    return out.count + intoOutput <= kMaxEvents && pendingCount + (2 - intoOutput) <= kMaxPending;
}

void Sequencer::place (const SequencerEvent& event, Output& out) noexcept
{
    // Offsets at or past the block end go to the pending list, due that many samples after the
    // start of the next block; an event is silently dropped when its list is full.
    if (event.sampleOffset < out.numSamples)
    {
        if (out.count < kMaxEvents)
            out.events[out.count++] = event;
        return;
    }
    if (pendingCount < kMaxPending)
        pending[pendingCount++] = { event, event.sampleOffset - out.numSamples };
}

int Sequencer::process (const Pattern& pattern, const TransportSettings& transport, const PlayHeadState& rawPlayHead,
                        int numSamples, SequencerEvent* events) noexcept
{
    const PlayHeadState playHead = sanitisePlayHead (rawPlayHead);
    numSamples = std::max (0, numSamples);
    Output out { events, 0, numSamples };
    // One-shot flag, read and cleared on every call; when set, track 0's window in this block
    // stops just short of its loop end.
    const bool fence = fenceFirstTrack;
    fenceFirstTrack = false;

    // The sequencer must be switched on, and then any one of host play, internal play or held keys
    // keeps it running.
    const bool runsNow = transport.seqOn && (playHead.playing || transport.internalPlay || transport.keysHeld);
    const bool wasRunning = running.load (std::memory_order_relaxed);

    if (! runsNow)
    {
        if (wasRunning)
        {
            // On stopping, every pending note-off is sent at offset 0 with no track or step, so no
            // note is left hanging; pending note-ons are discarded.
            for (int i = 0; i < pendingCount && out.count < kMaxEvents; ++i)
                if (! pending[i].event.noteOn)
                    out.events[out.count++] = { 0, -1, -1, pending[i].event.note, 0.0f, false };
            pendingCount = 0;
        }
        running.store (false, std::memory_order_relaxed);
        for (auto& s : currentStep)
            s.store (-1, std::memory_order_relaxed);
        haveExpectedPpq = false;
        return out.count;
    }

    bool continuing = false;
    if (! wasRunning)
    {
        // On a fresh start, positions follow the host's ppq when it is playing and otherwise begin
        // at step 0.
        for (int t = 0; t < kNumTracks; ++t)
            position[(size_t) t].store (playHead.playing ? loopPositionAt (pattern.tracks[t], playHead.ppqPosition)
                                                         : 0.0,
                                        std::memory_order_relaxed);
        pendingCount = 0;
        running.store (true, std::memory_order_relaxed);
        continuing = true; // the positions were just taken from this very play head
    }
    else if (playHead.playing)
    {
        // A host jump of more than half a sample from the predicted ppq makes scheduleTrack resync
        // from the play head instead of carrying its position.
        const double tolerance = 0.5 * playHead.bpm / 60.0 / sampleRate;
        continuing = haveExpectedPpq && std::abs (playHead.ppqPosition - expectedPpq) <= tolerance;
    }

    // Due pending events: note-offs first, so a short list never keeps a
    // note-on while dropping the note-off that ends an earlier note.
    for (int pass = 0; pass < 2; ++pass)
    {
        const bool wantNoteOn = pass == 1;
        for (int i = 0; i < pendingCount;)
        {
            auto& entry = pending[i];
            if (entry.event.noteOn != wantNoteOn)
            {
                ++i;
                continue;
            }
            // Note-offs not yet due are aged in this pass. Note-ons are aged only after both
            // passes, so each entry is counted down exactly once per block.
            if (entry.samplesUntilDue >= numSamples)
            {
                if (pass == 0)
                    entry.samplesUntilDue -= numSamples;
                ++i;
                continue;
            }
            auto event = entry.event;
            event.sampleOffset = std::max (0, entry.samplesUntilDue);
            // Removes the entry by moving the last one into its slot, so i is not advanced and the
            // moved entry is checked next.
            entry = pending[--pendingCount];
            if (out.count < kMaxEvents)
                out.events[out.count++] = event;
        }
    }
    // Note-ons still pending were skipped by the first pass; count them down now.
    for (int i = 0; i < pendingCount; ++i)
        if (pending[i].event.noteOn)
            pending[i].samplesUntilDue -= numSamples;
    // Entries added below belong to this block's time frame; the loops above
    // already aged the older ones.

    for (int t = 0; t < kNumTracks; ++t)
        scheduleTrack (t, pattern.tracks[t], transport, playHead, continuing, fence && t == 0, out);

    if (playHead.playing)
    {
        haveExpectedPpq = true;
        // The ppq the host should report at the next block if it plays on without a jump.
        expectedPpq = playHead.ppqPosition + numSamples * playHead.bpm / 60.0 / sampleRate;
    }
    else
    {
        haveExpectedPpq = false;
    }
    return out.count;
}

void Sequencer::scheduleTrack (int t, const Track& track, const TransportSettings& transport,
                               const PlayHeadState& playHead, bool continuing, bool fence, Output& out) noexcept
{
    const int loopLength = track.clampedLength();
    const double length = loopLength;
    const double stepsPerSample = track.stepsPerBeat() * playHead.bpm / 60.0 / sampleRate;
    const double samplesPerStep = 1.0 / stepsPerSample;
    const double swingOffset = static_cast<double> (transport.swing) - 0.5;

    // A change of loop length or step rate since the last block makes the carried position
    // meaningless, so the track resyncs to the play head.
    const bool sameGrid = lastLength[t] == loopLength && lastStepsPerBeat[t] == track.stepsPerBeat();
    lastLength[t] = loopLength;
    lastStepsPerBeat[t] = track.stepsPerBeat();

    auto& pos = position[(size_t) t];
    double start = pos.load (std::memory_order_relaxed);
    if (playHead.playing && ! (continuing && sameGrid))
        start = loopPositionAt (track, playHead.ppqPosition);
    start = std::fmod (start, length);
    // Guards against NaN or out-of-range values, for example a carried position that no longer
    // fits a shortened loop.
    if (! (start >= 0.0 && start < length))
        start = 0.0;

    double end = start + out.numSamples * stepsPerSample;
    if (fence && end >= length)
        end = std::nextafter (length, 0.0);
    pos.store (std::fmod (end, length), std::memory_order_relaxed);

    // The scan starts one step before and ends one step after the window, because swing and
    // micro-timing can move a neighbouring step's time into it. Index k is not wrapped, so a
    // window of 15.5..16.3 on a 16-step loop visits k = 14..17, and k = 16 plays step 0 at time
    // 16.
    const auto firstK = static_cast<std::int64_t> (std::floor (start)) - 1;
    const auto lastK = std::min (static_cast<std::int64_t> (std::floor (end)) + 1, firstK + kMaxStepsPerCall);

    for (auto k = firstK; k <= lastK; ++k)
    {
        // A modulo that stays positive even for k = -1.
        const int s = static_cast<int> (((k % loopLength) + loopLength) % loopLength);
        const Step& step = track.steps[s];
        // Odd steps move by swing minus 0.5 of a step, so a swing of 0.5 leaves them in place;
        // micro-timing counts in 24ths of a step.
        const double time = static_cast<double> (k) + ((s & 1) != 0 ? swingOffset : 0.0) + step.microTiming / 24.0;

        // Decided in samples, with a time that lies within a hair of a whole
        // sample taken as that sample: the positions are accumulated in floating
        // point, and a step on a block boundary must land in exactly one block.
        const double atSample = snapToWholeSample ((time - start) * samplesPerStep);
        if (! (atSample >= 0.0 && atSample < out.numSamples))
            continue;

        // Recorded before the active, probability and condition checks, so the reported step
        // follows the playhead even when nothing sounds.
        currentStep[(size_t) t].store (s, std::memory_order_relaxed);
        if (track.active == 0)
            continue;

        const int offset = std::clamp (static_cast<int> (atSample), 0, std::max (0, out.numSamples - 1));
        if (! stepPasses (t, s, step))
            continue;

        if (step.noteTrig != 0)
            emitNotes (t, s, step, offset, samplesPerStep, transport, out);
        else if (step.lockTrig != 0 && step.lockCount > 0 && out.count < kMaxEvents)
            out.events[out.count++] = { offset, t, s, -1, 0.0f, true };
    }
}

bool Sequencer::stepPasses (int t, int s, const Step& step) noexcept
{
    auto& counter = passCounters[t][s];
    if (step.probability < 100)
    {
        // When the probability draw fails, the pass counter still advances, so conditions count
        // every time the step is reached, not only the times it plays.
        if (nextRandom() % 100u >= step.probability)
        {
            counter = static_cast<std::uint8_t> ((counter + 1) & 127);
            return false;
        }
    }

    const int c = counter;
    counter = static_cast<std::uint8_t> ((c + 1) & 127);
    // The low nibble b is the cycle length and the high nibble a the pass within it; both must be
    // non-zero for a condition to apply.
    const int b = step.condition & 15;
    if (step.condition != 0 && b != 0)
    {
        const int a = step.condition >> 4;
        // For example, condition 0x24 gives a = 2 and b = 4, so the step plays when c % 4 == 1,
        // that is, on the second of every four passes.
        return c % b == (a + b - 1) % b;
    }
    return true;
}

void Sequencer::emitNotes (int t, int s, const Step& step, int offset, double samplesPerStep,
                           const TransportSettings& transport, Output& out) noexcept
{
    // At 120 bpm, 4 steps per beat and 48 kHz a step is 6000 samples, so a length of 1 step with
    // gate 0.5 gives 3000 samples.
    const int gateSamples = toSampleCount (noteLengthInSteps (step.length) * samplesPerStep * transport.gate);
    const float velocity = step.accent != 0 ? 1.0f : step.velocity / 127.0f;

    int count = 1;
    double interval = 0.0;
    if (step.retrigRate != 0)
    {
        // A retrig count of 0 plays a single note, but that note still takes the retrig note
        // length when it starts past the gate end.
        count = step.retrigCount == 0 ? 1 : step.retrigCount;
        interval = retrigIntervalSteps (step.retrigRate) * samplesPerStep;
    }
    // Each repeat except the last ends one sample before the next one starts; a quarter-step
    // interval of 1500 samples gives 1499.
    const int repeatLength = std::max (0, toSampleCount (interval) - 1);

    for (int slot = 0; slot < kNotesPerStep; ++slot)
    {
        if (step.notes[slot] < 0)
            continue;
        // Negative slots are empty; the transposed key is clamped into the MIDI range 0..127.
        const int key = std::clamp (step.notes[slot] + transport.transpose, 0, 127);

        for (int q = 0; q < count; ++q)
        {
            const int on = offset + toSampleCount (q * interval);
            // Each repeat changes the level by retrigVelocityStep decibels from the one before,
            // never rising above the step's velocity.
            const float level
                = std::min (1.0f, static_cast<float> (std::pow (10.0, q * step.retrigVelocityStep / 20.0))) * velocity;
            // Every note-off comes at or after its note-on: a last repeat that
            // starts past the gate end keeps the length of the others.
            const int gateEnd = offset + gateSamples;
            const int off = q + 1 < count ? on + repeatLength : (gateEnd >= on ? gateEnd : on + repeatLength);

            // Skips the whole pair when either event would not fit, rather than placing only one
            // half.
            if (! canPlacePair (on, off, out))
                continue;
            place ({ on, t, s, key, level, true }, out);
            place ({ off, -1, -1, key, 0.0f, false }, out);
        }
    }
}
} // namespace ulka
