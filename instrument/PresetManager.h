#pragma once

// The instrument's library of sounds and presets: the embedded factory bank,
// the user's preset and sound files, the index of everything that can be
// loaded (with categories and search), saving, deleting, and loading with a
// morph of the parameters. Message thread only.

#include <functional>
#include <vector>

#include <juce_audio_processors/juce_audio_processors.h>

#include "core/ParameterTable.h"

class UlkaProcessor;

namespace ulka
{
// One loadable entry: a factory preset, a user preset or a user sound.
struct PresetEntry
{
    juce::String name;
    juce::String category;
    bool isFactory = false;
    int factoryIndex = -1;
    juce::File file;
    bool isSound = false;
};

class PresetManager : public juce::ChangeBroadcaster, public juce::Timer
{
public:
    // With the embedded factory bank and the user's preset folder.
    explicit PresetManager (UlkaProcessor& p);
    // With a given bank (JSON text) and preset folder.
    PresetManager (UlkaProcessor& p, const juce::String& factoryBankJson, const juce::File& presetFolder);
    ~PresetManager() override;

    // The user's preset folder: application data / "Brelvane" / "ULKA 1600" / "Presets".
    static juce::File getDefaultUserFolder();

    //==============================================================================
    // The index.
    void rescan();
    const std::vector<PresetEntry>& getEntries() const noexcept { return entries; }
    juce::StringArray getCategories() const;
    std::vector<int> getFilteredIndices (const juce::String& category, const juce::String& search) const;
    bool loadAdjacent (int step, const juce::String& category, const juce::String& search);
    juce::String getCurrentPresetName() const;
    int getCurrentIndex() const noexcept { return currentIndex; }
    const juce::File& getUserFolder() const noexcept { return userFolder; }
    const juce::var& getFactoryPresets() const noexcept { return factoryPresets; }
    juce::Result deletePreset (int index);

    // Normalised values of every ranged parameter, in the processor's list order.
    std::vector<float> getParameterValues() const;
    const std::vector<float>& getSavedValues() const noexcept { return savedValues; }
    // The parameters differ from the snapshot taken at the last load or save.
    bool isModified() const;

    //==============================================================================
    // Files.
    juce::Result savePreset (const juce::String& name, const juce::String& category);
    juce::Result saveSound (int track, const juce::String& name, const juce::String& category);
    // Fills 208 plain values with the per-track sound of any entry (defaults elsewhere).
    bool readSoundValues (int index, float* values) const;
    juce::Result loadSoundToTrack (int index, int track);

    //==============================================================================
    // Loading and the morph.
    bool loadPreset (int index);
    bool applyEntry (int index);
    void loadWithMorph (const std::function<void()>& apply);
    std::vector<juce::RangedAudioParameter*> getMorphFloatParameters() const;
    std::vector<juce::RangedAudioParameter*> getMorphSteppedParameters() const;
    // Stops a running morph where it stands (the host state restore calls it).
    void stopMorph();
    bool isMorphing() const { return isTimerRunning(); }
    void timerCallback() override;

    //==============================================================================
    // Factory presets.
    void applyFactoryPreset (int factoryIndex);
    void applyFactorySequence (const juce::var& seq);
    void applyFactoryKit (const juce::var& kit);

private:
    void loadFactoryBank (const juce::String& json);
    bool restoreUserPreset (const juce::File& file);

    UlkaProcessor* processor;
    juce::AudioProcessorValueTreeState* parameters;
    juce::var factoryPresets;
    std::vector<PresetEntry> entries;
    std::vector<float> savedValues;
    juce::File userFolder;
    juce::String currentName;
    int currentIndex = -1;

    std::vector<float> morphStart, morphTarget, morphSteppedStart, morphSteppedTarget;
    float morphProgress = 0.0f;
    float morphStep = 1.0f;
    bool steppedApplied = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetManager)
};
} // namespace ulka
