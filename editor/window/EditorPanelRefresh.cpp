// Copies what the panel shows out of the processor into the components. The
// tracks lock is held only while sixteen steps are copied and the eight tracks
// counted; everything is painted from the copy afterwards.

#include "editor/window/UlkaEditor.h"

#include "core/ParameterIndex.h"
#include "instrument/UlkaProcessor.h"
#include "editor/panel/PanelTexts.h"

void UlkaEditor::refreshPanel()
{
    const int track = getCurrentTrack();
    ulka::Step shown[16];
    // The length is set under the lock; 16 is only its value before that.
    int length = 16;
    {
        const juce::SpinLock::ScopedLockType lock (processor.tracksLock);
        const auto& tracks = processor.workingPattern.tracks;
        length = tracks[track].clampedLength();
        // A track that got shorter (a paste, an undo, a random run) takes the
        // shown page back before its steps are read.
        stepPage = juce::jmin (stepPage, ulka::stepPageCount (length) - 1);
        // On a page that runs past kNumSteps, the keys beyond it keep a default Step in the copy.
        for (int k = 0; k < 16; ++k)
        {
            const int s = stepPage * 16 + k;
            if (s < ulka::kNumSteps)
                shown[k] = tracks[track].steps[s];
        }
        // Each track's count covers only its clamped length: with length 12 and trigs on steps 3
        // and 20, the count is 1.
        for (int j = 0; j < ulka::kNumTracks; ++j)
        {
            const int lj = tracks[j].clampedLength();
            int count = 0;
            for (int s = 0; s < lj; ++s)
                if (tracks[j].steps[s].noteTrig != 0 || tracks[j].steps[s].lockTrig != 0)
                    ++count;
            trackPads.trackActive[j] = tracks[j].active != 0;
            trackPads.trackTrigCounts[j] = count;
            trackPads.trackLengths[j] = lj;
        }
    }
    const int pages = ulka::stepPageCount (length);

    for (int k = 0; k < 16; ++k)
    {
        const int s = stepPage * 16 + k;
        const auto& step = shown[k];
        // A trig is lit only below the length, so steps past a short track's end show dark; lock,
        // accent and note flags come from the copy whatever the length.
        trigRow.trig[k] = s < length && (step.noteTrig != 0 || step.lockTrig != 0);
        trigRow.hasLocks[k] = step.lockCount > 0;
        trigRow.selected[k] = s == selectedStep;
        trigRow.accent[k] = step.accent != 0;
        // -1 marks a key that has no note trig.
        trigRow.notes[k] = step.noteTrig != 0 ? step.notes[0] : -1;
    }
    trigRow.page = stepPage;
    trigRow.length = length;
    // The trig row gets copies of the counts and active flags just taken, so it reads no processor
    // state itself.
    std::copy (std::begin (trackPads.trackActive), std::end (trackPads.trackActive), std::begin (trigRow.trackActive));
    std::copy (std::begin (trackPads.trackTrigCounts), std::end (trackPads.trackTrigCounts),
               std::begin (trigRow.trackTrigCounts));

    const int current = processor.currentPattern.load();
    const int queued = processor.queuedPattern.load();
    for (int j = 0; j < 16; ++j)
    {
        const int slot = bank * 16 + j;
        // A slot is marked used when it is current or the processor holds a pattern for it; slots
        // past kNumPatternSlots never are.
        trigRow.slotUsed[j] = slot < ulka::kNumPatternSlots && (slot == current || processor.hasPattern (slot));
    }
    // Current 37 in bank 2 gives slot 5; a pattern in another bank gives -1, as does a negative
    // queued value.
    trigRow.currentSlot = current / 16 == bank ? current % 16 : -1;
    trigRow.queuedSlot = queued >= 0 && queued / 16 == bank ? queued % 16 : -1;

    pageDots.pageCount = pages;
    if (stepPage >= pages)
        stepPage = pages - 1;
    pageDots.selectedPage = stepPage;
    // The dots are resized only when their width changes, anchored 36 px from the right edge.
    const int dotsWidth = ulka::panel::PageDots::widthFor (pages);
    if (pageDots.getWidth() != dotsWidth)
        pageDots.setBounds (getWidth() - dotsWidth - 36, 480, dotsWidth, 26);
    const int playing = processor.currentStep[(size_t)track].load();
    // The playing page is the step divided by 16: step 37 gives page 2, and a negative step gives
    // -1.
    pageDots.playingPage = playing < 0 ? -1 : playing / 16;
    pageDots.repaint();

    // The panel counts as playing when either the internal or the host transport runs.
    const bool isPlaying = processor.internalPlay.load() || processor.hostPlaying.load();
    const int recordMode = processor.recordMode.load();
    screen.lockBadge = selectedStep >= 0;
    // With no step selected the badge is off and lockStep falls back to 0.
    screen.lockStep = juce::jmax (selectedStep, 0);
    screen.presetName = processor.presetManager->getCurrentPresetName();
    screen.patternText = ulka::patternHeaderText (current, queued);
    screen.tempoText = ulka::tempoText (processor.hostBpm.load());
    screen.playing = isPlaying;
    screen.recording = recordMode != 0;
    screen.modeText = ulka::transportModeText (recordMode, isPlaying);
    screen.trackText = "T" + juce::String (track + 1);
    // The page counts as a track sound page when any cell binds a valid parameter outside indexes
    // 137 to 184.
    screen.trackSoundPage = std::any_of (std::begin (cells), std::end (cells),
                                         [] (const CellBinding& cell)
                                         {
                                             return cell.parameterIndex >= 0 &&
                                                    cell.parameterIndex < ulka::kNumParameters &&
                                                    !(cell.parameterIndex >= 137 && cell.parameterIndex <= 184);
                                         });
    screen.volumeText = ulka::volumeText (processor.getParameterValue (ulka::param::volume));
    const auto& table = ulka::panel::pageTable();
    // currentPage and currentSubPage are clamped to the page table, so a stale index cannot read
    // past it; the sub-page index is 0 when there are no sub-pages.
    const auto& page = table[(size_t)juce::jlimit (0, (int)table.size() - 1, currentPage)];
    screen.subPageCount = (int)page.subPages.size();
    screen.subPageIndex = juce::jlimit (0, juce::jmax (0, screen.subPageCount - 1), currentSubPage);

    // The seq key repaints only when its lit state changes.
    const bool seqLit = processor.getParameterValue (ulka::param::seqOn) > 0.5f;
    if (seqKey.lit != seqLit)
    {
        seqKey.lit = seqLit;
        seqKey.repaint();
    }

    const int playingOnPage = playing - stepPage * 16;
    // Playing step 37 on page 2 gives key 5; a step on another page, or -1, gives -1.
    trigRow.playingStep = playingOnPage >= 0 && playingOnPage < 16 ? playingOnPage : -1;
    transportKeys.playing = isPlaying;
    transportKeys.recording = recordMode != 0;

    trigRow.repaint();
    transportKeys.repaint();
    trackPads.repaint();
    screen.repaint();

    // The whole editor repaints only when the track or the status has changed since it last
    // painted; the child repaints above cover the rest.
    if (track != lastPaintedTrack || statusText != lastPaintedStatus)
    {
        lastPaintedTrack = track;
        lastPaintedStatus = statusText;
        repaint();
    }
}
