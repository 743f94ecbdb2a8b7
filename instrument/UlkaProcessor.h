#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include "core/BlockEvent.h"
#include "core/ParameterTable.h"
#include "core/Sequencer.h"
#include "core/SequencerRecords.h"
#include "core/UiNote.h"
#include "engine/fx/Chorus.h"
#include "engine/fx/MasterEq.h"
#include "engine/sampler/SampleEngine.h"
#include "engine/sampler/SampleMap.h"
#include "engine/fx/SpaceProcessor.h"
#include "engine/voice/VoicePool.h"
#include "library/MidiLearnMap.h"
#include "instrument/MessageThreadHold.h"
#include "instrument/PresetManager.h"

// The instrument: the processor a host or the standalone shell creates. It
// owns the parameters, the sequencer data, the voices, the sampler and the
// master effects, and it is the one object through which the editor and the
// preset code change the instrument.
//
// The hold comes first among the bases so that it is the last part destroyed:
// a host may create and delete the processor on a thread of its own while the
// message thread runs the timers of the processor, of its preset manager and
// of its value tree state, and the hold parks the message thread from the
// start of construction to the end of the constructor, and from the start of
// the destructor until every member is gone.
class UlkaProcessor : private ulka::MessageThreadHold,
                      public juce::AudioProcessor,
                      public juce::AudioProcessorValueTreeState::Listener,
                      private juce::Timer
{
public:
    static constexpr int kNumVoices = 16;
    static constexpr int kMaxHeldKeys = 16;
    static constexpr int kNumFxModValues = 11;

    UlkaProcessor();
    ~UlkaProcessor() override;

    //==============================================================================
    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    // The window comes from the factory set below (the plug-in's entry point
    // sets it), so this library does not depend on the editor's. Without one,
    // createEditor returns nullptr.
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;

    // Makes the window for createEditor; set once, before a host asks for it.
    using EditorFactory = std::function<juce::AudioProcessorEditor* (UlkaProcessor&)>;
    void setEditorFactory (EditorFactory factory);

    //==============================================================================
    // Block processing (audio thread).
    void syncLiveParameters() noexcept;
    void updateTransportSettings() noexcept;
    int getOversamplingFactor() const noexcept;

    // Step trigger and master-effect locks (audio thread).
    void triggerStep (const ulka::SequencerEvent& event, double bpm) noexcept;
    void updateSoundingVoicesFromStep (int track, int step, int sampleOffset, double bpm) noexcept;
    void applyFxLocks (int track, const ulka::Step& step) noexcept;
    void clearFxLocks() noexcept;
    void buildTrackSound (int track, float* out) noexcept;

    //==============================================================================
    // Track sounds and the pattern bank (message thread unless noted).
    void captureTrackSound();
    // All eight track sounds take the current parameter values.
    void initTrackSoundsFromParameters();
    // Writes the edited track's sound into the parameters (after a pattern switch).
    void pushTrackSoundToParameters();
    void selectTrack (int track);
    void copyTrackSound (int fromTrack, int toTrack);
    // A copy of one track's sound (clamped 0..7); the edited track's live values
    // are captured into it first.
    ulka::TrackSound readTrackSound (int track);
    // Replaces one track's whole sound (clamped 0..7). For the edited track the
    // sound also goes to the parameters: the track stops being the edited one
    // before its row changes, so the per-block capture cannot put the old
    // values back, and is selected again afterwards. A held step's saved values
    // take the new sound too, so ending the hold keeps it.
    void writeTrackSound (int track, const ulka::TrackSound& sound);
    void storeCurrentPattern();
    // Message or audio thread; returns the pattern that was queued.
    int switchToPattern (int slot);
    void selectPattern (int slot);
    void clearAllPatterns();
    bool hasPattern (int slot) const;

    //==============================================================================
    // Parameter-lock editing (message thread).
    int getCurrentTrack() const noexcept;
    void beginStepLockEdit (int step);
    void endStepLockEdit();
    void getStepLockMask (int step, bool* out);
    void removeStepLock (int step, int parameterIndex);

    //==============================================================================
    // Editor notes and note recording.
    static constexpr int kUiNoteQueueCapacity = 512;
    void queueNoteOn (int note, float velocity);
    void queueNoteOff (int note);
    void recordNoteIntoStep (int note, float velocity) noexcept;

    // One tick of the processor's 20 ms timer, run at once (tests drive the
    // timer's work without a message loop).
    void runTimerTick() { timerCallback(); }

    //==============================================================================
    // Sampler zones (message thread). Paths are full file paths in UTF-8. Each
    // operation decodes the file first and changes nothing when it does not
    // decode; each change ends by handing the zone list to the sample engine.
    void syncSampleEngine();
    void removeZone (int index);
    bool replaceZoneSample (int index, const std::string& path);
    // Returns the new zone's index (0: it goes to the front), or -1.
    int addZoneFromFile (const std::string& path, int lowKey, int highKey, int rootKey);
    bool replaceZonesWithSample (const std::string& path);
    // slices 0 or less: at detected onsets. Returns the number of slices, 0 on failure.
    int sliceSample (const std::string& path, int slices, int baseKey);

    // The current value of a parameter in its own units.
    float getParameterValue (int index) const noexcept { return rawValues[(size_t) index]->load(); }

    //==============================================================================
    juce::AudioProcessorValueTreeState parameters;

    std::atomic<float> peakDb { -60.0f };
    std::atomic<float> peakLeft { 0.0f }, peakRight { 0.0f };
    std::atomic<float> rmsLeft { 0.0f }, rmsRight { 0.0f };
    std::atomic<int> activeVoiceCount { 0 };
    std::atomic<int> selectedTrackStep { -1 };
    std::array<std::atomic<int>, ulka::kNumTracks> currentStep;
    std::atomic<int> lastPlayedNote { 60 };

    juce::SpinLock uiNoteLock;
    std::vector<ulka::UiNote> uiNoteQueue;

    std::atomic<bool> hostPlaying { false };
    std::atomic<double> hostBpm { 120.0 };
    std::atomic<bool> internalPlay { false };
    std::atomic<int> recordMode { 0 }; // 0 off, 1 live record, 2 step entry
    std::atomic<int> stepEntryPosition { 0 };

    juce::SpinLock tracksLock;
    ulka::Pattern workingPattern;
    ulka::TrackSound trackSoundValues[ulka::kNumTracks];
    juce::SpinLock soundsLock;
    std::array<std::unique_ptr<ulka::PatternSlot>, ulka::kNumPatternSlots> patternBank;
    std::atomic<int> currentPattern { 0 };
    std::atomic<int> queuedPattern { -1 };

    ulka::SampleMap sampleMap;
    ulka::VoicePool voicePool;
    ulka::Sequencer sequencer;
    ulka::SampleEngine sampleEngine;
    juce::AudioFormatManager formatManager;
    ulka::Chorus chorus;
    ulka::MasterEq masterEq;
    ulka::SpaceProcessor space;
    ulka::TransportSettings transport;

    float fxLockValues[ulka::kNumParameters] = {};
    bool fxLockActive[ulka::kNumParameters] = {};
    int fxLockOwner[ulka::kNumParameters] = {};
    float fxModValues[kNumFxModValues] = {};
    int spaceTailSamples = 0;
    double sampleRate = 48000.0;

    std::array<std::atomic<float>*, ulka::kNumParameters> rawValues {};
    float liveValues[ulka::kNumParameters] = {};
    std::array<std::atomic<float>, ulka::kNumParameters> lockEditBackup;
    float voiceSounds[kNumVoices][ulka::kNumParameters] = {};
    std::atomic<int> editedTrack { 0 };
    std::atomic<bool> soundPushPending { false };
    juce::ValueTree restoredPatterns;
    std::atomic<int> heldStep { -1 };
    std::atomic<bool> lockEditActive { false };
    std::atomic<bool> suppressLockRecording { false };
    std::array<std::atomic<int>, kMaxHeldKeys> heldKeys;
    std::atomic<int> heldKeyCount { 0 };
    juce::AudioBuffer<float> scratchBuffer;

    // What the message thread reads of the block's transport settings.
    std::atomic<int> transportTrack { 0 };
    std::atomic<int> transportTranspose { 0 };

    // Bumped under the sounds lock when a message-thread operation starts and
    // ends changing the track sounds or the parameters that feed them; the
    // per-block capture writes only when no such operation overlapped it.
    std::atomic<std::uint32_t> soundGeneration { 0 };
    std::atomic<int> soundEditsInProgress { 0 };

    // The block's event lists, kept here so the audio thread never allocates.
    static constexpr int kMaxBlockEvents = 512;
    ulka::SequencerEvent sequencerEvents[ulka::Sequencer::kMaxEvents];
    ulka::SequencerEvent splitEvents[ulka::Sequencer::kMaxEvents];
    ulka::BlockEvent blockEvents[kMaxBlockEvents];

    // Set while a block that switched patterns inside it is dispatched: its
    // triggers before that sample belong to the outgoing pattern's slot.
    int blockSwitchSample = -1;
    int blockOutgoingPattern = -1;

    std::unique_ptr<ulka::PresetManager> presetManager;
    ulka::MidiLearnMap midiLearnMap;

    // Brackets a message-thread change of the track sounds (or of the parameters
    // that feed them): the audio thread's per-block capture skips meanwhile.
    void beginSoundEdit();
    void endSoundEdit();

private:
    EditorFactory editorFactory;

    void timerCallback() override;

    // Message-thread helpers.
    void setParameterWithNotification (int index, float value);
    // Writes one track's sound into the per-track parameters (not recorded as locks).
    void applyTrackSoundToParameters (int track);
    // Under both locks: the working pattern and sounds go to the current slot,
    // the given slot's come in. False when the switch is not possible.
    bool swapInPatternLocked (int slot) noexcept;

    // Audio thread: the sound capture of syncLiveParameters.
    void captureLiveValuesIntoEditedTrack (std::uint32_t generation, int track) noexcept;
    // Audio thread: the queued pattern switch, claiming the queue.
    // Returns the slot that was switched away from, or -1.
    int switchToQueuedPattern() noexcept;
    // Copies the step a trigger at that sample refers to; false when there is none.
    bool copyTriggeredStep (int track, int step, int sampleOffset, ulka::Step& out) noexcept;
    int findQueuedSwitchSample (const ulka::PlayHeadState& playHead, int numSamples) const noexcept;
    void handleMidi (const juce::MidiBuffer& midi, int numSamples, int& eventCount) noexcept;
    void drainUiNotes (int& eventCount) noexcept;
    void dispatchEvent (const ulka::BlockEvent& event, double bpm) noexcept;
    void finishBlock (juce::AudioBuffer<float>& buffer, int numSamples) noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UlkaProcessor)
};
