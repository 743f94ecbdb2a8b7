/*
 * Checks what a freshly built UlkaProcessor holds and answers before any host drives it, and how
 * it behaves through construction, deletion and its first process calls. Each test builds its own
 * processor, so no state passes between tests. The file-listing helper lets one test compare the
 * whole home directory tree before and after deletion, and the last test feeds a zeroed buffer
 * through processBlock both before and after prepareToPlay.
 */
#include <algorithm>
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "core/ParameterTable.h"
#include "instrument/UlkaProcessor.h"

using namespace ulka;

namespace
{
// Lists every file and folder under the user's home directory, recursively; any file the processor
// creates or removes there changes the listing.
juce::Array<juce::File> filesUnderHome()
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory)
        .findChildFiles (juce::File::findFilesAndDirectories, true);
}
} // namespace

TEST (ProcessorLifecycle, FreshProcessorInvariants)
{
    UlkaProcessor p;
    // Only slot 0 of the pattern bank starts filled; every other slot must stay empty until
    // something is stored there.
    EXPECT_NE (p.patternBank[0], nullptr);
    for (int i = 1; i < kNumPatternSlots; ++i)
        ASSERT_EQ (p.patternBank[(size_t) i], nullptr) << i;
    EXPECT_EQ (p.currentPattern.load(), 0);
    EXPECT_EQ (p.queuedPattern.load(), -1);
    EXPECT_EQ (p.lastPlayedNote.load(), 60);
    EXPECT_EQ (p.hostBpm.load(), 120.0);
    EXPECT_EQ (p.heldStep.load(), -1);
    for (const auto& s : p.currentStep)
        EXPECT_EQ (s.load(), -1);

    // The tolerance is relative: 1e-5 times the default's size, but never below 1e-5, so a default
    // of 20000 allows a drift of 0.2.
    for (const auto& sound : p.trackSoundValues)
        for (int i = 0; i < kNumParameters; ++i)
            ASSERT_NEAR (sound.values[i], parameterSpec (i).defaultValue,
                         1.0e-5f * std::max (1.0f, std::abs (parameterSpec (i).defaultValue)))
                << kParameterIds[i];

    const Track defaultTrack;
    for (const auto& track : p.workingPattern.tracks)
    {
        EXPECT_EQ (track.length, 16);
        // Steps are compared byte for byte with memcmp, so every field of every step must match a
        // default-built Track.
        EXPECT_EQ (std::memcmp (&track.steps, &defaultTrack.steps, sizeof (track.steps)), 0);
    }
}

TEST (ProcessorLifecycle, HostFacingAnswers)
{
    UlkaProcessor p;
    EXPECT_EQ (p.getName(), "Qel ORVEL");
    EXPECT_EQ (p.getTailLengthSeconds(), 10.0);
    EXPECT_TRUE (p.acceptsMidi());
    EXPECT_FALSE (p.producesMidi());
    EXPECT_TRUE (p.hasEditor());
    EXPECT_EQ (p.getNumPrograms(), 1);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_EQ (p.getProgramName (0), "Init");
    // An index past the single program still answers the same name.
    EXPECT_EQ (p.getProgramName (5), "Init");
    EXPECT_EQ (p.getTotalNumInputChannels(), 0);
    EXPECT_EQ (p.getTotalNumOutputChannels(), 2);
    EXPECT_EQ (p.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (p.getParameters().size(), kNumParameters);
}

TEST (ProcessorLifecycle, BusLayouts)
{
    UlkaProcessor p;
    struct Case
    {
        juce::AudioChannelSet set;
        bool accepted;
    };
    // Stereo and mono outputs must be accepted; layouts with more channels must be refused.
    const Case cases[] = { { juce::AudioChannelSet::stereo(), true },
                           { juce::AudioChannelSet::mono(), true },
                           { juce::AudioChannelSet::create5point1(), false },
                           { juce::AudioChannelSet::quadraphonic(), false } };
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.outputBuses.add (c.set);
        EXPECT_EQ (p.checkBusesLayoutSupported (layout), c.accepted) << c.set.getDescription();
    }
}

TEST (ProcessorLifecycle, DestructionWritesNoFile)
{
    auto p = std::make_unique<UlkaProcessor>();
    // The listing is taken after construction, so only what deletion writes changes it.
    const auto before = filesUnderHome();
    p.reset();
    EXPECT_EQ (filesUnderHome(), before);
}

TEST (ProcessorLifecycle, DeletingThroughABasePointerFreesTheWholeObject)
{
    // Each deletion goes through a different base class of UlkaProcessor; the test only requires
    // that neither deletion crashes.
    std::unique_ptr<juce::AudioProcessor> base (new UlkaProcessor());
    base.reset();
    std::unique_ptr<juce::AudioProcessorValueTreeState::Listener> listener (new UlkaProcessor());
    listener.reset();
    SUCCEED();
}

TEST (ProcessorLifecycle, ProcessesBeforeAndAfterPrepare)
{
    UlkaProcessor p;
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    // A gain of zero clears the buffer, so the magnitude check below sees only what the processor
    // writes.
    buffer.applyGain (0.0f);
    p.processBlock (buffer, midi); // before prepare: must not crash
    p.prepareToPlay (44100.0, 256);
    p.prepareToPlay (0.0, 256); // a bad rate keeps the previous one
    EXPECT_EQ (p.sampleRate, 44100.0);
    p.processBlock (buffer, midi);
    // With no notes and a zeroed buffer, the output after prepare must be exactly silent.
    EXPECT_EQ (buffer.getMagnitude (0, 256), 0.0f);
}
