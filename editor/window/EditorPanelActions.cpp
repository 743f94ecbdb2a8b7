// What the panel's keys, fields, pads and preset bar do.

#include "editor/window/UlkaEditor.h"

#include "core/ParameterIndex.h"
#include "instrument/UlkaProcessor.h"
#include "editor/screen/CellDrag.h"
#include "editor/panel/PanelTexts.h"
#include "editor/screen/ParameterSteps.h"
#include "editor/panel/PatternSlot.h"

#include <cmath>

namespace
{
// Brackets one host write in begin and end gesture calls, so the host sees a reset or toggle as a
// single complete user gesture rather than a bare value change.
void setNormalisedInGesture (juce::RangedAudioParameter& parameter, float normalised)
{
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (normalised);
    parameter.endChangeGesture();
}
} // namespace

// Each mode key flips its flag through its setter rather than by assigning it, so whatever
// setFunction, setStepHold, setMuteMode and setPatternMode do beyond the flag runs on every click.
void UlkaEditor::wireKeys()
{
    functionKey.litColour = ulka::Palette::functionAmber;
    functionKey.onClick = [this] { setFunction (!functionOn); };
    lockKey.litColour = ulka::Palette::lockPurple;
    lockKey.onClick = [this] { setStepHold (!stepHold); };
    muteKey.litColour = ulka::Palette::ledRed;
    muteKey.onClick = [this] { setMuteMode (!muteMode); };
    patternKey.litColour = ulka::Palette::ledGreen;
    patternKey.onClick = [this] { setPatternMode (!patternMode); };
    randomKey.litColour = ulka::Palette::lockPurple;
    // RANDOM has no lit state of its own; randomPressed reads functionOn to choose between the
    // whole pattern and the current track.
    randomKey.onClick = [this] { randomPressed(); };
    // All five keys are made visible in one pass; the meter, seqKey and the pads follow
    // separately.
    for (auto* key : {&functionKey, &lockKey, &muteKey, &patternKey, &randomKey})
        addAndMakeVisible (*key);
    addAndMakeVisible (meter);

    seqKey.onClick = [this] { toggleSequencer(); };
    addAndMakeVisible (seqKey);

    addAndMakeVisible (trackPads);
    addAndMakeVisible (trigRow);
    addAndMakeVisible (transportKeys);
    // The page dots report a page index, which setStepPage receives unchanged.
    pageDots.onPage = [this] (int page) { setStepPage (page); };
    addAndMakeVisible (pageDots);

    trackPads.onPadClick = [this] (int track) { selectTrack (track); };
    trackPads.onPadMenu = [this] (int track, const juce::MouseEvent&) { showTrackMenu (track); };
    trigRow.onStepPress = [this] (int key, const juce::MouseEvent& e)
    {
        // Only an unmodified left press toggles the step; a right-button or alt press does nothing
        // here, so it cannot flip the trig as well as whatever onStepMenu or onStepAltClick do
        // with it.
        if (!e.mods.isRightButtonDown() && !e.mods.isAltDown())
            toggleStep (key);
    };
    // A drag across the row calls fillStep once for each key the drag reaches.
    trigRow.onStepDrag = [this] (int key) { fillStep (key); };
    // The wheel passes its direction and both modifier flags to nudgeStep, which decides how far
    // each one moves the step.
    trigRow.onStepWheel = [this] (int key, int direction, bool shift, bool alt)
    { nudgeStep (key, direction, shift, alt); };
    trigRow.onStepDoubleClick = [this] (int key) { toggleStepAccent (key); };
    trigRow.onStepMenu = [this] (int key) { showStepMenu (key); };
    trigRow.onStepAltClick = [this] (int key) { clearStep (key); };
    // The same row also reports track presses and slot presses, which go to mutePadPressed and
    // patternPadPressed.
    trigRow.onTrackPress = [this] (int track) { mutePadPressed (track); };
    trigRow.onSlotPress = [this] (int pad) { patternPadPressed (pad); };
    transportKeys.onKey = [this] (int key) { transportKeyPressed (key); };
}

void UlkaEditor::wireFields()
{
    // The text is read from the parameter each time the field asks for it, so it follows host
    // automation; a missing "volume" id shows an empty string.
    volumeValue.valueText = [this]
    {
        auto* parameter = processor.parameters.getParameter ("volume");
        return parameter != nullptr ? parameter->getCurrentValueAsText() : juce::String();
    };
    // Volume, swing and gate pass the fine flag on; length, scale and bank drop it, because they
    // move by whole steps only.
    volumeValue.onAdjust = [this] (float delta, bool fine) { adjustParameterField ("volume", delta, fine); };
    volumeValue.onDoubleClick = [this] { resetParameterToDefault ("volume"); };
    addAndMakeVisible (volumeValue);
    addAndMakeVisible (gestureLegend);

    // Length and scale are read from the current track's working pattern under the tracks lock on
    // every call.
    lengthValue.valueText = [this] { return lengthText(); };
    lengthValue.onAdjust = [this] (float delta, bool) { adjustTrackLength (delta); };
    scaleValue.valueText = [this] { return scaleText(); };
    scaleValue.onAdjust = [this] (float delta, bool) { adjustTrackScale (delta); };
    // Swing and gate are shown through the parameter index but adjusted through the string id, so
    // both must name the same parameter.
    swingValue.valueText = [this] { return ulka::percentText (processor.getParameterValue (ulka::param::seqSwing)); };
    swingValue.onAdjust = [this] (float delta, bool fine) { adjustParameterField ("seqSwing", delta, fine); };
    gateValue.valueText = [this] { return ulka::percentText (processor.getParameterValue (ulka::param::seqGate)); };
    gateValue.onAdjust = [this] (float delta, bool fine) { adjustParameterField ("seqGate", delta, fine); };
    // The bank is editor state, not a parameter, so it is neither automated nor saved with the
    // processor's parameters.
    bankValue.valueText = [this] { return ulka::bankText (bank); };
    bankValue.onAdjust = [this] (float delta, bool) { adjustBank (delta); };
    for (auto* field : {&lengthValue, &scaleValue, &swingValue, &gateValue, &bankValue})
        addAndMakeVisible (*field);
}

void UlkaEditor::wirePresetBar()
{
    // The three always-visible preset buttons share one dark fill and a bright label.
    for (auto* button : {&presetButton, &previousPresetButton, &nextPresetButton})
    {
        button->setColour (juce::TextButton::buttonColourId, juce::Colour (0xff101011));
        button->setColour (juce::TextButton::textColourOffId, ulka::Palette::labelBright);
        addAndMakeVisible (*button);
    }
    presetButton.onClick = [this] { togglePresetBrowser(); };
    // The save button is added with addChildComponent, so it starts hidden; updatePresetButton
    // shows it only while the preset is modified.
    savePresetButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff101011));
    savePresetButton.setColour (juce::TextButton::textColourOffId, ulka::Palette::ledRed);
    addChildComponent (savePresetButton);
    savePresetButton.onClick = [this] { showSavePresetDialog(); };
    // Previous and next differ only in the direction they pass to stepPreset.
    previousPresetButton.onClick = [this] { stepPreset (-1); };
    nextPresetButton.onClick = [this] { stepPreset (1); };
}

//==============================================================================
void UlkaEditor::adjustParameterField (const juce::String& parameterId, float delta, bool fine)
{
    auto* parameter = processor.parameters.getParameter (parameterId);
    // An unknown id or a zero delta returns before any gesture is opened.
    if (parameter == nullptr || delta == 0.0f)
        return;

    // The range decides whether the parameter is stepped, and it converts the normalised value
    // back into real units for the stepped target.
    const auto& range = parameter->getNormalisableRange();
    parameter->beginChangeGesture();
    // For a stepped parameter, takeWholeSteps is given the member valueRemainder with each delta
    // and returns a whole count n; nothing is written while n is zero, and otherwise steppedTarget
    // moves n steps from the current real value.
    if (ulka::isSteppedParameter (ulka::parameterStepCount (*parameter), range.interval))
    {
        if (const int n = ulka::takeWholeSteps (valueRemainder, delta); n != 0)
            parameter->setValueNotifyingHost (
                ulka::steppedTarget (range, range.convertFrom0to1 (parameter->getValue()), n));
    }
    else
    {
        // A continuous parameter moves in normalised space, with the fine flag handed to
        // nudgedNormalised.
        parameter->setValueNotifyingHost (ulka::nudgedNormalised (parameter->getValue(), delta, fine));
    }
    // The gesture is closed on both branches, including a stepped call that wrote nothing.
    parameter->endChangeGesture();
}

void UlkaEditor::resetParameterToDefault (const juce::String& parameterId)
{
    // getDefaultValue is already normalised, so it is written as it comes.
    if (auto* parameter = processor.parameters.getParameter (parameterId))
        setNormalisedInGesture (*parameter, parameter->getDefaultValue());
}

void UlkaEditor::toggleSequencer()
{
    // A value below 0.5 counts as off: 0.3 writes 1.0, while 0.5 or above writes 0.0.
    if (auto* parameter = processor.parameters.getParameter ("seqOn"))
        setNormalisedInGesture (*parameter, parameter->getValue() < 0.5f ? 1.0f : 0.0f);
}

juce::String UlkaEditor::lengthText()
{
    // The lock is held, as with the other reads and writes of workingPattern here, only for the
    // one read.
    const juce::SpinLock::ScopedLockType lock (processor.tracksLock);
    // The clamped length is shown, not the raw field, so the text matches the length the panel
    // pages by.
    return juce::String (processor.workingPattern.tracks[getCurrentTrack()].clampedLength());
}

juce::String UlkaEditor::scaleText()
{
    const juce::SpinLock::ScopedLockType lock (processor.tracksLock);
    return ulka::trackScaleText (processor.workingPattern.tracks[getCurrentTrack()].scale);
}

void UlkaEditor::adjustTrackLength (float delta)
{
    // fieldRemainder is shared by length, scale and bank, so a partial drag left over on one field
    // carries into the next.
    const int n = ulka::takeWholeSteps (fieldRemainder, delta);
    if (n != 0)
        editTrack ([n] (ulka::Track& track) { track.length = juce::jlimit (1, 128, track.clampedLength() + n); });
}

void UlkaEditor::adjustTrackScale (float delta)
{
    const int n = ulka::takeWholeSteps (fieldRemainder, delta);
    if (n != 0)
        editTrack ([n] (ulka::Track& track)
                   { track.scale = juce::jlimit (0, 2, juce::jlimit (0, 2, (int)track.scale) + (n > 0 ? 1 : -1)); });
}

void UlkaEditor::adjustBank (float delta)
{
    const int n = ulka::takeWholeSteps (fieldRemainder, delta);
    if (n == 0)
        return;
    // The bank also moves by one per call within 0..7; refreshPanel follows because the slot row
    // shows the bank's sixteen slots.
    bank = juce::jlimit (0, 7, bank + (n > 0 ? 1 : -1));
    refreshPanel();
}

//==============================================================================
void UlkaEditor::transportKeyPressed (int key)
{
    // Without FUNCTION the keys are play, stop and record; play and stop change only the atomics,
    // and they neither set a status nor refresh.
    if (!functionOn)
    {
        if (key == 0)
        {
            processor.internalPlay.store (!processor.internalPlay.load());
        }
        else if (key == 1)
        {
            // Stop also sets the record mode back to 0, so recording ends along with playback.
            processor.internalPlay.store (false);
            processor.recordMode.store (0);
        }
        else if (key == 2)
        {
            // The record mode cycles 0, 1, 2, 0; from 1 it becomes 2.
            const int mode = (processor.recordMode.load() + 1) % 3;
            if (mode == 2)
                processor.stepEntryPosition.store (juce::jmax (selectedStep, 0));
            processor.recordMode.store (mode);
            statusText = ulka::recordModeStatus (mode);
            refreshScreen();
        }
        return;
    }

    // With FUNCTION on the keys clear, paste and copy the selected step or, when none is selected
    // (-1), the whole track.
    const int step = selectedStep;
    const int track = getCurrentTrack();
    // The step functions take an index on the page: step 37 on page 2 gives 5.
    const int indexOnPage = step - stepPage * 16;
    if (key == 0)
    {
        if (step >= 0)
            clearStep (indexOnPage);
        else
            clearTrack();
        statusText = ulka::functionStatus ("cleared ", step, track);
    }
    else if (key == 1)
    {
        if (step >= 0)
            pasteStep (indexOnPage);
        else
            pasteTrack();
        statusText = ulka::functionStatus ("pasted ", step, track);
    }
    else if (key == 2)
    {
        if (step >= 0)
            copyStep (indexOnPage);
        else
            copyTrack();
        statusText = ulka::functionStatus ("copied ", step, track);
    }
    // FUNCTION turns off after any key, even one outside 0..2.
    setFunction (false);
    refreshScreen();
}

void UlkaEditor::mutePadPressed (int track)
{
    {
        // The lock is scoped in its own block because refreshPanel takes tracksLock again, and a
        // juce::SpinLock is not re-entrant.
        const juce::SpinLock::ScopedLockType lock (processor.tracksLock);
        // The pad number is clamped to 0..7, and active is flipped between 0 and 1.
        auto& target = processor.workingPattern.tracks[juce::jlimit (0, 7, track)];
        target.active = target.active != 0 ? 0 : 1;
    }
    refreshPanel();
}

void UlkaEditor::patternPadPressed (int pad)
{
    // The slot is the bank's first slot plus the pad: bank 2, pad 5 gives 37, clamped to the last
    // slot.
    const int slot = juce::jlimit (0, ulka::kNumPatternSlots - 1, bank * 16 + pad);
    processor.selectPattern (slot);
    // The status is told whether the slot is already current after selectPattern returns.
    statusText = ulka::patternSelectStatus (slot, processor.currentPattern.load() == slot);
    refreshPanel();
    refreshScreen();
}

void UlkaEditor::randomPressed()
{
    // Without FUNCTION the whole pattern is randomised; with it, only the current track, and
    // FUNCTION turns off first.
    const bool wholePattern = !functionOn;
    if (functionOn)
        setFunction (false);
    randomise (wholePattern);
}

//==============================================================================
void UlkaEditor::stepPreset (int step)
{
    // Stepping stays within the browser's chosen category and search text, so it moves through the
    // same list the browser shows.
    processor.presetManager->loadAdjacent (step, presetBrowser.getSelectedCategory(), presetBrowser.getSearchText());
}

void UlkaEditor::togglePresetBrowser()
{
    if (presetBrowser.isVisible())
    {
        presetBrowser.setVisible (false);
        return;
    }
    presetBrowser.setVisible (true);
    // toFront(false) raises the browser above its siblings without taking keyboard focus.
    presetBrowser.toFront (false);
}

void UlkaEditor::showSavePresetDialog()
{
    // The dialog is opened over the browser, which is shown first if it was hidden.
    presetBrowser.setVisible (true);
    presetBrowser.toFront (false);
    presetBrowser.showSavePresetDialog (false);
}

void UlkaEditor::toggleManual()
{
    // Showing the manual hides the preset browser; hiding the manual leaves the browser as it is.
    const bool show = !manualView.isVisible();
    if (show)
    {
        presetBrowser.setVisible (false);
        manualView.toFront (false);
    }
    manualView.setVisible (show);
    // The help key repaints only when its lit state actually changes.
    if (helpKey.lit != show)
    {
        helpKey.lit = show;
        helpKey.repaint();
    }
}

void UlkaEditor::updatePresetButton()
{
    auto& manager = *processor.presetManager;
    const bool modified = manager.isModified();
    const auto text = ulka::presetButtonText (manager.getCurrentPresetName(), modified);
    // Text and visibility are set only when they differ, so calling this when nothing has changed
    // alters neither.
    if (presetButton.getButtonText() != text)
        presetButton.setButtonText (text);
    // The save button is visible and enabled only while the current preset is modified.
    if (savePresetButton.isVisible() != modified)
        savePresetButton.setVisible (modified);
    savePresetButton.setEnabled (modified);
}
