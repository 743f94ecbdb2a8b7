#pragma once

#include <vector>

namespace ulka
{
// The first master effect: a stereo chorus with one modulated delay line per
// channel, the two delays moving in opposite directions. Mode 0 is off, 1 and 2
// are single-LFO settings and 3 runs both LFOs.
class Chorus
{
public:
    // Sizes the lines for the rate and clears them. A rate that is not above 0
    // leaves the chorus unprepared, and an unprepared chorus passes audio
    // through unchanged.
    void prepare (double sampleRate);

    // In place; does nothing when mode <= 0 or numSamples <= 0.
    void process (float* left, float* right, int numSamples, int mode) noexcept;

    int getLineLength() const noexcept { return (int)lineL.size(); }

private:
    float sampleRate = 0.0f;
    std::vector<float> lineL, lineR;
    int writePos = 0;
    double phase1 = 0.0, phase2 = 0.25;
    float toneL = 0.0f, toneR = 0.0f;
    float toneCoef = 1.0f;
};
} // namespace ulka
