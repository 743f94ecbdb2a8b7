#include "engine/VoiceFilter.h"

#include <cmath>

namespace ulka
{
namespace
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
} // namespace

void VoiceFilter::reset() noexcept
{
    s[0] = s[1] = s[2] = s[3] = 0.0f;
    y = 0.0f;
    lastCutoff = -1.0f;
}

float VoiceFilter::process (float input, float cutoffHz, float resonance, int mode) noexcept
{
    const ModeSetup m = setupFor (mode);

    // Written so that a value that is not a number lands on the lowest cutoff.
    float units = cutoffHz / kCutoffUnit;
    units = units > kMinCutoffUnits ? (units < kMaxCutoffUnits ? units : kMaxCutoffUnits) : kMinCutoffUnits;
    float c = units * kCutoffUnit;
    if (c > 0.49f * sampleRate)
        c = 0.49f * sampleRate;

    if (std::abs (c - lastCutoff) > lastCutoff * 0.001f)
    {
        const float bigG = std::tan (kPi * c / sampleRate);
        g = bigG / (1.0f + bigG);
        lastCutoff = c;
    }

    // Each stage's response to zero input and its gain for the chain input.
    const float h = 1.0f - g;
    const float s1 = m.highPass1 ? -h * s[0] : h * s[0];
    const float g1 = m.highPass1 ? h : g;
    const float l2 = s[1] + (s1 - s[1]) * g;
    const float s2 = m.highPass2 ? s1 - l2 : l2;
    const float g2 = m.highPass2 ? g1 * h : g1 * g;
    const float s3 = s[2] + (s2 - s[2]) * g;
    const float s4 = s[3] + (s3 - s[3]) * g;
    const float gt = m.o * g2 * g * g + m.f * g2;
    const float st = m.o * s4 + m.f * s2;

    // Solve y + (k / 2.73) T(2.73 (gt y + st)) = x' by two Newton steps.
    const float res = resonance > 0.0f ? (resonance < 1.0f ? resonance : 1.0f) : 0.0f;
    const float k = kMaxFeedback * res;
    const float x = kInputScale * input;
    float yy = y;
    for (int step = 0; step < 2; ++step)
    {
        // With the clipper as T = n / d, the step (T k / 2.73 + y - x') /
        // ((1 - T^2) k gt + 1) needs one division instead of two.
        float u = kLoopScale * (gt * yy + st);
        u = u > -3.0f ? (u < 3.0f ? u : 3.0f) : -3.0f; // T is exactly +-1 from there on
        const float u2 = u * u;
        const float n = u * (27.0f + u2);
        const float d = 27.0f + 9.0f * u2;
        yy -= (n * (k / kLoopScale) + (yy - x) * d) * d / ((d * d - n * n) * (k * gt) + d * d);
    }
    y = yy;

    // Run the stages, each input slightly bent.
    const float u1 = yy + kBend * yy * yy;
    float v = (u1 - s[0]) * g;
    float lp = s[0] + v;
    s[0] = lp + v;
    const float out1 = m.highPass1 ? u1 - lp : lp;

    const float u2 = out1 + kBend * out1 * out1;
    v = (u2 - s[1]) * g;
    lp = s[1] + v;
    s[1] = lp + v;
    const float out2 = m.highPass2 ? u2 - lp : lp;

    const float u3 = out2 + kBend * out2 * out2;
    v = (u3 - s[2]) * g;
    const float lp3 = s[2] + v;
    s[2] = lp3 + v;

    const float u4 = lp3 + kBend * lp3 * lp3;
    v = (u4 - s[3]) * g;
    const float lp4 = s[3] + v;
    s[3] = lp4 + v;

    switch (mode)
    {
    case 2:
        return 0.6875f * lp4 + 0.3125f * out2;
    case 3:
        return out2;
    default:
        return lp4;
    }
}
} // namespace ulka
