/*
 * Computes 2^x on four lanes. With SSE2 it repeats the scalar fastExp2 step by step with vector
 * integer and float operations, so each lane matches the scalar result. Without SSE2 it stores the
 * lanes, runs the scalar function on each and loads them back.
 */
#pragma once

// fastExp2 on four lanes, each lane bit for bit what fastExp2 gives for it.

#include "engine/voice/FastExp2.h"
#include "engine/voice/Float4.h"

namespace ulka
{
inline Float4 fastExp2 (Float4 x) noexcept
{
#if ULKA_FLOAT4_SSE2
    // A NaN lane fails the greater-than test and takes -126, just as the scalar version turns a
    // NaN into -126.
    x = select (greaterThan (x, Float4::broadcast (-126.0f)),
                select (lessThan (x, Float4::broadcast (126.0f)), x, Float4::broadcast (126.0f)),
                Float4::broadcast (-126.0f));
    // After the clamp, x + 126.5 is positive, so truncating it rounds to the nearest integer of x.
    // For example, x = 2.7 gives 129 - 126 = 3 and f = -0.3.
    const __m128i shifted = _mm_cvttps_epi32 ((x + Float4::broadcast (126.5f)).v);
    const __m128i wholeInt = _mm_sub_epi32 (shifted, _mm_set1_epi32 (126));
    const Float4 whole{_mm_cvtepi32_ps (wholeInt)};
    const Float4 f = x - whole;
    const auto c = [] (float v) noexcept { return Float4::broadcast (v); };
    const Float4 p =
        c (1.0f) +
        f * (c (0.69314718f) +
             f * (c (0.24022651f) +
                  f * (c (0.05550411f) + f * (c (0.00961813f) + f * (c (0.00133336f) + f * c (0.00015404f))))));
    // Adding the bias 127 to the whole part and shifting it into the exponent field builds the
    // float 2^whole directly.
    const Float4 scale{_mm_castsi128_ps (_mm_slli_epi32 (_mm_add_epi32 (wholeInt, _mm_set1_epi32 (127)), 23))};
    return p * scale;
#else
    float lanes[4];
    x.store (lanes);
    for (float& v : lanes)
        v = fastExp2 (v);
    return Float4::load (lanes);
#endif
}
} // namespace ulka
