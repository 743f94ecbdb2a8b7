// processBlock must not allocate. Global operator new and delete are replaced
// here by counting versions; they count only on the thread that switched
// counting on, and only while it is on.

#include <atomic>
#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

#include "ProcessorRig.h"
#include "SampleFixtures.h"
#include "core/ParameterIndex.h"

namespace
{
// Only CountAllocations sets this, and only for the thread that creates it.
thread_local bool countingHere = false;
// Each CountAllocations resets this to zero and reads it back through count().
std::atomic<long> allocationsSeen { 0 };

// malloc may return null for zero bytes, so a zero-size request asks for one byte. A null result
// turns into std::bad_alloc, as a throwing operator new requires.
void* allocate (std::size_t size)
{
    if (countingHere)
        allocationsSeen.fetch_add (1);
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

// aligned_alloc needs a size that is a multiple of the alignment, so the size is rounded up. For
// example, 40 bytes at 32-byte alignment becomes 64. A zero size asks for one alignment unit.
void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    if (countingHere)
        allocationsSeen.fetch_add (1);
    const auto align = static_cast<std::size_t> (alignment);
    const std::size_t rounded = (size + align - 1) / align * align;
    if (void* p = std::aligned_alloc (align, rounded == 0 ? align : rounded))
        return p;
    throw std::bad_alloc();
}

// Scoped counter. Constructing it resets the shared count and switches counting on for this
// thread, and destroying it switches counting off. A nested one would reset the count and end
// counting when it is destroyed.
struct CountAllocations
{
    CountAllocations()
    {
        allocationsSeen.store (0);
        countingHere = true;
    }
    ~CountAllocations() { countingHere = false; }
    long count() const { return allocationsSeen.load(); }
};
} // namespace

// These replacements apply to the whole test binary. Every delete form calls free, which releases
// memory from both malloc and aligned_alloc.
void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return allocate (size);
    }
    catch (...)
    {
        return nullptr;
    }
}
// Forwards to the scalar nothrow form above, so a failure gives null instead of throwing.
void* operator new[] (std::size_t size, const std::nothrow_t& tag) noexcept { return operator new (size, tag); }
void* operator new (std::size_t size, std::align_val_t alignment) { return allocateAligned (size, alignment); }
void* operator new[] (std::size_t size, std::align_val_t alignment) { return allocateAligned (size, alignment); }
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }

using namespace ulka;
using namespace ulka::test;

namespace
{
// Writes a dense pattern into the working pattern under tracksLock. Every step has a lock trigger
// and three locks, and four steps in five trigger notes. Tracks differ in length and scale, and
// steps differ in probability, condition, micro-timing, retrig and slide.
void fillBusyPattern (UlkaProcessor& p)
{
    const juce::SpinLock::ScopedLockType lock (p.tracksLock);
    for (int t = 0; t < kNumTracks; ++t)
    {
        auto& track = p.workingPattern.tracks[t];
        track.length = 16 - t;
        track.scale = t % 3;
        for (int s = 0; s < 16; ++s)
        {
            auto& step = track.steps[s];
            step.noteTrig = (std::uint8_t) (s % 5 != 4);
            step.lockTrig = 1;
            step.notes[0] = (std::int8_t) (40 + t + s);
            step.notes[1] = (std::int8_t) (52 + t);
            step.probability = (std::uint8_t) (s % 3 == 0 ? 60 : 100);
            step.condition = (std::uint8_t) (s % 4 == 1 ? 0x23 : 0);
            step.microTiming = (std::int8_t) ((s % 7) * 3 - 9);
            step.retrigRate = (std::uint8_t) (s % 6 == 2 ? 5 : 0);
            step.retrigCount = 6;
            step.retrigVelocityStep = -3;
            step.slide = (std::uint8_t) (s % 8 == 3);
            step.length = 0.5f + (float) (s % 4);
            step.setLock (param::fACutoff, 300.0f + 100.0f * (float) s);
            step.setLock (param::eqDrive, 3.0f);
            step.setLock (param::spaceDecay, 2.0f);
        }
    }
}
} // namespace

TEST (BlockAllocation, ProcessBlockAllocatesNothing)
{
    // Block sizes run from a single sample up to 2048 and include sizes that are not powers of
    // two.
    const int blockSizes[] = { 1, 17, 64, 256, 512, 1000, 2048 };
    const double rates[] = { 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 };

    for (const double rate : rates)
    {
        for (const int blockSize : blockSizes)
        {
            ProcessorRig rig (rate, 2048);
            rig.p().voicePool.setListener (nullptr); // the recorder itself allocates
            // Patterns 0 and 1 are both filled, so the pattern switches queued below move between
            // two busy patterns.
            fillBusyPattern (rig.p());
            rig.p().selectPattern (1);
            fillBusyPattern (rig.p());
            rig.p().selectPattern (0);
            setParameter (rig.p(), "seqOn", 1.0f);
            setParameter (rig.p(), "spaceOn", 1.0f);
            rig.p().recordMode.store (1);
            rig.head.playing = true;
            rig.head.bpm = 174.0;

            juce::MidiBuffer midi;
            // Room is reserved up front, so adding this block's events does not grow the MIDI
            // buffer.
            midi.ensureSize (4096);
            juce::AudioBuffer<float> buffer (2, blockSize);
            long allocations = 0;
            for (int b = 0; b < 200; ++b)
            {
                midi.clear();
                midi.addEvent (juce::MidiMessage::noteOn (1, 40 + b % 30, (juce::uint8) 90), 0);
                midi.addEvent (juce::MidiMessage::noteOff (1, 40 + (b + 15) % 30), blockSize / 2);
                midi.addEvent (juce::MidiMessage::pitchWheel (1, 4000 + b), 0);
                midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, b % 128), 0);
                midi.addEvent (juce::MidiMessage::channelPressureChange (1, 60), 0);
                // Sends an all-notes-off on every 50th block.
                if (b % 50 == 49)
                    midi.addEvent (juce::MidiMessage::controllerEvent (1, 123, 0), 0);
                if (b % 40 == 10)
                    rig.p().selectPattern (b % 80 < 40 ? 1 : 0); // switches at the next wrap
                // Every tenth block also queues a note-on and a note-off through the processor's
                // own queue.
                if (b % 10 == 0)
                {
                    rig.p().queueNoteOn (70, 0.7f);
                    rig.p().queueNoteOff (70);
                }
                // Block 100 starts the internal transport and block 120 stops the host transport,
                // so both paths run while counting is on.
                if (b == 100)
                    rig.p().internalPlay.store (true);
                if (b == 120)
                    rig.head.playing = false;

                // The host position in beats is samples / rate × bpm / 60. For example, 48000
                // samples at 48000 Hz and 174 bpm gives 2.9 beats.
                rig.head.ppq = (double) rig.now / rate * rig.head.bpm / 60.0;
                {
                    // Only the processBlock call runs with counting on.
                    const CountAllocations counter;
                    rig.p().processBlock (buffer, midi);
                    allocations += counter.count();
                }
                rig.now += blockSize;
            }
            EXPECT_EQ (allocations, 0) << "rate " << rate << ", block " << blockSize;
        }
    }
}

TEST (BlockAllocation, VoicesThatFindASampleZoneAllocateNothing)
{
    ulka::test::TempFolder temp;
    // A long name: the zone copy a voice takes must still fit its reserved room.
    const std::string name = std::string (200, 'k') + ".wav";
    ASSERT_TRUE (ulka::test::writeWav (temp.file (name.c_str()), { ulka::test::sineWave (44100, 220.0, 44100.0, 0.5f) }));
    ProcessorRig rig;
    rig.p().voicePool.setListener (nullptr);
    // A zone for keys 0 to 127 with root 60. The call must return 0.
    ASSERT_EQ (rig.p().addZoneFromFile (temp.path (name.c_str()), 0, 127, 60), 0);
    setParameter (rig.p(), "sampleOn", 1.0f);
    setParameter (rig.p(), "seqOn", 0.0f);
    rig.block (64);

    juce::MidiBuffer midi;
    midi.ensureSize (1024);
    juce::AudioBuffer<float> buffer (2, 256);
    long allocations = 0;
    float peak = 0.0f;
    for (int b = 0; b < 100; ++b)
    {
        midi.clear();
        midi.addEvent (juce::MidiMessage::noteOn (1, 40 + b % 40, (juce::uint8) 90), 0);
        midi.addEvent (juce::MidiMessage::noteOff (1, 40 + (b + 20) % 40), 128);
        {
            const CountAllocations counter;
            rig.p().processBlock (buffer, midi);
            allocations += counter.count();
        }
        peak = std::max (peak, buffer.getMagnitude (0, 0, 256));
    }
    EXPECT_EQ (allocations, 0);
    EXPECT_GT (peak, 0.0f); // the voices did play
    int withSample = 0;
    // At least one voice must hold a sample pointer, which shows that the counted blocks included
    // voices that found the zone.
    for (int v = 0; v < UlkaProcessor::kNumVoices; ++v)
        withSample += rig.p().voicePool.voice (v).sampler.sample != nullptr ? 1 : 0;
    EXPECT_GT (withSample, 0);
}

// Guards against a counter that never fires: one explicit operator new must count exactly once.
TEST (BlockAllocation, TheCounterSeesAnAllocation)
{
    const CountAllocations counter;
    void* p = ::operator new (16);
    ::operator delete (p);
    EXPECT_EQ (counter.count(), 1);
}
