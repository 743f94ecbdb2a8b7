#include "editor/browser/OwnedAlertWindow.h"

namespace ulka
{
void showOwnedAlertWindow (std::unique_ptr<juce::AlertWindow> window,
                           std::function<void (int result, juce::AlertWindow& window)> answer)
{
    auto* shown = window.get();
    auto holder = std::make_shared<std::unique_ptr<juce::AlertWindow>> (std::move (window));
    shown->enterModalState (true,
                            juce::ModalCallbackFunction::create (
                                [holder, answer = std::move (answer)] (int result)
                                {
                                    const std::unique_ptr<juce::AlertWindow> owned (std::move (*holder));
                                    if (owned != nullptr && answer)
                                        answer (result, *owned);
                                }),
                            false);
}
} // namespace ulka
