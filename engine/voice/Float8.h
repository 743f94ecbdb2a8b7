#pragma once

// Eight floats worked on together, written with the compiler's vector
// extensions (GCC and Clang on x86-64). Code built for the processor's floor
// splits each operation into two SSE ones; a function built for AVX (and
// everything inlined into it) does it in one. Like Float4, every operation is
// the IEEE single-precision one lane by lane (no fused multiply-add), and
// masks are lanes of all ones or all zeros.

#include "engine/voice/Float4.h"

#if defined(__has_builtin)
#if __has_builtin(__builtin_shufflevector)
#define ULKA_HAS_SHUFFLEVECTOR 1
#endif
#endif

#if ULKA_FLOAT4_SSE2 && (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__) &&                            \
    defined(ULKA_HAS_SHUFFLEVECTOR)
#define ULKA_FLOAT8 1
#else
#define ULKA_FLOAT8 0
#endif

#if ULKA_FLOAT8
namespace ulka
{
struct Float8
{
    static constexpr int kLanes = 8;
    typedef float Floats __attribute__ ((vector_size (32)));
    typedef int32_t Ints __attribute__ ((vector_size (32)));
    typedef float Half __attribute__ ((vector_size (16)));
    Floats v;

    static Float8 load (const float* p) noexcept
    {
        Float8 r;
        std::memcpy (&r.v, p, sizeof r.v);
        return r;
    }
    static Float8 broadcast (float x) noexcept { return {Floats{x, x, x, x, x, x, x, x}}; }
    static Float8 gather (const float* p) noexcept { return {Floats{p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]}}; }
    static Float8 zero() noexcept { return {Floats{}}; }
    template <typename Value> static Float8 each (Value value) noexcept
    {
        return {Floats{value (0), value (1), value (2), value (3), value (4), value (5), value (6), value (7)}};
    }
    template <typename Flag> static Float8 maskEach (Flag flag) noexcept
    {
        const auto bits = [&] (int n) { return flag (n) ? -1 : 0; };
        return {reinterpret_cast<Floats> (
            Ints{bits (0), bits (1), bits (2), bits (3), bits (4), bits (5), bits (6), bits (7)})};
    }
    void store (float* p) const noexcept { std::memcpy (p, &v, sizeof v); }

    // Lane n of out[k] from rows[n][k], for k from 0 to 3; and back.
    static void loadColumns (const float* const* rows, Float8* out) noexcept
    {
        Half r[8];
        for (int n = 0; n < 8; ++n)
            std::memcpy (&r[n], rows[n], sizeof r[n]);
        // Rows n and n + 4 side by side, then each half transposed as four rows.
        const Floats a0 = __builtin_shufflevector (r[0], r[4], 0, 1, 2, 3, 4, 5, 6, 7);
        const Floats a1 = __builtin_shufflevector (r[1], r[5], 0, 1, 2, 3, 4, 5, 6, 7);
        const Floats a2 = __builtin_shufflevector (r[2], r[6], 0, 1, 2, 3, 4, 5, 6, 7);
        const Floats a3 = __builtin_shufflevector (r[3], r[7], 0, 1, 2, 3, 4, 5, 6, 7);
        const Floats t0 = __builtin_shufflevector (a0, a1, 0, 8, 1, 9, 4, 12, 5, 13);
        const Floats t1 = __builtin_shufflevector (a2, a3, 0, 8, 1, 9, 4, 12, 5, 13);
        const Floats t2 = __builtin_shufflevector (a0, a1, 2, 10, 3, 11, 6, 14, 7, 15);
        const Floats t3 = __builtin_shufflevector (a2, a3, 2, 10, 3, 11, 6, 14, 7, 15);
        out[0].v = __builtin_shufflevector (t0, t1, 0, 1, 8, 9, 4, 5, 12, 13);
        out[1].v = __builtin_shufflevector (t0, t1, 2, 3, 10, 11, 6, 7, 14, 15);
        out[2].v = __builtin_shufflevector (t2, t3, 0, 1, 8, 9, 4, 5, 12, 13);
        out[3].v = __builtin_shufflevector (t2, t3, 2, 3, 10, 11, 6, 7, 14, 15);
    }
    static void storeColumns (const Float8* in, float* const* rows) noexcept
    {
        const Floats t0 = __builtin_shufflevector (in[0].v, in[1].v, 0, 8, 1, 9, 4, 12, 5, 13);
        const Floats t1 = __builtin_shufflevector (in[2].v, in[3].v, 0, 8, 1, 9, 4, 12, 5, 13);
        const Floats t2 = __builtin_shufflevector (in[0].v, in[1].v, 2, 10, 3, 11, 6, 14, 7, 15);
        const Floats t3 = __builtin_shufflevector (in[2].v, in[3].v, 2, 10, 3, 11, 6, 14, 7, 15);
        const Floats a[4] = {__builtin_shufflevector (t0, t1, 0, 1, 8, 9, 4, 5, 12, 13),
                             __builtin_shufflevector (t0, t1, 2, 3, 10, 11, 6, 7, 14, 15),
                             __builtin_shufflevector (t2, t3, 0, 1, 8, 9, 4, 5, 12, 13),
                             __builtin_shufflevector (t2, t3, 2, 3, 10, 11, 6, 7, 14, 15)};
        for (int n = 0; n < 4; ++n)
        {
            const Half low = __builtin_shufflevector (a[n], a[n], 0, 1, 2, 3);
            const Half high = __builtin_shufflevector (a[n], a[n], 4, 5, 6, 7);
            std::memcpy (rows[n], &low, sizeof low);
            std::memcpy (rows[n + 4], &high, sizeof high);
        }
    }

    // The lanes' sign bits: of lanes n and n + 4 either (both false) or
    // both (both true), as bit n for n from 0 to 3.
    int signsOfHalves (bool both) const noexcept
    {
        __m128 low, high;
        std::memcpy (&low, &v, sizeof low);
        std::memcpy (&high, reinterpret_cast<const char*> (&v) + sizeof low, sizeof high);
        return _mm_movemask_ps (both ? _mm_and_ps (low, high) : _mm_or_ps (low, high));
    }
};

// The bitwise operations work on the lanes' bits (vectors of them are
// handled inside these functions only: passed by value they would be laid
// out differently with AVX and without).
#define ULKA_FLOAT8_BITS(x) reinterpret_cast<Float8::Ints> ((x).v)
#define ULKA_FLOAT8_FROM_BITS(bits)                                                                                    \
    Float8                                                                                                             \
    {                                                                                                                  \
        reinterpret_cast<Float8::Floats> (bits)                                                                        \
    }

inline Float8 operator+ (Float8 a, Float8 b) noexcept
{
    return {a.v + b.v};
}
inline Float8 operator- (Float8 a, Float8 b) noexcept
{
    return {a.v - b.v};
}
inline Float8 operator* (Float8 a, Float8 b) noexcept
{
    return {a.v * b.v};
}
inline Float8 operator/ (Float8 a, Float8 b) noexcept
{
    return {a.v / b.v};
}
inline Float8 operator- (Float8 a) noexcept
{
    return ULKA_FLOAT8_FROM_BITS (ULKA_FLOAT8_BITS (a) ^ static_cast<int32_t> (0x80000000u));
}
inline Float8 greaterThan (Float8 a, Float8 b) noexcept
{
    return ULKA_FLOAT8_FROM_BITS (a.v > b.v);
}
inline Float8 lessThan (Float8 a, Float8 b) noexcept
{
    return ULKA_FLOAT8_FROM_BITS (a.v < b.v);
}
inline Float8 equal (Float8 a, Float8 b) noexcept
{
    return ULKA_FLOAT8_FROM_BITS (a.v == b.v);
}
// Lanes of a where the mask is set, of b elsewhere.
inline Float8 select (Float8 m, Float8 a, Float8 b) noexcept
{
    return ULKA_FLOAT8_FROM_BITS ((ULKA_FLOAT8_BITS (m) & ULKA_FLOAT8_BITS (a)) |
                                  (~ULKA_FLOAT8_BITS (m) & ULKA_FLOAT8_BITS (b)));
}
inline bool anyLane (Float8 m) noexcept
{
    return m.signsOfHalves (false) != 0;
}
inline Float8 absolute (Float8 a) noexcept
{
    return ULKA_FLOAT8_FROM_BITS (ULKA_FLOAT8_BITS (a) & 0x7FFFFFFF);
}
// Every lane of a equal to b's bit for bit (NaNs and signed zeros too).
inline bool sameBits (Float8 a, Float8 b) noexcept
{
    return ULKA_FLOAT8_FROM_BITS (ULKA_FLOAT8_BITS (a) == ULKA_FLOAT8_BITS (b)).signsOfHalves (true) == 0xF;
}
#undef ULKA_FLOAT8_BITS
#undef ULKA_FLOAT8_FROM_BITS
} // namespace ulka
#endif
