// MIDI learn: the learn state machine run by the processor's timer, the map
// file every instance shares, and controller values reaching the parameters.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/ParameterLookup.h"
#include "instrument/UlkaProcessor.h"
#include "library/MidiLearnMap.h"

using namespace ulka;

namespace
{
class MidiLearn : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The real shared map file is used, so SetUp refuses to go on unless it sits under the
        // user's home folder before deleting it; TearDown removes it again.
        file = MidiLearnMap::defaultFile();
        ASSERT_TRUE (file.getFullPathName().startsWith (
            juce::File::getSpecialLocation (juce::File::userHomeDirectory).getFullPathName()));
        file.deleteFile();
    }
    void TearDown() override { file.deleteFile(); }

    void writeMapFile (const juce::String& text) const
    {
        // Creates the folder first, since a fresh machine may not have it.
        file.getParentDirectory().createDirectory();
        ASSERT_TRUE (file.replaceWithText (text));
    }

    static float normalised (UlkaProcessor& p, int index)
    {
        // Reads the 0 to 1 value that a controller value is mapped onto, rather than the
        // parameter's real-world value.
        return p.parameters.getParameter (kParameterIds[index])->getValue();
    }

    juce::File file;
};

// Records every value a parameter is set to.
struct ValueLog : juce::AudioProcessorValueTreeState::Listener
{
    // The listener receives values in parameter units, which is why the queue test converts its
    // expectations with convertFrom0to1.
    void parameterChanged (const juce::String&, float value) override { values.push_back (value); }
    std::vector<float> values;
};

constexpr int kCutoff = 54; // "fACutoff"
constexpr int kLevel = 5;   // "osc1Level"
} // namespace

TEST_F (MidiLearn, MapFileLivesInTheApplicationDataFolder)
{
    EXPECT_EQ (file, juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                         .getChildFile ("Brelvane/ULKA 1600/midi-map.xml"));
}

TEST_F (MidiLearn, LearningLinksTheLastControllerAndWritesTheFile)
{
    UlkaProcessor p;
    auto& map = p.midiLearnMap;
    const float before = normalised (p, kCutoff);

    map.setLearnTarget (kCutoff);
    EXPECT_EQ (map.getLearnTarget(), kCutoff);
    // Controllers only record a candidate; linking happens on the timer tick, and the candidate
    // seen last (21) wins over the earlier one (20).
    map.processController (20, 100);
    map.processController (21, 5); // the last one before the service is the one linked
    EXPECT_EQ (map.getControllerForParameter (kCutoff), -1) << "linked only by the timer";
    p.runTimerTick();

    EXPECT_EQ (map.getLearnTarget(), -1);
    EXPECT_EQ (map.getControllerForParameter (kCutoff), 21);
    EXPECT_EQ (map.getParameterForController (21), kCutoff);
    EXPECT_EQ (map.getParameterForController (20), -1);
    // The value 5 that completed the learn must not be applied to the cutoff.
    EXPECT_EQ (normalised (p, kCutoff), before) << "the controller that completes a learn moves nothing";

    // The file is written on the tick that completes the learn, and the test pins its exact text,
    // including the CRLF line endings and one map element per link.
    EXPECT_EQ (file.loadFileAsString(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n"
                                        "<ULKA1600_MIDI_MAP plugin=\"Qel ORVEL\">\r\n"
                                        "  <map cc=\"21\" param=\"fACutoff\"/>\r\n"
                                        "</ULKA1600_MIDI_MAP>\r\n");

    // Once linked, value 127 on a later tick sets the cutoff to the top of its range (1.0).
    map.processController (21, 127);
    p.runTimerTick();
    EXPECT_NEAR (normalised (p, kCutoff), 1.0f, 1.0e-6f);
}

TEST_F (MidiLearn, RelearningMovesLinksAndKeepsBothTablesInStep)
{
    UlkaProcessor p;
    auto& map = p.midiLearnMap;
    auto learn = [&] (int parameter, int controller)
    {
        map.setLearnTarget (parameter);
        map.processController (controller, 0);
        p.runTimerTick();
    };

    // Learning controller 30 for the cutoff takes it away from osc1Level, so each controller maps
    // to at most one parameter and each parameter to at most one controller.
    learn (kLevel, 30);
    learn (kCutoff, 30); // controller 30 was osc1Level's
    EXPECT_EQ (map.getControllerForParameter (kLevel), -1);
    EXPECT_EQ (map.getControllerForParameter (kCutoff), 30);

    // Moving the cutoff to controller 31 must also clear the reverse entry for 30, keeping both
    // lookup tables in step.
    learn (kCutoff, 31); // the cutoff's old controller becomes free
    EXPECT_EQ (map.getParameterForController (30), -1);
    EXPECT_EQ (map.getParameterForController (31), kCutoff);

    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.contains ("<map cc=\"31\" param=\"fACutoff\"/>"));
    EXPECT_FALSE (text.contains ("osc1Level"));
}

TEST_F (MidiLearn, StoppingBeforeAControllerArrivesLinksNothingAndWritesNothing)
{
    UlkaProcessor p;
    auto& map = p.midiLearnMap;
    // A tick with no controller caught leaves the target set; clearing it afterwards means
    // controller 40 links nothing, and no file is written.
    map.setLearnTarget (kCutoff);
    p.runTimerTick();
    map.setLearnTarget (-1);
    map.processController (40, 64);
    p.runTimerTick();
    EXPECT_EQ (map.getControllerForParameter (kCutoff), -1);
    EXPECT_FALSE (file.exists());

    // A controller caught after the target was cleared is dropped.
    map.setLearnTarget (kCutoff);
    // Controller 41 arrives while the target is set, but the target is cleared before the tick, so
    // the tick must discard it.
    map.processController (41, 64);
    map.setLearnTarget (-1);
    p.runTimerTick();
    EXPECT_EQ (map.getParameterForController (41), -1);
    EXPECT_FALSE (file.exists());
}

TEST_F (MidiLearn, UnlinkingRewritesTheFileEvenWithoutALink)
{
    UlkaProcessor p;
    auto& map = p.midiLearnMap;
    // Unlinking writes the file even when there was no link to remove, which leaves a file with no
    // map entries.
    map.unlinkParameter (kLevel);
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_FALSE (file.loadFileAsString().contains ("<map"));

    map.setLearnTarget (kLevel);
    map.processController (7, 1);
    p.runTimerTick();
    map.unlinkParameter (kLevel);
    EXPECT_EQ (map.getControllerForParameter (kLevel), -1);
    EXPECT_EQ (map.getParameterForController (7), -1);
    EXPECT_FALSE (file.loadFileAsString().contains ("<map"));
}

TEST_F (MidiLearn, OutOfRangeTargetsAndControllersAreIgnored)
{
    UlkaProcessor p;
    auto& map = p.midiLearnMap;
    // Targets at or beyond kNumParameters, or below zero, are rejected and read back as -1.
    map.setLearnTarget (kNumParameters);
    EXPECT_EQ (map.getLearnTarget(), -1);
    map.setLearnTarget (-7);
    EXPECT_EQ (map.getLearnTarget(), -1);

    map.setLearnTarget (kCutoff);
    // Controllers 128 and -1 fall outside 0 to 127 and are not caught, so the learn stays pending
    // after the tick.
    map.processController (128, 10);
    map.processController (-1, 10);
    p.runTimerTick();
    EXPECT_EQ (map.getLearnTarget(), kCutoff) << "nothing was caught";
    map.setLearnTarget (-1);

    // Out-of-range unlinks must not write the file, unlike the in-range unlink in the previous
    // test.
    map.unlinkParameter (kNumParameters);
    map.unlinkParameter (-1);
    EXPECT_FALSE (file.exists());
    EXPECT_EQ (map.getControllerForParameter (kNumParameters), -1);
    EXPECT_EQ (map.getParameterForController (128), -1);
}

TEST_F (MidiLearn, ControllerValuesMoveTheParameterOverItsNormalisedRange)
{
    UlkaProcessor p;
    auto& map = p.midiLearnMap;
    map.setLearnTarget (kCutoff);
    // Links controller 11 to the cutoff; the value 0 used here only completes the learn.
    map.processController (11, 0);
    p.runTimerTick();

    for (const int value : {0, 64, 127})
    {
        map.processController (11, value);
        p.runTimerTick();
        // The value is divided by 127: 0 gives 0, 64 gives about 0.504, and 127 gives 1.
        EXPECT_NEAR (normalised (p, kCutoff), (float)value / 127.0f, 1.0e-5f) << value;
    }

    // Unlinked controllers and values while learning move nothing.
    const float before = normalised (p, kCutoff);
    // Controller 12 is unlinked, so its value is ignored on the tick.
    map.processController (12, 100);
    p.runTimerTick();
    map.setLearnTarget (kLevel);
    // With a new learn pending, a value on the already linked controller 11 must not move the
    // cutoff, at least before any tick runs.
    map.processController (11, 100);
    EXPECT_EQ (normalised (p, kCutoff), before);
}

TEST_F (MidiLearn, QueuedValuesArriveInOrderUpToTheQueueCapacity)
{
    UlkaProcessor p;
    auto& map = p.midiLearnMap;
    map.setLearnTarget (kLevel);
    map.processController (11, 0);
    p.runTimerTick();

    ValueLog log;
    p.parameters.addParameterListener (kParameterIds[kLevel], &log);
    // Each value differs from the one before, so every applied value is seen.
    for (int round = 0; round < 2; ++round)
    {
        log.values.clear();
        // Pushes 600 values before a single tick; the queue keeps only the first 511 in arrival
        // order and drops the rest, so for example i = 0 applies 1/127 and i = 126 applies 1/127
        // again.
        for (int i = 0; i < 600; ++i)
            map.processController (11, 1 + i % 126);
        // The second round shows the tick empties the queue, so a new burst is again capped at
        // 511.
        p.runTimerTick();

        ASSERT_EQ (log.values.size(), 511u) << "round " << round;
        for (int i = 0; i < 511; ++i)
        {
            auto* parameter = p.parameters.getParameter (kParameterIds[kLevel]);
            const float expected = parameter->convertFrom0to1 ((float)(1 + i % 126) / 127.0f);
            ASSERT_NEAR (log.values[(size_t)i], expected, 1.0e-4f * (1.0f + std::abs (expected))) << i;
        }
    }
    p.parameters.removeParameterListener (kParameterIds[kLevel], &log);
}

TEST_F (MidiLearn, EveryInstanceReadsTheSharedFileWhenItIsMade)
{
    UlkaProcessor first;
    first.midiLearnMap.setLearnTarget (kLevel);
    // The first instance writes the link to the shared file, and the second reads it when it is
    // constructed.
    first.midiLearnMap.processController (74, 1);
    first.runTimerTick();

    UlkaProcessor second;
    EXPECT_EQ (second.midiLearnMap.getControllerForParameter (kLevel), 74);
    second.midiLearnMap.processController (74, 127);
    second.runTimerTick();
    EXPECT_NEAR (normalised (second, kLevel), 1.0f, 1.0e-6f);

    // The second unlinks: the file changes, the first keeps its links in memory.
    second.midiLearnMap.unlinkParameter (kLevel);
    EXPECT_EQ (first.midiLearnMap.getControllerForParameter (kLevel), 74);
    EXPECT_EQ (MidiLearnMap().getControllerForParameter (kLevel), -1);
}

TEST_F (MidiLearn, LoadingSkipsBadEntriesAndLeavesConsistentTablesForDuplicates)
{
    // Element names are matched regardless of case (lowercase root, uppercase MAP), while
    // parameter ids must match exactly, so OSC1ON is skipped. Entries with a missing or
    // out-of-range cc, or a different element name, are also skipped.
    writeMapFile ("<?xml version=\"1.0\"?>\n<ulka1600_midi_map>\n"
                  "  <map cc=\"5\" param=\"osc1Level\"/>\n"
                  "  <MAP cc=\"5\" param=\"fACutoff\"/>\n" // same controller: the later link wins
                  "  <map cc=\"6\" param=\"fACutoff\"/>\n" // same parameter: the later link wins
                  "  <map cc=\"128\" param=\"osc1On\"/>\n"
                  "  <map cc=\"-1\" param=\"osc1On\"/>\n"
                  "  <map param=\"osc1On\"/>\n"
                  "  <map cc=\"9\" param=\"OSC1ON\"/>\n"
                  "  <map cc=\"-2147483648\" param=\"osc1On\"/>\n"
                  "  <other cc=\"10\" param=\"osc1On\"/>\n"
                  "  <map cc=\"12\" param=\"glideTime\"/>\n"
                  "</ulka1600_midi_map>\n");
    MidiLearnMap map;
    EXPECT_EQ (map.getControllerForParameter (kLevel), -1);
    EXPECT_EQ (map.getParameterForController (5), -1);
    // Controller 5 first goes to osc1Level, then to the cutoff, and then the cutoff moves to 6.
    // That leaves neither osc1Level nor controller 5 linked.
    EXPECT_EQ (map.getControllerForParameter (kCutoff), 6);
    EXPECT_EQ (map.getParameterForController (6), kCutoff);
    EXPECT_EQ (map.getControllerForParameter (0), -1);
    // The glideTime entry is the only one with cc 12; it gives parameter 207.
    EXPECT_EQ (map.getControllerForParameter (207), 12);

    int links = 0;
    // Walks every controller and checks that each link also holds in the reverse direction; only
    // the cutoff and glideTime links remain.
    for (int c = 0; c < MidiLearnMap::kNumControllers; ++c)
        if (const int p = map.getParameterForController (c); p >= 0)
        {
            ++links;
            EXPECT_EQ (map.getControllerForParameter (p), c);
        }
    EXPECT_EQ (links, 2);
}

TEST_F (MidiLearn, UnreadableOrForeignFilesGiveNoLinks)
{
    // Nests 200000 unclosed map elements; loading this must finish and produce no link.
    std::string deep = "<ULKA1600_MIDI_MAP>";
    for (int i = 0; i < 200000; ++i)
        deep += "<map cc=\"1\" param=\"osc1On\">";
    const juce::String files[] = {
        "not xml at all",
        "<OTHER_MAP><map cc=\"1\" param=\"osc1On\"/></OTHER_MAP>",
        juce::String (deep),
        "<!DOCTYPE x [<!ENTITY a \"&a;\">]><ULKA1600_MIDI_MAP><map cc=\"1\" param=\"&a;\"/></ULKA1600_MIDI_MAP>",
    };
    for (const auto& text : files)
    {
        writeMapFile (text);
        MidiLearnMap map;
        // Each file must give no link for controller 1, and constructing the map must not fail.
        EXPECT_EQ (map.getParameterForController (1), -1) << text.substring (0, 40);
    }
}

TEST_F (MidiLearn, ControllersArriveThroughTheAudioBlockOnAnyChannel)
{
    UlkaProcessor p;
    p.prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> audio (2, 256);
    // Each message goes through a full audio block and then a timer tick, the same path that host
    // MIDI takes.
    const auto play = [&] (const juce::MidiMessage& message)
    {
        juce::MidiBuffer midi;
        midi.addEvent (message, 10);
        p.processBlock (audio, midi);
        p.runTimerTick();
    };

    p.midiLearnMap.setLearnTarget (kLevel);
    // The controller arrives on channel 9 and is still caught, so learning ignores the channel.
    play (juce::MidiMessage::controllerEvent (9, 74, 3));
    EXPECT_EQ (p.midiLearnMap.getControllerForParameter (kLevel), 74);

    // Values on channels 2 and 16 both reach the same link, with 0 and 127 giving the ends of the
    // range.
    play (juce::MidiMessage::controllerEvent (2, 74, 0));
    EXPECT_NEAR (normalised (p, kLevel), 0.0f, 1.0e-6f);
    play (juce::MidiMessage::controllerEvent (16, 74, 127));
    EXPECT_NEAR (normalised (p, kLevel), 1.0f, 1.0e-6f);
}
