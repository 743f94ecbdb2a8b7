// The screen's graphics on the sampler and oscillator-zone pages.

#include "editor/window/UlkaEditor.h"

#include "instrument/UlkaProcessor.h"
#include "editor/sampler/OscillatorKeyRanges.h"
#include "editor/sampler/SampleMessages.h"
#include "editor/sampler/SampleScreenPainter.h"

#include <cstring>

void UlkaEditor::paintSampleScreen (juce::Graphics& g, juce::Rectangle<int> area)
{
    // prepareSampleScreen gathers the sample map, engine, selection and status into a view sized
    // to the area's width, and drawSampleScreen paints only from that view.
    const auto view = ulka::prepareSampleScreen (waveDisplay, processor.sampleMap, selectedZone, processor.sampleEngine,
                                                 area.getWidth(), statusText, fileDragHover, ulka::samplesFolder());
    ulka::drawSampleScreen (g, area, view);
}

void UlkaEditor::paintOscillatorScreen (juce::Graphics& g, juce::Rectangle<int> area)
{
    // "ZONE 1 - 2" shows oscillators 1 and 2 strong, "ZONE 3 - 4" the other two.
    const bool firstPair = std::strcmp (currentSubPageSpec().title, "ZONE 1 - 2") == 0;
    // Only an exact match of the sub-page title picks the first pair; any other title draws
    // oscillators 3 and 4 strong.
    ulka::drawOscillatorKeyRanges (g, area, ulka::readOscillatorKeyRanges (processor.parameters), firstPair);
}
