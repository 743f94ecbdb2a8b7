/*
 * Changes the fields of a step by n steps for drags and wheel turns. Each sum is taken in 64 bits
 * and limited with clampField before the narrowing helpers store it, so 8-bit fields never wrap.
 * The condition byte keeps A in its high four bits and B in its low four.
 */
#include "editor/screen/StepFieldAdjusters.h"

#include "editor/screen/FieldClamp.h"

namespace ulka
{
namespace
{
std::uint8_t toU8 (int64_t value) // value already limited to 0..255
{
    return static_cast<std::uint8_t> (value);
}

std::int8_t toS8 (int64_t value) // value already limited to -128..127
{
    return static_cast<std::int8_t> (value);
}

int64_t plus (int64_t field, int n)
{
    return field + static_cast<int64_t> (n);
}
} // namespace

int movedStepSelection (int selectedStep, int n)
{
    return static_cast<int> (clampField (plus (selectedStep < 0 ? 0 : selectedStep, n), 0, kNumSteps - 1));
}

void adjustStepNotes (Step& step, int n)
{
    // Entries below 0 are left alone, so empty note slots stay empty.
    for (auto& note : step.notes)
        if (note >= 0)
            note = toS8 (clampField (plus (note, n), 0, 127));
}

void adjustStepVelocity (Step& step, int n)
{
    step.velocity = toU8 (clampField (plus (step.velocity, n), 1, 127));
}

void adjustStepLength (Step& step, int n)
{
    const double length = finiteOr (step.length, 1.0f);
    step.length = static_cast<float> (clampReal (length + 0.1 * n, 0.1, 16.0));
}

void setStepSlide (Step& step, int n)
{
    step.slide = n > 0 ? 1 : 0;
}

void setStepAccent (Step& step, int n)
{
    step.accent = n > 0 ? 1 : 0;
}

void adjustStepChance (Step& step, int n)
{
    step.probability = toU8 (clampField (plus (step.probability, n), 0, 100));
}

void adjustStepEvery (Step& step, int n)
{
    const int a = step.condition >> 4;
    const int b = step.condition & 15;
    // A is limited to 1..B, with 1 as the top when B is 0 or 1; condition 0x34 moved by +2 becomes
    // 0x44.
    const int64_t newA = clampField (plus (a, n), 1, b > 1 ? b : 1);
    step.condition = toU8 ((newA << 4) | b);
}

void adjustStepOf (Step& step, int n)
{
    const int a = step.condition >> 4;
    const int64_t result = plus (step.condition & 15, n);
    // A B of 0 or below clears both halves, which the step screen shows as off.
    if (result <= 0)
    {
        step.condition = 0;
        return;
    }
    const int64_t b = result < 8 ? result : 8;
    // Lowering B pulls A down with it: 0x66 moved by -2 becomes 0x44.
    const int64_t newA = clampField (a, 1, b);
    step.condition = toU8 ((newA << 4) | b);
}

void adjustStepMicroTiming (Step& step, int n)
{
    step.microTiming = toS8 (clampField (plus (step.microTiming, n), -23, 23));
}

void adjustStepRetrigRate (Step& step, int n)
{
    step.retrigRate = toU8 (clampField (plus (step.retrigRate, n), 0, 8));
    // Turning retrigger on with a count below 2 sets the count to 4.
    if (step.retrigRate != 0 && step.retrigCount < 2)
        step.retrigCount = 4;
}

void adjustStepRetrigCount (Step& step, int n)
{
    step.retrigCount = toU8 (clampField (plus (step.retrigCount, n), 1, 32));
}

void adjustStepRetrigDecay (Step& step, int n)
{
    step.retrigVelocityStep = toS8 (clampField (plus (step.retrigVelocityStep, n), -12, 6));
}
} // namespace ulka
