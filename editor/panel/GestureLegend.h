#pragma once

// A one-line legend of the panel's mouse gestures and held keys.

#include <juce_gui_basics/juce_gui_basics.h>

namespace ulka::panel
{
class GestureLegend : public juce::Component
{
public:
    struct Entry
    {
        const char* key;
        const char* meaning;
    };

    static constexpr Entry entries[9] = {{"DRAG", "VALUE"},  {"SHIFT", "FINE"}, {"WHEEL", "STEP"},
                                         {"DBL", "DEFAULT"}, {"RIGHT", "MENU"}, {"P", "LOCK"},
                                         {"F", "FUNC"},      {"N", "NOTE"},     {"V", "VEL"}};

    void paint (juce::Graphics& g) override;
};
} // namespace ulka::panel
