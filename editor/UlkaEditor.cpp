// The window itself: construction, destruction, the 50 ms poll and file drops.

#include "editor/UlkaEditor.h"

#include "UlkaBinaryData.h"
#include "core/ParameterIndex.h"
#include "core/UlkaProcessor.h"
#include "editor/Palette.h"

// Builds one page key per page-table entry and wires the screen, keys, preset bar and fields. It
// then selects the processor's current track and page 0, and only after that sizes the window and
// starts the poll timer.
UlkaEditor::UlkaEditor (UlkaProcessor& p)
    : juce::AudioProcessorEditor (p)
    , processor (p)
    , meter (p.peakLeft, p.peakRight)
    , presetBrowser (*p.presetManager, [&p] { return p.getCurrentTrack(); })
{
    random.setSeedRandomly();

    setLookAndFeel (&lookAndFeel);
    setWantsKeyboardFocus (true);

    const auto& pages = ulka::panel::pageTable();
    for (size_t i = 0; i < pages.size(); ++i)
    {
        auto key = std::make_unique<ulka::panel::Key> (pages[i].title, false);
        // The index is captured by value, so each key reports its own page.
        key->onClick = [this, index = (int)i] { pageKeyPressed (index); };
        addAndMakeVisible (*key);
        pageKeys.push_back (std::move (key));
        // rememberedSubPages keeps one entry per page key, starting at sub-page 0; loadSample
        // writes entry 1.
        rememberedSubPages.push_back (0);
    }

    wireScreen();
    wireHeldKeys();
    addAndMakeVisible (screen);

    wireKeys();
    wirePresetBar();
    wireFields();

    presetBrowser.onClose = [this] { presetBrowser.setVisible (false); };
    addChildComponent (presetBrowser);
    // Closing the manual also unlights the help key if it is lit, so the key matches the hidden
    // view.
    manualView.onClose = [this]
    {
        manualView.setVisible (false);
        if (helpKey.lit)
        {
            helpKey.lit = false;
            helpKey.repaint();
        }
    };
    addChildComponent (manualView);
    helpKey.onClick = [this] { toggleManual(); };
    addAndMakeVisible (helpKey);

    updatePresetButton();

    overlayImage = juce::ImageCache::getFromMemory (UlkaBinaryData::orvel_png, UlkaBinaryData::orvel_pngSize);

    selectTrack (readSeqTrack());
    selectPage (0);

    setSize (kWidth, kHeight);
    startTimer (kTimerIntervalMs);
}

// The timer stops before anything else is torn down, so no poll runs during destruction. The
// look-and-feel is detached before the member it points to is destroyed.
UlkaEditor::~UlkaEditor()
{
    stopTimer();
    // Closing the window cancels an open chooser and releases an auditioned note.
    sampleChooser.reset();
    // A negative auditionedKey means no note is sounding. Otherwise a note-off is queued so the
    // key is not left held.
    if (auditionedKey >= 0)
        processor.queueNoteOff (auditionedKey);
    setLookAndFeel (nullptr);
    overlayImage = {};
}

int UlkaEditor::readSeqTrack() const
{
    return processor.getCurrentTrack();
}

//==============================================================================
void UlkaEditor::timerCallback()
{
    // A selection lasts only while the processor holds a step.
    const int held = processor.heldStep.load();
    // A selection of -1 means none. It is dropped as soon as the processor reports no held step.
    if (held < 0 && selectedStep >= 0)
        selectedStep = -1;

    // Builds a fresh mask of the parameters locked on the held step, reading the track under
    // tracksLock. For example, locks on parameters 3 and 7 set just those two flags, and lock
    // entries outside 0..kNumParameters-1 are skipped.
    bool mask[ulka::kNumParameters] = {};
    if (held >= 0 && held < ulka::kNumSteps)
    {
        const juce::SpinLock::ScopedLockType lock (processor.tracksLock);
        const auto& step = processor.workingPattern.tracks[readSeqTrack()].steps[held];
        for (int i = 0; i < step.validLockCount(); ++i)
        {
            const int parameter = step.lockParam[i];
            if (parameter >= 0 && parameter < ulka::kNumParameters)
                mask[parameter] = true;
        }
    }
    // The screen repaints only when the new mask differs from the stored one.
    if (!std::equal (std::begin (mask), std::end (mask), std::begin (lockedMask)))
    {
        std::copy (std::begin (mask), std::end (mask), std::begin (lockedMask));
        screen.repaint();
    }

    // Only the parameter being learned is set; a target outside the parameter range sets no flag.
    const int learnTarget = processor.midiLearnMap.getLearnTarget();
    for (int i = 0; i < ulka::kNumParameters; ++i)
        learnMask[i] = i == learnTarget;

    // Held keys are polled only while the pointer is over the editor or one of its children.
    if (isMouseOver (true) || getLocalBounds().contains (getMouseXYRelative()))
        pollHeldKeys();

    continueHeldKeyGesture();

    // When recordMode is 2, the step selection follows the processor's step-entry position.
    if (processor.recordMode.load() == 2)
    {
        const int position = processor.stepEntryPosition.load();
        if (position != selectedStep)
            selectStep (position);
    }

    // The screen, panel and preset button are refreshed on every tick, whatever changed.
    refreshScreen();
    refreshPanel();
    updatePresetButton();
}

bool UlkaEditor::keyStateChanged (bool)
{
    // The framework is told the key event was used exactly when pollHeldKeys reports so.
    return pollHeldKeys();
}

//==============================================================================
bool UlkaEditor::isInterestedInFileDrag (const juce::StringArray& files)
{
    // Extensions are matched at the end of the name, ignoring case, so "Loop.WAV" is accepted; the
    // first matching file returns true.
    static const char* const extensions[] = {".wav", ".aif", ".aiff", ".flac", ".mp3", ".ogg"};
    for (const auto& file : files)
        for (const char* extension : extensions)
            if (file.endsWithIgnoreCase (extension))
                return true;
    return false;
}

void UlkaEditor::fileDragEnter (const juce::StringArray&, int, int)
{
    // The hover flag is set and the window repainted so the drop highlight follows the drag.
    fileDragHover = true;
    repaint();
}

void UlkaEditor::fileDragExit (const juce::StringArray&)
{
    fileDragHover = false;
    repaint();
}

void UlkaEditor::filesDropped (const juce::StringArray& files, int, int)
{
    fileDragHover = false;
    // Each file is tested alone by wrapping it in a one-item array. Only the first accepted file
    // is loaded, and any later ones are ignored.
    for (const auto& file : files)
    {
        if (isInterestedInFileDrag (juce::StringArray (file)))
        {
            loadSample (file);
            repaint();
            return;
        }
    }
    repaint();
}
