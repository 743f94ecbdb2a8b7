/*
 * Takes the message manager lock for a hold at most once, and only off the message thread while a
 * message loop exists.
 */
#include "instrument/MessageThreadHold.h"

namespace ulka
{
void MessageThreadHold::take()
{
    if (lock.has_value())
        return;
    const auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    if (messageManager == nullptr || messageManager->currentThreadHasLockedMessageManager())
        return;
    lock.emplace();
}
} // namespace ulka
