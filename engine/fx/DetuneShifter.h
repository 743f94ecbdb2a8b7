#pragma once

#include <vector>

namespace ulka
{
// A small pitch shifter for a few cents of detune: two read heads move
// through a 90 ms line at the shifted speed, each faded by a triangular window
// over its distance from the write head.
class DetuneShifter
{
public:
    void prepare (double rate);
    void reset() noexcept;
    float process (float x, float cents) noexcept;

private:
    std::vector<float> buffer;
    int writeIndex = 0;
    double read1 = 0.0, read2 = 0.0;
};
} // namespace ulka
