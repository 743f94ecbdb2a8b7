// The sampler pages' actions: choosing and loading samples, zones and slices.

#include "editor/window/UlkaEditor.h"

#include "instrument/UlkaProcessor.h"
#include "editor/editing/ClipboardEdits.h"
#include "editor/sampler/SampleChooser.h"
#include "editor/sampler/SampleMessages.h"
#include "editor/sampler/SampleVoiceSettings.h"
#include "editor/sampler/ZoneEdits.h"
#include "editor/sampler/ZoneLookup.h"

void UlkaEditor::chooseSampleFile (const juce::String& title, std::function<void (const juce::String&)> action)
{
    // A new request replaces (and so cancels) the previous chooser.
    sampleChooser = ulka::makeSampleChooser (title, ulka::sampleChooserStartFolder());

    // The completion acts only while this window and this very chooser live:
    // closing the window or asking again cancels it.
    juce::Component::SafePointer<UlkaEditor> safeThis (this);
    // The raw pointer is used only to compare identity with sampleChooser and is never
    // dereferenced in the completion.
    const juce::FileChooser* chooser = sampleChooser.get();
    auto completion = [safeThis, chooser, action = std::move (action)] (const juce::File& chosen)
    {
        // The completion does nothing once the editor is gone or a newer chooser has replaced this
        // one.
        if (safeThis == nullptr || safeThis->sampleChooser.get() != chooser)
            return;
        // A cancelled dialog yields an empty File, so nothing runs; the action also needs a file
        // that still exists.
        if (chosen != juce::File() && chosen.existsAsFile() && action)
            action (chosen.getFullPathName());
    };

    // When launchChooser is set it replaces launchAsync and receives the same guarded completion.
    if (launchChooser)
    {
        launchChooser (*sampleChooser, std::move (completion));
        return;
    }
    // The dialog opens files only, and its result goes through the guarded completion.
    sampleChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                                [completion = std::move (completion)] (const juce::FileChooser& closed)
                                { completion (closed.getResult()); });
}

void UlkaEditor::loadSample (const juce::String& path)
{
    // On success the first zone is selected, the status is cleared and the sampler is switched on.
    if (processor.replaceZonesWithSample (path.toStdString()))
    {
        selectedZone = 0;
        statusText = {};
        ulka::switchParameterOn (processor.parameters, "sampleOn");
        // The remembered sub-page is set before selectPage, so page 1 opens at sub-page 1.
        rememberedSubPages[1] = 1;
        selectPage (1);
    }
    else
    {
        // A file that does not decode changes nothing but the status line.
        statusText = ulka::couldNotReadText (path.toStdString());
    }
    // wavePeaksWidth is zeroed on success and failure alike, as after every zone edit in this
    // file.
    waveDisplay.wavePeaksWidth = 0;
    refreshScreen();
}

void UlkaEditor::addSampleAsZone (const juce::String& path)
{
    auto* keyTrack = processor.parameters.getRawParameterValue ("sampleKeyTrack");
    // Key tracking counts as on at a raw value of 0.5 or more; a missing parameter counts as off.
    const bool keyTrackOn = keyTrack != nullptr && keyTrack->load() >= 0.5f;
    // The new zone's keys come from the selected zone, which may be null when no zone is selected.
    const auto keys = ulka::keysForAddedZone (ulka::zoneAt (processor.sampleMap.zones, selectedZone), keyTrackOn);

    const int index = processor.addZoneFromFile (path.toStdString(), keys.lo, keys.hi, keys.root);
    // A negative index means the file was not added, and the selection stays as it was.
    if (index >= 0)
    {
        selectedZone = index;
        statusText = {};
        ulka::switchParameterOn (processor.parameters, "sampleOn");
    }
    else
    {
        statusText = ulka::couldNotReadText (path.toStdString());
    }
    waveDisplay.wavePeaksWidth = 0;
    refreshScreen();
}

void UlkaEditor::replaceZoneSample (const juce::String& path)
{
    // The selection is kept whether or not the replacement succeeds.
    if (processor.replaceZoneSample (selectedZone, path.toStdString()))
        statusText = {};
    else
        statusText = ulka::couldNotReadText (path.toStdString());
    waveDisplay.wavePeaksWidth = 0;
    refreshScreen();
}

void UlkaEditor::removeZone()
{
    // Nothing to remove records no undo, so the last undoable edit stays.
    ulka::removeZoneWithUndo (processor, *undoRecord, selectedZone);
    // After a removal the selection is clamped to the new zone count.
    selectedZone = ulka::clampZoneIndex (selectedZone, (int)processor.sampleMap.zones.size());
    waveDisplay.wavePeaksWidth = 0;
    refreshScreen();
}

void UlkaEditor::sliceSample()
{
    const auto& zones = processor.sampleMap.zones;
    // The first zone's file is sliced, or the shown path when there are no zones; an empty path
    // stops here with a status.
    const std::string path = zones.empty() ? waveDisplay.shownPath : zones.front().file;
    if (path.empty())
    {
        statusText = "load a sample first";
        refreshScreen();
        return;
    }

    // Slicing uses the member sliceCount and sliceBaseNote, and it returns the number of slices
    // made.
    const int slices = processor.sliceSample (path, sliceCount, sliceBaseNote);
    statusText = ulka::sliceResultText (slices, sliceBaseNote);
    // A file that does not decode leaves the zones, and so the selection, as they were.
    if (slices > 0)
        selectedZone = 0;
    waveDisplay.wavePeaksWidth = 0;
    refreshScreen();
}

void UlkaEditor::cleanSampleVoice()
{
    // The other sources are switched off first, and then each listed setting is written in its own
    // gesture.
    allSourcesOff();
    for (const auto& setting : ulka::kCleanSampleVoice)
        ulka::writeParameterWithGesture (processor.parameters, setting.id, setting.value);
    statusText = "clean sample voice";
    refreshScreen();
}

void UlkaEditor::allSourcesOff()
{
    // Every listed source is set to 0 through a gesture, so the host records each change.
    for (const char* id : ulka::kOtherSoundSources)
        ulka::writeParameterWithGesture (processor.parameters, id, 0.0f);
    refreshScreen();
}

void UlkaEditor::editSelectedZone (const std::function<void (ulka::SampleZone&)>& fn)
{
    auto* zone = ulka::zoneAt (processor.sampleMap.zones, selectedZone);
    // Nothing runs without a selected zone or a callable fn.
    if (zone == nullptr || !fn)
        return;
    fn (*zone);
    // syncSampleEngine runs after each edit and before the screen refreshes.
    processor.syncSampleEngine();
    refreshScreen();
}
