#pragma once

// A real processor with its window, never put on the desktop. HOME is a
// temporary folder (the test runner checks), so the preset folder and the
// MIDI map are the test's own.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ParameterIndex.h"
#include "instrument/UlkaProcessor.h"
#include "editor/window/UlkaEditor.h"

namespace ulka::test
{
struct EditorFixture : ::testing::Test
{
    juce::ScopedJuceInitialiser_GUI gui;
    UlkaProcessor processor;
    std::unique_ptr<UlkaEditor> editor = std::make_unique<UlkaEditor> (processor);

    ulka::Track& track (int t) { return processor.workingPattern.tracks[t]; }
    ulka::Step& step (int t, int s) { return processor.workingPattern.tracks[t].steps[s]; }

    std::vector<ulka::SampleZone>& zones() { return processor.sampleMap.zones; }

    // A zone over keys lo to hi with its root, on a file.
    static ulka::SampleZone zone (int lo, int hi, int root, const std::string& file = "/nowhere/z.wav")
    {
        ulka::SampleZone z;
        z.file = file;
        z.name = "z";
        z.loNote = lo;
        z.hiNote = hi;
        z.root = root;
        return z;
    }

    void setParameter (const char* id, float value)
    {
        auto* parameter = processor.parameters.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }
};
} // namespace ulka::test
