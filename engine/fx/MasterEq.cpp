/*
 * Runs the master EQ in double precision. Once per block, update clamps each setting, moves nine
 * smoothed values a fifth of the way toward those targets and redesigns five biquad sections.
 * processSample then runs, for each channel, the rumble cut, low shelf, mid bell, optional tanh
 * drive, high shelf and air shelf. It applies make-up gain and crossfades with the dry input when
 * the EQ is switched on or off. The constructor prepares at 48 kHz.
 */
#include "engine/fx/MasterEq.h"

#include <algorithm>
#include <cmath>

namespace ulka
{
namespace
{
double finiteOr (double value, double fallback) noexcept
{
    return std::isfinite (value) ? value : fallback;
}

// The drive curve is scaled so that it passes through 1 at 1.
const double kDriveCurveNorm = std::max (1e-9, std::tanh (0.55));
} // namespace

MasterEq::MasterEq() noexcept
{
    prepare (48000.0);
}

void MasterEq::prepare (double rate) noexcept
{
    sampleRate = (rate > 0.0 && std::isfinite (rate)) ? rate : 48000.0;
    // One-pole coefficient with a 25 ms time constant; at 48 kHz it is about 0.00083 per sample.
    mixCoef = 1.0 - std::exp (-1.0 / (sampleRate * 0.025));
    channel[0] = Channel{};
    channel[1] = Channel{};
    for (auto& c : coef)
        c = kBiquadIdentity;
    resetSmoothed();
}

void MasterEq::resetSmoothed() noexcept
{
    smoothed[smoothRumbleHz] = 10.0;
    smoothed[smoothLowGain] = 0.0;
    smoothed[smoothLowHz] = 300.0;
    smoothed[smoothMidGain] = 0.0;
    smoothed[smoothMidHz] = 4000.0;
    smoothed[smoothMidQ] = 1.2;
    smoothed[smoothHighGain] = 0.0;
    smoothed[smoothHighHz] = 10000.0;
    smoothed[smoothDrive] = 0.0;
}

void MasterEq::update (const EqSettings& s) noexcept
{
    const double rumbleHz = finiteOr (s.rumbleHz, 0.0);
    double target[numSmoothed];
    // Below 20 Hz the target rests at 10 Hz, which leaves rumbleOn false; above that it is capped
    // at 300 Hz and at 0.45 of the rate.
    target[smoothRumbleHz] = rumbleHz < 20.0 ? 10.0 : std::min ({0.45 * sampleRate, 300.0, rumbleHz});
    target[smoothLowGain] = std::clamp (finiteOr (s.lowGainDb, 0.0), -15.0, 15.0);
    target[smoothLowHz] = std::clamp (finiteOr (s.lowHz, 300.0), 40.0, 700.0);
    target[smoothMidGain] = std::clamp (finiteOr (s.midGainDb, 0.0), -15.0, 15.0);
    target[smoothMidHz] = std::clamp (finiteOr (s.midHz, 4000.0), 500.0, 7000.0);
    target[smoothMidQ] = std::clamp (finiteOr (s.midQ, 1.2), 0.3, 4.0);
    target[smoothHighGain] = std::clamp (finiteOr (s.highGainDb, 0.0), -15.0, 15.0);
    target[smoothHighHz] = std::clamp (finiteOr (s.highHz, 10000.0), 3200.0, 15000.0);
    target[smoothDrive] = std::clamp (finiteOr (s.driveDb, 0.0), 0.0, 12.0);

    for (int i = 0; i < numSmoothed; ++i)
        smoothed[i] += (target[i] - smoothed[i]) * 0.2;

    const double nyquist = 0.49 * sampleRate;
    coef[rumbleSection] =
        designHighPass (sampleRate, std::min (nyquist, std::max (5.0, smoothed[smoothRumbleHz])), 1.0);
    coef[lowSection] =
        designLowShelf (sampleRate, std::min (nyquist, smoothed[smoothLowHz]), smoothed[smoothLowGain], 0.8);
    coef[midSection] = designPeak (sampleRate, std::min (nyquist, smoothed[smoothMidHz]), smoothed[smoothMidGain],
                                   smoothed[smoothMidQ]);
    coef[highSection] =
        designHighShelf (sampleRate, std::min (nyquist, smoothed[smoothHighHz]), smoothed[smoothHighGain], 0.8);
    // The air shelf is fixed: a 1 dB lift at 14 kHz, or just below Nyquist at low rates.
    coef[airSection] = designHighShelf (sampleRate, std::min (nyquist, 14000.0), 1.0, 1.2);

    rumbleOn = smoothed[smoothRumbleHz] >= 20.0;
    drive = std::clamp (smoothed[smoothDrive], 0.0, 12.0);
    // Only boosts count toward the make-up gain, taken from the targets.
    const double boost = std::max (0.0, target[smoothLowGain]) + std::max (0.0, target[smoothMidGain]) +
                         std::max (0.0, target[smoothHighGain]);
    // A third of the summed boost in decibels is taken off: +6 dB low and +6 dB high give 12 dB,
    // so makeup is 10^-0.198, about 0.63.
    makeup = std::pow (10.0, -0.33 * boost / 20.0);
    on = s.on;
}

float MasterEq::processSample (int channelIndex, float input) noexcept
{
    auto& ch = channel[channelIndex & 1];
    ch.mix += ((on ? 1.0 : 0.0) - ch.mix) * mixCoef;
    // Once the EQ is off and faded out, the input passes untouched and the filter states keep
    // their last values.
    if (!on && ch.mix <= 1e-6)
        return input;

    const double x = input;
    double y = x;
    if (rumbleOn)
        y = biquadProcess (y, ch.state[rumbleSection], coef[rumbleSection].data());
    y = biquadProcess (y, ch.state[lowSection], coef[lowSection].data());
    y = biquadProcess (y, ch.state[midSection], coef[midSection].data());

    if (drive > 0.0001)
    {
        const double d = std::clamp (drive / 12.0, 0.0, 1.0) * 0.25;
        // At most a quarter of the signal goes through the tanh curve; at the full 12 dB of drive,
        // an input of 1 still comes out as 1.
        y = d * std::tanh (0.55 * y) / kDriveCurveNorm + (1.0 - d) * y;
    }

    y = biquadProcess (y, ch.state[highSection], coef[highSection].data());
    y = biquadProcess (y, ch.state[airSection], coef[airSection].data());
    return (float)(y * makeup * ch.mix + (1.0 - ch.mix) * x);
}
} // namespace ulka
