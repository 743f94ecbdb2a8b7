// Loading an entry of the index, immediately or with a morph: continuous
// parameters glide linearly over the morph time on the manager's 20 ms timer,
// stepped ones (choices and switches) change at the half-way point.

#include "instrument/PresetManager.h"

#include "instrument/UlkaProcessor.h"

namespace ulka
{
namespace
{
// Every load goes through loadWithMorph. The entry is applied at once to learn its target values,
// the old values are written back, and the timer then walks the parameters from start to target.
// Continuous parameters are the float ones other than the morph time, and stepped parameters are
// all other ranged ones, which jump to their targets once progress reaches one half. The four
// morph vectors follow the order of these lists, so each tick rebuilds the lists in that same
// order.
constexpr int kMorphIntervalMs = 20;
// A 20 ms interval gives 50 ticks per second.
constexpr float kTicksPerSecond = 1000.0f / (float)kMorphIntervalMs;
// A morph time below 10 ms loads the entry without a morph.
constexpr float kShortestMorph = 0.01f;
// The morph time is kept out of the morph, so the loaded entry's own morph time takes effect at
// once and is not written back to the old value.
const char* const kMorphTimeId = "morphTime";

void recordValues (const std::vector<juce::RangedAudioParameter*>& list, std::vector<float>& values)
{
    values.clear();
    for (auto* parameter : list)
        values.push_back (parameter->getValue());
}

void writeValues (const std::vector<juce::RangedAudioParameter*>& list, const std::vector<float>& values)
{
    // This writes only as many values as both lists hold.
    for (size_t i = 0; i < list.size() && i < values.size(); ++i)
        list[i]->setValueNotifyingHost (values[i]);
}
} // namespace

std::vector<juce::RangedAudioParameter*> PresetManager::getMorphFloatParameters() const
{
    std::vector<juce::RangedAudioParameter*> list;
    for (auto* parameter : processor->getParameters())
        if (auto* ranged = dynamic_cast<juce::AudioParameterFloat*> (parameter))
            if (ranged->getParameterID() != kMorphTimeId)
                list.push_back (ranged);
    return list;
}

std::vector<juce::RangedAudioParameter*> PresetManager::getMorphSteppedParameters() const
{
    std::vector<juce::RangedAudioParameter*> list;
    for (auto* parameter : processor->getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            if (dynamic_cast<juce::AudioParameterFloat*> (parameter) == nullptr)
                list.push_back (ranged);
    return list;
}

// Both branches of loadWithMorph call apply before returning, so result already shows whether the
// entry loaded, even when a morph follows.
bool PresetManager::loadPreset (int index)
{
    if (index < 0 || index >= (int)entries.size())
        return false;

    bool result = false;
    loadWithMorph ([this, index, &result] { result = applyEntry (index); });
    return result;
}

bool PresetManager::applyEntry (int index)
{
    if (index < 0 || index >= (int)entries.size())
        return false;

    processor->endStepLockEdit();

    const auto entry = entries[(size_t)index];
    // A sound entry goes to the current track only, a user preset restores the whole processor
    // state, and a factory entry is applied from the bank.
    if (entry.isSound)
    {
        if (loadSoundToTrack (index, processor->getCurrentTrack()).failed())
            return false;
    }
    else if (!entry.isFactory)
    {
        if (!restoreUserPreset (entry.file))
            return false;
    }
    else
    {
        applyFactoryPreset (entry.factoryIndex);
    }

    currentName = entry.name;
    currentIndex = index;
    // The snapshot holds the applied targets. During a morph the start values are written back
    // afterwards, so isModified reports true until the morph reaches its end.
    savedValues = getParameterValues();
    sendChangeMessage();
    return true;
}

void PresetManager::loadWithMorph (const std::function<void()>& apply)
{
    const float seconds = parameters->getRawParameterValue (kMorphTimeId)->load();
    // The test is written as a negated >= so that a NaN morph time also loads at once. stopTimer
    // ends any morph already running.
    if (!(seconds >= kShortestMorph))
    {
        stopTimer();
        apply();
        return;
    }

    const auto continuous = getMorphFloatParameters();
    const auto stepped = getMorphSteppedParameters();
    morphStart.clear();
    morphTarget.clear();
    morphSteppedStart.clear();
    morphSteppedTarget.clear();

    // The order matters: record the start values, apply the entry to reach its targets, record the
    // targets, then restore the start values so the morph begins from what was sounding.
    recordValues (continuous, morphStart);
    recordValues (stepped, morphSteppedStart);
    apply();
    recordValues (continuous, morphTarget);
    recordValues (stepped, morphSteppedTarget);
    writeValues (continuous, morphStart);
    writeValues (stepped, morphSteppedStart);

    morphProgress = 0.0f;
    // For example, 0.5 s at 50 ticks per second gives a step of 1/25, so the morph ends on the
    // 25th tick.
    morphStep = 1.0f / (seconds * kTicksPerSecond);
    steppedApplied = false;
    // Restarting the timer replaces any morph already in progress.
    startTimer (kMorphIntervalMs);
}

void PresetManager::stopMorph()
{
    stopTimer();
}

void PresetManager::timerCallback()
{
    morphProgress += morphStep;
    // p is clamped so that a last step overshooting 1 lands exactly on the target.
    const float p = juce::jmin (morphProgress, 1.0f);

    const auto continuous = getMorphFloatParameters();
    for (size_t i = 0; i < continuous.size() && i < morphTarget.size() && i < morphStart.size(); ++i)
        continuous[i]->setValueNotifyingHost ((morphTarget[i] - morphStart[i]) * p + morphStart[i]);

    // Stepped parameters switch once, on the first tick at or past half-way.
    if (p >= 0.5f && !steppedApplied)
    {
        writeValues (getMorphSteppedParameters(), morphSteppedTarget);
        steppedApplied = true;
    }

    if (morphProgress >= 1.0f)
    {
        stopTimer();
        // The change message lets listeners know the morph has finished.
        sendChangeMessage();
    }
}
} // namespace ulka
