// The bank of 128 pattern slots: storing the working pattern, selecting,
// queueing and switching patterns, emptying the bank. Slots are installed and
// removed only under both locks, so the audio thread's switch never reads a
// slot that is being replaced or freed.

#include "instrument/UlkaProcessor.h"

bool UlkaProcessor::hasPattern (int slot) const
{
    if (slot < 0 || slot >= ulka::kNumPatternSlots)
        return false;
    return slot == currentPattern.load() || patternBank[(size_t) slot] != nullptr;
}

void UlkaProcessor::storeCurrentPattern()
{
    if (const int n = currentPattern.load(); n >= 0 && n < ulka::kNumPatternSlots && patternBank[(size_t) n] == nullptr)
    {
        auto fresh = ulka::createPatternSlot();
        const juce::SpinLock::ScopedLockType tracks (tracksLock);
        const juce::SpinLock::ScopedLockType sounds (soundsLock);
        if (patternBank[(size_t) n] == nullptr)
            patternBank[(size_t) n] = std::move (fresh);
    }

    captureTrackSound();

    const juce::SpinLock::ScopedLockType tracks (tracksLock);
    const juce::SpinLock::ScopedLockType sounds (soundsLock);
    const int n = currentPattern.load(); // read again: a queued switch may have run meanwhile
    if (n < 0 || n >= ulka::kNumPatternSlots || patternBank[(size_t) n] == nullptr)
        return;
    auto& slot = *patternBank[(size_t) n];
    slot.pattern = workingPattern;
    for (int t = 0; t < ulka::kNumTracks; ++t)
        slot.sounds[t] = trackSoundValues[t];
}

bool UlkaProcessor::swapInPatternLocked (int slot) noexcept
{
    const int cur = currentPattern.load();
    if (slot < 0 || slot >= ulka::kNumPatternSlots || slot == cur || cur < 0 || cur >= ulka::kNumPatternSlots)
        return false;
    auto* incoming = patternBank[(size_t) slot].get();
    auto* outgoing = patternBank[(size_t) cur].get();
    if (incoming == nullptr || outgoing == nullptr)
        return false;

    outgoing->pattern = workingPattern;
    for (int t = 0; t < ulka::kNumTracks; ++t)
        outgoing->sounds[t] = trackSoundValues[t];
    workingPattern = incoming->pattern;
    for (int t = 0; t < ulka::kNumTracks; ++t)
        trackSoundValues[t] = incoming->sounds[t];

    currentPattern.store (slot);
    soundPushPending.store (true);
    soundGeneration.fetch_add (1);
    return true;
}

int UlkaProcessor::switchToPattern (int slot)
{
    const juce::SpinLock::ScopedLockType tracks (tracksLock);
    const juce::SpinLock::ScopedLockType sounds (soundsLock);
    swapInPatternLocked (slot);
    return queuedPattern.exchange (-1);
}

int UlkaProcessor::switchToQueuedPattern() noexcept
{
    const juce::SpinLock::ScopedLockType tracks (tracksLock);
    const juce::SpinLock::ScopedLockType sounds (soundsLock);
    // Claimed under the locks: a switch made meanwhile on the message thread
    // already emptied the queue, and then nothing happens here.
    const int outgoing = currentPattern.load();
    if (const int slot = queuedPattern.exchange (-1); slot >= 0 && swapInPatternLocked (slot))
        return outgoing;
    return -1;
}

void UlkaProcessor::selectPattern (int slot)
{
    if (slot < 0 || slot >= ulka::kNumPatternSlots)
        return;
    if (slot == currentPattern.load())
    {
        queuedPattern.store (-1);
        return;
    }

    if (patternBank[(size_t) slot] == nullptr)
    {
        auto fresh = ulka::createPatternSlot();
        captureTrackSound();
        {
            const juce::SpinLock::ScopedLockType sounds (soundsLock);
            for (int t = 0; t < ulka::kNumTracks; ++t)
                fresh->sounds[t] = trackSoundValues[t];
        }
        const juce::SpinLock::ScopedLockType tracks (tracksLock);
        const juce::SpinLock::ScopedLockType sounds (soundsLock);
        patternBank[(size_t) slot] = std::move (fresh);
    }

    storeCurrentPattern();
    queuedPattern.store (slot);

    if (! sequencer.isRunning())
    {
        switchToPattern (slot);
        pushTrackSoundToParameters();
    }
}

void UlkaProcessor::clearAllPatterns()
{
    auto fresh = ulka::createPatternSlot();
    std::array<std::unique_ptr<ulka::PatternSlot>, ulka::kNumPatternSlots> removed;
    {
        const juce::SpinLock::ScopedLockType tracks (tracksLock);
        const juce::SpinLock::ScopedLockType sounds (soundsLock);
        for (size_t i = 0; i < removed.size(); ++i)
            removed[i] = std::move (patternBank[i]);
        patternBank[0] = std::move (fresh);
        currentPattern.store (0);
        queuedPattern.store (-1);
    }
    for (auto& slot : removed)
        slot.reset(); // freed outside the locks, where the audio thread cannot be reading them

    storeCurrentPattern();
}
