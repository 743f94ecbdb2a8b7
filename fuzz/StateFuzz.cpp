// Feeds arbitrary bytes to the host state restore: it must never crash, hang
// or leave the processor unable to save and play, and whatever it takes in
// must leave records that every later reader can use safely.

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "instrument/UlkaProcessor.h"
#include "library/PatternBankPacking.h"

namespace
{
// The index into kParameterIds that setPlain uses to switch the sequencer on before playback and
// off again after it.
constexpr int kSeqOn = 177;

// Sets the parameter at an index of kParameterIds from its plain value, through the same
// host-notifying call that an automation change would use.
void setPlain (UlkaProcessor& p, int index, float value)
{
    auto* parameter = p.parameters.getParameter (ulka::kParameterIds[index]);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

juce::MemoryBlock save (UlkaProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

// Wraps hand-written markup in a ULKA1600 root and encodes it in the host-state binary form, so
// legacy elements can be seeded directly.
juce::MemoryBlock stateText (const juce::String& inner)
{
    auto xml = juce::parseXML ("<ULKA1600>" + inner + "</ULKA1600>");
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (*xml, block);
    return block;
}

// Seeds: a state with zones and several slots, and the blocks older versions wrote.
void writeSeeds (UlkaProcessor& p)
{
    // The default state of the shared processor, saved before any input has been restored into it.
    ulka::fuzz::writeSeed ("fresh-state", save (p));

    UlkaProcessor rich;
    ulka::SampleZone zone;
    zone.file = "/nowhere/kick.wav";
    zone.name = "kick";
    zone.loopEnd = 100;
    // Two zones and two slice markers give the restore non-empty sample-map lists to read back.
    rich.sampleMap.zones = {zone, zone};
    rich.sampleMap.sliceMarkers = {0, 4410};
    // Fills two separated bank slots and leaves the slots between them empty, so the saved bank
    // has gaps. Each slot holds one triggered step with two locks.
    for (const int index : {5, 127})
    {
        auto slot = ulka::createPatternSlot();
        slot->pattern.tracks[1].steps[0].noteTrig = 1;
        slot->pattern.tracks[1].steps[0].setLock (54, 300.0f);
        slot->pattern.tracks[1].steps[0].setLock (150, 0.5f);
        // Both the tracks and the sounds lock are held while the slot is moved into the bank.
        const juce::SpinLock::ScopedLockType tracks (rich.tracksLock);
        const juce::SpinLock::ScopedLockType sounds (rich.soundsLock);
        rich.patternBank[(size_t)index] = std::move (slot);
    }
    {
        const juce::SpinLock::ScopedLockType tracks (rich.tracksLock);
        rich.workingPattern.tracks[0].steps[0].noteTrig = 1;
        rich.workingPattern.tracks[0].steps[0].setLock (3, 0.5f);
    }
    ulka::fuzz::writeSeed ("rich-state", save (rich));

    // Builds a raw seq block by hand: two leading ints, then for each of 8 tracks 64 Step304
    // records followed by three ints.
    juce::MemoryBlock seq;
    {
        juce::MemoryOutputStream out (seq, false);
        out.writeInt (2);
        out.writeInt (155744);
        for (int t = 0; t < 8; ++t)
        {
            for (int s = 0; s < 64; ++s)
            {
                // Each raw step starts zeroed and then gets a length of 1 and one lock of
                // parameter 54, so the legacy lock decoding has data to read.
                ulka::Step304 step{};
                step.head[0] = 1;
                step.head[2] = 60;
                step.head[6] = 100;
                step.length = 1.0f;
                step.lockCount = 1;
                step.lockParam[0] = 54;
                step.lockValue[0] = 500.0f;
                out.write (&step, sizeof (step));
            }
            out.writeInt (16);
            out.writeInt (1);
            out.writeInt (1);
        }
    }
    // A kit block of three leading ints followed by 32 floats of 0.5.
    juce::MemoryBlock kit;
    {
        juce::MemoryOutputStream out (kit, false);
        out.writeInt (1);
        out.writeInt (8);
        out.writeInt (4);
        for (int i = 0; i < 32; ++i)
            out.writeFloat (0.5f);
    }
    ulka::fuzz::writeSeed ("older-blocks", stateText ("<PARAM id=\"seqLength\" value=\"1\"/><seq base64:data=\"" +
                                                      seq.toBase64Encoding() + "\"/><kit base64:data=\"" +
                                                      kit.toBase64Encoding() + "\"/>"));
}

// Creates the processor once per fuzzing process, prepared at 48 kHz with 256-sample blocks, and
// writes the seeds on first use. Every input restores into this same instance, so each input
// starts from whatever the previous one left.
UlkaProcessor& processor()
{
    static UlkaProcessor* p = []
    {
        auto* made = new UlkaProcessor();
        made->prepareToPlay (48000.0, 256);
        writeSeeds (*made);
        return made;
    }();
    return *p;
}

// A step passes when lockCount is in 0..kMaxLocks, its length is finite, and each used lock names
// a parameter index in range with a finite value. Lock slots past lockCount are not inspected.
bool stepIsSafe (const ulka::Step& step)
{
    if (step.lockCount < 0 || step.lockCount > ulka::kMaxLocks || !std::isfinite (step.length))
        return false;
    for (int i = 0; i < step.lockCount; ++i)
        if (step.lockParam[i] < 0 || step.lockParam[i] >= ulka::kNumParameters || !std::isfinite (step.lockValue[i]))
            return false;
    return true;
}

bool patternIsSafe (const ulka::Pattern& pattern)
{
    for (const auto& track : pattern.tracks)
        for (const auto& step : track.steps)
            if (!stepIsSafe (step))
                return false;
    return true;
}

bool soundIsSafe (const ulka::TrackSound& sound)
{
    for (const float value : sound.values)
        if (!std::isfinite (value))
            return false;
    return true;
}

// What a restore leaves behind is something every reader can use.
void checkRecords (UlkaProcessor& p)
{
    // __builtin_trap aborts the process, which the fuzzer reports as a crash and saves together
    // with the input.
    if (!patternIsSafe (p.workingPattern))
        __builtin_trap();
    for (const auto& sound : p.trackSoundValues)
        if (!soundIsSafe (sound))
            __builtin_trap();
    // After the restore, currentPattern must be in range and point at an occupied bank slot.
    const int current = p.currentPattern.load();
    if (current < 0 || current >= ulka::kNumPatternSlots || p.patternBank[(size_t)current] == nullptr)
        __builtin_trap();
    for (const auto& slot : p.patternBank)
    {
        if (slot == nullptr)
            continue;
        if (!patternIsSafe (slot->pattern))
            __builtin_trap();
        for (const auto& sound : slot->sounds)
            if (!soundIsSafe (sound))
                __builtin_trap();
    }
    // Every parameter value must also be finite after the restore.
    for (int i = 0; i < ulka::kNumParameters; ++i)
        if (!std::isfinite (p.getParameterValue (i)))
            __builtin_trap();
}
} // namespace

// Each input is restored, checked and saved again, then played as four 256-sample blocks with the
// internal transport running and the sequencer on. One more block follows with both switched off.
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    auto& p = processor();
    p.setStateInformation (data, (int)size);
    checkRecords (p);

    juce::MemoryBlock saved;
    // Saving right after the restore shows whether the restored state can be written out again.
    p.getStateInformation (saved);

    // Play what came in: the restored steps trigger with their locks.
    setPlain (p, kSeqOn, 1.0f);
    p.internalPlay.store (true);
    juce::AudioBuffer<float> audio (2, 256);
    juce::MidiBuffer midi;
    for (int block = 0; block < 4; ++block)
        p.processBlock (audio, midi);
    p.internalPlay.store (false);
    setPlain (p, kSeqOn, 0.0f);
    // This block runs with the sequencer just stopped, the point where processBlock clears the
    // effect locks.
    p.processBlock (audio, midi);
    return 0;
}
