#pragma once

// Four floats worked on together: SSE2 on x86-64 (its floor), plain arrays
// elsewhere. Every operation is the IEEE single-precision one, lane by lane,
// so four lanes give bit for bit what four scalar runs of the same expression
// give. Masks are lanes of all ones (true) or all zeros (false).

#include <cmath>
#include <cstdint>
#include <cstring>

// ULKA_FLOAT4_SCALAR forces the plain version (to test it on x86-64).
#if (defined(__SSE2__) || defined(_M_X64)) && !defined(ULKA_FLOAT4_SCALAR)
#include <emmintrin.h>
#include <xmmintrin.h>
#define ULKA_FLOAT4_SSE2 1
#else
#define ULKA_FLOAT4_SSE2 0
#endif

namespace ulka
{
#if ULKA_FLOAT4_SSE2
struct Float4
{
    static constexpr int kLanes = 4;
    __m128 v;

    static Float4 load (const float* p) noexcept { return {_mm_loadu_ps (p)}; }
    static Float4 broadcast (float x) noexcept { return {_mm_set1_ps (x)}; }
    // From four floats just written one by one (a vector load of them would
    // wait for the stores to land).
    static Float4 gather (const float* p) noexcept { return {_mm_setr_ps (p[0], p[1], p[2], p[3])}; }
    // From four values held apart (in registers or in four places).
    static Float4 set (float a, float b, float c, float d) noexcept { return {_mm_setr_ps (a, b, c, d)}; }
    static Float4 zero() noexcept { return {_mm_setzero_ps()}; }
    // A mask from four flags.
    static Float4 mask (bool a, bool b, bool c, bool d) noexcept
    {
        return {_mm_castsi128_ps (_mm_set_epi32 (d ? -1 : 0, c ? -1 : 0, b ? -1 : 0, a ? -1 : 0))};
    }
    // Lane n from value (n), or set where flag (n): code written once for
    // four lanes and for eight builds its lanes so.
    template <typename Value> static Float4 each (Value value) noexcept
    {
        return set (value (0), value (1), value (2), value (3));
    }
    template <typename Flag> static Float4 maskEach (Flag flag) noexcept
    {
        return mask (flag (0), flag (1), flag (2), flag (3));
    }
    void store (float* p) const noexcept { _mm_storeu_ps (p, v); }
    // p[0], p[2], p[4], p[6] into even and p[1], p[3], p[5], p[7] into odd.
    // Lane n of out[k] from rows[n][k], for k from 0 to 3; and back.
    static void loadColumns (const float* const* rows, Float4* out) noexcept
    {
        __m128 r0 = _mm_loadu_ps (rows[0]), r1 = _mm_loadu_ps (rows[1]), r2 = _mm_loadu_ps (rows[2]),
               r3 = _mm_loadu_ps (rows[3]);
        _MM_TRANSPOSE4_PS (r0, r1, r2, r3);
        out[0].v = r0;
        out[1].v = r1;
        out[2].v = r2;
        out[3].v = r3;
    }
    static void storeColumns (const Float4* in, float* const* rows) noexcept
    {
        __m128 r0 = in[0].v, r1 = in[1].v, r2 = in[2].v, r3 = in[3].v;
        _MM_TRANSPOSE4_PS (r0, r1, r2, r3);
        _mm_storeu_ps (rows[0], r0);
        _mm_storeu_ps (rows[1], r1);
        _mm_storeu_ps (rows[2], r2);
        _mm_storeu_ps (rows[3], r3);
    }
    static void deinterleave (const float* p, Float4& even, Float4& odd) noexcept
    {
        const __m128 low = _mm_loadu_ps (p);
        const __m128 high = _mm_loadu_ps (p + 4);
        even.v = _mm_shuffle_ps (low, high, _MM_SHUFFLE (2, 0, 2, 0));
        odd.v = _mm_shuffle_ps (low, high, _MM_SHUFFLE (3, 1, 3, 1));
    }
};

inline Float4 operator+ (Float4 a, Float4 b) noexcept
{
    return {_mm_add_ps (a.v, b.v)};
}
inline Float4 operator- (Float4 a, Float4 b) noexcept
{
    return {_mm_sub_ps (a.v, b.v)};
}
inline Float4 operator* (Float4 a, Float4 b) noexcept
{
    return {_mm_mul_ps (a.v, b.v)};
}
inline Float4 operator/ (Float4 a, Float4 b) noexcept
{
    return {_mm_div_ps (a.v, b.v)};
}
inline Float4 operator- (Float4 a) noexcept
{
    return {_mm_xor_ps (a.v, _mm_set1_ps (-0.0f))};
}
inline Float4 greaterThan (Float4 a, Float4 b) noexcept
{
    return {_mm_cmpgt_ps (a.v, b.v)};
}
inline Float4 lessThan (Float4 a, Float4 b) noexcept
{
    return {_mm_cmplt_ps (a.v, b.v)};
}
inline Float4 equal (Float4 a, Float4 b) noexcept
{
    return {_mm_cmpeq_ps (a.v, b.v)};
}
// Lanes of a where the mask is set, of b elsewhere.
inline Float4 select (Float4 m, Float4 a, Float4 b) noexcept
{
    return {_mm_or_ps (_mm_and_ps (m.v, a.v), _mm_andnot_ps (m.v, b.v))};
}
inline bool anyLane (Float4 m) noexcept
{
    return _mm_movemask_ps (m.v) != 0;
}
inline bool allLanes (Float4 m) noexcept
{
    return _mm_movemask_ps (m.v) == 0xF;
}
inline Float4 absolute (Float4 a) noexcept
{
    return {_mm_andnot_ps (_mm_set1_ps (-0.0f), a.v)};
}
// The floor of lanes from 0 up to 2^31 (where it is their whole part).
inline Float4 floorNonNegative (Float4 a) noexcept
{
    return {_mm_cvtepi32_ps (_mm_cvttps_epi32 (a.v))};
}
// Every lane of a equal to b's bit for bit (NaNs and signed zeros too).
inline bool sameBits (Float4 a, Float4 b) noexcept
{
    return _mm_movemask_epi8 (_mm_cmpeq_epi32 (_mm_castps_si128 (a.v), _mm_castps_si128 (b.v))) == 0xFFFF;
}
#else
struct Float4
{
    static constexpr int kLanes = 4;
    float v[4];

    static Float4 load (const float* p) noexcept { return {{p[0], p[1], p[2], p[3]}}; }
    static Float4 broadcast (float x) noexcept { return {{x, x, x, x}}; }
    static Float4 gather (const float* p) noexcept { return load (p); }
    static Float4 set (float a, float b, float c, float d) noexcept { return {{a, b, c, d}}; }
    static Float4 zero() noexcept { return broadcast (0.0f); }
    static Float4 mask (bool a, bool b, bool c, bool d) noexcept
    {
        return {{fromBits (a), fromBits (b), fromBits (c), fromBits (d)}};
    }
    // Lane n from value (n), or set where flag (n): code written once for
    // four lanes and for eight builds its lanes so.
    template <typename Value> static Float4 each (Value value) noexcept
    {
        return set (value (0), value (1), value (2), value (3));
    }
    template <typename Flag> static Float4 maskEach (Flag flag) noexcept
    {
        return mask (flag (0), flag (1), flag (2), flag (3));
    }
    void store (float* p) const noexcept
    {
        for (int i = 0; i < 4; ++i)
            p[i] = v[i];
    }
    static void loadColumns (const float* const* rows, Float4* out) noexcept
    {
        for (int k = 0; k < 4; ++k)
            for (int n = 0; n < 4; ++n)
                out[k].v[n] = rows[n][k];
    }
    static void storeColumns (const Float4* in, float* const* rows) noexcept
    {
        for (int k = 0; k < 4; ++k)
            for (int n = 0; n < 4; ++n)
                rows[n][k] = in[k].v[n];
    }
    static void deinterleave (const float* p, Float4& even, Float4& odd) noexcept
    {
        for (int i = 0; i < 4; ++i)
        {
            even.v[i] = p[2 * i];
            odd.v[i] = p[2 * i + 1];
        }
    }

    static float fromBits (bool on) noexcept
    {
        const uint32_t bits = on ? 0xFFFFFFFFu : 0u;
        float f;
        std::memcpy (&f, &bits, sizeof f);
        return f;
    }
    static bool isSet (float f) noexcept
    {
        uint32_t bits;
        std::memcpy (&bits, &f, sizeof bits);
        return bits != 0u;
    }
};

#define ULKA_FLOAT4_LANES(expr)                                                                                        \
    Float4 r;                                                                                                          \
    for (int i = 0; i < 4; ++i)                                                                                        \
        r.v[i] = (expr);                                                                                               \
    return r

inline Float4 operator+ (Float4 a, Float4 b) noexcept
{
    ULKA_FLOAT4_LANES (a.v[i] + b.v[i]);
}
inline Float4 operator- (Float4 a, Float4 b) noexcept
{
    ULKA_FLOAT4_LANES (a.v[i] - b.v[i]);
}
inline Float4 operator* (Float4 a, Float4 b) noexcept
{
    ULKA_FLOAT4_LANES (a.v[i] * b.v[i]);
}
inline Float4 operator/ (Float4 a, Float4 b) noexcept
{
    ULKA_FLOAT4_LANES (a.v[i] / b.v[i]);
}
inline Float4 operator- (Float4 a) noexcept
{
    ULKA_FLOAT4_LANES (-a.v[i]);
}
inline Float4 greaterThan (Float4 a, Float4 b) noexcept
{
    ULKA_FLOAT4_LANES (Float4::fromBits (a.v[i] > b.v[i]));
}
inline Float4 lessThan (Float4 a, Float4 b) noexcept
{
    ULKA_FLOAT4_LANES (Float4::fromBits (a.v[i] < b.v[i]));
}
inline Float4 equal (Float4 a, Float4 b) noexcept
{
    ULKA_FLOAT4_LANES (Float4::fromBits (a.v[i] == b.v[i]));
}
inline Float4 select (Float4 m, Float4 a, Float4 b) noexcept
{
    ULKA_FLOAT4_LANES (Float4::isSet (m.v[i]) ? a.v[i] : b.v[i]);
}
inline bool anyLane (Float4 m) noexcept
{
    return Float4::isSet (m.v[0]) || Float4::isSet (m.v[1]) || Float4::isSet (m.v[2]) || Float4::isSet (m.v[3]);
}
inline bool allLanes (Float4 m) noexcept
{
    return Float4::isSet (m.v[0]) && Float4::isSet (m.v[1]) && Float4::isSet (m.v[2]) && Float4::isSet (m.v[3]);
}
inline Float4 absolute (Float4 a) noexcept
{
    ULKA_FLOAT4_LANES (std::fabs (a.v[i]));
}
inline Float4 floorNonNegative (Float4 a) noexcept
{
    ULKA_FLOAT4_LANES (std::floor (a.v[i]));
}
inline bool sameBits (Float4 a, Float4 b) noexcept
{
    return std::memcmp (a.v, b.v, sizeof a.v) == 0;
}
#undef ULKA_FLOAT4_LANES
#endif

// std::min, std::max and std::clamp lane by lane, NaNs included: each lane
// is what the standard function gives for it.
inline Float4 minLanes (Float4 a, Float4 b) noexcept
{
    return select (lessThan (b, a), b, a);
}
inline Float4 maxLanes (Float4 a, Float4 b) noexcept
{
    return select (lessThan (a, b), b, a);
}
inline Float4 clampLanes (Float4 x, Float4 low, Float4 high) noexcept
{
    return select (lessThan (x, low), low, select (lessThan (high, x), high, x));
}
} // namespace ulka
