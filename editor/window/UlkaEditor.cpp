// The window itself: construction, destruction, the 50 ms poll and file drops.

#include "editor/window/UlkaEditor.h"

#include <algorithm>

#include "UlkaBinaryData.h"
#include "core/ParameterIndex.h"
#include "instrument/UlkaProcessor.h"
#include "editor/look/Palette.h"
#include "editor/sampler/SampleChooser.h"

// Construction runs in order: page keys, then wiring, then the hidden browser and manual, then
// selecting the processor's track and page 0. Size and timer come last, so the first tick finds
// every child wired.
UlkaEditor::UlkaEditor (UlkaProcessor& p)
    : juce::AudioProcessorEditor (p)
    , processor (p)
    , meter (p.peakLeft, p.peakRight)
    , presetBrowser (*p.presetManager, [&p] { return p.getCurrentTrack(); })
{
    // The header's fixed seed of 1 is replaced by a random one.
    random.setSeedRandomly();

    setLookAndFeel (&lookAndFeel);
    setWantsKeyboardFocus (true);

    const auto& pages = ulka::panel::pageTable();
    for (size_t i = 0; i < pages.size(); ++i)
    {
        auto key = std::make_unique<ulka::panel::Key> (pages[i].title, false);
        key->onClick = [this, index = (int)i] { pageKeyPressed (index); };
        addAndMakeVisible (*key);
        pageKeys.push_back (std::move (key));
        // One remembered sub-page per page key, each starting at 0, in the same order as pageKeys.
        rememberedSubPages.push_back (0);
    }

    wireScreen();
    wireHeldKeys();
    addAndMakeVisible (screen);

    wireKeys();
    wirePresetBar();
    wireFields();

    presetBrowser.onClose = [this] { presetBrowser.setVisible (false); };
    // Added hidden: the browser and manual show only when opened.
    addChildComponent (presetBrowser);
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

    // The window starts on the processor's track, so its first edits and locks are about the same
    // track.
    selectTrack (processor.getCurrentTrack());
    selectPage (0);

    setSize (kWidth, kHeight);
    startTimer (kTimerIntervalMs);
}

UlkaEditor::~UlkaEditor()
{
    // The timer stops first so no tick runs while members are torn down.
    stopTimer();
    // Closing the window cancels an open chooser and releases an auditioned note.
    sampleChooser.reset();
    if (auditionedKey >= 0)
        processor.queueNoteOff (auditionedKey);
    // The look-and-feel is detached before the lookAndFeel member it points to is destroyed.
    setLookAndFeel (nullptr);
    overlayImage = {};
}

//==============================================================================
void UlkaEditor::timerCallback()
{
    // The host, a restored state or a preset may have moved "seqTrack": the
    // window follows, so that its edits and the processor's locks and sounds
    // are about the same track.
    if (const int current = processor.getCurrentTrack(); current != trackPads.selectedTrack)
        selectTrack (current);

    // A selection lasts only while the processor holds a step.
    const int held = processor.heldStep.load();
    // The processor reports -1 when it holds no step.
    if (held < 0 && selectedStep >= 0)
        selectedStep = -1;

    // The held step's locks and the learn target, marked on the knobs.
    bool mask[ulka::kNumParameters];
    processor.getStepLockMask (held, mask);
    bool learn[ulka::kNumParameters];
    const int learnTarget = processor.midiLearnMap.getLearnTarget();
    for (int i = 0; i < ulka::kNumParameters; ++i)
        learn[i] = i == learnTarget;
    // The masks are rebuilt every tick, but the screen and knobs repaint only when either mask
    // changed.
    if (!std::equal (std::begin (mask), std::end (mask), std::begin (lockedMask)) ||
        !std::equal (std::begin (learn), std::end (learn), std::begin (learnMask)))
    {
        std::copy (std::begin (mask), std::end (mask), std::begin (lockedMask));
        std::copy (std::begin (learn), std::end (learn), std::begin (learnMask));
        screen.repaint();
        for (auto& knob : cellKnobs)
            if (knob != nullptr)
                knob->repaint();
    }

    // Held keys are polled only while the pointer is over the window or its children.
    if (isMouseOver (true) || getLocalBounds().contains (getMouseXYRelative()))
        pollHeldKeys();

    continueHeldKeyGesture();

    // In record mode 2 the selection follows the processor's step-entry position.
    if (processor.recordMode.load() == 2)
    {
        const int position = processor.stepEntryPosition.load();
        if (position != selectedStep)
            selectStep (position);
    }

    // The screen, panel and preset button are refreshed on every tick, whether or not anything
    // changed.
    refreshScreen();
    refreshPanel();
    updatePresetButton();
}

bool UlkaEditor::keyStateChanged (bool)
{
    // The result tells JUCE whether the key change was used, which is true exactly when P changed
    // state.
    return pollHeldKeys();
}

//==============================================================================
bool UlkaEditor::isInterestedInFileDrag (const juce::StringArray& files)
{
    // The drag is accepted if any one of the files has a sample file name.
    return std::any_of (files.begin(), files.end(), [] (const juce::String& f) { return ulka::isSampleFileName (f); });
}

void UlkaEditor::fileDragEnter (const juce::StringArray&, int, int)
{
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
    // Only the first sample file in the drop is loaded and the rest are ignored. The hover mark is
    // cleared on every path.
    for (const auto& file : files)
    {
        if (ulka::isSampleFileName (file))
        {
            loadSample (file);
            repaint();
            return;
        }
    }
    repaint();
}
