#pragma once

// Links between MIDI controllers and parameters: the two link tables, the
// learn target, the controller caught while learning, the queue that carries
// controller values from the audio thread to the message thread, and the
// file in which the links survive between runs (shared by every instance).

#include <array>
#include <atomic>

#include <juce_audio_processors/juce_audio_processors.h>

#include "core/ParameterTable.h"

namespace ulka
{
class MidiLearnMap
{
public:
    static constexpr int kNumControllers = 128;
    static constexpr int kQueueSize = 512; // one slot stays free: 511 usable

    struct PendingValue
    {
        int parameterIndex;
        float normalisedValue;
    };

    // Starts with no links and loads the map file at once.
    MidiLearnMap();
    // A map on another file (tests); also loads it.
    explicit MidiLearnMap (const juce::File& mapFile);

    // The map file in the user's application-data folder.
    static juce::File defaultFile();

    // Message thread: reads the file and adds its links (nothing when it is
    // missing, unreadable or foreign).
    void load();
    // Message thread: writes every link to the file; a failed write is silent.
    void save() const;

    // Audio thread: a controller message of any channel. Never blocks or allocates.
    void processController (int controller, int value) noexcept;

    // Message thread, from the processor's timer: completes a pending learn,
    // then applies the controller values queued since the last call.
    void handlePending (juce::AudioProcessorValueTreeState& parameters);

    // Message thread: -1 stops learning.
    void setLearnTarget (int parameterIndex) noexcept;
    int getLearnTarget() const noexcept { return learnParam.load(); }

    // Message thread: removes the parameter's link and rewrites the file.
    void unlinkParameter (int parameterIndex);

    // -1 when not linked (also for indices out of range).
    int getControllerForParameter (int parameterIndex) const noexcept;
    int getParameterForController (int controller) const noexcept;

    const juce::File& getFile() const noexcept { return file; }

private:
    void applyQueuedValues (juce::AudioProcessorValueTreeState& parameters, int start, int count);

    std::array<std::atomic<int>, kNumParameters> paramToCc;
    std::array<std::atomic<int>, kNumControllers> ccToParam;
    std::atomic<int> learnParam{-1};
    std::atomic<int> learnedCc{-1};
    juce::AbstractFifo fifo{kQueueSize};
    std::array<PendingValue, kQueueSize> pending{};
    juce::File file;

    JUCE_DECLARE_NON_COPYABLE (MidiLearnMap)
};
} // namespace ulka
