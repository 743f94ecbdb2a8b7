/*
 * Sets up the sample file chooser and recognises sample file names. The pattern string and
 * isSampleFileName's list name the same six extensions, so a change to one must be made to the
 * other.
 */
#include "editor/sampler/SampleChooser.h"

namespace ulka
{
const char* const kSampleFilePatterns = "*.wav;*.aif;*.aiff;*.flac;*.mp3;*.ogg";

juce::File sampleChooserStartFolder()
{
    const auto music = juce::File::getSpecialLocation (juce::File::userMusicDirectory);
    return music != juce::File() && music.isDirectory() ? music : juce::File();
}

std::unique_ptr<juce::FileChooser> makeSampleChooser (const juce::String& title, const juce::File& startFolder)
{
    return std::make_unique<juce::FileChooser> (title, startFolder, kSampleFilePatterns, true);
}

bool isSampleFileName (const juce::String& fileName)
{
    // Only the suffix is matched, so a name that is just ".wav" also counts.
    for (const char* extension : {".wav", ".aif", ".aiff", ".flac", ".mp3", ".ogg"})
        if (fileName.endsWithIgnoreCase (extension))
            return true;
    return false;
}
} // namespace ulka
