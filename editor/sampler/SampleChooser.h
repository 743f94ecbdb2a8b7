#pragma once

// The sample file chooser's set-up and the file types the sampler takes from
// a chooser or a drop.

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace ulka
{
// "*.wav;*.aif;*.aiff;*.flac;*.mp3;*.ogg"
extern const char* const kSampleFilePatterns;

// The user's Music folder, where the chooser starts; an empty juce::File when
// there is none (on Linux the XDG music folder, else ~/Music, only when it
// exists).
juce::File sampleChooserStartFolder();

// A chooser with the title, the start folder (none when empty) and the
// sample file patterns, using the platform's own dialog. Not launched.
std::unique_ptr<juce::FileChooser> makeSampleChooser (const juce::String& title, const juce::File& startFolder);

// True for a name ending in ".wav", ".aif", ".aiff", ".flac", ".mp3" or ".ogg",
// in any letter case.
bool isSampleFileName (const juce::String& fileName);
} // namespace ulka
