// Notes from the editor (queued for the audio thread) and the recording of
// played notes into steps: live into the playing step, or step by step at the
// entry position.

#include "instrument/UlkaProcessor.h"

#include <algorithm>
#include <cmath>

// Records first, then queues the note for the audio thread. A full queue drops the note, but the
// recording still happens; a non-finite velocity plays at 1.
void UlkaProcessor::queueNoteOn (int note, float velocity)
{
    recordNoteIntoStep (note, velocity);
    const float v = std::isfinite (velocity) ? juce::jlimit (0.01f, 1.0f, velocity) : 1.0f;
    const juce::SpinLock::ScopedLockType lock (uiNoteLock);
    if ((int) uiNoteQueue.size() < kUiNoteQueueCapacity)
        uiNoteQueue.push_back ({ juce::jlimit (0, 127, note), v });
}

// A velocity of -1 marks a note-off in the queue.
void UlkaProcessor::queueNoteOff (int note)
{
    const juce::SpinLock::ScopedLockType lock (uiNoteLock);
    if ((int) uiNoteQueue.size() < kUiNoteQueueCapacity)
        uiNoteQueue.push_back ({ juce::jlimit (0, 127, note), -1.0f });
}

// Mode 1 records live into the step under the playhead, and only while the sequencer runs. Mode 2
// writes at stepEntryPosition and then advances it.
void UlkaProcessor::recordNoteIntoStep (int note, float velocity) noexcept
{
    const int mode = recordMode.load();
    if (mode != 1 && mode != 2)
        return;
    if (mode == 1 && ! sequencer.isRunning())
        return;

    const juce::SpinLock::ScopedLockType lock (tracksLock);
    const int t = juce::jlimit (0, ulka::kNumTracks - 1, transportTrack.load());
    auto& track = workingPattern.tracks[t];
    const int length = track.clampedLength();

    // Keeps any step count inside 0..length-1, negatives included: with length 16, -1 gives 15 and
    // 17 gives 1.
    const auto wrap = [length] (long long k) { return static_cast<int> (((k % length) + length) % length); };
    int s = 0;
    if (mode == 1)
    {
        // Adding 0.5 rounds to the nearest step, so a note played just before a step lands on it:
        // position 4.6 gives step 5.
        const double position = sequencer.getPosition (t) + 0.5;
        s = wrap (std::isfinite (position) ? static_cast<long long> (std::floor (position)) : 0);
    }
    else
    {
        s = wrap (stepEntryPosition.load());
    }

    auto& step = track.steps[s];
    const auto key = static_cast<std::int8_t> (juce::jlimit (0, 127, note - transportTranspose.load()));
    if (step.noteTrig == 0)
    {
        step.noteTrig = 1;
        step.notes[0] = key;
        step.notes[1] = step.notes[2] = step.notes[3] = -1;
    }
    else
    {
        // A further note takes the first empty slot, and a repeated key finds its own slot and
        // changes nothing. With all four slots full, the note is dropped.
        for (auto& slot : step.notes)
        {
            if (slot < 0 || slot == key)
            {
                slot = key;
                break;
            }
        }
    }

    // A velocity of 0.5 gives 63, and 0 or below gives 1.
    const float scaled = std::isfinite (velocity) ? juce::jlimit (-1.0f, 200.0f, velocity * 127.0f) : 127.0f;
    step.velocity = static_cast<std::uint8_t> (juce::jlimit (1, 127, static_cast<int> (scaled)));

    if (mode == 2)
        stepEntryPosition.store ((s + 1) % length);
}
