#pragma once

#include "engine/fx/FxSettings.h"
#include "engine/fx/Diffuser.h"
#include "engine/fx/DetuneShifter.h"
#include "engine/fx/DualDelay.h"
#include "engine/fx/OnePoleFilters.h"
#include "engine/fx/PreDelayLine.h"
#include "engine/fx/ReverbTank.h"
#include "engine/fx/SideLimiter.h"
#include "engine/fx/SmoothedControl.h"
#include "engine/fx/StereoShaper.h"
#include "engine/fx/VintageConverter.h"
#include "engine/fx/Widener.h"

#include <cstdint>

namespace ulka
{
struct StereoSample
{
    float left;
    float right;
};

// The last master effect: the space reverb (pre-delay with early reflections,
// two modulated eight-line tanks, diffusion, bass narrowing, detune, stereo
// shaping and widening, ducking and a faint noise floor) and the dual delay,
// mixed with the dry signal, optionally through the vintage converter, and
// soft-clipped. Processed sample by sample.
class SpaceProcessor
{
public:
    SpaceProcessor() = default;

    // Sizes every line for the rate (48000 when it is not above 0) and resets.
    // The only place the effect allocates.
    void prepare (double sampleRate);

    // Back to silence, with every smoothed control snapping to its next target.
    void reset() noexcept;

    // One stereo sample. Before prepare the input passes unchanged.
    StereoSample processSample (float inL, float inR, const SpaceParams& p) noexcept;

    // A block in place, with the same result as processSample on every pair.
    void processBlock (float* left, float* right, int numSamples, const SpaceParams& p) noexcept;

    bool isPrepared() const noexcept { return prepared; }
    double getSampleRate() const noexcept { return sampleRate; }

private:
    StereoSample processClean (float inL, float inR, const SpaceParams& p) noexcept;

    bool prepared = false;
    double sampleRate = 48000.0;
    float rate = 48000.0f;
    float seedA = 0.0f, seedC = 0.2f;
    float rateScale = 1.0f;
    float envRelease = 0.9995f, envAttack = 0.004f;
    float smooth = 1.0f;
    SideLimiterTimes limiterTimes;
    float duckRise = 0.0f, duckFall = 0.0f, gainDown = 0.0f, gainUp = 0.0f;

    SmoothedControl decayControl, wetControl, levelControl, delayMixControl;

    OnePoleLowpass bandLow, bandLowMid;
    float bandEnvelope[3] = {};
    OnePoleHighpass inputCut, tankCut;
    OnePoleLowpass dampFirst, dampSecond;
    OnePoleLowpass bassA, bassB, topA, topB;
    OnePoleLowpass noiseToneL, noiseToneR;

    float duckEnvelope = 0.0f;
    float duckGain = 1.0f;
    std::uint32_t noiseState = 0x9E3779B9u;

    PreDelayLine preDelay;
    Diffuser inputDiffuserA, inputDiffuserB, outputDiffuserA, outputDiffuserB;
    ReverbTank tankA, tankB;
    DetuneShifter shifterA, shifterB;
    StereoShaper shaper;
    Widener widener;
    DualDelay delay;
    VintageConverter converter;

    double phase1 = 0.0, phase2 = 1.7, phase3 = 0.0, phase4 = 1.7;
};
} // namespace ulka
