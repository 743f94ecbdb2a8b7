// What the panel's keys, fields, pads and preset bar do, through a real
// processor.

#include "EditorFixture.h"
#include "EditorTestSupport.h"

#include <juce_audio_basics/juce_audio_basics.h>

using ulka::test::EditorFixture;

namespace
{
// Counts the change gestures a parameter reports to the host.
struct GestureCounter : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float) override { ++changes; }
    void parameterGestureChanged (int, bool starting) override { (starting ? begins : ends)++; }
    int begins = 0, ends = 0, changes = 0;
};

// Adds only a way to push audio blocks through the processor, so the sequencer can start running
// and move on.
struct PanelActions : EditorFixture
{
    void runBlocks (int count)
    {
        // Two channels of 512 samples each, the block size later given to prepareToPlay. The
        // output is never checked.
        juce::AudioBuffer<float> buffer (2, 512);
        // An empty MIDI buffer: these blocks only advance time.
        juce::MidiBuffer midi;
        for (int i = 0; i < count; ++i)
            processor.processBlock (buffer, midi);
    }
};
} // namespace

TEST_F (PanelActions, ParameterFieldsMoveByStepsOrFractionsInsideOneGesture)
{
    GestureCounter counter;
    auto* volume = processor.parameters.getParameter ("volume");
    volume->addListener (&counter);
    const float before = volume->getValue();
    // A delta of 10 moves the normalised volume by 0.12. With the fine flag the same delta adds
    // only 0.015, one eighth of that, so the total is 0.135.
    editor->volumeValue.onAdjust (10.0f, false);
    EXPECT_NEAR (volume->getValue(), before + 0.12f, 1.0e-3f);
    editor->volumeValue.onAdjust (10.0f, true);
    EXPECT_NEAR (volume->getValue(), before + 0.135f, 1.0e-3f);
    editor->volumeValue.onAdjust (0.0f, false); // nothing at all for a zero delta
    // Each non-zero adjust opens and closes its own gesture. The zero delta opens none, so both
    // counts stop at 2.
    EXPECT_EQ (counter.begins, 2);
    EXPECT_EQ (counter.ends, 2);

    // The reset to the default is a third gesture of its own.
    editor->volumeValue.onDoubleClick();
    EXPECT_FLOAT_EQ (volume->getValue(), volume->getDefaultValue());
    EXPECT_EQ (counter.begins, 3);
    EXPECT_EQ (counter.ends, 3);
    volume->removeListener (&counter);

    // The gate is set in plain units, so 80 reads back as "80 %".
    setParameter ("seqGate", 80.0f);
    EXPECT_EQ (editor->gateValue.valueText(), "80 %");
}

TEST_F (PanelActions, SwingMovesByWholePercentEvenOnSlowDrags)
{
    // Swing is a float parameter with a 1 % interval: slow drags of less
    // than a unit per event add up to whole steps instead of snapping back.
    auto* swing = processor.parameters.getParameter ("seqSwing");
    // The field works in plain swing units, so the test converts every normalised value through
    // this range.
    const auto& range = swing->getNormalisableRange();
    ASSERT_EQ (range.interval, 1.0f);
    const float start = range.convertFrom0to1 (swing->getValue());
    // 0.6 is less than one interval, so the value stays at start. The second 0.6 brings the
    // carried total to 1.2, which is one whole step with 0.2 left over.
    editor->swingValue.onAdjust (0.6f, false);
    EXPECT_FLOAT_EQ (range.convertFrom0to1 (swing->getValue()), start);
    editor->swingValue.onAdjust (0.6f, false);
    EXPECT_FLOAT_EQ (range.convertFrom0to1 (swing->getValue()), start + 1.0f);
    // Twenty moves of 0.25 add 5.0 to the 0.2 still carried. That makes 5.2, so five more whole
    // steps, start + 6 in all.
    for (int i = 0; i < 20; ++i)
        editor->swingValue.onAdjust (0.25f, false);
    EXPECT_FLOAT_EQ (range.convertFrom0to1 (swing->getValue()), start + 6.0f);
    EXPECT_EQ (editor->swingValue.valueText(), juce::String (juce::roundToInt (start + 6.0f)) + " %");
}

TEST_F (PanelActions, LengthScaleAndBankFields)
{
    // A track's length starts at 16. A delta of +5 makes it 21.
    EXPECT_EQ (editor->lengthValue.valueText(), "16");
    editor->lengthValue.onAdjust (5.0f, false);
    EXPECT_EQ (track (0).length, 21);
    EXPECT_EQ (editor->lengthValue.valueText(), "21");
    // -500 stops at the lowest length, 1. The next two half moves add up to one step, giving 2.
    editor->lengthValue.onAdjust (-500.0f, false);
    EXPECT_EQ (track (0).length, 1);
    editor->lengthValue.onAdjust (0.5f, false);
    editor->lengthValue.onAdjust (0.5f, false);
    EXPECT_EQ (track (0).length, 2) << "fractions carry between events";

    EXPECT_EQ (editor->scaleValue.valueText(), "1/16");
    // The scale field moves one step per event whatever the delta: 5 takes it from "1/16" to scale
    // 2, "1/32".
    editor->scaleValue.onAdjust (5.0f, false);
    EXPECT_EQ (track (0).scale, 2) << "one step per event, whatever its size";
    EXPECT_EQ (editor->scaleValue.valueText(), "1/32");
    // A further +3 leaves it at 2, so 2 is the top of its range.
    editor->scaleValue.onAdjust (3.0f, false);
    EXPECT_EQ (track (0).scale, 2);
    // Two steps down from 2 reach "1/8".
    editor->scaleValue.onAdjust (-1.0f, false);
    editor->scaleValue.onAdjust (-1.0f, false);
    EXPECT_EQ (editor->scaleValue.valueText(), "1/8");

    EXPECT_EQ (editor->bankValue.valueText(), "A");
    // A delta of 4 moves the bank only to 1 (bank B). Two deltas of -9 bring it back to "A" and no
    // lower.
    editor->bankValue.onAdjust (4.0f, false);
    EXPECT_EQ (editor->bank, 1);
    editor->bankValue.onAdjust (-9.0f, false);
    editor->bankValue.onAdjust (-9.0f, false);
    EXPECT_EQ (editor->bankValue.valueText(), "A");

    // Track edits reach the shown track only.
    editor->selectTrack (3);
    // Track 3 still has the default 16, so +16 gives 32. Track 0 keeps the 2 set above.
    editor->lengthValue.onAdjust (16.0f, false);
    EXPECT_EQ (track (3).length, 32);
    EXPECT_EQ (track (0).length, 2);
}

TEST_F (PanelActions, TransportKeysPlayStopAndCycleTheRecordMode)
{
    // Key 0 toggles internal play on and off.
    editor->transportKeys.onKey (0);
    EXPECT_TRUE (processor.internalPlay.load());
    editor->transportKeys.onKey (0);
    EXPECT_FALSE (processor.internalPlay.load());

    // Key 2 cycles the record mode 1, 2, 0, and each mode shows its own status line.
    const char* statuses[] = {"live: play it in while it runs", "step: a note fills the lit step and moves on",
                              "grid: place trigs by hand"};
    // With step 5 selected, entering step mode (mode 2, at i == 1) starts step entry at step 5.
    editor->selectStep (5);
    for (int i = 0; i < 3; ++i)
    {
        editor->transportKeys.onKey (2);
        EXPECT_EQ (processor.recordMode.load(), (i + 1) % 3);
        EXPECT_EQ (editor->statusText, statuses[i]);
        if (i == 1)
        {
            EXPECT_EQ (processor.stepEntryPosition.load(), 5);
        }
    }

    // Key 1 stops playback and also drops the record mode back to 0.
    processor.internalPlay.store (true);
    processor.recordMode.store (1);
    editor->transportKeys.onKey (1);
    EXPECT_FALSE (processor.internalPlay.load());
    EXPECT_EQ (processor.recordMode.load(), 0);
}

TEST_F (PanelActions, FunctionKeysCopyPasteAndClearStepsAndTracks)
{
    // Track 0 gets a trig with note 50 on step 0 and a bare trig on step 1, as the source for the
    // copies.
    step (0, 0).noteTrig = 1;
    step (0, 0).notes[0] = 50;
    step (0, 1).noteTrig = 1;

    // No step selected: the keys work on the current track.
    editor->functionKey.onClick();
    editor->transportKeys.onKey (2);
    EXPECT_EQ (editor->statusText, "copied track 1");
    EXPECT_FALSE (editor->functionOn) << "FUNC goes off after a FUNC key";
    EXPECT_FALSE (editor->transportKeys.functionMode);

    // Paste (key 1) and clear (key 0) need FUNC turned on again each time, because it turns off
    // after every FUNC key.
    editor->selectTrack (4);
    editor->setFunction (true);
    editor->transportKeys.onKey (1);
    EXPECT_EQ (editor->statusText, "pasted track 5");
    EXPECT_EQ (step (4, 0).notes[0], 50);
    EXPECT_EQ (step (4, 1).noteTrig, 1);

    editor->setFunction (true);
    editor->transportKeys.onKey (0);
    EXPECT_EQ (editor->statusText, "cleared track 5");
    EXPECT_EQ (step (4, 0).noteTrig, 0);
    EXPECT_EQ (step (4, 1).noteTrig, 0);

    // With a selected step, the keys work on that step.
    editor->selectTrack (0);
    // Step hold has to be on for selectStep to leave a step selected for the FUNC keys.
    editor->setStepHold (true);
    editor->selectStep (0);
    editor->setFunction (true);
    editor->transportKeys.onKey (2);
    EXPECT_EQ (editor->statusText, "copied step 1");
    editor->selectStep (9);
    editor->setFunction (true);
    editor->transportKeys.onKey (1);
    EXPECT_EQ (editor->statusText, "pasted step 10");
    EXPECT_EQ (step (0, 9).notes[0], 50);
    editor->setFunction (true);
    editor->transportKeys.onKey (0);
    EXPECT_EQ (editor->statusText, "cleared step 10");
    EXPECT_EQ (step (0, 9).noteTrig, 0);
    // Clearing a step also drops the selection to -1.
    EXPECT_EQ (editor->selectedStep, -1);
}

TEST_F (PanelActions, MutePadsFlipTheTrackAndPatternPadsSwitchOrQueue)
{
    // In mute mode a track pad flips that track's active flag, and the pad display follows it.
    editor->setMuteMode (true);
    editor->trigRow.onTrackPress (6);
    EXPECT_EQ (track (6).active, 0);
    EXPECT_FALSE (editor->trackPads.trackActive[6]);
    editor->trigRow.onTrackPress (6);
    EXPECT_EQ (track (6).active, 1);

    // Stopped: the pattern switches at once.
    editor->setPatternMode (true);
    // While stopped, slot 1 in bank A switches to pattern 1 at once. Its name numbers slots from
    // 1: "A02".
    editor->trigRow.onSlotPress (1);
    EXPECT_EQ (processor.currentPattern.load(), 1);
    EXPECT_EQ (editor->statusText, "pattern A02");
    EXPECT_EQ (editor->trigRow.currentSlot, 1);

    // Running: it is queued for the loop's end, and the header names both.
    processor.prepareToPlay (48000.0, 512);
    // The sequencer runs only with seqOn set and play on, after a prepare and a few processed
    // blocks.
    setParameter ("seqOn", 1.0f);
    processor.internalPlay.store (true);
    runBlocks (2);
    ASSERT_TRUE (processor.sequencer.isRunning());
    // Bank B, slot 2 queues pattern 18 (bank 1 × 16 + slot 2), named "B03".
    editor->bankValue.onAdjust (1.0f, false);
    editor->trigRow.onSlotPress (2);
    EXPECT_EQ (processor.queuedPattern.load(), 18);
    EXPECT_EQ (editor->statusText, "pattern B03 when this one comes round");
    EXPECT_EQ (editor->screen.patternText, "A02 > B03");
    EXPECT_EQ (editor->trigRow.queuedSlot, 2);
    EXPECT_EQ (editor->trigRow.currentSlot, -1) << "the current pattern lies in another bank";

    // The current pattern's pad cancels the queued switch.
    editor->bankValue.onAdjust (-1.0f, false);
    // Back in bank A, pressing the slot of the current pattern cancels the queue, which reads -1.
    editor->trigRow.onSlotPress (1);
    EXPECT_EQ (processor.queuedPattern.load(), -1);
    EXPECT_EQ (editor->statusText, "pattern A02");
}

TEST_F (PanelActions, SeqKeyTogglesTheSequencerAndTheRefreshLightsIt)
{
    // The key writes seqOn at once, but its light follows only after refreshPanel.
    editor->seqKey.onClick();
    EXPECT_GT (processor.getParameterValue (ulka::param::seqOn), 0.5f);
    editor->refreshPanel();
    EXPECT_TRUE (editor->seqKey.lit);
    editor->seqKey.onClick();
    editor->refreshPanel();
    EXPECT_FALSE (editor->seqKey.lit);
}

TEST_F (PanelActions, RefreshFollowsThePlayingSequenceAndTheHeader)
{
    // The track is 20 steps long with trigs on steps 16–31. Page 1 shows steps 16–31, but only
    // 16–19 lie inside the length, so only the first four pads light.
    track (0).length = 20;
    for (int s = 16; s < 32; ++s)
        step (0, s).noteTrig = 1;
    editor->setStepPage (1);
    editor->refreshPanel();
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ (editor->trigRow.trig[k], k < 4) << k;

    // Step 18 falls on page 1, at pad 2 (18 - 16).
    processor.currentStep[0].store (18);
    processor.hostBpm.store (97.5);
    processor.recordMode.store (2);
    processor.hostPlaying.store (true);
    editor->refreshPanel();
    EXPECT_EQ (editor->trigRow.playingStep, 2);
    EXPECT_EQ (editor->pageDots.playingPage, 1);
    // Mode 2 shows "STEP" and mode 0 shows "PLAY". The host's playing flag drives the play light.
    EXPECT_EQ (editor->screen.tempoText, "97.5");
    EXPECT_EQ (editor->screen.modeText, "STEP");
    EXPECT_TRUE (editor->transportKeys.playing);
    EXPECT_TRUE (editor->transportKeys.recording);
    processor.recordMode.store (0);
    editor->refreshPanel();
    EXPECT_EQ (editor->screen.modeText, "PLAY");

    // Only the four trigs inside the length of 20 are counted.
    EXPECT_EQ (editor->trackPads.trackTrigCounts[0], 4);
    EXPECT_EQ (editor->trackPads.trackLengths[0], 20);
    EXPECT_EQ (editor->screen.trackText, "T1");
    // A plain value of -6 dB reads back as "-6.0 dB".
    setParameter ("volume", -6.0f);
    editor->refreshPanel();
    EXPECT_EQ (editor->screen.volumeText, "-6.0 dB");

    // A shorter track pulls the page back on the next refresh.
    editor->selectTrack (2);
    // Track 3 is 16 steps long, so selecting it pulls the page from 1 back to 0.
    EXPECT_EQ (editor->stepPage, 0);
    EXPECT_EQ (editor->screen.trackText, "T3");
}

TEST_F (PanelActions, PresetButtonMarksAChangedSoundAndShowsSave)
{
    // The button shows the current preset's name. The changed marker "  *" and the save button
    // appear only after a timer tick.
    editor->updatePresetButton();
    const auto name = processor.presetManager->getCurrentPresetName();
    EXPECT_EQ (editor->presetButton.getButtonText(), name);
    EXPECT_FALSE (editor->savePresetButton.isVisible());

    setParameter ("osc1Level", -12.0f);
    editor->timerCallback();
    EXPECT_EQ (editor->presetButton.getButtonText(), name + "  *");
    EXPECT_TRUE (editor->savePresetButton.isVisible());
    EXPECT_TRUE (editor->savePresetButton.isEnabled());

    // Loading a preset takes a new snapshot: unmodified again.
    processor.presetManager->loadAdjacent (1, "All", "");
    editor->timerCallback();
    EXPECT_FALSE (editor->presetButton.getButtonText().endsWith ("  *"));
    EXPECT_FALSE (editor->savePresetButton.isVisible());
}

TEST_F (PanelActions, PresetBarBrowserAndManual)
{
    // The click's result arrives through the message queue, so pending messages are run before
    // checking.
    editor->presetButton.triggerClick();
    ulka::test::runPendingMessages();
    EXPECT_TRUE (editor->presetBrowser.isVisible());
    // Opening the manual hides the preset browser and lights the help key. Closing the manual
    // undoes both.
    editor->helpKey.onClick();
    EXPECT_TRUE (editor->manualView.isVisible());
    EXPECT_FALSE (editor->presetBrowser.isVisible());
    EXPECT_TRUE (editor->helpKey.lit);
    editor->manualView.onClose();
    EXPECT_FALSE (editor->manualView.isVisible());
    EXPECT_FALSE (editor->helpKey.lit);

    editor->nextPresetButton.triggerClick();
    ulka::test::runPendingMessages();
    // The index after one next is the reference point: next followed by previous must return to
    // it.
    const int first = processor.presetManager->getCurrentIndex();
    editor->nextPresetButton.triggerClick();
    ulka::test::runPendingMessages();
    EXPECT_NE (processor.presetManager->getCurrentIndex(), first);
    editor->previousPresetButton.triggerClick();
    ulka::test::runPendingMessages();
    EXPECT_EQ (processor.presetManager->getCurrentIndex(), first);
}
