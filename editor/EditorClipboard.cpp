// The clipboard of one step and one track, and the single-level undo.

#include "editor/UlkaEditor.h"

#include "core/UlkaProcessor.h"
#include "editor/StepEdits.h"

void UlkaEditor::copyStep (int index)
{
    const int step = stepPage * 16 + index;
    if ((unsigned)step >= (unsigned)ulka::kNumSteps)
        return;
    const juce::SpinLock::ScopedLockType lock (processor.tracksLock);
    clipboardStep = processor.workingPattern.tracks[juce::jlimit (0, 7, getCurrentTrack())].steps[step];
    clipboardHasStep = true;
}

void UlkaEditor::pasteStep (int index)
{
    if (!clipboardHasStep)
        return;
    const ulka::Step pasted = clipboardStep;
    editStep (index, [&pasted] (ulka::Step& step) { step = pasted; });
}

void UlkaEditor::copyTrack()
{
    const juce::SpinLock::ScopedLockType lock (processor.tracksLock);
    *clipboardTrack = processor.workingPattern.tracks[juce::jlimit (0, 7, getCurrentTrack())];
    clipboardHasTrack = true;
}

void UlkaEditor::saveUndoTrack()
{
    const juce::SpinLock::ScopedLockType lock (processor.tracksLock);
    undoTrack = juce::jlimit (0, 7, getCurrentTrack());
    *undoTrackCopy = processor.workingPattern.tracks[undoTrack];
    undoKind = 1;
}

void UlkaEditor::pasteTrack()
{
    if (!clipboardHasTrack)
        return;
    saveUndoTrack();
    undoDescription = "PASTE TRACK";
    {
        const juce::SpinLock::ScopedLockType lock (processor.tracksLock);
        processor.workingPattern.tracks[juce::jlimit (0, 7, getCurrentTrack())] = *clipboardTrack;
    }
    processor.endStepLockEdit();
    selectedStep = -1;
    refreshPanel();
}

void UlkaEditor::clearTrack()
{
    saveUndoTrack();
    undoDescription = "CLEAR TRACK";
    editTrack (
        [] (ulka::Track& track)
        {
            for (auto& step : track.steps)
                ulka::clearStepTrigs (step);
        });
    processor.endStepLockEdit();
    selectedStep = -1;
    refreshPanel();
}

void UlkaEditor::undo()
{
    switch (undoKind)
    {
    case 1:
        if (undoTrack < 0 || undoTrack >= ulka::kNumTracks)
            return;
        {
            const juce::SpinLock::ScopedLockType lock (processor.tracksLock);
            processor.workingPattern.tracks[undoTrack] = *undoTrackCopy;
        }
        processor.endStepLockEdit();
        selectedStep = -1;
        refreshPanel();
        break;
    case 4:
        if (undoPattern == nullptr)
            return;
        {
            const juce::SpinLock::ScopedLockType lock (processor.tracksLock);
            processor.workingPattern = *undoPattern;
        }
        processor.endStepLockEdit();
        selectedStep = -1;
        refreshPanel();
        break;
    default:
        return;
    }
    statusText = "undone: " + undoDescription.toLowerCase();
    undoKind = 0;
    refreshScreen();
}
