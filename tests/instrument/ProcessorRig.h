/*
 * Drives a UlkaProcessor block by block for tests, with a play head whose fields the test sets
 * directly and a recorder that logs every start, legato, release and sound change the voice pool
 * reports. ProcessorRig ties these together: its constructor attaches the play head and recorder
 * before prepareToPlay. Each block() first moves the play head's beat position and the recorder's
 * block start to the rig's running sample count, then processes and clears the MIDI buffer, so
 * recorded times are absolute samples counted from the rig's start. The recorder is destroyed
 * before the processor, so the destructor detaches it first.
 */
#pragma once

// A processor driven block by block with a play head the test controls, and a
// record of every call that reached the voices, with its absolute sample.

#include <memory>
#include <vector>

#include <juce_audio_processors/juce_audio_processors.h>

#include "core/ParameterLookup.h"
#include "instrument/UlkaProcessor.h"

namespace ulka::test
{
class TestPlayHead : public juce::AudioPlayHead
{
public:
    // With present false it returns no position at all; bpm and ppq are filled only when their
    // flags are on, so a test can withhold either one.
    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! present)
            return {};
        PositionInfo info;
        info.setIsPlaying (playing);
        if (hasBpm)
            info.setBpm (bpm);
        if (hasPpq)
            info.setPpqPosition (ppq);
        return info;
    }

    bool present = true;
    bool playing = false;
    bool hasBpm = true;
    bool hasPpq = true;
    double bpm = 120.0;
    double ppq = 0.0;
};

struct VoiceCall
{
    enum Kind
    {
        start,
        legato,
        release,
        sound
    };
    Kind kind;
    long long time; // absolute sample
    int voice, note, source;
    float velocity;
};

class VoiceRecorder : public VoicePool::Listener
{
public:
    // The offset is within the current block; adding blockStart makes it absolute, so offset 20 in
    // a block starting at 1024 is recorded as 1044.
    void voiceStarted (int offset, int voice, int note, float velocity, int source, bool legato) override
    {
        calls.push_back ({ legato ? VoiceCall::legato : VoiceCall::start, blockStart + offset, voice, note, source,
                           velocity });
    }
    void voiceReleased (int offset, int voice, int note, int source) override
    {
        calls.push_back ({ VoiceCall::release, blockStart + offset, voice, note, source, 0.0f });
    }
    void voiceSoundChanged (int offset, int voice, const float*) override
    {
        // A sound change carries no note, so -1 fills that field, and it is logged with the
        // sequencer source.
        calls.push_back ({ VoiceCall::sound, blockStart + offset, voice, -1, VoicePool::sequencerSource, 0.0f });
    }

    // Returns the calls of one kind, in the order they arrived.
    std::vector<VoiceCall> of (VoiceCall::Kind kind) const
    {
        std::vector<VoiceCall> r;
        for (const auto& c : calls)
            if (c.kind == kind)
                r.push_back (c);
        return r;
    }

    long long blockStart = 0;
    std::vector<VoiceCall> calls;
};

// Unknown ids are ignored; the plain value is mapped through the parameter's own range to 0..1, so
// callers pass values in the parameter's units.
inline void setParameter (UlkaProcessor& p, const char* id, float plainValue)
{
    auto* param = p.parameters.getParameter (id);
    if (param != nullptr)
        param->setValueNotifyingHost (param->convertTo0to1 (plainValue));
}

inline float parameterValue (const UlkaProcessor& p, const char* id)
{
    return p.getParameterValue (findParameterIndex (id));
}

struct ProcessorRig
{
    std::unique_ptr<UlkaProcessor> processor = std::make_unique<UlkaProcessor>();
    TestPlayHead head;
    VoiceRecorder voices;
    // Resized to the block size in the constructor and again before each block.
    juce::AudioBuffer<float> buffer { 2, 4096 };
    juce::MidiBuffer midi;
    double rate = 48000.0;
    long long now = 0;

    explicit ProcessorRig (double sampleRate = 48000.0, int blockSize = 512)
        : rate (sampleRate)
    {
        processor->setPlayHead (&head);
        processor->voicePool.setListener (&voices);
        processor->prepareToPlay (rate, blockSize);
        buffer.setSize (2, blockSize);
    }

    ~ProcessorRig() { processor->voicePool.setListener (nullptr); }

    UlkaProcessor& p() { return *processor; }

    Step& step (int t, int s) { return processor->workingPattern.tracks[t].steps[s]; }

    // One block; the play head follows the absolute sample while playing.
    void block (int numSamples)
    {
        // Arguments after the size are keepExistingContent false, clearExtraSpace false and
        // avoidReallocating true.
        buffer.setSize (2, numSamples, false, false, true);
        // Beat position from the sample count, ppq = now / rate * bpm / 60: at 48 kHz and 120 bpm,
        // sample 24000 is beat 1.0.
        head.ppq = (double) now / rate * head.bpm / 60.0;
        voices.blockStart = now;
        processor->processBlock (buffer, midi);
        // MIDI is consumed by this block, so events must be added before the block they belong to.
        midi.clear();
        now += numSamples;
    }

    void run (long long samples, int blockSize)
    {
        while (samples > 0)
        {
            // The last block takes what is left: 1100 samples in blocks of 300 run as 300, 300,
            // 300 and 200.
            const int n = (int) std::min<long long> (samples, blockSize);
            block (n);
            samples -= n;
        }
    }

    void startSequencer()
    {
        // Both the seqOn parameter and the internalPlay flag are set.
        setParameter (*processor, "seqOn", 1.0f);
        processor->internalPlay.store (true);
    }
};
} // namespace ulka::test
