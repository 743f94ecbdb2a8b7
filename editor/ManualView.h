#pragma once

// Placeholder of the manual view until the full viewer lands.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace ulka
{
class ManualView : public juce::Component
{
public:
    std::function<void()> onClose;
};
} // namespace ulka
