#include "engine/voice/VoiceFilter.h"

#include <cmath>

#include "engine/voice/VoiceFilterDesign.h"

namespace ulka
{
using namespace voicefilter;

void VoiceFilter::followCutoff (float cutoffHz) noexcept
{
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
}

void VoiceFilter::reset() noexcept
{
    s[0] = s[1] = s[2] = s[3] = 0.0f;
    y = 0.0f;
    lastCutoff = -1.0f;
}

namespace
{
// The filter for N channels that share cutoff, resonance and mode, lane by
// lane in step, so the channels' Newton solves overlap in the processor.
template <int N>
inline void runLanes (VoiceFilter* const* f, const float* input, float cutoffHz, float resonance, int mode,
                      float* out) noexcept
{
    const ModeSetup m = setupFor (mode);

    float g[N], gt[N], st[N], yy[N], x[N];
    for (int n = 0; n < N; ++n)
    {
        VoiceFilter& v = *f[n];
        v.followCutoff (cutoffHz);
        g[n] = v.g;

        // Each stage's response to zero input and its gain for the chain input.
        const float h = 1.0f - g[n];
        const float s1 = m.highPass1 ? -h * v.s[0] : h * v.s[0];
        const float g1 = m.highPass1 ? h : g[n];
        const float l2 = v.s[1] + (s1 - v.s[1]) * g[n];
        const float s2 = m.highPass2 ? s1 - l2 : l2;
        const float g2 = m.highPass2 ? g1 * h : g1 * g[n];
        const float s3 = v.s[2] + (s2 - v.s[2]) * g[n];
        const float s4 = v.s[3] + (s3 - v.s[3]) * g[n];
        gt[n] = m.o * g2 * g[n] * g[n] + m.f * g2;
        st[n] = m.o * s4 + m.f * s2;
        x[n] = kInputScale * input[n];
        yy[n] = v.y;
    }

    // Solve y + (k / 2.73) T(2.73 (gt y + st)) = x' by two Newton steps.
    const float k = feedbackFor (resonance);
    for (int step = 0; step < 2; ++step)
    {
        for (int n = 0; n < N; ++n)
        {
            // With the clipper as T = n / d, the step (T k / 2.73 + y - x') /
            // ((1 - T^2) k gt + 1) needs one division instead of two.
            float u = kLoopScale * (gt[n] * yy[n] + st[n]);
            u = u > -3.0f ? (u < 3.0f ? u : 3.0f) : -3.0f; // T is exactly +-1 from there on
            const float u2 = u * u;
            const float num = u * (27.0f + u2);
            const float d = 27.0f + 9.0f * u2;
            yy[n] -= (num * (k / kLoopScale) + (yy[n] - x[n]) * d) * d / ((d * d - num * num) * (k * gt[n]) + d * d);
        }
    }

    for (int n = 0; n < N; ++n)
    {
        VoiceFilter& v = *f[n];
        const float gn = g[n];
        v.y = yy[n];

        // Run the stages, each input slightly bent.
        const float u1 = yy[n] + kBend * yy[n] * yy[n];
        float w = (u1 - v.s[0]) * gn;
        float lp = v.s[0] + w;
        v.s[0] = lp + w;
        const float out1 = m.highPass1 ? u1 - lp : lp;

        const float u2 = out1 + kBend * out1 * out1;
        w = (u2 - v.s[1]) * gn;
        lp = v.s[1] + w;
        v.s[1] = lp + w;
        const float out2 = m.highPass2 ? u2 - lp : lp;

        const float u3 = out2 + kBend * out2 * out2;
        w = (u3 - v.s[2]) * gn;
        const float lp3 = v.s[2] + w;
        v.s[2] = lp3 + w;

        const float u4 = lp3 + kBend * lp3 * lp3;
        w = (u4 - v.s[3]) * gn;
        const float lp4 = v.s[3] + w;
        v.s[3] = lp4 + w;

        switch (mode)
        {
        case 2:
            out[n] = 0.6875f * lp4 + 0.3125f * out2;
            break;
        case 3:
            out[n] = out2;
            break;
        default:
            out[n] = lp4;
            break;
        }
    }
}
} // namespace

float VoiceFilter::process (float input, float cutoffHz, float resonance, int mode) noexcept
{
    VoiceFilter* const lanes[1] = {this};
    float out[1];
    runLanes<1> (lanes, &input, cutoffHz, resonance, mode, out);
    return out[0];
}

void VoiceFilter::processPair (VoiceFilter& left, VoiceFilter& right, float inLeft, float inRight, float cutoffHz,
                               float resonance, int mode, float& outLeft, float& outRight) noexcept
{
    VoiceFilter* const lanes[2] = {&left, &right};
    const float in[2] = {inLeft, inRight};
    float out[2];
    runLanes<2> (lanes, in, cutoffHz, resonance, mode, out);
    outLeft = out[0];
    outRight = out[1];
}
} // namespace ulka
