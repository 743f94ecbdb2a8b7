// The host state block: the parameters, the sampler setup and the whole
// pattern bank, as a host saves them with its project and restores them.
//
// Restore reads and checks everything first and changes the instrument only
// when the block is usable: a block that is cut short, foreign, nested too
// deeply, carries a damaged binary attribute or a damaged pattern bank changes
// nothing. Blocks of older versions ("seq", "kit") that fail their checks are
// ignored as before.

#include <cmath>

#include "core/ParameterIndex.h"
#include "instrument/MessageThreadHold.h"
#include "instrument/UlkaProcessor.h"
#include "library/OlderSequenceBlocks.h"
#include "library/PatternBankPacking.h"
#include "library/RecordSanitising.h"
#include "library/SafeXml.h"
#include "library/SampleMapState.h"
#include "instrument/SoundEditScope.h"
#include "library/StateParameters.h"

namespace
{
const char* const kStateType = "ULKA1600";
const juce::Identifier kSample ("sample");
const juce::Identifier kPatterns ("patterns");
const juce::Identifier kSequence ("seq");
const juce::Identifier kKit ("kit");
const juce::Identifier kData ("data");
const juce::Identifier kCurrent ("current");
const juce::Identifier kRaw ("raw");

// The largest binary value a real state holds: the full bank compressed, with
// room for what zlib adds to data it cannot shrink.
constexpr std::size_t kMaxBinaryBytes =
    (std::size_t) (ulka::kMaxPackedBankBytes + ulka::kMaxPackedBankBytes / 1000 + 4096);

int readClampedInt (const juce::ValueTree& tree, const juce::Identifier& name, int fallback, int lo, int hi)
{
    double value = 0.0;
    if (!ulka::readFiniteNumber (tree.getProperty (name), value))
        return juce::jlimit (lo, hi, fallback);
    return (int)juce::jlimit ((double)lo, (double)hi, std::trunc (value));
}

// Takes the first child of the type out of the tree (further ones of the same
// type go too: none of them would be written again).
juce::ValueTree takeChild (juce::ValueTree& tree, const juce::Identifier& type)
{
    auto child = tree.getChildWithName (type);
    for (int i = tree.getNumChildren(); --i >= 0;)
        if (tree.getChild (i).hasType (type))
            tree.removeChild (i, nullptr);
    return child;
}

const juce::MemoryBlock* binaryData (const juce::ValueTree& tree)
{
    return tree.isValid() ? tree.getProperty (kData).getBinaryData() : nullptr;
}

// Everything a restore will change, prepared without touching the processor.
struct RestorePlan
{
    juce::ValueTree parameters;
    std::unique_ptr<ulka::Pattern> sequence; // from an older "seq" child
    std::unique_ptr<ulka::KitRows> kit;      // from an older "kit" child
    ulka::SampleMap sampleMap;
    juce::ValueTree patterns;
    ulka::PatternBankSlots bank;
    int currentPattern = 0;
};

bool prepareSequence (juce::ValueTree& tree, RestorePlan& plan)
{
    const auto seq = takeChild (tree, kSequence);
    const auto* data = binaryData (seq);
    if (data == nullptr)
        return false;

    ulka::OldSequenceSettings settings;
    settings.lengthSetting =
        (int)juce::jlimit (0.0, 3.0, std::trunc (ulka::readParameterChild (tree, "seqLength", 0.0)));
    settings.scale = (int)juce::jlimit (0.0, 2.0, std::trunc (ulka::readParameterChild (tree, "seqScale", 1.0)));
    auto pattern = std::make_unique<ulka::Pattern>();
    if (!ulka::convertSequenceBlock (data->getData(), data->getSize(), settings, *pattern))
        return false;
    ulka::sanitisePattern (*pattern);
    plan.sequence = std::move (pattern);
    return true;
}

void prepareKit (juce::ValueTree& tree, RestorePlan& plan)
{
    const auto kit = takeChild (tree, kKit);
    const auto* data = binaryData (kit);
    if (data == nullptr)
        return;
    auto rows = std::make_unique<ulka::KitRows>();
    if (!ulka::readKitBlock (data->getData(), data->getSize(), *rows))
        return;
    for (auto& row : rows->values)
        for (int i = 0; i < ulka::kNumParameters; ++i)
            if (!std::isfinite (row[i]))
                row[i] = ulka::sanitiseParameterValue (i, row[i]);
    plan.kit = std::move (rows);
}

// False when the tree has a "patterns" child whose bank cannot be read.
bool preparePatterns (juce::ValueTree& tree, RestorePlan& plan)
{
    const auto patterns = takeChild (tree, kPatterns);
    if (!patterns.isValid())
        return true;

    plan.patterns = patterns.createCopy();
    plan.currentPattern = readClampedInt (patterns, kCurrent, 0, 0, ulka::kNumPatternSlots - 1);

    const auto* data = binaryData (patterns);
    if (data == nullptr)
        return false;
    double raw = 0.0;
    const auto limit = ulka::readFiniteNumber (patterns.getProperty (kRaw), raw) && raw > 0.0
                           ? (std::int64_t)juce::jmin (raw, (double)ulka::kMaxPackedBankBytes)
                           : std::int64_t (0);
    juce::MemoryBlock packed;
    return ulka::decompressPackedBank (data->getData(), data->getSize(), limit, packed) &&
           ulka::unpackPatternBank (packed.getData(), packed.getSize(), plan.bank);
}
} // namespace

//==============================================================================
void UlkaProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // The host may ask on a thread of its own: nothing on the message thread
    // changes the instrument while it is written out.
    const ulka::MessageThreadHold hold (ulka::MessageThreadHold::Start::taken);

    const auto save = [this, &destData]
    {
        auto state = parameters.copyState();

        // While a step is held the parameters show its locks; the instrument's own
        // values are the ones kept aside for the hold.
        if (lockEditActive.load())
        {
            float own[ulka::kNumParameters];
            for (int i = 0; i < ulka::kNumParameters; ++i)
                own[i] = lockEditBackup[(size_t)i].load();
            ulka::writeParameterValues (state, own);
        }

        takeChild (state, kSample);
        juce::ValueTree sample (kSample);
        ulka::writeSampleMap (sampleMap, sample);
        state.appendChild (sample, nullptr);

        storeCurrentPattern();

        // Copied under the locks (the count with the records), compressed outside
        // them so the audio thread never waits for the compression.
        juce::MemoryBlock packed;
        int current = 0;
        for (;;)
        {
            packed.setSize ((size_t)ulka::packedBankBytes (ulka::countPatternSlots (patternBank)));
            const juce::SpinLock::ScopedLockType tracks (tracksLock);
            const juce::SpinLock::ScopedLockType sounds (soundsLock);
            current = currentPattern.load();
            if (ulka::writePackedBank (patternBank, packed))
                break;
        }
        const auto compressed = ulka::compressPackedBank (packed);

        takeChild (state, kPatterns);
        juce::ValueTree patterns (kPatterns);
        patterns.setProperty (kCurrent, current, nullptr);
        patterns.setProperty (kRaw, (int)packed.getSize(), nullptr);
        patterns.setProperty (kData, compressed, nullptr);
        state.appendChild (patterns, nullptr);

        destData.reset();
        if (auto xml = state.createXml())
            copyXmlToBinary (*xml, destData);
    };

    // Nothing may be thrown back into the host: a save that fails hands over nothing.
    try
    {
        save();
    }
    catch (...)
    {
        destData.reset();
    }
}

void UlkaProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // The host may restore on a thread of its own: no timer, morph step or
    // window action runs half-way through the restore.
    const ulka::MessageThreadHold hold (ulka::MessageThreadHold::Start::taken);

    // A preset morph still gliding would otherwise keep writing over what the host restores.
    if (presetManager != nullptr)
        presetManager->stopMorph();

    const auto restore = [this, data, sizeInBytes]
    {
        auto xml = ulka::parseXmlStateBlock (data, sizeInBytes);
        if (xml == nullptr || !ulka::hasTagNameIgnoringCase (*xml, kStateType))
            return;
        xml->setTagName (kStateType); // the tree keeps the type the value tree state expects

        RestorePlan plan;
        plan.parameters = ulka::valueTreeFromXmlSafely (*xml, kMaxBinaryBytes);
        if (!plan.parameters.isValid())
            return;
        auto& tree = plan.parameters;

        prepareSequence (tree, plan);
        if (const auto sample = takeChild (tree, kSample); sample.isValid())
            plan.sampleMap = ulka::readSampleMap (sample);
        prepareKit (tree, plan);
        if (!preparePatterns (tree, plan))
            return;

        float current[ulka::kNumParameters];
        for (int i = 0; i < ulka::kNumParameters; ++i)
            current[i] = getParameterValue (i);
        ulka::sanitiseParameterChildren (tree, current);

        //==========================================================================
        // From here on the block is taken.
        const ulka::SoundEditScope soundEdit (*this);

        if (plan.sequence != nullptr)
        {
            const juce::SpinLock::ScopedLockType tracks (tracksLock);
            workingPattern = *plan.sequence;
        }

        sampleMap = std::move (plan.sampleMap);
        syncSampleEngine(); // decodes the zones' files here, on the calling thread

        restoredPatterns = plan.patterns;

        // The restored values are the instrument's own, never locks of a held step
        // or of live recording.
        const bool wasSuppressed = suppressLockRecording.exchange (true);
        parameters.replaceState (tree);
        suppressLockRecording.store (wasSuppressed);

        // A step held across the restore goes back to the restored values when released.
        if (lockEditActive.load())
            for (int i = 0; i < ulka::kNumParameters; ++i)
                lockEditBackup[(size_t)i].store (getParameterValue (i));

        const float trackValue = getParameterValue (ulka::param::seqTrack);
        const int track = std::isfinite (trackValue) ? (int)juce::jlimit (0.0f, 7.0f, std::trunc (trackValue)) : 0;
        editedTrack.store (track);

        if (plan.kit != nullptr)
        {
            const juce::SpinLock::ScopedLockType sounds (soundsLock);
            for (int t = 0; t < ulka::kNumTracks; ++t)
                std::copy (plan.kit->values[t], plan.kit->values[t] + ulka::kNumParameters, trackSoundValues[t].values);
            for (int i = 0; i < ulka::kNumParameters; ++i)
                if (ulka::isPerTrackParameter (i))
                    trackSoundValues[track].values[i] = getParameterValue (i);
        }
        else
        {
            initTrackSoundsFromParameters();
        }

        // The new bank goes in under both locks; the old slots are freed after.
        const int slot = plan.currentPattern;
        const bool slotGiven = plan.bank[(size_t)slot] != nullptr;
        if (!slotGiven)
            plan.bank[(size_t)slot] = ulka::createPatternSlot();
        {
            const juce::SpinLock::ScopedLockType tracks (tracksLock);
            const juce::SpinLock::ScopedLockType sounds (soundsLock);
            std::swap (patternBank, plan.bank);
            currentPattern.store (slot);
            queuedPattern.store (-1);
            soundPushPending.store (false);
            if (slotGiven)
            {
                const auto& restored = *patternBank[(size_t)slot];
                workingPattern = restored.pattern;
                for (int t = 0; t < ulka::kNumTracks; ++t)
                    trackSoundValues[t] = restored.sounds[t];
            }
        }
        for (auto& old : plan.bank)
            old.reset();

        if (!slotGiven)
            storeCurrentPattern();
    };

    // Nothing may be thrown back into the host. Everything that can fail on
    // the way in fails before the instrument is changed.
    try
    {
        restore();
    }
    catch (...)
    {
    }
}
