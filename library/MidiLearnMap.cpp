/*
 * Keeps two link tables, parameter to controller and controller to parameter, as atomics so the
 * audio thread can read them while the message thread changes them. On the audio thread,
 * processController either queues a linked controller's value into a single-reader, single-writer
 * ring or, while a learn target is set, only remembers which controller it saw. handlePending, run
 * on the message thread, completes that learn and applies the queued values to the parameters.
 * load and save move the links to and from an XML file, and each link change made through
 * handlePending or unlinkParameter rewrites it.
 */
#include "library/MidiLearnMap.h"

#include "core/ParameterLookup.h"
#include "library/SafeXml.h"

namespace ulka
{
namespace
{
const char* const kRootTag = "ULKA1600_MIDI_MAP";
const char* const kEntryTag = "map";

bool isParameterIndex (int index) noexcept
{
    return index >= 0 && index < kNumParameters;
}
bool isController (int controller) noexcept
{
    return controller >= 0 && controller < MidiLearnMap::kNumControllers;
}
} // namespace

MidiLearnMap::MidiLearnMap()
    : MidiLearnMap (defaultFile())
{
}

// Both tables start at -1 (no link) before load runs, because load only fills the slots that the
// file names.
MidiLearnMap::MidiLearnMap (const juce::File& mapFile)
    : file (mapFile)
{
    for (auto& entry : paramToCc)
        entry.store (-1);
    for (auto& entry : ccToParam)
        entry.store (-1);
    load();
}

juce::File MidiLearnMap::defaultFile()
{
    const auto folder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
    if (folder == juce::File())
        return {}; // no such folder on this system: the links then live in memory only
    return folder.getChildFile ("Brelvane").getChildFile ("ULKA 1600").getChildFile ("midi-map.xml");
}

void MidiLearnMap::load()
{
    if (file == juce::File() || !file.existsAsFile())
        return;

    const auto xml = parseXmlFileSafely (file);
    if (xml == nullptr || !hasTagNameIgnoringCase (*xml, kRootTag))
        return;

    for (auto* entry : xml->getChildIterator())
    {
        if (!hasTagNameIgnoringCase (*entry, kEntryTag))
            continue;
        // Entries with a controller outside 0..127 or a parameter id the lookup does not know are
        // skipped, so the file's other links still load.
        const auto cc = readIntAttribute (*entry, "cc", -1);
        const int p = findParameterIndex (entry->getStringAttribute ("param"));
        if (cc < 0 || cc >= kNumControllers || !isParameterIndex (p))
            continue;

        // A later entry for the same controller or parameter replaces the
        // earlier link in both tables, so they never disagree.
        const int c = (int)cc;
        if (const int oldCc = paramToCc[(size_t)p].exchange (c); isController (oldCc))
            ccToParam[(size_t)oldCc].store (-1);
        // Example: entries 7 to A, then 7 to B. The second entry's exchange finds A on controller
        // 7 and clears A's link, which leaves only 7 to B.
        if (const int oldP = ccToParam[(size_t)c].exchange (p); isParameterIndex (oldP) && oldP != p)
            paramToCc[(size_t)oldP].store (-1);
    }
}

void MidiLearnMap::save() const
{
    if (file == juce::File())
        return;

    juce::XmlElement root (kRootTag);
    root.setAttribute ("plugin", "Qel ORVEL");
    for (int p = 0; p < kNumParameters; ++p)
    {
        // Only linked parameters get an entry. The file stores the parameter's id rather than its
        // index, and load looks that id up again.
        const int cc = paramToCc[(size_t)p].load();
        if (cc < 0)
            continue;
        auto* entry = root.createNewChildElement (kEntryTag);
        entry->setAttribute ("cc", cc);
        entry->setAttribute ("param", kParameterIds[p]);
    }

    // The folder is created first, and the result of writeTo is not checked.
    file.getParentDirectory().createDirectory();
    root.writeTo (file);
}

void MidiLearnMap::processController (int controller, int value) noexcept
{
    if (!isController (controller))
        return;

    // With no learn target, the value is queued for its linked parameter. While learning, only the
    // controller number is kept for handlePending, and its value is not applied.
    if (learnParam.load() == -1)
    {
        const int p = ccToParam[(size_t)controller].load();
        if (p == -1)
            return;

        int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
        fifo.prepareToWrite (1, start1, size1, start2, size2);
        if (size1 + size2 < 1)
            return; // full: dropped until the next service
        const int at = size1 > 0 ? start1 : start2;
        // Controller values 0..127 become normalised 0..1, so 64 gives about 0.504.
        pending[(size_t)at] = {p, (float)juce::jlimit (0, 127, value) / 127.0f};
        fifo.finishedWrite (1);
        return;
    }

    learnedCc.store (controller);
}

void MidiLearnMap::handlePending (juce::AudioProcessorValueTreeState& parameters)
{
    // The exchange takes the caught controller only once, and the learn target is cleared with it,
    // so learning stops after one link.
    if (const int c = learnedCc.exchange (-1); c != -1)
    {
        const int p = learnParam.exchange (-1);
        if (isParameterIndex (p) && isController (c))
        {
            // The old links of both the parameter and the controller are cleared first, so each
            // one belongs to at most one pair.
            if (const int oldCc = paramToCc[(size_t)p].load(); isController (oldCc))
                ccToParam[(size_t)oldCc].store (-1);
            if (const int oldP = ccToParam[(size_t)c].load(); isParameterIndex (oldP))
                paramToCc[(size_t)oldP].store (-1);
            paramToCc[(size_t)p].store (c);
            ccToParam[(size_t)c].store (p);
            save();
        }
    }

    int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
    // This takes everything ready at once. When the data wraps past the end of the array, the ring
    // returns it as two runs, so both are applied.
    fifo.prepareToRead (fifo.getNumReady(), start1, size1, start2, size2);
    if (size1 > 0)
        applyQueuedValues (parameters, start1, size1);
    if (size2 > 0)
        applyQueuedValues (parameters, start2, size2);
    fifo.finishedRead (size1 + size2);
}

void MidiLearnMap::applyQueuedValues (juce::AudioProcessorValueTreeState& parameters, int start, int count)
{
    for (int i = start; i < start + count; ++i)
    {
        const auto& entry = pending[(size_t)i];
        if (!isParameterIndex (entry.parameterIndex))
            continue;
        if (auto* parameter = parameters.getParameter (kParameterIds[entry.parameterIndex]))
            parameter->setValueNotifyingHost (entry.normalisedValue);
    }
}

void MidiLearnMap::setLearnTarget (int parameterIndex) noexcept
{
    // Any value other than -1 or a valid index is ignored, and the current target stays.
    if (parameterIndex == -1 || isParameterIndex (parameterIndex))
        learnParam.store (parameterIndex);
}

void MidiLearnMap::unlinkParameter (int parameterIndex)
{
    if (!isParameterIndex (parameterIndex))
        return;
    if (const int c = paramToCc[(size_t)parameterIndex].exchange (-1); isController (c))
        ccToParam[(size_t)c].store (-1);
    save();
}

int MidiLearnMap::getControllerForParameter (int parameterIndex) const noexcept
{
    return isParameterIndex (parameterIndex) ? paramToCc[(size_t)parameterIndex].load() : -1;
}

int MidiLearnMap::getParameterForController (int controller) const noexcept
{
    return isController (controller) ? ccToParam[(size_t)controller].load() : -1;
}
} // namespace ulka
