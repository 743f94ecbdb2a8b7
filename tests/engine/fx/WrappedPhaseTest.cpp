#include "engine/fx/WrappedPhase.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// The slowest phase of the space effect (about 0.035 Hz) after an hour at
// 48 kHz: still inside one turn and still where its rate says it should be.
TEST (WrappedPhase, SlowRateKeepsItsPaceAfterAnHour)
{
    const double rate = 0.035;
    const double step = ulka::kPhaseTwoPi * rate / 48000.0;
    const long samples = 48000L * 3600L;
    double phase = 1.7;
    for (long i = 0; i < samples; ++i)
        ulka::advanceWrappedPhase (phase, step);
    const double expected = std::fmod (1.7 + ulka::kPhaseTwoPi * rate * 3600.0, ulka::kPhaseTwoPi);
    EXPECT_GE (phase, 0.0);
    EXPECT_LT (phase, ulka::kPhaseTwoPi);
    EXPECT_NEAR (phase, expected, 1e-4);
}

TEST (WrappedPhase, LargeOrNegativeStepsLandInsideOneTurn)
{
    for (const double step : {100.0, -0.5, -100.0, ulka::kPhaseTwoPi})
    {
        double phase = 0.25;
        ulka::advanceWrappedPhase (phase, step);
        EXPECT_GE (phase, 0.0) << step;
        EXPECT_LT (phase, ulka::kPhaseTwoPi) << step;
        EXPECT_NEAR (std::remainder (phase - 0.25 - step, ulka::kPhaseTwoPi), 0.0, 1e-9) << step;
    }
}
} // namespace
