// The instrument in a host that runs no message loop for it. JUCE's plug-in
// client then runs the message loop on a thread of its own, and the host
// makes its calls (construction, state, parameters, activation, destruction)
// on another while its audio runs on a third. The message-thread work of the
// instrument (its timers, the preset manager, the window) must never see a
// host call land in the middle of it. The stress case is meant to run under
// ThreadSanitizer as well.

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <thread>

#include <gtest/gtest.h>

#include "ProcessorRig.h"
#include "StateTestSupport.h"

namespace juce
{
// The platform's message pump (defined in juce_events).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

using namespace ulka;
using namespace ulka::test;

namespace
{
using Clock = std::chrono::steady_clock;
constexpr auto kWorkLength = std::chrono::milliseconds (600);

// The message loop a plug-in runs for itself when its host runs none; the
// test's own thread plays the host's.
class OwnMessageThread
{
public:
    OwnMessageThread()
    {
        thread = std::thread (
            [this]
            {
                juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
                started.store (true);
                while (!stopping.load())
                    if (!juce::dispatchNextMessageOnSystemQueue (true))
                        std::this_thread::sleep_for (std::chrono::milliseconds (1));
            });
        while (!started.load())
            std::this_thread::yield();
    }

    ~OwnMessageThread()
    {
        stopping.store (true);
        thread.join();
        juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
    }

private:
    std::thread thread;
    std::atomic<bool> started{false}, stopping{false};
};

// A piece of message-thread work that takes a while: begin runs, then a pause,
// then end. The host's thread waits until it has begun.
class MessageThreadWork
{
public:
    MessageThreadWork (std::function<void()> begin, std::function<void()> end)
    {
        juce::MessageManager::callAsync (
            [this, begin = std::move (begin), end = std::move (end)]
            {
                begin();
                begun.store (true);
                std::this_thread::sleep_for (kWorkLength);
                end();
                finished.store (true);
            });
        while (!begun.load())
            std::this_thread::yield();
    }

    ~MessageThreadWork() { waitUntilFinished(); }

    bool hasFinished() const { return finished.load(); }
    void waitUntilFinished() const
    {
        while (!finished.load())
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }

private:
    std::atomic<bool> begun{false}, finished{false};
};

float volumeOf (const juce::MemoryBlock& block)
{
    UlkaProcessor reader;
    restore (reader, block);
    return parameterValue (reader, "volume");
}

// Every parameter moved on the host's thread, as a host's automation or a
// restored project does: the value tree state then has every value to write
// back on its next timer tick, on the message thread.
void hostMovesEveryParameter (UlkaProcessor& p, float amount)
{
    for (auto* parameter : p.getParameters())
        parameter->setValueNotifyingHost (std::fmod (parameter->getValue() + amount, 1.0f));
}
} // namespace

TEST (HostThreads, RestoreWaitsForMessageThreadWorkInProgress)
{
    OwnMessageThread messageThread;
    UlkaProcessor p;
    setParameter (p, "volume", -3.0f);
    const auto restored = save (p);
    setParameter (p, "volume", -20.0f);

    // Work that reads the instrument twice, as a timer tick or a window
    // action does, must see one instrument throughout.
    float seenFirst = 0.0f, seenLast = 0.0f;
    {
        MessageThreadWork work ([&] { seenFirst = parameterValue (p, "volume"); },
                                [&] { seenLast = parameterValue (p, "volume"); });
        restore (p, restored);
        EXPECT_TRUE (work.hasFinished()) << "the restore ran while the message thread was busy";
    }
    EXPECT_FLOAT_EQ (seenFirst, -20.0f);
    EXPECT_FLOAT_EQ (seenLast, -20.0f);
    EXPECT_FLOAT_EQ (parameterValue (p, "volume"), -3.0f);
}

TEST (HostThreads, SaveWaitsForMessageThreadWorkInProgress)
{
    OwnMessageThread messageThread;
    UlkaProcessor p;

    // Work that changes the instrument in two steps, as a preset load or a
    // morph does: a save never catches it half-way.
    juce::MemoryBlock saved;
    {
        MessageThreadWork work ([&] { setParameter (p, "volume", -30.0f); },
                                [&] { setParameter (p, "volume", -6.0f); });
        saved = save (p);
        EXPECT_TRUE (work.hasFinished()) << "the save ran while the message thread was busy";
    }
    EXPECT_FLOAT_EQ (volumeOf (saved), -6.0f);
}

TEST (HostThreads, DestructionWaitsForMessageThreadWorkInProgress)
{
    OwnMessageThread messageThread;
    auto p = std::make_unique<UlkaProcessor>();
    auto* processor = p.get();
    float seen = 0.0f;

    // The processor's own timer work, then a read of the processor: the host
    // deleting it meanwhile must wait for the work to end.
    MessageThreadWork work ([processor] { processor->runTimerTick(); },
                            [processor, &seen] { seen = processor->getParameterValue (0); });
    p.reset();
    EXPECT_TRUE (work.hasFinished()) << "the processor was deleted while the message thread was using it";
    work.waitUntilFinished();
    EXPECT_TRUE (std::isfinite (seen));
}

TEST (HostThreads, HostCallsOffTheMessageThreadWhileItsLoopRuns)
{
    OwnMessageThread messageThread;
    ASSERT_FALSE (juce::MessageManager::getInstance()->isThisTheMessageThread());

    std::mt19937 random (11);
    juce::MemoryBlock state;
    const auto until = Clock::now() + std::chrono::seconds (3);
    int lifetimes = 0;
    while (Clock::now() < until)
    {
        auto p = std::make_unique<UlkaProcessor>();
        if (state.getSize() > 0)
            restore (*p, state);
        p->setNonRealtime (true);
        p->prepareToPlay (48000.0, 1024);

        std::atomic<bool> stop{false};
        std::thread audio (
            [&]
            {
                juce::AudioBuffer<float> buffer (2, 1024);
                juce::MidiBuffer midi;
                midi.addEvent (juce::MidiMessage::noteOn (1, 69, (juce::uint8)100), 0);
                midi.addEvent (juce::MidiMessage::noteOff (1, 69), 900);
                while (!stop.load())
                    p->processBlock (buffer, midi);
            });

        const int rounds = 1 + (int)(random() % 4);
        for (int i = 0; i < rounds; ++i)
        {
            setParameter (*p, "volume", i % 2 == 0 ? -6.0f : -12.0f);
            setParameter (*p, "fACutoff", i % 2 == 0 ? 6000.0f : 1800.0f);
            p->getStateInformation (state);
            hostMovesEveryParameter (*p, 0.01f);
            restore (*p, state);
            std::this_thread::sleep_for (std::chrono::milliseconds (random() % 25));
        }

        stop.store (true);
        audio.join();
        p->releaseResources();
        p->prepareToPlay (48000.0, 1024);
        hostMovesEveryParameter (*p, 0.02f);
        std::this_thread::sleep_for (std::chrono::milliseconds (random() % 25));
        p.reset();
        ++lifetimes;
    }
    EXPECT_GT (lifetimes, 1);
    EXPECT_GT (state.getSize(), 0u);
}
