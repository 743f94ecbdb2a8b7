// The sampler pages' actions: choosing and loading samples, zones and slices.

#include "editor/UlkaEditor.h"

#include "core/ParameterIndex.h"
#include "core/UlkaProcessor.h"
#include "engine/SampleFileName.h"

// Asks the user for a sample file and passes the chosen path to the given callback.
void UlkaEditor::chooseSampleFile (const juce::String&, std::function<void (const juce::String&)>) {}

// Hands the file at path to the processor to replace the zones. If that succeeds, it selects zone
// 0, clears the status line, turns sampleOn on if its normalised value is below 0.5, and opens
// page 1 on sub-page 1.
void UlkaEditor::loadSample (const juce::String& path)
{
    if (processor.replaceZonesWithSample (path.toStdString()))
    {
        selectedZone = 0;
        statusText = {};
        if (auto* sampleOn = processor.parameters.getParameter ("sampleOn");
            sampleOn != nullptr && sampleOn->getValue() < 0.5f)
        {
            sampleOn->setValueNotifyingHost (1.0f);
        }
        // This is written before selectPage so that page 1 opens on sub-page 1 instead of on the
        // sub-page it last remembered.
        rememberedSubPages[1] = 1;
        selectPage (1);
    }
    else
    {
        // A file that does not decode changes nothing but the status line.
        statusText = "could not read " + juce::String (ulka::sampleFileName (path.toStdString()));
    }
    // This runs whether or not the load succeeded, just before the screen refresh.
    waveDisplay.wavePeaksWidth = 0;
    refreshScreen();
}

void UlkaEditor::addSampleAsZone (const juce::String&) {}

void UlkaEditor::replaceZoneSample (const juce::String&) {}

void UlkaEditor::removeZone() {}

void UlkaEditor::sliceSample() {}

void UlkaEditor::cleanSampleVoice() {}

void UlkaEditor::allSourcesOff() {}

void UlkaEditor::editSelectedZone (const std::function<void (ulka::SampleZone&)>&) {}
