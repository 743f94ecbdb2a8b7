#pragma once

// Placeholder of the preset browser until the full panel lands.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace ulka
{
class PresetManager;

class PresetBrowser : public juce::Component
{
public:
    explicit PresetBrowser (PresetManager& m)
        : manager (m)
    {
    }

    juce::String getSelectedCategory() const { return "All"; }
    void showSavePresetDialog() {}

    std::function<void()> onClose;
    PresetManager& manager;
    juce::TextEditor searchEditor;
};
} // namespace ulka
