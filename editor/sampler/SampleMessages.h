#pragma once

// The sampler pages' words: status texts of the sampler actions and the
// message the sample screen shows when it has no waveform to draw.

#include <juce_core/juce_core.h>

#include <string>

namespace ulka
{
// Application data / "Brelvane" / "ULKA 1600" / "Samples", beside the user's
// presets and MIDI map; an empty juce::File when the platform has no
// application-data folder. Never created nor read: the sample screen only
// names it.
juce::File samplesFolder();

// "could not read " and the file's name (the text after the path's last
// slash or backslash).
juce::String couldNotReadText (const std::string& path);

// The SLICE action's report: "slicing failed" for 0 or fewer slices, else the
// count followed by " slices from " and the base key's note name ("C1" for 36).
juce::String sliceResultText (int slices, int baseKey);

// Second line under a missing sample: how many zones wait for the file and
// where it is expected, inside the samples folder (its path relative to that
// folder) or in the folder named by its last path component.
juce::String missingSampleText (const juce::File& file, const juce::File& samplesFolder, int zoneCount);

// The same for a path as a zone stores it. A path that is not absolute on this
// platform (a relative path, or one written on another system) cannot lie in
// the samples folder; its folder is the component before its last slash or
// backslash.
juce::String missingSampleText (const std::string& path, const juce::File& samplesFolder, int zoneCount);

// The two lines the sample screen shows in place of a waveform.
struct SampleScreenMessage
{
    juce::String first;
    juce::String second; // empty when there is only one line
};

// statusText: the last sampler action's report; zoneCount: the zones in the
// list; path: the selected zone's file.
SampleScreenMessage sampleScreenMessage (const juce::String& statusText, int zoneCount, const std::string& path,
                                         const juce::File& samplesFolder);
} // namespace ulka
