// Loading samples onto the sampler from the window.

#include "editor/UlkaEditor.h"

#include "core/ParameterIndex.h"
#include "core/UlkaProcessor.h"
#include "engine/SampleFileName.h"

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
        rememberedSubPages[1] = 1;
        selectPage (1);
    }
    else
    {
        // A file that does not decode changes nothing but the status line.
        statusText = "could not read " + juce::String (ulka::sampleFileName (path.toStdString()));
    }
    shownSamplePeaks.clear();
    refreshScreen();
}
