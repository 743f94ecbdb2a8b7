// Factory presets: a factory load resets the whole instrument, then sets the
// preset's parameters, its sequence for the eight tracks and its kit of track
// sounds.

#include "instrument/PresetManager.h"

#include <cmath>

#include "core/ParameterLookup.h"
#include "instrument/UlkaProcessor.h"
#include "instrument/SoundEditScope.h"

namespace ulka
{
namespace
{
// Used by applyFactorySequence when a track object has no "length" or "scale" property; both
// values are still clamped afterwards.
constexpr int kDefaultTrackLength = 16;
constexpr int kDefaultTrackScale = 1;

int intOf (const juce::var& object, const char* key, int missing)
{
    if (!object.hasProperty (key))
        return missing;
    const double value = (double)object.getProperty (key, juce::var());
    if (!std::isfinite (value))
        return missing;
    // Truncated toward zero, kept inside the int range.
    return (int)juce::jlimit (-2147483648.0, 2147483647.0, value);
}

// A missing property reads as 0, and so does a non-finite value; for a step length, readStep then
// raises that 0 to 0.25.
float floatOf (const juce::var& object, const char* key)
{
    const float value = (float)object.getProperty (key, juce::var());
    return std::isfinite (value) ? value : 0.0f;
}

// Any nonzero number counts as true, and a missing key reads as false.
bool boolOf (const juce::var& object, const char* key)
{
    return (double)object.getProperty (key, juce::var()) != 0.0;
}

// Builds a step from a factory step object with short keys. Each field is written here, so the
// result does not depend on what the Step held before.
void readStep (const juce::var& object, Step& step)
{
    step.lockTrig = boolOf (object, "lt") ? 1 : 0;
    // A step marked as a lock trigger carries no note trigger. Any other step starts as a note
    // trigger and may lose it below.
    step.noteTrig = step.lockTrig != 0 ? 0 : 1;
    step.accent = boolOf (object, "a") ? 1 : 0;

    // Slots past the notes given stay at -1, which marks them empty, and at most kNotesPerStep
    // notes are read.
    for (auto& note : step.notes)
        note = -1;
    if (const auto* notes = object.getProperty ("n", juce::var()).getArray())
        for (int j = 0; j < kNotesPerStep && j < notes->size(); ++j)
            step.notes[j] = (std::int8_t) (int)notes->getReference (j);
    // A note trigger without a first note has nothing to play, so it is turned off; such a step
    // then fires only if "lt" was set.
    if (step.noteTrig != 0 && step.notes[0] < 0)
        step.noteTrig = 0;

    // A missing velocity reads as 0 and is raised to 1, while a missing probability defaults to
    // 100.
    step.velocity = (std::uint8_t)juce::jlimit (1, 127, intOf (object, "v", 0));
    step.length = juce::jlimit (0.25f, 16.0f, floatOf (object, "l"));
    step.slide = boolOf (object, "sl") ? 1 : 0;
    step.probability = (std::uint8_t)juce::jlimit (0, 100, intOf (object, "p", 100));
    step.condition = (std::uint8_t)juce::jlimit (0, 255, intOf (object, "c", 0));
    step.microTiming = (std::int8_t)juce::jlimit (-23, 23, intOf (object, "mt", 0));
    step.retrigRate = (std::uint8_t)juce::jlimit (0, 8, intOf (object, "rr", 0));
    step.retrigCount = (std::uint8_t)juce::jlimit (0, 16, intOf (object, "rc", 0));
    step.retrigVelocityStep = (std::int8_t)juce::jlimit (-24, 24, intOf (object, "rd", 0));

    // Locks are keyed by parameter name, and unknown names and non-finite values are skipped.
    step.lockCount = 0;
    if (auto* locks = object.getProperty ("lock", juce::var()).getDynamicObject())
    {
        for (const auto& property : locks->getProperties())
        {
            const int index = findParameterIndex (property.name.toString());
            const float value = (float)property.value;
            if (index >= 0 && std::isfinite (value))
                step.setLock (index, value);
        }
    }
}
} // namespace

// factoryIndex is not checked here, so it must be a valid index into factoryPresets.
void PresetManager::applyFactoryPreset (int factoryIndex)
{
    const auto& preset = factoryPresets[factoryIndex];
    // Held for the whole load, so each parameter change below happens inside one sound edit.
    const SoundEditScope edit (*processor);

    // Each ranged parameter goes back to its default first, so a parameter the preset omits does
    // not keep its earlier value.
    for (auto* parameter : processor->getParameters())
        if (dynamic_cast<juce::RangedAudioParameter*> (parameter) != nullptr)
            parameter->setValueNotifyingHost (parameter->getDefaultValue());

    {
        // Taken before the tracks are reset, the same lock every other change of workingPattern in
        // this code takes.
        const juce::SpinLock::ScopedLockType lock (processor->tracksLock);
        for (auto& track : processor->workingPattern.tracks)
            track = Track();
    }

    // Factory presets play no samples.
    processor->sampleMap = SampleMap();
    processor->syncSampleEngine();

    if (auto* params = preset.getProperty ("params", juce::var()).getDynamicObject())
    {
        for (const auto& property : params->getProperties())
        {
            // Unknown IDs and non-finite values are skipped. Each value is snapped to its
            // parameter's range before it is normalised.
            auto* parameter = parameters->getParameter (property.name);
            const float value = (float)property.value;
            if (parameter == nullptr || !std::isfinite (value))
                continue;
            const auto& range = parameter->getNormalisableRange();
            parameter->setValueNotifyingHost (range.convertTo0to1 (range.snapToLegalValue (value)));
        }
    }

    // The edited track follows the preset's track choice, so the kit below
    // brings the sound of the track the panel shows onto the knobs.
    processor->editedTrack.store (processor->getCurrentTrack());

    // The order matters. The sequence comes first. The track sounds are then seeded from the
    // parameters just set. clearAllPatterns then empties the bank and stores the working pattern
    // and sounds into a fresh slot 0. The kit comes last and overrides the per-track sounds.
    applyFactorySequence (preset.getProperty ("seq", juce::var()));
    processor->initTrackSoundsFromParameters();
    processor->clearAllPatterns();
    applyFactoryKit (preset.getProperty ("kit", juce::var()));
}

// Only the tracks present in the array change; tracks past its end keep the empty Track from the
// reset.
void PresetManager::applyFactorySequence (const juce::var& seq)
{
    const auto* tracks = seq.getProperty ("tracks", juce::var()).getArray();
    if (tracks == nullptr)
        return;

    const juce::SpinLock::ScopedLockType lock (processor->tracksLock);
    for (int t = 0; t < kNumTracks && t < tracks->size(); ++t)
    {
        const auto& object = tracks->getReference (t);
        auto& track = processor->workingPattern.tracks[t];
        // A missing length gives 16 steps and a missing scale gives 1; scale is clamped to 0..2.
        track.length = juce::jlimit (1, kNumSteps, intOf (object, "length", kDefaultTrackLength));
        track.scale = juce::jlimit (0, 2, intOf (object, "scale", kDefaultTrackScale));
        // Each listed track becomes active, even one with no steps.
        track.active = 1;

        const auto* steps = object.getProperty ("steps", juce::var()).getArray();
        if (steps == nullptr)
            continue;
        for (const auto& stepObject : *steps)
        {
            // Steps are sparse: each object names its index in "s". An out-of-range index drops
            // that step, and for a repeated index the last one wins.
            const int s = intOf (stepObject, "s", 0);
            if (s < 0 || s >= kNumSteps)
                continue;
            Step step;
            readStep (stepObject, step);
            track.steps[s] = step;
        }
    }
}

// Writes the per-track sound values for up to kNumTracks tracks. An absent or empty kit leaves the
// sounds that were seeded from the parameters.
void PresetManager::applyFactoryKit (const juce::var& kit)
{
    const auto* sounds = kit.getArray();
    if (sounds == nullptr || sounds->isEmpty())
        return;

    {
        const SoundEditScope edit (*processor);
        {
            const juce::SpinLock::ScopedLockType lock (processor->soundsLock);
            for (int t = 0; t < kNumTracks && t < sounds->size(); ++t)
            {
                auto* object = sounds->getReference (t).getDynamicObject();
                if (object == nullptr)
                    continue;
                for (const auto& property : object->getProperties())
                {
                    const int index = findParameterIndex (property.name.toString());
                    // Only per-track parameters are taken, and the parameter lookup supplies the
                    // range used for snapping.
                    auto* parameter = isPerTrackParameter (index) ? parameters->getParameter (property.name) : nullptr;
                    const float value = (float)property.value;
                    if (parameter != nullptr && std::isfinite (value))
                        processor->trackSoundValues[t].values[index] =
                            parameter->getNormalisableRange().snapToLegalValue (value);
                }
            }
        }
        // Pushed after soundsLock is released but still inside the edit scope, so the knobs take
        // the edited track's new sound.
        processor->pushTrackSoundToParameters();
    }
}
} // namespace ulka
