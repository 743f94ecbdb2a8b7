/*
 * Runs the space reverb and the dual delay one stereo sample at a time. prepare must come first:
 * it derives per-rate coefficients, sizes every sub-processor and then calls reset. Until prepare
 * has run, processSample returns its input and processBlock leaves the buffers alone. Each public
 * call passes its parameters through sanitise once, and processClean then walks a fixed chain:
 * controls, wobble phases, band envelopes, pre-delay and early reflections, diffusion, the two
 * tanks, stereo shaping, ducking, noise, the delay, and finally the dry/wet mix and a soft clip.
 * Filters, envelopes and phases carry state from sample to sample, so the order of steps matters.
 */
#include "engine/fx/SpaceProcessor.h"

#include "engine/fx/RoomModels.h"
#include "engine/fx/SpaceRandom.h"
#include "engine/fx/WrappedPhase.h"

#include <algorithm>
#include <cmath>

namespace ulka
{
namespace
{

// Line lengths passed to the two tanks. At every index B is larger than A (1187 against 1129 for
// the first), and no value appears in both tables.
constexpr int kTankDelaysA[ReverbTank::kNumLines] = {1129, 1367, 1543, 1741, 1951, 2143, 2371, 2593};
constexpr int kTankDelaysB[ReverbTank::kNumLines] = {1187, 1409, 1601, 1789, 2003, 2213, 2437, 2657};

// Replaces NaN and both infinities with fallback; finite values pass through unchanged.
float finiteOr (float v, float fallback) noexcept
{
    return std::isfinite (v) ? v : fallback;
}

// Fixes non-finite values before clamping, because std::clamp returns a NaN unchanged. The
// fallback is clamped too, so the result is always inside lo..hi.
float clampFinite (float v, float lo, float hi, float fallback) noexcept
{
    return std::clamp (finiteOr (v, fallback), lo, hi);
}

// Settings from locks, restored state or modulation may lie outside their
// ranges; everything that sizes or indexes a line is brought back first.
SpaceParams sanitise (const SpaceParams& in) noexcept
{
    SpaceParams p = in;
    p.room = std::clamp (in.room, 0, kNumRooms - 1);
    // A fallback is not always the range minimum: a NaN decay becomes 58, a NaN size 68, a NaN
    // character 40 and a NaN outputGain 1.18.
    p.decay = clampFinite (in.decay, 0.0f, 100.0f, 58.0f);
    p.preDelayMs = clampFinite (in.preDelayMs, 0.0f, 255.0f, 0.0f);
    p.size = clampFinite (in.size, 0.0f, 100.0f, 68.0f);
    p.character = clampFinite (in.character, 0.0f, 100.0f, 40.0f);
    p.wet = clampFinite (in.wet, 0.0f, 100.0f, 0.0f);
    p.level = clampFinite (in.level, 0.0f, 1.0f, 0.0f);
    p.early = clampFinite (in.early, 0.0f, 0.9f, 0.0f);
    p.modDepth = clampFinite (in.modDepth, 0.0f, 100.0f, 0.0f);
    p.modRate = clampFinite (in.modRate, 0.0f, 10.0f, 0.0f);
    p.detune = clampFinite (in.detune, -1.2f, 1.2f, 0.0f);
    p.link = clampFinite (in.link, 0.0f, 0.7f, 0.0f);
    p.lowCutHz = clampFinite (in.lowCutHz, 0.0f, 20000.0f, 0.0f);
    // rtLow, rtHigh, delayMs1 and delayMs2 are only made finite, not bounded. processClean bounds
    // the rt products itself.
    p.rtLow = finiteOr (in.rtLow, 1.0f);
    p.rtHigh = finiteOr (in.rtHigh, 1.0f);
    p.outputGain = clampFinite (in.outputGain, 0.0f, 4.0f, 1.18f);
    p.delayMode = std::clamp (in.delayMode, 0, 2);
    p.delayMs1 = finiteOr (in.delayMs1, 0.0f);
    p.delayMs2 = finiteOr (in.delayMs2, 0.0f);
    p.feedback1 = clampFinite (in.feedback1, 0.0f, 1.0f, 0.0f);
    p.feedback2 = clampFinite (in.feedback2, 0.0f, 1.0f, 0.0f);
    p.delayMix = clampFinite (in.delayMix, 0.0f, 1.0f, 0.0f);
    p.delayTone = clampFinite (in.delayTone, 0.0f, 100.0f, 55.0f);
    p.routing = std::clamp (in.routing, 0, 2);
    return p;
}

// Passes magnitudes up to the knee unchanged and bends the rest with tanh. The tanh segment starts
// with slope 1, so there is no kink at the knee, and knee plus range is just under 1, which the
// output approaches but never passes. Example: v = 1.2 gives (1.2 - 0.985) / 0.015 ≈ 14.3, and
// tanh of that is about 1, so the result is about 0.99999.
float softClipOutput (float v) noexcept
{
    constexpr float knee = 0.985f;
    constexpr float range = 0.014999986f;
    const float a = std::abs (v);
    if (a <= knee)
        return v;
    const float limited = knee + range * std::tanh ((a - knee) / range);
    return v < 0.0f ? -limited : limited;
}

} // namespace

void SpaceProcessor::prepare (double newRate)
{
    // Zero, negative, NaN and infinite rates fall back to 48000, so every coefficient below stays
    // finite.
    sampleRate = (newRate > 0.0 && std::isfinite (newRate)) ? newRate : 48000.0;
    rate = (float)sampleRate;

    // deriveRoomOffsets hashes a constant, so every prepare sets the same two seeds.
    const auto offsets = deriveRoomOffsets();
    seedA = offsets.seedA;
    seedC = offsets.seedC;

    rateScale = (float)(sampleRate / 48000.0);
    // Raising the 48 kHz factors to the power 48000/rate keeps the same time constants at any
    // rate: at 96 kHz the release factor becomes 0.9995 squared per sample.
    envRelease = (float)std::pow (0.9995, 48000.0 / sampleRate);
    envAttack = (float)(1.0 - std::pow (0.996, 48000.0 / sampleRate));
    // One-pole step with a 20 ms time constant: about 0.00104 per sample at 48 kHz.
    smooth = (float)(1.0 - std::exp (-1.0 / (0.02 * sampleRate)));
    limiterTimes.attack = (float)(1.0 - std::exp (-1.0 / (0.01 * sampleRate)));
    limiterTimes.release = (float)(1.0 - std::exp (-1.0 / (0.12 * sampleRate)));
    limiterTimes.smooth = smooth;
    // These four are retention factors, not steps. processClean moves by (1 - coef), so a larger
    // value means slower motion: rise 14 ms, fall 260 ms, gain down 30 ms, gain up 180 ms.
    duckRise = (float)std::exp (-1.0 / (sampleRate * 0.014));
    duckFall = (float)std::exp (-1.0 / (sampleRate * 0.26));
    gainDown = (float)std::exp (-1.0 / (sampleRate * 0.03));
    gainUp = (float)std::exp (-1.0 / (sampleRate * 0.18));

    tankA.prepare (sampleRate, kTankDelaysA, 0.0, 1.31, 0.8f, 0.21f);
    tankB.prepare (sampleRate, kTankDelaysB, 1.9, 0.77, 0.95f, 0.17f);
    shifterA.prepare (sampleRate);
    shifterB.prepare (sampleRate);
    inputDiffuserA.prepare (sampleRate, 3.7f, 0.58f, 9.1f, 0.54f);
    inputDiffuserB.prepare (sampleRate, 4.3f, 0.58f, 10.7f, 0.54f);
    outputDiffuserA.prepare (sampleRate, 13.3f, 0.52f, 29.7f, 0.48f);
    outputDiffuserB.prepare (sampleRate, 15.1f, 0.52f, 31.9f, 0.48f);
    shaper.prepare (sampleRate);
    widener.prepare (sampleRate);
    preDelay.prepare (sampleRate);
    delay.prepare (sampleRate);
    converter.prepare (sampleRate);

    // reset runs last so that every line sized above starts silent and every smoothed control
    // snaps to its target on the first sample.
    prepared = true;
    reset();
}

void SpaceProcessor::reset() noexcept
{
    // Unpriming makes each control take its next target at once instead of gliding from an old
    // value.
    decayControl.unprime();
    wetControl.unprime();
    levelControl.unprime();
    delayMixControl.unprime();

    for (auto* f :
         {&bandLow, &bandLowMid, &dampFirst, &dampSecond, &bassA, &bassB, &topA, &topB, &noiseToneL, &noiseToneR})
        f->reset();
    inputCut.reset();
    tankCut.reset();
    std::fill (std::begin (bandEnvelope), std::end (bandEnvelope), 0.0f);

    duckEnvelope = 0.0f;
    duckGain = 1.0f;
    // Restarting the noise generator from the same state makes the noise floor repeat exactly
    // after each reset.
    noiseState = 0x9E3779B9u;

    preDelay.reset();
    for (auto* d : {&inputDiffuserA, &inputDiffuserB, &outputDiffuserA, &outputDiffuserB})
        d->reset();
    tankA.reset();
    tankB.reset();
    shifterA.reset();
    shifterB.reset();
    shaper.reset();
    widener.reset();
    delay.reset();
    converter.reset();

    // phase2 and phase4 restart 1.7 rad away from their partners, so each sine pair starts at
    // different points of its cycle.
    phase1 = 0.0;
    phase2 = 1.7;
    phase3 = 0.0;
    phase4 = 1.7;
}

StereoSample SpaceProcessor::processSample (float inL, float inR, const SpaceParams& p) noexcept
{
    if (!prepared)
        return {inL, inR};
    return processClean (inL, inR, sanitise (p));
}

void SpaceProcessor::processBlock (float* left, float* right, int numSamples, const SpaceParams& p) noexcept
{
    if (!prepared)
        return;
    // Sanitised once for the whole block, so every sample sees the same parameters and only the
    // smoothed controls glide within the block.
    const SpaceParams clean = sanitise (p);
    for (int i = 0; i < numSamples; ++i)
    {
        const auto out = processClean (left[i], right[i], clean);
        left[i] = out.left;
        right[i] = out.right;
    }
}

StereoSample SpaceProcessor::processClean (float inL, float inR, const SpaceParams& p) noexcept
{
    const auto& room = roomModel (p.room);
    const float mono = (inL + inR) * 0.5f;
    const float diff = std::clamp (room.diffusion, 0.0f, 1.0f);
    const float hiDamp = std::clamp (room.highDamping, 0.0f, 1.0f);
    const float character = std::clamp (room.character, 0.0f, 1.0f);
    const float shape = std::clamp (room.shape, 0.0f, 1.0f);
    const float widen = std::clamp (room.widen, 0.0f, 1.0f);
    const float shaperTilt = std::clamp (room.shaperTilt, 0.0f, 1.0f);

    // 1. Controls.
    const float decaySec = decayControl.next (p.decay, smooth) / 100.0f * 9.5f + 0.4f;
    // Each control is smoothed with the 20 ms step before scaling. Wet arrives as 0..100 and is
    // mapped to 0..1; decay on the line above maps 0..100 to 0.4..9.9 seconds.
    const float wet = std::clamp (wetControl.next (p.wet, smooth) / 100.0f, 0.0f, 1.0f);
    const float level = std::clamp (levelControl.next (p.level, smooth), 0.0f, 1.0f);
    const float delayMix = std::clamp (delayMixControl.next (p.delayMix, smooth), 0.0f, 1.0f);
    // Sizes below 45 count as 45, so sizeScale runs from 1.0875 (size 0 to 45) to 1.5 (size 100).
    const float sizeScale = std::max (p.size, 45.0f) / 100.0f * 0.75f + 0.75f;
    // The room's own pre-delay is added to the user's: Chamber adds 42 ms, so a setting of 10 ms
    // gives 52 ms.
    const float preDelayMs = room.extraPreDelayMs + p.preDelayMs;

    // 2. Slow wobble.
    const double rate1 = seedC * 0.02 + 0.013;
    // With seedC in 0.15..0.4, rate1 lies in 0.016..0.021, and phase2 advances at 0.37 of phase1's
    // step.
    advanceWrappedPhase (phase1, kPhaseTwoPi * rate1 / sampleRate);
    advanceWrappedPhase (phase2, kPhaseTwoPi * 0.37 * rate1 / sampleRate);
    // The weights 0.4 and 0.6 keep the sine sum within ±1, so wobble stays within 0.95..1.05.
    const float wobble = (float)((0.4 * std::sin (phase2) + 0.6 * std::sin (phase1)) * 0.05 + 1.0);

    // 3. Decay ratios, damping and modulation rate.
    TankControls tank;
    tank.decaySec = decaySec;
    // The room's base value is multiplied by the user's factor and then bounded. Example:
    // Chamber's 1.72 with rtLow 1.5 gives 2.58, which is clamped to 2.
    tank.lowRatio = std::clamp (room.rtLowBase * p.rtLow, 0.5f, 2.0f);
    tank.highRatio = std::clamp (room.rtHighBase * p.rtHigh, 0.25f, 1.0f);
    tank.sizeScale = sizeScale;
    tank.depth = p.modDepth;
    tank.character = character;
    // Only a negative seedA darkens: seedA = -0.1 scales the room's damping by 0.9, while a
    // positive seedA leaves it alone. Character 0..100 scales the damping by 0.6..1.4, and 13000
    // Hz caps the result; Luxe at character 100 gives 18200, which is capped.
    const float damping =
        std::min (13000.0f, (1.0f - std::max (-seedA, 0.0f)) * room.dampingHz * (p.character / 100.0f * 0.8f + 0.6f));
    // A modRate at or below 1e-6 counts as 0.12. The result scales with seedC + 0.7 and with the
    // slow wobble.
    tank.modRate = ((seedC + 0.7f) * (p.modRate > 1e-6f ? p.modRate : 0.12f) + 0.05f) * wobble;

    // 4. Band envelopes: how excited the input is.
    const float low = bandLow.process (mono, 300.0f, rate);
    // Differences of the two low-pass outputs split mono into three bands at the 300 Hz and 3000
    // Hz cutoffs.
    const float lowMid = bandLowMid.process (mono, 3000.0f, rate);
    const float bands[3] = {low, lowMid - low, mono - lowMid};
    float envelopeSum = 0.0f;
    for (int i = 0; i < 3; ++i)
    {
        const float a = std::abs (bands[i]);
        // Peak follower: the max takes a rise at once, and otherwise the envelope decays by
        // envRelease while adding a small attack share of the input.
        bandEnvelope[i] = std::max (a, envRelease * bandEnvelope[i] + envAttack * a);
        envelopeSum += bandEnvelope[i];
    }
    // Mean of the three envelopes times 5, capped at 1, so a mean of 0.2 already gives full
    // excitement.
    const float excite = std::min (1.0f, envelopeSum / 3.0f * 5.0f);

    // 5. Input low cut.
    const float x = inputCut.process (mono, p.lowCutHz > 0.0f ? p.lowCutHz : room.defaultLowCutHz, rate);

    // 6. Detune wobble.
    const double rate2 = (seedC * 0.05 + 0.025) * wobble;
    // rate2 lies in 0.0325..0.045 times the wobble, and phase4 advances 1.373 times as fast as
    // phase3.
    advanceWrappedPhase (phase3, kPhaseTwoPi * rate2 / sampleRate);
    advanceWrappedPhase (phase4, kPhaseTwoPi * 1.373 * rate2 / sampleRate);
    // The weights 0.6 and 0.4 keep detuneWobble within -1..1. It is also passed to the stereo
    // shaper.
    const float detuneWobble = (float)(0.6 * std::sin (phase3) + 0.4 * std::sin (phase4));
    // link blends a fixed 0.5 with the input excitement: at link 0.7 the blend is 0.7 * excite +
    // 0.15.
    const float link = std::min (p.link, 0.7f);
    // Example: link 0, detune 1 and wobble at its peak of 1 give 0.5 * 0.45 + 0.28 = 0.505. The
    // sign of detune and of the wobble decides which tank is shifted up.
    const float detuneCents =
        ((link * excite + (1.0f - link) * 0.5f) * 0.45f + 0.28f) * std::clamp (p.detune, -1.2f, 1.2f) * detuneWobble;

    // 7. Pre-delay.
    const float pd = preDelay.process (x, preDelayMs);

    // 8. Early reflections.
    float erL = 0.0f, erR = 0.0f;
    // Early reflections are skipped when level or early is at or below 1e-4, leaving erL and erR
    // at zero. They are read after this sample's preDelay.process.
    if (level > 1e-4f && p.early > 1e-4f)
    {
        preDelay.earlyReflections (p.room, erL, erR);
        // With early 0.5 and level 1 the gain is 0.07; outputGain is applied later, in the mix.
        const float erGain = std::clamp (p.early, 0.0f, 0.9f) * 0.14f * level;
        erL *= erGain;
        erR *= erGain;
    }

    // 9. Tank input.
    float u = pd;
    // Routing 1 adds 0.35 of the average of the delay's outputs to the tank input. These outputs
    // come from the previous sample, because delay.process runs later in this one.
    if (p.routing == 1)
        u += 0.35f * (delay.lastOutL + delay.lastOutR) * 0.5f;
    // A fixed 30 Hz cut, then two damping filters in series at the same cutoff.
    u = tankCut.process (u, 30.0f, rate);
    u = dampFirst.process (u, damping, rate);
    u = dampSecond.process (u, damping, rate);
    // The diffusion amount grows with the room's character. Example: Broadcast (diffusion 0.9,
    // character 0.52) gives (0.0832 + 0.48) * 0.9 ≈ 0.507.
    const float inputAmount = (character * 0.16f + 0.48f) * diff;
    const float inA = inputDiffuserA.diffuse (u, inputAmount);
    const float inB = inputDiffuserB.diffuse (u, inputAmount);

    // 10. Tanks.
    float tankOutA = 0.0f, tankOutB = 0.0f;
    // At a level of 1e-4 or below, neither tank is run this sample, so their state stays as it was
    // until the level rises.
    if (level > 1e-4f)
    {
        tankOutA = tankA.process (inA, tank);
        TankControls tankControlsB = tank;
        // Tank B uses the same controls but a modulation rate 13% faster.
        tankControlsB.modRate *= 1.13f;
        tankOutB = tankB.process (inB, tankControlsB);
    }

    // 11. Bass narrowing and post-diffusion.
    const float lA = bassA.process (tankOutA, 200.0f, rate);
    // lm is the shared low band. Adding 0.85 * (lm - lA) pulls each tank's lows toward that common
    // average.
    const float lB = bassB.process (tankOutB, 200.0f, rate);
    const float lm = (lA + lB) * 0.5f;
    // Same form as the input amount with smaller constants: Broadcast gives (0.0936 + 0.36) * 0.9
    // ≈ 0.408.
    const float outputAmount = (character * 0.18f + 0.36f) * diff;
    float a = outputDiffuserA.diffuse ((lm - lA) * 0.85f + tankOutA, outputAmount);
    float b = outputDiffuserB.diffuse ((lm - lB) * 0.85f + tankOutB, outputAmount);

    // 12. High damping.
    const float h = hiDamp * 0.18f;
    // Blends in at most 18% of the 6.2 kHz filtered signal. Broadcast's highDamping of 0.44 gives
    // h ≈ 0.079.
    a = topA.process (a, 6200.0f, rate) * h + (1.0f - h) * a;
    b = topB.process (b, 6200.0f, rate) * h + (1.0f - h) * b;

    // 13. Detune.
    if (std::abs (detuneCents) >= 0.001f)
    {
        // Each side gets the opposite half of the detune, so the two differ by detuneCents in
        // total. Below 0.001 the shifters are not called and keep their state.
        a = shifterA.process (a, -detuneCents * 0.5f);
        b = shifterB.process (b, detuneCents * 0.5f);
    }

    // 14. Stereo shaping and widening.
    shaper.process (a, b, (diff * 0.28f + 0.72f) * shape, shaperTilt, detuneWobble, limiterTimes);
    // The widener gets the raw size fraction rather than sizeScale, so its echo spacing still
    // changes below size 45.
    widener.process (a, b, widen, p.size / 100.0f, limiterTimes);
    const float rL = a, rR = b;

    // 15. Ducking while the input plays.
    const float duckIn = std::abs (pd) * 0.72f + excite * 0.12f;
    // Asymmetric follower: it rises over 14 ms while duckIn is above it and falls over 260 ms
    // otherwise.
    const float envCoef = duckIn > duckEnvelope ? duckRise : duckFall;
    duckEnvelope += (duckIn - duckEnvelope) * (1.0f - envCoef);
    // The target runs from 1.055 at silence down toward 0.91. Example: an envelope of 0.075 gives
    // 1.055 - 0.5 * 0.145 = 0.9825.
    const float duckTarget = 1.055f - duckEnvelope / (duckEnvelope + 0.075f) * 0.145f;
    // The gain falls toward the target over 30 ms and recovers over 180 ms.
    const float gainCoef = duckGain > duckTarget ? gainDown : gainUp;
    duckGain += (duckTarget - duckGain) * (1.0f - gainCoef);

    // 16. Noise floor.
    const float u1 = lcgToBipolar (lcgNext (noiseState));
    const float u2 = lcgToBipolar (lcgNext (noiseState));
    // The two draws form a mid/side pair, and the side keeps only 0.42 of the difference.
    const float noiseMid = (u1 + u2) * 0.5f;
    const float noiseSide = (u1 - u2) * 0.5f * 0.42f;
    // The noise amount sits at 2.8e-6, rises to 8.3e-6 once duckEnvelope reaches 1/7.5, and scales
    // with level, so it is silent at level 0.
    const float noiseAmount = (std::clamp (7.5f * duckEnvelope, 0.0f, 1.0f) * 5.5e-6f + 2.8e-6f) * level;
    const float nL = noiseToneL.process (noiseMid + noiseSide, 7600.0f, rate) * noiseAmount;
    // The right channel gets 4% more noise than the left.
    const float nR = noiseToneR.process (noiseMid - noiseSide, 7600.0f, rate) * noiseAmount * 1.04f;

    // 17. Reverb.
    const float reverbGain = level * p.outputGain * duckGain;
    const float revL = rL * reverbGain + nL;
    const float revR = rR * reverbGain + nR;

    // 18. Dual delay.
    delay.process (inR, mono, rL, rR, p, smooth);

    // Output stage.
    const float g = p.outputGain;
    float wetL = g * erL + revL + delayMix * delay.lastOutL * g;
    float wetR = g * erR + revR + delayMix * delay.lastOutR * g;
    // The converter touches only the wet sum. While vintage is off it is not called, so its
    // filters keep their state.
    if (p.vintage)
        converter.process (wetL, wetR);

    // Linear dry/wet crossfade: wet 0.3 gives 0.7 of the input plus 0.3 of the wet sum.
    const float outL = (1.0f - wet) * inL + wet * wetL;
    const float outR = (1.0f - wet) * inR + wet * wetR;
    // The soft clip acts on the final mix, dry part included.
    return {softClipOutput (outL), softClipOutput (outR)};
}
} // namespace ulka
