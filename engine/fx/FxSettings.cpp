/*
 * Turns the master-effect parameter values into EqSettings and SpaceParams once per block. Each
 * value is read through its parameter spec, clamped, with a non-finite value replaced by the
 * default. The held effect modulation is then added in the header's destination order, scaled to
 * each target's units, and clamped again where a percentage must stay 0..100. Delay times come
 * either from the tempo and a division choice or from the free time parameters.
 */
#include "engine/fx/FxSettings.h"

#include "core/ParameterTable.h"
#include "core/ParameterIndex.h"

#include <algorithm>
#include <cmath>

namespace ulka
{
namespace
{
// Delay divisions in beats: "1/32" .. "1/2".
constexpr float kDelayDivisionBeats[] = {0.125f, 0.25f, 0.5f, 1.0f, 2.0f};
// Five divisions, so any choice outside 0..4 is clamped to the nearest end.
constexpr int kNumDelayDivisions = (int)(sizeof (kDelayDivisionBeats) / sizeof (kDelayDivisionBeats[0]));

// A master value in its own units, clamped to its parameter range; a value that
// is not finite takes the default.
float masterValue (const float* values, int index) noexcept
{
    const auto& spec = parameterSpec (index);
    const float v = values[index];
    if (!std::isfinite (v))
        return spec.defaultValue;
    return std::clamp (v, spec.start, spec.end);
}

bool masterSwitch (const float* values, int index) noexcept
{
    // A switch counts as on above 0.5 of its clamped value.
    return masterValue (values, index) > 0.5f;
}

int masterChoice (const float* values, int index) noexcept
{
    // Truncates toward zero, so a choice of 2.9 reads as 2.
    return (int)masterValue (values, index);
}

float pct100 (float x) noexcept
{
    return std::clamp (x, 0.0f, 100.0f);
}

float delayDivisionBeats (int choice) noexcept
{
    return kDelayDivisionBeats[std::clamp (choice, 0, kNumDelayDivisions - 1)];
}
} // namespace

void buildFxSettings (const float* values, const float* heldEffectMod, double bpm, SpaceParams& space,
                      EqSettings& eq) noexcept
{
    float m[kNumEffectModulations];
    // Missing or non-finite modulation counts as 0, so the master values pass unchanged.
    for (int i = 0; i < kNumEffectModulations; ++i)
        m[i] = (heldEffectMod != nullptr && std::isfinite (heldEffectMod[i])) ? heldEffectMod[i] : 0.0f;

    using namespace param;
    const auto v = [values] (int index) { return masterValue (values, index); };

    eq.on = masterSwitch (values, eqOn);
    eq.rumbleHz = v (eqHpf);
    // A full modulation of 1 moves the low shelf by 15 dB; MasterEq clamps the sum to +-15 dB.
    eq.lowGainDb = (double)v (eqLowGain) + 15.0 * m[8];
    eq.lowHz = v (eqLowFreq);
    eq.midGainDb = v (eqMidGain);
    eq.midHz = v (eqMidFreq);
    eq.midQ = v (eqMidQ);
    eq.highGainDb = (double)v (eqHighGain) + 15.0 * m[9];
    eq.highHz = v (eqHighFreq);
    eq.driveDb = (double)v (eqDrive) + 12.0 * m[10];

    space.room = masterChoice (values, spacePreset);
    space.decay = pct100 (v (spaceDecay) + 100.0f * m[0]);
    space.preDelayMs = v (spacePreDelay);
    space.size = pct100 (v (spaceSize) + 100.0f * m[3]);
    space.character = v (spaceCharacter);
    space.wet = pct100 (v (fxWet) + 100.0f * m[2]);
    // The level is 0 while the space switch is off, whatever the level knob or its modulation
    // says.
    space.level = masterSwitch (values, spaceOn) ? pct100 (v (spaceLevel) + 100.0f * m[1]) * 0.01f : 0.0f;
    space.early = v (spaceEarly) * 0.009f;
    space.modDepth = pct100 (v (spaceModDepth) + 100.0f * m[4]);
    space.modRate = v (spaceModRate);
    space.detune = v (spaceDetune);
    space.link = v (spaceLink) * 0.01f;
    space.lowCutHz = v (spaceLowCut);
    space.rtLow = v (spaceRtLow);
    space.rtHigh = v (spaceRtHigh);
    space.vintage = masterSwitch (values, spaceVintage);
    space.delayMode = masterChoice (values, delayMode);

    // The delay-time modulation scales both times by up to an octave each way.
    const float timeScale = std::exp2 (std::clamp (m[5], -8.0f, 8.0f));
    // Tempo sync needs a finite tempo above 20 BPM; otherwise the free times are used. E.g. 120
    // BPM gives 500 ms per beat, and division choice 3 (one beat) gives 500 ms before the
    // modulation scale.
    if (masterSwitch (values, delaySync) && std::isfinite (bpm) && bpm > 20.0)
    {
        const float beatMs = (float)(60000.0 / bpm);
        space.delayMs1 = beatMs * delayDivisionBeats (masterChoice (values, delayDiv1)) * timeScale;
        space.delayMs2 = beatMs * delayDivisionBeats (masterChoice (values, delayDiv2)) * timeScale;
    }
    else
    {
        space.delayMs1 = v (delayTime1) * timeScale;
        space.delayMs2 = v (delayTime2) * timeScale;
    }

    // Both feedbacks share modulation slot 6, scaled so that a full value adds 95 percent; the
    // result is a 0..1 fraction.
    space.feedback1 = pct100 (v (delayFeedback1) + 95.0f * m[6]) * 0.01f;
    space.feedback2 = pct100 (v (delayFeedback2) + 95.0f * m[6]) * 0.01f;
    space.delayMix = pct100 (v (param::delayMix) + 100.0f * m[7]) * 0.01f;
    space.delayTone = v (param::delayTone);
    space.pingPong = masterSwitch (values, delayPingPong);
    space.routing = masterChoice (values, fxRouting);
}

int chorusModeFromValues (const float* values) noexcept
{
    return masterChoice (values, param::chorusMode);
}
} // namespace ulka
