/*
 * Small helpers that the preset browser calls: the tag shown on an entry's row, finding a
 * category's row, finding a user entry by its file, the delete question, the categories offered
 * when saving a sound, and the button row's layout. None of them touch a component or the manager.
 */
#include "editor/browser/PresetBrowserRules.h"

namespace ulka
{
juce::String presetTag (const PresetEntry& entry)
{
    if (entry.isFactory)
        return entry.category.toUpperCase();
    return entry.isSound ? "SOUND" : "USER";
}

int categoryRowFor (const juce::StringArray& categories, const juce::String& name)
{
    // indexOf is called with ignoreCase false, so "bass" does not find "Bass" and falls back to
    // row 0.
    const int row = categories.indexOf (name, false);
    return row < 0 ? 0 : row;
}

int findUserEntry (const std::vector<PresetEntry>& entries, const juce::File& file)
{
    // A default File never matches, not even an entry whose file is also default.
    if (file == juce::File())
        return -1;
    for (size_t i = 0; i < entries.size(); ++i)
        if (!entries[i].isFactory && entries[i].file == file)
            return (int)i;
    return -1;
}

juce::String deleteQuestion (const juce::String& name)
{
    return "Move \"" + name + "\" to the trash?";
}

juce::StringArray soundSaveCategories (const juce::StringArray& categories)
{
    auto list = categories;
    // This check is also case-sensitive, so a list holding only "sounds" still gets "Sounds"
    // appended.
    if (!list.contains ("Sounds", false))
        list.add ("Sounds");
    return list;
}

std::vector<juce::Rectangle<int>> layoutPresetButtonRow (juce::Rectangle<int> row)
{
    // Width of each button and the gap after it; CLOSE takes the right end.
    static constexpr int widths[6] = {104, 104, 88, 88, 88, 88};
    static constexpr int gaps[6] = {6, 14, 6, 6, 6, 0};

    std::vector<juce::Rectangle<int>> bounds;
    // Example: a 300-pixel row gives 104, a 6 gap, 104, a 14 gap, then only 72 for SAVE; every
    // later button, CLOSE included, gets width 0. Seven rectangles come back every time.
    for (int i = 0; i < 6; ++i)
    {
        bounds.push_back (row.removeFromLeft (juce::jmin (widths[i], row.getWidth())));
        row.removeFromLeft (juce::jmin (gaps[i], row.getWidth()));
    }
    bounds.push_back (row.removeFromRight (juce::jmin (88, row.getWidth())));
    return bounds;
}
} // namespace ulka
