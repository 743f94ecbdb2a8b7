#pragma once

// The step scheduler: turns the working pattern into sample-accurate note and
// lock events for one audio block. It plays nothing itself; the block
// processing merges its events with the live notes and drives the voices.

#include <array>
#include <atomic>
#include <cstdint>

#include "core/SequencerRecords.h"

namespace ulka
{
// The block's sequencer settings, taken from the parameters once per block.
struct TransportSettings
{
    bool seqOn = false;
    bool internalPlay = false; // the editor's play state
    bool keysHeld = false;     // at least one MIDI key held
    float swing = 0.5f;        // 0.50..0.75
    float gate = 0.8f;         // 0.05..1.00
    std::int32_t track = 0;    // the selected track, not read by the scheduler
    std::int32_t transpose = 0;
};

// What the block knows of the host's transport. Always sanitised (see
// sanitisePlayHead) before the scheduler sees it.
struct PlayHeadState
{
    bool playing = false;
    double ppqPosition = 0.0; // beats
    double bpm = 120.0;
};

struct SequencerEvent
{
    std::int32_t sampleOffset = 0;
    std::int32_t track = -1; // -1 on a note-off
    std::int32_t step = -1;  // -1 on a note-off
    std::int32_t note = -1;  // -1 on a lock-only trigger
    float velocity = 0.0f;
    bool noteOn = false; // true for a note-on and for a lock-only trigger
};

struct PendingEvent
{
    SequencerEvent event;
    std::int32_t samplesUntilDue = 0;
};

constexpr double kDefaultBpm = 120.0;
constexpr double kMaxBpm = 999.0;

// A tempo that is not finite or not above 0 reads as 120 and is capped at
// kMaxBpm; a position that is not finite reads as 0.
PlayHeadState sanitisePlayHead (PlayHeadState state) noexcept;

// The track's position in steps at a host position in beats, folded into
// 0 <= position < loop length (negative positions of a pre-roll included).
double loopPositionAt (const Track& track, double ppqPosition) noexcept;

// Interval between retriggered notes in steps, by rate index (above 8 reads as 8).
float retrigIntervalSteps (int rate) noexcept;

class Sequencer
{
public:
    static constexpr int kMaxEvents = 256;
    static constexpr int kMaxPending = 256;
    static constexpr std::uint32_t kInitialRandomState = 0x9E3779B9u;

    Sequencer() noexcept;

    // Writes this block's events (at most kMaxEvents) and returns their number.
    int process (const Pattern& pattern, const TransportSettings& transport, const PlayHeadState& playHead,
                 int numSamples, SequencerEvent* out) noexcept;

    // Back to the stopped state with a new rate; a rate that is not finite or
    // not above 0 keeps the previous one. Pass counters and the random state
    // are kept.
    void reset (double newSampleRate) noexcept;

    // Where the given track would start the next call with this play head.
    double startPositionFor (int track, const Pattern& pattern, const PlayHeadState& playHead) const noexcept;

    // For a block split at a track-1 loop wrap: the next call keeps track 1
    // short of its loop end, so the step on the wrap falls into the call after.
    void holdFirstTrackBeforeWrap() noexcept { fenceFirstTrack = true; }

    bool isRunning() const noexcept { return running.load (std::memory_order_relaxed); }
    int getCurrentStep (int track) const noexcept;
    double getPosition (int track) const noexcept;
    double getSampleRate() const noexcept { return sampleRate; }
    int getPendingCount() const noexcept { return pendingCount; }

    std::uint32_t rngState = kInitialRandomState;
    std::uint8_t passCounters[kNumTracks][kNumSteps] = {};

private:
    struct Output
    {
        SequencerEvent* events;
        int count;
        int numSamples;
    };

    void scheduleTrack (int t, const Track& track, const TransportSettings& transport, const PlayHeadState& playHead,
                        bool continuing, bool fence, Output& out) noexcept;
    void emitNotes (int t, int s, const Step& step, int offset, double samplesPerStep,
                    const TransportSettings& transport, Output& out) noexcept;
    bool stepPasses (int t, int s, const Step& step) noexcept;
    std::uint32_t nextRandom() noexcept;

    // Room for a note-on and its note-off together; both or neither are placed.
    bool canPlacePair (int onOffset, int offOffset, const Output& out) const noexcept;
    void place (const SequencerEvent& event, Output& out) noexcept;

    double sampleRate = 48000.0;
    std::array<std::atomic<double>, kNumTracks> position;
    std::array<std::atomic<int>, kNumTracks> currentStep;
    std::atomic<bool> running { false };
    PendingEvent pending[kMaxPending];
    int pendingCount = 0;

    // The host position at which the last call with the host playing ended;
    // a block that starts there continues from the accumulated positions.
    bool haveExpectedPpq = false;
    double expectedPpq = 0.0;
    // The loop length and step rate each track's position was last taken in;
    // after a change the position is taken from the host again.
    int lastLength[kNumTracks] = {};
    int lastStepsPerBeat[kNumTracks] = {};
    bool fenceFirstTrack = false;
};
} // namespace ulka
