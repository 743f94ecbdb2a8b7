#pragma once

// A processor whose preset manager uses a fixture bank and a preset folder of
// its own, removed again after the test.

#include <memory>

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include "core/ParameterLookup.h"
#include "instrument/UlkaProcessor.h"
#include "instrument/PresetManager.h"

namespace ulka::test
{
class PresetRig : public ::testing::Test
{
protected:
    void makeManager (const juce::String& bankJson)
    {
        processor.presetManager.reset();
        processor.presetManager = std::make_unique<PresetManager> (processor, bankJson, folder);
    }

    void TearDown() override { folder.deleteRecursively(); }

    PresetManager& manager() { return *processor.presetManager; }

    juce::RangedAudioParameter& param (const char* id) { return *processor.parameters.getParameter (id); }

    float value (const char* id) { return processor.getParameterValue (findParameterIndex (id)); }

    void setValue (const char* id, float plain)
    {
        auto& p = param (id);
        p.setValueNotifyingHost (p.convertTo0to1 (plain));
    }

    // A file in the preset folder with the given text.
    juce::File writeFile (const juce::String& fileName, const juce::String& text)
    {
        auto file = folder.getChildFile (fileName);
        file.replaceWithText (text);
        return file;
    }

    // Index of the first entry with this name, or -1.
    int indexOf (const juce::String& name)
    {
        const auto& entries = manager().getEntries();
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].name == name)
                return (int)i;
        return -1;
    }

    juce::File folder =
        juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("ulka-presets-" + juce::Uuid().toString());
    UlkaProcessor processor;
};

// Counts the change messages a broadcaster delivers.
struct ChangeCounter : juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
    int count = 0;
};
} // namespace ulka::test
