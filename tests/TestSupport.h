#pragma once

// Small measuring helpers shared by the tests.

#include <cstddef>

namespace ulka::test
{
// Magnitude of one frequency in a block of samples (Goertzel), normalised so a
// full-scale sine of that frequency reads about 1.
double toneMagnitude (const float* samples, std::size_t count, double frequency, double sampleRate);

// Root mean square of a block.
double rms (const float* samples, std::size_t count);

// Largest absolute value of a block.
float peak (const float* samples, std::size_t count);
} // namespace ulka::test
