#pragma once

// The preset browser's decisions that need no component: the tag of an entry,
// where a category sits after the list changed, which entry a pending delete
// means, the texts of its questions and the layout of its button row.

#include <vector>

#include <juce_graphics/juce_graphics.h>

#include "instrument/PresetManager.h"

namespace ulka
{
// The text at the right of an entry's row: a factory entry's category in upper
// case, "SOUND" for a user sound, "USER" for a user preset.
juce::String presetTag (const PresetEntry& entry);

// The row of the category called name in the browser's list ("All" first), or
// 0 ("All") when no category of that name is left. Names compare exactly.
int categoryRowFor (const juce::StringArray& categories, const juce::String& name);

// The index of the user entry that holds file, or -1 when the index has none.
int findUserEntry (const std::vector<PresetEntry>& entries, const juce::File& file);

// The question of the delete box for an entry's name.
juce::String deleteQuestion (const juce::String& name);

// The categories offered when a sound is saved: the index's own, with
// "Sounds" appended when the index does not hold it yet.
juce::StringArray soundSaveCategories (const juce::StringArray& categories);

// The button row of the browser, from the left: track toggle, SAVE SOUND,
// SAVE, SAVE AS, DELETE, REVEAL, and CLOSE at the right end. Widths and gaps
// are cut to what is left when the row is narrow.
std::vector<juce::Rectangle<int>> layoutPresetButtonRow (juce::Rectangle<int> row);
} // namespace ulka
