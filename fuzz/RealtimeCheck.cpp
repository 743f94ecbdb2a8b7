// Runs the processor's audio callback under RealtimeSanitizer: any allocation,
// lock wait or system call inside processBlock aborts with a report. It plays
// a sequence with locks and incoming MIDI, at several rates and block sizes,
// with the host playing and stopped.

#include <cstdio>
#include <cstdlib>

#include <juce_audio_processors/juce_audio_processors.h>

#include "instrument/UlkaProcessor.h"

namespace
{
// A play head whose four public fields the test loop changes between blocks, so processBlock sees
// tempo, position and start/stop changes without a host.
class ScriptedPlayHead : public juce::AudioPlayHead
{
public:
    // Builds a fresh PositionInfo from the public fields on each call, so every value the
    // processor asks for is present and matches the loop's last update.
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (playing);
        info.setBpm (bpm);
        info.setPpqPosition (ppq);
        info.setTimeInSamples (samples);
        return info;
    }

    bool playing = true;
    double bpm = 128.0;
    double ppq = 0.0;
    juce::int64 samples = 0;
};

// Sets a parameter from its plain value. An id the processor does not know returns null from
// getParameter and is skipped.
void setParameter (UlkaProcessor& p, const char* id, float plainValue)
{
    if (auto* param = p.parameters.getParameter (id))
        param->setValueNotifyingHost (param->convertTo0to1 (plainValue));
}

// Fills every track under the tracks lock, the lock processBlock takes to read the working
// pattern. Track t gets length 16 - t and a step every 1 + t % 3 positions: track 0 triggers all
// 16 steps, track 1 every second step and track 2 every third.
void fillPattern (UlkaProcessor& p)
{
    const juce::SpinLock::ScopedLockType lock (p.tracksLock);
    for (int t = 0; t < ulka::kNumTracks; ++t)
    {
        auto& track = p.workingPattern.tracks[t];
        track.length = 16 - t;
        track.scale = t % 3;
        for (int s = 0; s < 16; s += 1 + (t % 3))
        {
            auto& step = track.steps[s];
            step.noteTrig = 1;
            step.notes[0] = (std::int8_t) (48 + t * 3 + s);
            step.notes[1] = (std::int8_t) (55 + t);
            step.probability = (std::uint8_t) (s % 2 == 0 ? 100 : 60);
            step.condition = (std::uint8_t) (s % 4 == 1 ? 0x24 : 0);
            // Spreads micro-timing over -11..11; for example s = 3 gives 15 % 23 - 11 = 4.
            step.microTiming = (std::int8_t) ((s * 5) % 23 - 11);
            step.retrigRate = (std::uint8_t) (s % 5 == 0 ? 4 : 0);
            step.retrigCount = 4;
            step.length = 0.5f + 0.25f * (float) (s % 4);
            step.setLock (54, 300.0f + 100.0f * (float) s);  // filter cutoff
            step.setLock (150, 20.0f + (float) s);           // space decay
        }
    }
}

// Everything the audio thread runs for one block happens inside this call.
void renderBlock (UlkaProcessor& p, juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi) [[clang::nonblocking]]
{
    p.processBlock (audio, midi);
}

// All setup, including prepareToPlay, happens before the first renderBlock, so only the block path
// runs inside the nonblocking call. The play head is detached before it and the processor go out
// of scope.
void run (double sampleRate, int blockSize, bool sequencer)
{
    UlkaProcessor processor;
    ScriptedPlayHead playHead;
    processor.setPlayHead (&playHead);
    setParameter (processor, "seqOn", sequencer ? 1.0f : 0.0f);
    setParameter (processor, "spaceOn", 1.0f);
    setParameter (processor, "eqOn", 1.0f);
    setParameter (processor, "chorusMode", 2.0f);
    setParameter (processor, "delayMode", 2.0f);
    setParameter (processor, "osc3On", 1.0f);
    setParameter (processor, "subOn", 1.0f);
    setParameter (processor, "noiseOn", 1.0f);
    fillPattern (processor);
    processor.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> audio (2, blockSize);
    juce::MidiBuffer midi;
    // Reserves event storage before the loop, so the few events added per block should fit without
    // growing the buffer.
    midi.ensureSize (4096);
    // Four seconds of audio; at 48000 Hz with 512-sample blocks that is 375 blocks.
    const int blocks = (int) (sampleRate * 4.0 / blockSize);
    for (int b = 0; b < blocks; ++b)
    {
        midi.clear();
        if (b % 7 == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 40 + b % 40, (juce::uint8) 100), b % blockSize);
        // Releases the note started three blocks earlier. Block 3 releases note 40, which block 0
        // started.
        if (b % 7 == 3)
            midi.addEvent (juce::MidiMessage::noteOff (1, 40 + (b - 3) % 40), 0);
        if (b % 11 == 0)
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, b % 128), 0);
        if (b % 13 == 0)
            midi.addEvent (juce::MidiMessage::pitchWheel (1, (b * 97) % 16384), 0);
        // Stops the transport for every fourth run of 200 blocks (blocks 600..799, 1400..1599, and
        // so on), so both the playing and the stopped paths are checked.
        playHead.playing = (b / 200) % 4 != 3;
        renderBlock (processor, audio, midi);
        playHead.samples += blockSize;
        // Advances by the block's length in beats: 512 samples at 48000 Hz and 128 BPM is about
        // 0.0228 beats.
        playHead.ppq += blockSize / sampleRate * playHead.bpm / 60.0;
    }
    processor.setPlayHead (nullptr);
}
} // namespace

int main()
{
    juce::ScopedJuceInitialiser_GUI juce;
    struct Case
    {
        double rate;
        int block;
        bool sequencer;
    };
    // The 37-sample case is not a power of two. The 96 kHz case runs with the sequencer off, so
    // its MIDI notes become live voices.
    const Case cases[] = { { 48000.0, 512, true }, { 44100.0, 64, true }, { 96000.0, 1024, false }, { 48000.0, 37, true } };
    for (const auto& c : cases)
    {
        run (c.rate, c.block, c.sequencer);
        std::printf ("processBlock clean at %.0f Hz, %d samples, sequencer %s\n", c.rate, c.block,
                     c.sequencer ? "on" : "off");
    }
    return 0;
}
