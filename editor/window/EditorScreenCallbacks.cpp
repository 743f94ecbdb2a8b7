// What the screen's gestures do to the cells: drags and wheel turns, the
// change gestures around them, double-click defaults and typed values.
//
// A press on a cell opens one change gesture on its parameter and the release
// closes it. JUCE delivers a double-click as down, up, down, double-click, up,
// and a wheel can turn while the button is held: a value set by either while
// the press's gesture is open on that parameter goes inside that gesture, so
// gestures never nest; one that is still open when the sub-page changes or
// the window closes is closed then.

#include "editor/window/UlkaEditor.h"

#include "instrument/UlkaProcessor.h"
#include "editor/screen/CellDrag.h"
#include "editor/browser/OwnedAlertWindow.h"
#include "editor/screen/ParameterSteps.h"

#include <cmath>
#include <utility>

namespace
{
bool isCellIndex (int cell) noexcept
{
    return cell >= 0 && cell < 8;
}
} // namespace

void UlkaEditor::beginCellGesture (int cell)
{
    if (!isCellIndex (cell))
        return;
    cells[cell].remainder = 0.0f;
    // A press whose drag a sub-page change has ended opens nothing.
    if (cells[cell].parameter != nullptr && screen.dragCell == cell)
        cellGesture.open (cell, *cells[cell].parameter);
}

void UlkaEditor::endCellGesture (int)
{
    cellGesture.close();
}

void UlkaEditor::dragScreenCell (int cell, float pixels, bool fine)
{
    if (!isCellIndex (cell))
        return;
    const auto& binding = cells[cell];
    const int steps = binding.parameter != nullptr ? ulka::parameterStepCount (*binding.parameter) : 0;
    const float divisor =
        ulka::cellDragDivisor (binding.parameter != nullptr, steps, static_cast<bool> (binding.action), fine);
    adjustCell (cell, pixels / divisor, fine);
}

void UlkaEditor::adjustCell (int cell, float amount, bool fine)
{
    if (!isCellIndex (cell) || amount == 0.0f || !std::isfinite (amount))
        return;
    auto& binding = cells[cell];
    if (auto* parameter = binding.parameter)
    {
        const auto& range = parameter->getNormalisableRange();
        if (ulka::isSteppedParameter (ulka::parameterStepCount (*parameter), range.interval))
        {
            const int n = ulka::takeWholeSteps (binding.remainder, amount);
            if (n == 0)
                return;
            const float current = parameter->convertFrom0to1 (parameter->getValue());
            parameter->setValueNotifyingHost (ulka::steppedTarget (range, current, n));
        }
        else
        {
            parameter->setValueNotifyingHost (ulka::nudgedNormalised (parameter->getValue(), amount, fine));
        }
        refreshScreen();
        return;
    }
    if (binding.action)
    {
        const int n = ulka::takeWholeSteps (binding.remainder, amount);
        if (n != 0)
        {
            // The action may rebind the cells; it runs from its own copy.
            const auto action = binding.action;
            action (static_cast<float> (n));
        }
    }
}

void UlkaEditor::turnCellWheel (int cell, float wheelDelta, bool fine)
{
    if (!isCellIndex (cell))
        return;
    auto* parameter = cells[cell].parameter;
    const bool ownGesture = parameter != nullptr && !cellGesture.isOpenOn (parameter);
    if (ownGesture)
        parameter->beginChangeGesture();
    cells[cell].remainder = 0.0f;
    adjustCell (cell, wheelDelta > 0.0f ? 1.0f : -1.0f, fine);
    if (ownGesture)
        parameter->endChangeGesture();
}

void UlkaEditor::resetCellToDefault (int cell)
{
    if (!isCellIndex (cell))
        return;
    if (auto* parameter = cells[cell].parameter)
        cellGesture.setValue (*parameter, parameter->getDefaultValue());
    refreshScreen();
}

//==============================================================================
void UlkaEditor::showValueEntry (int cell)
{
    if (!isCellIndex (cell) || cells[cell].parameter == nullptr)
        return;
    showValueEntryFor (*cells[cell].parameter, screen.cells[cell].caption);
}

void UlkaEditor::showValueEntryFor (juce::RangedAudioParameter& parameter, const juce::String& title)
{
    auto* entered = &parameter;
    const juce::Component::SafePointer<UlkaEditor> safe (this);
    auto answered = std::make_shared<bool> (false);
    runValueEntry ({title, parameter.getCurrentValueAsText()},
                   [safe, entered, answered] (int result, const juce::String& text)
                   {
                       if (std::exchange (*answered, true))
                           return;
                       if (auto* editor = safe.getComponent())
                           editor->applyValueEntry (*entered, result, text);
                   });
}

void UlkaEditor::applyValueEntry (juce::RangedAudioParameter& parameter, int result, const juce::String& text)
{
    if (result != 1)
        return;
    // A text whose value is not a finite number leaves the parameter as it is.
    const float normalised = parameter.getValueForText (text);
    if (!std::isfinite (normalised))
        return;
    cellGesture.setValue (parameter, juce::jlimit (0.0f, 1.0f, normalised));
    refreshScreen();
}

std::unique_ptr<juce::AlertWindow> UlkaEditor::makeValueEntryWindow (const ValueEntry& entry)
{
    auto window =
        std::make_unique<juce::AlertWindow> (entry.title, juce::String(), juce::MessageBoxIconType::NoIcon, nullptr);
    window->addTextEditor ("v", entry.text, juce::String());
    window->addButton ("Set", 1, juce::KeyPress (juce::KeyPress::returnKey));
    window->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));
    return window;
}

void UlkaEditor::runValueEntryBox (const ValueEntry& entry, ValueEntryAnswer answer)
{
    ulka::showOwnedAlertWindow (makeValueEntryWindow (entry),
                                [answer] (int result, juce::AlertWindow& shown)
                                {
                                    auto* field = shown.getTextEditor ("v");
                                    answer (result, field != nullptr ? field->getText() : juce::String());
                                });
}
