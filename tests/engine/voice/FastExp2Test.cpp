/*
 * Checks fastExp2 against std::exp2 over -40..40, with relative error under 2.5e-7. It also checks
 * exact results at 0 and 3, and finite output for huge, NaN and infinite inputs.
 */
#include "engine/voice/FastExp2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST (FastExp2, MatchesTheLibraryWithinAFewMillionthsOfACent)
{
    double worst = 0.0;
    // A step of 0.000731 visits about 109000 points across the range.
    for (float x = -40.0f; x <= 40.0f; x += 0.000731f)
    {
        const double exact = std::exp2 ((double)x);
        worst = std::max (worst, std::abs (ulka::fastExp2 (x) - exact) / exact);
    }
    EXPECT_LT (worst, 2.5e-7);
    EXPECT_EQ (ulka::fastExp2 (0.0f), 1.0f);
    EXPECT_EQ (ulka::fastExp2 (3.0f), 8.0f);
}

TEST (FastExp2, HoldsExtremesFinite)
{
    EXPECT_TRUE (std::isfinite (ulka::fastExp2 (1.0e9f)));
    EXPECT_GT (ulka::fastExp2 (-1.0e9f), 0.0f);
    EXPECT_TRUE (std::isfinite (ulka::fastExp2 (std::numeric_limits<float>::quiet_NaN())));
    EXPECT_TRUE (std::isfinite (ulka::fastExp2 (std::numeric_limits<float>::infinity())));
}
