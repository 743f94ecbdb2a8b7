#pragma once

// The last argument and result of each of the voice's per-sample pure
// functions (exponents, pan laws): a voice whose pitch, cutoff or pan holds
// still from one sample to the next reuses the result instead of computing
// it again. An argument counts as the same only when equal bit for bit, so a
// reused result is exactly the one the function would give.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/FastExp2.h"

namespace ulka
{
inline uint32_t floatBits (float x) noexcept
{
    uint32_t bits;
    std::memcpy (&bits, &x, sizeof bits);
    return bits;
}

struct Exp2Memo
{
    uint32_t key = floatBits (0.0f);
    float value = fastExp2 (0.0f);

    float operator() (float x) noexcept
    {
        const uint32_t bits = floatBits (x);
        if (bits != key)
        {
            key = bits;
            value = fastExp2 (x);
        }
        return value;
    }
};

struct PanGains
{
    float left, right;
};

// Element pan o within the voice pan b: an element at 0 follows the voice.
inline PanGains panGains (float b, float o) noexcept
{
    float pos = (1.0f - (b > 0.0f ? o : -o)) * b + o;
    pos = std::clamp (pos, -1.0f, 1.0f);
    return {std::sqrt ((1.0f - pos) * 0.5f), std::sqrt ((1.0f + pos) * 0.5f)};
}

struct PanMemo
{
    uint32_t voiceKey = floatBits (0.0f), elementKey = floatBits (0.0f);
    PanGains value = panGains (0.0f, 0.0f);

    PanGains operator() (float b, float o) noexcept
    {
        const uint32_t bb = floatBits (b), ob = floatBits (o);
        if (bb != voiceKey || ob != elementKey)
        {
            voiceKey = bb;
            elementKey = ob;
            value = panGains (b, o);
        }
        return value;
    }
};

// A filter's level over the root of its drive; a drive of 0 silences its
// path (its input is 0 already) instead of dividing by zero.
inline float makeUpGain (float drive, float level) noexcept
{
    return drive > 0.0f ? level / std::sqrt (drive) : 0.0f;
}

struct MakeUpMemo
{
    uint32_t driveKey = floatBits (1.0f), levelKey = floatBits (1.0f);
    float value = makeUpGain (1.0f, 1.0f);

    float operator() (float drive, float level) noexcept
    {
        const uint32_t db = floatBits (drive), lb = floatBits (level);
        if (db != driveKey || lb != levelKey)
        {
            driveKey = db;
            levelKey = lb;
            value = makeUpGain (drive, level);
        }
        return value;
    }
};

struct VoiceMemos
{
    Exp2Memo pitch;
    Exp2Memo oscillator[4];
    Exp2Memo cutoff[2];
    Exp2Memo lfoRate[2];
    PanMemo oscillatorPan[4];
    PanMemo subPan, noisePan, samplePan;
    MakeUpMemo makeUp[2];
};
} // namespace ulka
