// The four-lane helpers give, lane by lane and bit for bit, what the scalar
// functions they stand in for give: the voices' sound depends on it.

#include "engine/voice/FastExp2Lanes.h"
#include "engine/voice/Float4.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <tuple>
#include <utility>
#include <vector>

namespace
{
using ulka::Float4;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

bool sameFloat (float a, float b)
{
    return std::memcmp (&a, &b, sizeof a) == 0;
}

// Awkward values: zeros of both signs, NaN, infinities, the exponent's
// limits, denormals, rounding edges.
const std::vector<float>& awkwardValues()
{
    static const std::vector<float> values = {0.0f,     -0.0f,       kNaN,         kInf,      -kInf,     1.0f,
                                              -1.0f,    0.5f,        -0.5f,        125.9999f, 126.0f,    126.5f,
                                              -126.0f,  -126.5f,     -125.5f,      1.0e-40f,  -1.0e-40f, 3.4e38f,
                                              -3.4e38f, 0.49999997f, -0.49999997f, 7.25f,     -13.1f};
    return values;
}

// Runs f on four lanes and g on each value alone, for every four values
// taken from the list in turn (each value meets each lane).
template <typename Lanes, typename Scalar> void expectLaneByLane (Lanes f, Scalar g, const char* what)
{
    const auto& values = awkwardValues();
    const size_t n = values.size();
    for (size_t first = 0; first < n; ++first)
    {
        float a[4], b[4], c[4];
        for (size_t lane = 0; lane < 4; ++lane)
        {
            a[lane] = values[(first + lane) % n];
            b[lane] = values[(first + 3 * lane + 1) % n];
            c[lane] = values[(first + 5 * lane + 2) % n];
        }
        float got[4];
        f (Float4::load (a), Float4::load (b), Float4::load (c)).store (got);
        for (int lane = 0; lane < 4; ++lane)
        {
            const float expected = g (a[lane], b[lane], c[lane]);
            EXPECT_TRUE (sameFloat (got[lane], expected)) << what << " (" << a[lane] << ", " << b[lane] << ", "
                                                          << c[lane] << "): " << got[lane] << " not " << expected;
        }
    }
}

TEST (LaneMath, MinMaxAndClampAreTheStandardOnesLaneByLane)
{
    expectLaneByLane ([] (Float4 a, Float4 b, Float4) { return ulka::minLanes (a, b); },
                      [] (float a, float b, float) { return std::min (a, b); }, "min");
    expectLaneByLane ([] (Float4 a, Float4 b, Float4) { return ulka::maxLanes (a, b); },
                      [] (float a, float b, float) { return std::max (a, b); }, "max");
    // std::clamp needs low <= high: the bounds are sorted first (NaN bounds
    // are not asked of it).
    const auto bounds = [] (float b, float c)
    {
        b = std::isnan (b) ? -1.0f : b;
        c = std::isnan (c) ? 1.0f : c;
        return std::pair<float, float> (std::min (b, c), std::max (b, c));
    };
    expectLaneByLane (
        [&] (Float4 x, Float4 b, Float4 c)
        {
            float bs[4], cs[4], lows[4], highs[4];
            b.store (bs);
            c.store (cs);
            for (int lane = 0; lane < 4; ++lane)
                std::tie (lows[lane], highs[lane]) = bounds (bs[lane], cs[lane]);
            return ulka::clampLanes (x, Float4::load (lows), Float4::load (highs));
        },
        [&] (float x, float b, float c)
        {
            const auto [low, high] = bounds (b, c);
            return std::clamp (x, low, high);
        },
        "clamp");
}

TEST (LaneMath, FastExp2OnLanesIsTheScalarOne)
{
    expectLaneByLane ([] (Float4 a, Float4, Float4) { return ulka::fastExp2 (a); },
                      [] (float a, float, float) { return ulka::fastExp2 (a); }, "fastExp2");
    for (float x = -130.0f; x <= 130.0f; x += 0.01731f)
    {
        float got[4];
        ulka::fastExp2 (Float4::set (x, -x, x * 0.5f, x + 0.25f)).store (got);
        const float expected[4] = {ulka::fastExp2 (x), ulka::fastExp2 (-x), ulka::fastExp2 (x * 0.5f),
                                   ulka::fastExp2 (x + 0.25f)};
        for (int lane = 0; lane < 4; ++lane)
            ASSERT_TRUE (sameFloat (got[lane], expected[lane])) << x << " lane " << lane;
    }
}

TEST (LaneMath, SameBitsTellsSignedZerosAndNaNsApart)
{
    const auto same = [] (float a, float b)
    { return ulka::sameBits (Float4::set (1.0f, 2.0f, a, 3.0f), Float4::set (1.0f, 2.0f, b, 3.0f)); };
    EXPECT_TRUE (same (0.5f, 0.5f));
    EXPECT_TRUE (same (kNaN, kNaN)); // the same NaN: nothing changed
    EXPECT_FALSE (same (0.0f, -0.0f));
    EXPECT_FALSE (same (0.5f, std::nextafter (0.5f, 1.0f)));
    EXPECT_FALSE (same (kNaN, 0.0f));
}
} // namespace
