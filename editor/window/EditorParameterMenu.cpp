// The right-click menu of a parameter: MIDI learn, unlink its controller,
// remove its lock from the held step, type a value. The answer arrives later;
// it acts only while the window exists, on the parameter the menu was opened
// for, and removes a lock only from the step that was held then. Typing a
// value is here as well as on alt-click because most Linux window managers
// take alt with the left button for themselves.

#include "editor/window/UlkaEditor.h"

#include "instrument/UlkaProcessor.h"

#include <memory>
#include <utility>

namespace
{
bool isParameterIndex (int index) noexcept
{
    return index >= 0 && index < ulka::kNumParameters;
}
} // namespace

void UlkaEditor::showParameterMenu (int parameterIndex)
{
    if (!isParameterIndex (parameterIndex))
        return;
    ParameterMenuContext context;
    context.parameterIndex = parameterIndex;
    context.wasLearnTarget = learnMask[parameterIndex];
    context.heldStep = processor.heldStep.load();
    context.track = getCurrentTrack();
    context.valueEntryTitle = valueEntryTitle (parameterIndex);

    juce::PopupMenu menu;
    menu.addItem (1, context.wasLearnTarget ? "Stop MIDI learn" : "MIDI learn");
    const int cc = processor.midiLearnMap.getControllerForParameter (parameterIndex);
    if (cc >= 0)
        menu.addItem (2, "Clear MIDI CC " + juce::String (cc));
    if (context.heldStep >= 0 && lockedMask[parameterIndex])
        menu.addItem (3, "Remove the lock on this step");
    menu.addItem (4, "Type a value...");

    // The target component first: it sets the position, which the mouse position then replaces.
    const auto options = juce::PopupMenu::Options().withTargetComponent (this).withMousePosition();
    const juce::Component::SafePointer<UlkaEditor> safe (this);
    auto answered = std::make_shared<bool> (false);
    runParameterMenu (std::move (menu), options,
                      [safe, context, answered] (int result)
                      {
                          if (std::exchange (*answered, true))
                              return;
                          if (auto* editor = safe.getComponent())
                              editor->handleParameterMenuResult (result, context);
                      });
}

void UlkaEditor::handleParameterMenuResult (int result, const ParameterMenuContext& context)
{
    const int p = context.parameterIndex;
    if (!isParameterIndex (p))
        return;
    switch (result)
    {
    case 1:
        processor.midiLearnMap.setLearnTarget (context.wasLearnTarget ? -1 : p);
        break;
    case 2:
        processor.midiLearnMap.unlinkParameter (p);
        break;
    case 3:
    {
        const int held = processor.heldStep.load();
        if (held >= 0 && held == context.heldStep && getCurrentTrack() == context.track)
            processor.removeStepLock (held, p);
        break;
    }
    case 4:
        if (auto* parameter = processor.parameters.getParameter (ulka::kParameterIds[p]))
            showValueEntryFor (*parameter, context.valueEntryTitle);
        break;
    default:
        break;
    }
}

juce::String UlkaEditor::valueEntryTitle (int parameterIndex) const
{
    // The caption of the cell that shows the parameter, as alt-click there
    // would title it; a knob's parameter that no cell shows goes by its name.
    for (int c = 0; c < 8; ++c)
        if (cells[c].parameterIndex == parameterIndex && screen.cells[c].caption.isNotEmpty())
            return screen.cells[c].caption;
    if (auto* parameter = processor.parameters.getParameter (ulka::kParameterIds[parameterIndex]))
        return parameter->getName (64);
    return {};
}
