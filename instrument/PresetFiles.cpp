// Preset and sound files: saving both, reading a sound's values from any
// entry, putting a sound onto a track and restoring a user preset.

#include "instrument/PresetManager.h"

#include <cmath>

#include "core/ParameterLookup.h"
#include "instrument/UlkaProcessor.h"
#include "library/PresetFileName.h"
#include "library/PresetXml.h"
#include "instrument/SoundEditScope.h"

namespace ulka
{
namespace
{
// Writes and reads preset files as XML. A full preset stores the processor's whole state as a
// base64 attribute on a tagged root, while a sound file stores one PARAM child for each per-track
// parameter of one track. readSoundValues turns a factory entry, a sound file or a full preset
// into a plain value array that starts from the parameter defaults. loadSoundToTrack writes that
// array into a track through the processor's track-sound path. restoreUserPreset checks that the
// decoded state parses and carries the state tag before the processor gets it, and each successful
// save rescans the index so the new file shows up.
const char* const kRootTag = "ULKA1600_PRESET";
const char* const kPluginName = "Qel ORVEL";
const char* const kStateTag = "ULKA1600";

// Both save paths start from this root. rescan reads the category attribute back, and the version
// is written as 1.
juce::XmlElement makeRoot (const juce::String& name, const juce::String& category)
{
    juce::XmlElement root (kRootTag);
    root.setAttribute ("name", name);
    root.setAttribute ("category", category);
    root.setAttribute ("plugin", kPluginName);
    root.setAttribute ("version", "1");
    return root;
}

// A missing state attribute gives an empty string and so an empty block, which both callers treat
// as a failed read.
juce::MemoryBlock decodeState (const juce::XmlElement& root)
{
    juce::MemoryBlock block;
    block.fromBase64Encoding (root.getStringAttribute ("state"));
    return block;
}

// A value read from a file into a sound: finite values only, inside the range.
void storeSoundValue (float* values, int index, double value)
{
    // A non-finite value from a bad attribute is dropped, so the default already in the slot
    // stays. A finite one is passed through sanitiseParameterValue for that index.
    if (std::isfinite (value))
        values[index] = sanitiseParameterValue (index, (float)value);
}

// Only PARAM children are looked at, with the tag compared without regard to case. Ids that are
// not per-track parameters are skipped, so the caller's defaults stay in those slots.
void readParamChildren (const juce::XmlElement& element, float* values)
{
    for (auto* child : element.getChildIterator())
    {
        if (!child->getTagName().equalsIgnoreCase ("PARAM"))
            continue;
        const int index = findParameterIndex (child->getStringAttribute ("id"));
        if (isPerTrackParameter (index))
            storeSoundValue (values, index, child->getDoubleAttribute ("value"));
    }
}
} // namespace

juce::Result PresetManager::savePreset (const juce::String& name, const juce::String& category)
{
    // The name is trimmed first, so the file name, the stored name and the later match against
    // entries all agree.
    const auto trimmed = name.trim();
    const auto file = presetFileFor (userFolder, trimmed);
    // A default File from presetFileFor counts as having no usable name.
    if (file == juce::File())
        return juce::Result::fail ("The preset needs a name.");

    juce::MemoryBlock state;
    processor->getStateInformation (state);

    // A preset saved without a category is filed under User.
    auto root = makeRoot (trimmed, category.isEmpty() ? juce::String ("User") : category);
    root.setAttribute ("state", state.toBase64Encoding());
    if (!root.writeTo (file))
        return juce::Result::fail ("Could not write " + file.getFullPathName());

    // After the rescan the new or overwritten file is looked up by name to set currentIndex. If no
    // entry has that name, currentIndex stays -1.
    rescan();
    currentName = trimmed;
    currentIndex = -1;
    for (size_t i = 0; i < entries.size(); ++i)
    {
        if (entries[i].name == trimmed)
        {
            currentIndex = (int)i;
            break;
        }
    }
    // Taking the snapshot here makes isModified report false right after a save.
    savedValues = getParameterValues();
    sendChangeMessage();
    return juce::Result::ok();
}

juce::Result PresetManager::saveSound (int track, const juce::String& name, const juce::String& category)
{
    const auto trimmed = name.trim();
    const auto file = presetFileFor (userFolder, trimmed);
    if (file == juce::File())
        return juce::Result::fail ("The sound needs a name.");
    if (track < 0 || track >= kNumTracks)
        return juce::Result::fail ("No track.");

    // This stores the edited track's current knob values into its sound first, so saving that
    // track picks up knob moves not yet captured.
    processor->captureTrackSound();

    auto root = makeRoot (trimmed, category.isEmpty() ? juce::String ("Sounds") : category);
    // rescan reads this flag into isSound, and readSoundValues uses it to choose the PARAM
    // reading.
    root.setAttribute ("sound", "1");
    {
        // The lock holds the row steady against other writers of trackSoundValues while it is
        // copied into the XML.
        const juce::SpinLock::ScopedLockType lock (processor->soundsLock);
        const auto& row = processor->trackSoundValues[track].values;
        for (int i = 0; i < kNumParameters; ++i)
        {
            if (!isPerTrackParameter (i))
                continue;
            auto* child = root.createNewChildElement ("PARAM");
            child->setAttribute ("id", kParameterIds[i]);
            child->setAttribute ("value", (double)row[i]);
        }
    }

    if (!root.writeTo (file))
        return juce::Result::fail ("Could not write " + file.getFullPathName());
    // Unlike savePreset, this leaves currentName, currentIndex and the modified snapshot alone, so
    // saving a sound does not change which preset counts as loaded.
    rescan();
    return juce::Result::ok();
}

bool PresetManager::readSoundValues (int index, float* values) const
{
    if (index < 0 || index >= (int)entries.size())
        return false;

    // Each slot that has a parameter starts at that parameter's default in plain units. The
    // normalised default is clamped to 0..1, converted through the range and snapped to a legal
    // value, so an entry that omits a parameter leaves its default.
    for (int i = 0; i < kNumParameters; ++i)
    {
        if (auto* parameter = parameters->getParameter (kParameterIds[i]))
        {
            const auto& range = parameter->getNormalisableRange();
            const float normalised = juce::jlimit (0.0f, 1.0f, parameter->getDefaultValue());
            values[i] = range.snapToLegalValue (range.convertFrom0to1 (normalised));
        }
    }

    const auto& entry = entries[(size_t)index];
    if (entry.isFactory)
    {
        // A factory preset carries a params object keyed by parameter id, and only per-track ids
        // are copied from it. An entry with no params object still succeeds and keeps all
        // defaults.
        const auto params = factoryPresets[entry.factoryIndex].getProperty ("params", juce::var());
        if (auto* object = params.getDynamicObject())
        {
            for (const auto& property : object->getProperties())
            {
                const int i = findParameterIndex (property.name.toString());
                if (isPerTrackParameter (i))
                    values[i] = (float)property.value;
            }
        }
        return true;
    }

    const auto xml = readPresetXml (entry.file);
    if (xml == nullptr)
        return false;

    // A sound file holds its PARAM children directly on the root.
    if (xml->getBoolAttribute ("sound"))
    {
        readParamChildren (*xml, values);
        return true;
    }

    // A full preset is read through its embedded processor state, whose children are scanned the
    // same way.
    const auto block = decodeState (*xml);
    if (block.isEmpty())
        return false;
    const auto state = readStateXml (block);
    if (state == nullptr)
        return false;
    readParamChildren (*state, values);
    return true;
}

juce::Result PresetManager::loadSoundToTrack (int index, int track)
{
    if (track < 0 || track >= kNumTracks)
        return juce::Result::fail ("No track.");

    // The array is zero-filled so that slots readSoundValues does not set are still defined.
    float values[kNumParameters] = {};
    if (!readSoundValues (index, values))
        return juce::Result::fail ("That preset could not be read.");

    // Written as any whole sound is, so that the edited track's knobs and a
    // held step's saved values take it too.
    auto sound = processor->readTrackSound (track);
    // Only per-track slots are replaced, and the rest of the track sound keeps what readTrackSound
    // returned.
    for (int i = 0; i < kNumParameters; ++i)
        if (isPerTrackParameter (i))
            sound.values[i] = values[i];
    processor->writeTrackSound (track, sound);

    sendChangeMessage();
    return juce::Result::ok();
}

bool PresetManager::restoreUserPreset (const juce::File& file)
{
    const auto xml = readPresetXml (file);
    if (xml == nullptr)
        return false;
    const auto block = decodeState (*xml);
    if (block.isEmpty())
        return false;

    // A block the state restore would turn away counts as a failed load.
    const auto state = readStateXml (block);
    if (state == nullptr || !state->getTagName().equalsIgnoreCase (kStateTag))
        return false;

    // The processor restores from the raw block, not from the parsed copy used for the check.
    processor->setStateInformation (block.getData(), (int)block.getSize());
    return true;
}
} // namespace ulka
