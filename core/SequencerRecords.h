#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>

#include "core/ParameterTable.h"

// The sequencer's plain records. They hold no pointers and are copied as raw
// bytes; their byte layout is also the stored layout of the pattern bank, so
// sizes and offsets are fixed (checked below and in the tests).

namespace ulka
{
constexpr int kMaxLocks = 48;
constexpr int kNumSteps = 128;
constexpr int kNumTracks = 8;
constexpr int kNumPatternSlots = 128;
constexpr int kNotesPerStep = 4;

struct Step
{
    std::uint8_t noteTrig = 0;
    std::uint8_t lockTrig = 0;
    std::int8_t notes[kNotesPerStep] = { 60, -1, -1, -1 };
    std::uint8_t velocity = 100;
    std::uint8_t accent = 0;
    std::uint8_t slide = 0;
    std::uint8_t probability = 100;
    std::uint8_t condition = 0; // A in the high nibble, B in the low nibble
    std::int8_t microTiming = 0; // 24ths of a step
    std::uint8_t retrigRate = 0;
    std::uint8_t retrigCount = 0;
    std::int8_t retrigVelocityStep = 0; // dB per retriggered note
    std::uint8_t spare = 0;
    float length = 1.0f; // in steps
    std::int32_t lockCount = 0;
    std::int16_t lockParam[kMaxLocks] = {};
    float lockValue[kMaxLocks] = {};

    // Locks the parameter to the value: overwrites an existing lock of that
    // parameter, otherwise appends while there is room. False when full.
    bool setLock (int parameterIndex, float value) noexcept;

    // Removes the first lock of that parameter, keeping the others in order.
    bool removeLock (int parameterIndex) noexcept;

    // Position of the parameter's lock among the valid ones, or -1.
    int findLock (int parameterIndex) const noexcept;

    // The lock count as a reader may use it: never more than the arrays hold.
    int validLockCount() const noexcept
    {
        return lockCount < 0 ? 0 : (lockCount > kMaxLocks ? kMaxLocks : lockCount);
    }
};

struct Track
{
    Step steps[kNumSteps];
    std::int32_t length = 16; // loop length in steps
    std::int32_t scale = 1;   // 0: 2 steps per beat, 1: 4, 2: 8
    std::uint8_t active = 1;
    std::uint8_t padding[3] = {};

    int clampedLength() const noexcept { return length < 1 ? 1 : (length > kNumSteps ? kNumSteps : length); }
    int stepsPerBeat() const noexcept { return scale <= 0 ? 2 : (scale == 1 ? 4 : 8); }
};

struct Pattern
{
    Track tracks[kNumTracks];
};

struct TrackSound
{
    float values[kNumParameters] = {};
};

struct PatternSlot
{
    Pattern pattern;
    TrackSound sounds[kNumTracks];
};

// A new bank slot: every byte zeroed, then a default pattern and zero sounds.
std::unique_ptr<PatternSlot> createPatternSlot();

// Older stored step layouts, read only when old state is restored.
struct Step304
{
    std::uint8_t head[8];
    float length;
    std::int32_t lockCount;
    std::int16_t lockParam[kMaxLocks];
    float lockValue[kMaxLocks];
};

struct Step308
{
    std::uint8_t head[8];
    std::uint8_t slide;
    std::uint8_t padding[3];
    float length;
    std::int32_t lockCount;
    std::int16_t lockParam[kMaxLocks];
    float lockValue[kMaxLocks];
};

// Both expect a default step to fill; fields the old layouts lack keep their defaults.
void upgradeStepFrom304 (const Step304& oldStep, Step& step) noexcept;
void upgradeStepFrom308 (const Step308& oldStep, Step& step) noexcept;

static_assert (std::is_trivially_copyable<Step>::value, "steps are copied as bytes");
static_assert (std::is_trivially_copyable<PatternSlot>::value, "slots are copied as bytes");
static_assert (sizeof (Step) == 312, "stored step layout");
static_assert (sizeof (Step304) == 304 && sizeof (Step308) == 308, "old step layouts");
static_assert (sizeof (Track) == 39948, "stored track layout");
static_assert (sizeof (Pattern) == 319584, "stored pattern layout");
static_assert (sizeof (TrackSound) == 832, "stored sound layout");
static_assert (sizeof (PatternSlot) == 326240, "stored slot layout");
} // namespace ulka
