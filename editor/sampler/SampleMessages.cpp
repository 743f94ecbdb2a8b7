/*
 * Builds the sampler's status texts and its missing-sample texts. sampleScreenMessage picks the
 * lines: a status report comes first, then the empty-list hint, then the missing-sample pair,
 * whose second line comes from missingSampleText. The string-path overload decides whether a
 * stored path can be checked against samplesFolder or can only be named by its folder component.
 */
#include "editor/sampler/SampleMessages.h"

#include "engine/sampler/SampleFileName.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace ulka
{
namespace
{
juce::String fromUtf8 (const std::string& text)
{
    // The byte count is taken from the std::string's size rather than by scanning for a
    // terminator.
    return juce::String::fromUTF8 (text.data(), (int)text.size());
}

juce::String waitingText (int zoneCount, const juce::String& place)
{
    // Example: 1 gives "1 ZONE IS WAITING FOR IT IN …", and 3 gives "3 ZONES ARE WAITING FOR IT IN
    // …". 0 and negative counts take the plural.
    return juce::String (zoneCount) + (zoneCount == 1 ? " ZONE IS" : " ZONES ARE") + " WAITING FOR IT IN " + place;
}

juce::String otherFolderPlace (const juce::String& folderName)
{
    return "THE FOLDER  " + folderName.toUpperCase();
}
} // namespace

juce::File samplesFolder()
{
    const auto base = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
    if (base == juce::File())
        return {};
    return base.getChildFile ("Brelvane").getChildFile ("ULKA 1600").getChildFile ("Samples");
}

juce::String couldNotReadText (const std::string& path)
{
    return "could not read " + fromUtf8 (sampleFileName (path));
}

juce::String sliceResultText (int slices, int baseKey)
{
    if (slices <= 0)
        return "slicing failed";
    return juce::String (slices) + " slices from " + juce::MidiMessage::getMidiNoteName (baseKey, true, true, 3);
}

juce::String missingSampleText (const juce::File& file, const juce::File& samplesFolder, int zoneCount)
{
    // The empty-folder check keeps a missing application-data folder from matching anything. The
    // relative path is taken from the file's parent folder, not from the file.
    if (samplesFolder != juce::File() && file.isAChildOf (samplesFolder))
        return waitingText (zoneCount, "THE PLUG-IN'S SAMPLES FOLDER:  " +
                                           file.getParentDirectory().getRelativePathFrom (samplesFolder).toUpperCase());
    return waitingText (zoneCount, otherFolderPlace (file.getParentDirectory().getFileName()));
}

juce::String missingSampleText (const std::string& path, const juce::File& samplesFolder, int zoneCount)
{
    const auto text = fromUtf8 (path);
    if (juce::File::isAbsolutePath (text))
        return missingSampleText (juce::File (text), samplesFolder, zoneCount);

    // Both separators are searched because the path may have been written on another system.
    // Example: "kits\drums\kick.wav" gives the folder "drums", while a bare "kick.wav" gives an
    // empty folder name.
    const auto slash = path.find_last_of ("/\\");
    const auto folder = slash == std::string::npos ? std::string() : sampleFileName (path.substr (0, slash));
    return waitingText (zoneCount, otherFolderPlace (fromUtf8 (folder)));
}

SampleScreenMessage sampleScreenMessage (const juce::String& statusText, int zoneCount, const std::string& path,
                                         const juce::File& samplesFolder)
{
    // A non-empty status report hides the missing-sample message for as long as it stays set.
    if (statusText.isNotEmpty())
        return {statusText.toUpperCase(), {}};
    if (zoneCount <= 0)
        return {"DROP AN AUDIO FILE ON THE PANEL, OR PRESS REPLACE ALL", {}};
    return {"SAMPLE NOT FOUND:  " + fromUtf8 (sampleFileName (path)).toUpperCase(),
            missingSampleText (path, samplesFolder, zoneCount)};
}
} // namespace ulka
