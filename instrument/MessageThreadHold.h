#pragma once

// Keeps the message thread still while a host call that belongs to it runs on
// a thread of the host's.
//
// The instrument treats its construction, its destruction and the host's
// state save and restore as message-thread work: they share the processor
// with its own 20 ms timer, the preset manager's morph timer and change
// messages, the value tree state's timer and the window. A host that runs no
// message loop for the plug-in (a headless host on Linux, for one) makes
// these calls on a thread of its own while JUCE's plug-in client runs the
// message loop on another. While a hold is taken the message thread is parked
// between two messages, so none of that work runs meanwhile and none is cut
// off half-way.
//
// Taking a hold on the message thread itself, or where no message loop
// exists, does nothing. It waits for the message thread to finish the message
// it is handling, so the audio thread never takes one.

#include <optional>

#include <juce_events/juce_events.h>

namespace ulka
{
class MessageThreadHold
{
public:
    enum class Start
    {
        released,
        taken
    };

    explicit MessageThreadHold (Start start = Start::released)
    {
        if (start == Start::taken)
            take();
    }

    // Waits until the message thread is parked (nothing to wait for on the
    // message thread or without a message loop). Taking it twice keeps one.
    void take();
    void release() noexcept { lock.reset(); }

    JUCE_DECLARE_NON_COPYABLE (MessageThreadHold)

private:
    std::optional<juce::MessageManagerLock> lock;
};
} // namespace ulka
