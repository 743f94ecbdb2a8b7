#pragma once

// Small helpers for the host state tests: saving, restoring, editing the XML
// of a block, and a processor with something in every part of its state.

#include <cstring>
#include <memory>

#include <juce_audio_processors/juce_audio_processors.h>

#include "instrument/UlkaProcessor.h"

namespace ulka::test
{
inline juce::MemoryBlock save (UlkaProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

inline void restore (UlkaProcessor& p, const juce::MemoryBlock& block)
{
    p.setStateInformation (block.getData(), (int)block.getSize());
}

// The XML inside a block, read and written with the framework's own calls.
inline std::unique_ptr<juce::XmlElement> readBlockXml (const juce::MemoryBlock& block)
{
    return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int)block.getSize());
}

inline juce::MemoryBlock writeBlockXml (const juce::XmlElement& xml)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (xml, block);
    return block;
}

// A block framed as the framework frames it, around any text.
inline juce::MemoryBlock blockOfText (const juce::String& text)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    out.writeInt (0x21324356);
    const auto utf8 = text.toStdString();
    out.writeInt ((int)utf8.size() + 1);
    out.write (utf8.data(), utf8.size());
    out.writeByte (0);
    out.flush();
    return block;
}

inline void setPlain (UlkaProcessor& p, int index, float value)
{
    auto* parameter = p.parameters.getParameter (kParameterIds[index]);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

inline ulka::SampleZone makeZone (int seed)
{
    ulka::SampleZone z;
    z.file = "/samples/k\xc3\xa4se " + std::to_string (seed) + ".wav";
    z.name = "zone " + std::to_string (seed);
    z.loNote = 10 + seed;
    z.hiNote = 90 + seed;
    z.loVel = 5 + seed;
    z.hiVel = 120 - seed;
    z.root = 48 + seed;
    z.tune = -12.5f + (float)seed;
    z.gain = -6.0f - 0.5f * (float)seed;
    z.pan = 0.25f * (float)seed - 0.5f;
    z.loop = seed % 3;
    z.loopStart = 1000 + seed;
    z.loopEnd = 5000000000LL + seed;
    z.crossfade = 64 + seed;
    z.start = 12 + seed;
    z.end = seed % 2 == 0 ? -1 : 6000000000LL + seed;
    return z;
}

// Parameters, zones, slicing, the working pattern and three bank slots all
// differ from a fresh processor.
inline void fillEveryPart (UlkaProcessor& p)
{
    p.selectTrack (2);
    setPlain (p, 54, 1234.0f); // a filter cutoff
    setPlain (p, 1, 2.0f);     // a choice
    setPlain (p, 150, 0.3f);   // a master effect value

    p.sampleMap.zones = {makeZone (1), makeZone (2), makeZone (3)};
    p.sampleMap.sliceSourcePath = "/samples/loop \xc3\xa9t\xc3\xa9.wav";
    p.sampleMap.sliceMarkers = {0, 4410, 9000000000LL};
    p.sampleMap.sliceBaseNote = 48;

    {
        const juce::SpinLock::ScopedLockType tracks (p.tracksLock);
        auto& step = p.workingPattern.tracks[2].steps[5];
        step.noteTrig = 1;
        step.setLock (54, 900.0f);
        step.setLock (3, 0.25f);
        p.workingPattern.tracks[4].length = 37;
    }

    for (const int index : {3, 64, 127})
    {
        auto slot = ulka::createPatternSlot();
        slot->pattern.tracks[index % 8].steps[index].noteTrig = 1;
        slot->pattern.tracks[index % 8].steps[index].setLock (index, (float)index);
        slot->pattern.tracks[1].scale = 2;
        for (auto& sound : slot->sounds)
            sound.values[index] = 0.5f + (float)index;
        const juce::SpinLock::ScopedLockType tracks (p.tracksLock);
        const juce::SpinLock::ScopedLockType sounds (p.soundsLock);
        p.patternBank[(size_t)index] = std::move (slot);
    }
}
} // namespace ulka::test
