#pragma once

// The voice filter's constants and per-mode wiring, shared by the scalar
// filter and the four-lane one so both run exactly the same math.

namespace ulka::voicefilter
{
constexpr float kPi = 3.14159265358979323846f;
constexpr float kCutoffUnit = 5882.0f;
constexpr float kMinCutoffUnits = 0.00085714285f;
constexpr float kMaxCutoffUnits = 3.0f;
constexpr float kInputScale = 1.2058823f;
constexpr float kLoopScale = 2.73f;
constexpr float kMaxFeedback = 4.4f;
constexpr float kBend = 0.004f;

struct ModeSetup
{
    bool highPass1;
    bool highPass2;
    float o; // feedback weight of stage 4
    float f; // feedback weight of stage 2
};

inline ModeSetup setupFor (int mode) noexcept
{
    switch (mode)
    {
    case 1:
        return {true, true, 0.7704918f, 0.0f};
    case 2:
        return {true, false, 1.0f, 0.39166668f};
    case 3:
        return {true, true, 0.0f, 0.39166668f};
    default:
        return {false, false, 1.0f, 0.0f};
    }
}

// The feedback gain for a resonance, held to 0..1 (a value that is not a number gives 0).
inline float feedbackFor (float resonance) noexcept
{
    const float res = resonance > 0.0f ? (resonance < 1.0f ? resonance : 1.0f) : 0.0f;
    return kMaxFeedback * res;
}
} // namespace ulka::voicefilter
