#pragma once

#include "engine/fx/Biquad.h"
#include "engine/fx/FxSettings.h"

namespace ulka
{
// The second master effect: a stereo channel EQ in double precision (rumble
// cut, low shelf, mid bell, drive, high shelf and a fixed air shelf) with
// automatic make-up gain and a click-free on/off crossfade.
class MasterEq
{
public:
    MasterEq() noexcept;

    // Takes the rate (48000 when it is not above 0), clears both channels and
    // starts the smoothed values at their resting points.
    void prepare (double sampleRate) noexcept;

    // Once per block: moves the smoothed values toward the settings and
    // recomputes the coefficients.
    void update (const EqSettings& settings) noexcept;

    // Channel 0 left, 1 right (only the lowest bit counts).
    float processSample (int channel, float x) noexcept;

    double getMakeupGain() const noexcept { return makeup; }
    bool isRumbleFilterOn() const noexcept { return rumbleOn; }

private:
    enum Section
    {
        rumbleSection,
        lowSection,
        midSection,
        highSection,
        airSection,
        numSections
    };

    enum SmoothedValue
    {
        smoothRumbleHz,
        smoothLowGain,
        smoothLowHz,
        smoothMidGain,
        smoothMidHz,
        smoothMidQ,
        smoothHighGain,
        smoothHighHz,
        smoothDrive,
        numSmoothed
    };

    struct Channel
    {
        double state[numSections][2] = {};
        double mix = 0.0;
    };

    void resetSmoothed() noexcept;

    double sampleRate = 48000.0;
    double mixCoef = 0.0;
    Channel channel[2];
    double smoothed[numSmoothed] = {};
    BiquadCoefficients coef[numSections];
    bool rumbleOn = false;
    bool on = false;
    double drive = 0.0;
    double makeup = 1.0;
};
} // namespace ulka
