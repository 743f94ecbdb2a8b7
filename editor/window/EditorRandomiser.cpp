// The RANDOM key: a new pattern or a new track. The previous tracks go into
// the undo record first, so one undo puts all eight back.

#include "editor/window/UlkaEditor.h"

#include "instrument/UlkaProcessor.h"
#include "editor/editing/PatternRandomiser.h"
#include "editor/editing/UndoOperations.h"

void UlkaEditor::randomise (bool wholePattern)
{
    ulka::saveUndoPattern (processor, *undoRecord);

    // The new tracks are drawn outside the lock; only the copy runs under it.
    const int track = getCurrentTrack();
    const auto run =
        ulka::randomiseTracks (random, wholePattern, track, ulka::readRandomLockSource (processor.parameters));
    {
        const juce::SpinLock::ScopedLockType lock (processor.tracksLock);
        run.applyTo (processor.workingPattern);
    }

    processor.endStepLockEdit();
    selectedStep = -1;
    statusText = ulka::randomStatusText (wholePattern, track);
    refreshPanel();
    refreshScreen();
}
