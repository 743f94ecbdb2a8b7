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

#include "engine/voice/FastExp2.h"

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

    // y, worked out elsewhere, is fastExp2 (x).
    void remember (float x, float y) noexcept
    {
        key = floatBits (x);
        value = y;
    }

    float lastArgument() const noexcept
    {
        float x;
        std::memcpy (&x, &key, sizeof x);
        return x;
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

// A filter's level over the root of its drive; a drive of 0 silences its
// path (its input is 0 already) instead of dividing by zero.
inline float makeUpGain (float drive, float level) noexcept
{
    return drive > 0.0f ? level / std::sqrt (drive) : 0.0f;
}

// A result of two float arguments, worked out again only when either
// argument changes bit for bit.
template <typename Result, Result (*compute) (float, float) noexcept> struct PairMemo
{
    explicit PairMemo (float a = 0.0f, float b = 0.0f) noexcept
        : firstKey (floatBits (a))
        , secondKey (floatBits (b))
        , value (compute (a, b))
    {
    }

    Result operator() (float a, float b) noexcept
    {
        const uint32_t ab = floatBits (a), bb = floatBits (b);
        if (ab != firstKey || bb != secondKey)
        {
            firstKey = ab;
            secondKey = bb;
            value = compute (a, b);
        }
        return value;
    }

    uint32_t firstKey, secondKey;
    Result value;
};

using PanMemo = PairMemo<PanGains, panGains>;

struct MakeUpMemo : PairMemo<float, makeUpGain>
{
    MakeUpMemo() noexcept
        : PairMemo (1.0f, 1.0f)
    {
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
