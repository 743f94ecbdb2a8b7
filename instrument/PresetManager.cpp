// The preset manager's life and its index: the factory bank, the user folder,
// categories, search, stepping through the list, deleting.

#include "instrument/PresetManager.h"

#include <cmath>

#include "UlkaBinaryData.h"
#include "instrument/UlkaProcessor.h"
#include "library/PresetFileName.h"
#include "library/PresetXml.h"

namespace ulka
{
namespace
{
// Builds and queries the index of loadable entries. Factory presets from a JSON bank come first in
// bank order, followed by each preset-extension file at the top of the user folder. The other
// methods take indices into entries, so a rescan renumbers them, and deletePreset resets
// currentIndex after one. Filtering, stepping to the next entry and the modified check all work
// from entries and from savedValues. savedValues is a normalised snapshot taken at construction
// and after loads and saves.
constexpr float kSameValue = 1.0e-6f;

juce::String embeddedFactoryBank()
{
    // The embedded bank is read as UTF-8 with its explicit size, so it needs no terminator.
    return juce::String::fromUTF8 (UlkaBinaryData::factorypresets_json, UlkaBinaryData::factorypresets_jsonSize);
}
} // namespace

PresetManager::PresetManager (UlkaProcessor& p)
    : PresetManager (p, embeddedFactoryBank(), getDefaultUserFolder())
{
}

// The bank is parsed before the first rescan so the factory entries are listed. The folder is
// created if it is missing so saves can write into it, and the snapshot makes a new manager start
// out unmodified.
PresetManager::PresetManager (UlkaProcessor& p, const juce::String& factoryBankJson, const juce::File& presetFolder)
    : processor (&p)
    , parameters (&p.parameters)
    , userFolder (presetFolder)
{
    loadFactoryBank (factoryBankJson);
    if (!userFolder.isDirectory())
        userFolder.createDirectory();
    rescan();
    savedValues = getParameterValues();
}

PresetManager::~PresetManager()
{
    // Stopping the timer keeps a running morph from firing into a manager that is being destroyed.
    stopTimer();
}

juce::File PresetManager::getDefaultUserFolder()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("Brelvane")
        .getChildFile ("ULKA 1600")
        .getChildFile ("Presets");
}

void PresetManager::loadFactoryBank (const juce::String& json)
{
    const auto bank = juce::JSON::parse (json);
    // A bank that fails to parse or has no presets leaves factoryPresets void, and rescan then
    // lists no factory entries.
    factoryPresets = bank.getProperty ("presets", juce::var());
}

//==============================================================================
void PresetManager::rescan()
{
    // The list is rebuilt from scratch each time, so earlier indices no longer hold.
    entries.clear();

    if (const auto* presets = factoryPresets.getArray())
    {
        for (int i = 0; i < presets->size(); ++i)
        {
            const auto& preset = presets->getReference (i);
            PresetEntry entry;
            entry.name = preset.getProperty ("name", juce::var()).toString();
            entry.category = preset.getProperty ("category", juce::var()).toString();
            entry.isFactory = true;
            entry.factoryIndex = i;
            entries.push_back (entry);
        }
    }

    // Only the folder's top level is searched, not its subfolders, for files with the preset
    // extension.
    const auto files =
        userFolder.findChildFiles (juce::File::findFiles, false, juce::String ("*") + kPresetFileExtension);
    for (const auto& file : files)
    {
        PresetEntry entry;
        // The entry is named by the file name, not by the XML name attribute. A file that fails to
        // parse is still listed, under User and as a preset rather than a sound.
        entry.name = file.getFileNameWithoutExtension();
        entry.category = "User";
        entry.file = file;
        if (const auto xml = readPresetXml (file))
        {
            if (xml->hasAttribute ("category"))
                entry.category = xml->getStringAttribute ("category");
            entry.isSound = xml->getBoolAttribute ("sound");
        }
        entries.push_back (entry);
    }

    sendChangeMessage();
}

juce::StringArray PresetManager::getCategories() const
{
    juce::StringArray categories;
    // Categories come out in order of first appearance, so factory categories come before user
    // ones, and duplicates are compared with case.
    for (const auto& entry : entries)
        categories.addIfNotAlreadyThere (entry.category);
    return categories;
}

std::vector<int> PresetManager::getFilteredIndices (const juce::String& category, const juce::String& search) const
{
    // An empty category or All matches every entry. The search text matches without regard to case
    // anywhere in the name or the category, so "bass" keeps both an entry named Deep Bass and one
    // filed under Bass.
    const bool anyCategory = category.isEmpty() || category == "All";
    std::vector<int> indices;
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const auto& entry = entries[i];
        if (!anyCategory && entry.category != category)
            continue;
        if (search.isNotEmpty() && entry.name.indexOfIgnoreCase (search) < 0 &&
            entry.category.indexOfIgnoreCase (search) < 0)
            continue;
        indices.push_back ((int)i);
    }
    return indices;
}

bool PresetManager::loadAdjacent (int step, const juce::String& category, const juce::String& search)
{
    const auto filtered = getFilteredIndices (category, search);
    if (filtered.empty())
        return false;

    const int n = (int)filtered.size();
    // If the current entry is not in the filtered list, stepping counts from its first element, so
    // a step of +1 lands on the second entry and -1 on the last.
    int pos = 0;
    for (int i = 0; i < n; ++i)
    {
        if (filtered[(size_t)i] == currentIndex)
        {
            pos = i;
            break;
        }
    }
    // The double modulo keeps negative steps in range: with pos 0, step -1 and n 5, ((-1 % 5) + 5)
    // % 5 gives 4.
    const int next = ((pos + step) % n + n) % n;
    return loadPreset (filtered[(size_t)next]);
}

juce::String PresetManager::getCurrentPresetName() const
{
    return currentName.isEmpty() ? "Init" : currentName;
}

std::vector<float> PresetManager::getParameterValues() const
{
    std::vector<float> values;
    // Only ranged parameters are included, in the processor's order, as normalised values. This is
    // the layout isModified compares.
    for (auto* parameter : processor->getParameters())
        if (dynamic_cast<juce::RangedAudioParameter*> (parameter) != nullptr)
            values.push_back (parameter->getValue());
    return values;
}

bool PresetManager::isModified() const
{
    const auto now = getParameterValues();
    // A snapshot of a different size counts as modified.
    if (now.size() != savedValues.size())
        return true;
    for (size_t i = 0; i < now.size(); ++i)
        if (std::abs (now[i] - savedValues[i]) > kSameValue)
            return true;
    return false;
}

juce::Result PresetManager::deletePreset (int index)
{
    if (index < 0 || index >= (int)entries.size())
        return juce::Result::fail ("No preset selected.");
    const auto& entry = entries[(size_t)index];
    if (entry.isFactory)
        return juce::Result::fail ("Factory presets cannot be deleted.");

    const auto file = entry.file;
    // Moving to the trash is tried first, and deleting the file directly is the fallback when that
    // fails.
    if (file.moveToTrash() || file.deleteFile())
    {
        // currentIndex is cleared because the rescan renumbered the entries, while currentName is
        // kept.
        rescan();
        currentIndex = -1;
        return juce::Result::ok();
    }
    return juce::Result::fail ("Could not remove " + file.getFileName());
}
} // namespace ulka
