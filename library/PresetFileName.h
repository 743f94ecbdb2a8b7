#pragma once

// File names for presets and sounds made from the names that users type.

#include <juce_core/juce_core.h>

namespace ulka
{
// The extension of preset and sound files.
inline constexpr const char* kPresetFileExtension = ".ulka";

// The file name (without extension) for a typed name: trimmed, without the
// characters file names may not hold, without control characters, without
// leading dots, tildes and spaces or trailing dots and spaces, capped so that
// name and extension fit the file system's limit also while the file is
// written through its temporary sibling, and never a reserved device name.
// Empty when nothing usable is left.
juce::String makePresetFileStem (const juce::String& name);

// The file in the folder for a typed name; a file that is not directly inside
// the folder is never returned (an empty juce::File when there is no usable name).
juce::File presetFileFor (const juce::File& folder, const juce::String& name);
} // namespace ulka
