// Opening and closing the window while the audio thread runs: the processor
// must be left exactly as it was. Never put on the desktop.

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "EditorTestSupport.h"
#include "instrument/UlkaProcessor.h"
#include "editor/window/UlkaEditor.h"

namespace
{
// Checks that twenty open and close cycles of the editor leave the processor's saved state byte
// for byte unchanged while a separate thread keeps calling processBlock. In each cycle the editor
// polls, paints and drains its posted messages. AudioThread owns that thread and a block counter,
// and waitForBlocks lets the test confirm that audio kept moving after each step. stateOf captures
// getStateInformation before and after. The audio thread is stopped and joined when its scope
// ends, before the final message drain and the comparison, so nothing is processing while the
// after-state is read.
constexpr int kBlockSize = 256;

// processBlock on a thread of its own until stopped; stops and joins on destruction.
class AudioThread
{
public:
    explicit AudioThread (UlkaProcessor& p)
        : thread (
              [this, &p]
              {
                  // The two-channel buffer and the MIDI buffer are created inside the lambda, so
                  // only the audio thread touches them, and they are reused on every pass.
                  juce::AudioBuffer<float> buffer (2, kBlockSize);
                  juce::MidiBuffer midi;
                  while (!stopping.load())
                  {
                      // Clearing on each pass keeps processBlock from receiving its own previous
                      // output as input.
                      buffer.clear();
                      p.processBlock (buffer, midi);
                      // This counter is the only progress signal the test reads, through
                      // waitForBlocks and the final block count.
                      blocks.fetch_add (1);
                  }
              })
    {
    }

    ~AudioThread() { stop(); }

    void stop()
    {
        // The flag must be set before join because the loop checks it once per block and join
        // would otherwise never return. Calling stop twice, explicitly and then from the
        // destructor, does no harm because the thread is no longer joinable after the first join.
        stopping.store (true);
        if (thread.joinable())
            thread.join();
    }

    // Waits (bounded) until at least n more blocks have been processed.
    bool waitForBlocks (long n) const
    {
        // The target is relative to the count when the call is made: with 37 blocks done and n =
        // 4, the loop waits until the count reaches 41.
        const long target = blocks.load() + n;
        // The 30-second limit turns a stalled audio thread into a false return and a failed
        // assertion instead of a hung test.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds (30);
        while (blocks.load() < target)
        {
            if (std::chrono::steady_clock::now() > until)
                return false;
            std::this_thread::yield();
        }
        return true;
    }

    std::atomic<long> blocks{0};

private:
    std::atomic<bool> stopping{false};
    std::thread thread;
};

juce::MemoryBlock stateOf (UlkaProcessor& p)
{
    juce::MemoryBlock state;
    p.getStateInformation (state);
    return state;
}
} // namespace

TEST (EditorLifetime, OpeningAndClosingWhileAudioRunsLeavesTheProcessorAsItWas)
{
    juce::ScopedJuceInitialiser_GUI gui;
    UlkaProcessor processor;
    processor.setEditorFactory ([] (UlkaProcessor& p) -> juce::AudioProcessorEditor* { return new UlkaEditor (p); });
    processor.prepareToPlay (48000.0, kBlockSize);
    const auto before = stateOf (processor);
    ASSERT_GT (before.getSize(), 0u);

    {
        AudioThread audio (processor);
        for (int round = 0; round < 20; ++round)
        {
            std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
            ASSERT_NE (editor, nullptr) << round;
            ASSERT_EQ (processor.getActiveEditor(), editor.get()) << round;
            EXPECT_EQ (editor->getWidth(), UlkaEditor::kWidth);
            EXPECT_EQ (editor->getHeight(), UlkaEditor::kHeight);

            // What an open window does: its poll, a paint and the messages it posts.
            auto* ulkaEditor = dynamic_cast<UlkaEditor*> (editor.get());
            ASSERT_NE (ulkaEditor, nullptr);
            ulkaEditor->timerCallback();
            ulka::test::render (*editor);
            ulka::test::runPendingMessages();
            ASSERT_TRUE (audio.waitForBlocks (4)) << "the audio thread stalled in round " << round;
            ulkaEditor->timerCallback();
            // Resetting the pointer deletes the editor, and the next line expects the processor to
            // clear its active-editor pointer as a result.
            editor.reset();
            EXPECT_EQ (processor.getActiveEditor(), nullptr) << round;
            ASSERT_TRUE (audio.waitForBlocks (2)) << "the audio thread stalled after closing, round " << round;
        }
        // Stopping before reading the counter makes the value final.
        audio.stop();
        // Each round waits for at least 4 + 2 = 6 blocks, so twenty completed rounds give at least
        // 120 blocks.
        EXPECT_GT (audio.blocks.load(), 100);
    }
    // Messages posted by the last editor are run only after the audio thread has stopped, and
    // before the state is read again.
    ulka::test::runPendingMessages();

    const auto after = stateOf (processor);
    // Comparing the sizes first reports a change in length separately from a change in content.
    EXPECT_EQ (after.getSize(), before.getSize());
    EXPECT_TRUE (after == before) << "the state block changed (" << before.getSize() << " -> " << after.getSize()
                                  << " bytes)";
}
