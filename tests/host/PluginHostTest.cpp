// Loads the built VST3 bundle the way a host does, through JUCE's VST3 hosting.

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include "TestSupport.h"
#include "core/ParameterTable.h"
#include "library/PatternBankPacking.h"

namespace juce
{
// The platform's message pump (defined in juce_events).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
// The rate and block size that load() prepares every instance with, and that all rendering below
// uses.
constexpr double kSampleRate = 48000.0;
constexpr int kBlockSize = 512;

// Fixture that loads the bundle at ULKA_VST3_BUNDLE through JUCE's VST3 format, the way a host
// would.
class HostedPlugin : public ::testing::Test
{
protected:
    // Scans the bundle, instantiates its first description, enables every bus and prepares the
    // instance at kSampleRate and kBlockSize. It returns null when the scan finds nothing or
    // instantiation fails, and callers turn that into a failed ASSERT.
    static std::unique_ptr<juce::AudioPluginInstance> load()
    {
        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> types;
        format.findAllTypesForFile (types, ULKA_VST3_BUNDLE);
        if (types.isEmpty())
            return nullptr;

        juce::String error;
        auto instance = format.createInstanceFromDescription (*types[0], kSampleRate, kBlockSize, error);
        if (instance != nullptr)
        {
            instance->enableAllBuses();
            instance->prepareToPlay (kSampleRate, kBlockSize);
        }
        return instance;
    }

    // The instrument's own parameters by ID, as the host lists them.
    static std::map<juce::String, juce::AudioProcessorParameter*> ownParameters (juce::AudioPluginInstance& p)
    {
        std::map<juce::String, juce::AudioProcessorParameter*> byName;
        // The map is keyed by display name, up to 1024 characters. If two parameters share a name,
        // the later one replaces the earlier entry.
        for (auto* param : p.getParameters())
            byName[param->getName (1024)] = param;
        return byName;
    }
};
} // namespace

TEST_F (HostedPlugin, DescribesItself)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, ULKA_VST3_BUNDLE);
    // The bundle must describe exactly one plug-in type.
    ASSERT_EQ (types.size(), 1) << ULKA_VST3_BUNDLE;
    const auto& d = *types[0];
    EXPECT_EQ (d.name, "Qel ORVEL");
    EXPECT_EQ (d.manufacturerName, "Brelvane");
    EXPECT_EQ (d.version, "0.15.0");
    EXPECT_TRUE (d.isInstrument);
    EXPECT_TRUE (d.category.contains ("Instrument"));
    EXPECT_TRUE (d.category.contains ("Synth"));
    // An instrument takes no audio input and has a stereo output.
    EXPECT_EQ (d.numInputChannels, 0);
    EXPECT_EQ (d.numOutputChannels, 2);
}

TEST_F (HostedPlugin, ShowsItsParametersWithNamesAndTexts)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    const auto params = ownParameters (*plugin);
    // Each of the kNumParameters names must appear exactly once among the hosted names.
    for (int i = 0; i < ulka::kNumParameters; ++i)
        ASSERT_EQ (params.count (ulka::kParameterNames[i]), 1u) << ulka::kParameterNames[i];
    // Besides ours only the client's bypass and program parameters, and the
    // parameters through which VST3 hosts deliver MIDI controllers.
    int others = 0;
    for (auto* param : plugin->getParameters())
        if (!param->getName (1024).startsWith ("MIDI CC "))
            ++others;
    // Counts every parameter whose name does not start with "MIDI CC ". There may be at most two
    // beyond our own.
    EXPECT_LE (others, ulka::kNumParameters + 2);

    struct Case
    {
        const char* name;
        float normalised;
        const char* text;
    };
    // Each case pairs a normalised value with the text the plug-in must show for it. For example,
    // 0.5 on Pan shows "C".
    const Case cases[] = {{"Filter A cutoff", 1.0f, "20.00 kHz"},
                          {"Osc 1 level", 1.0f, "0.0 dB"},
                          {"Osc 1 wave", 0.0f, "Saw"},
                          {"Space room", 1.0f, "Luxe"},
                          {"Pan", 0.5f, "C"},
                          {"EQ rumble cut", 0.0f, "off"}};
    for (const auto& c : cases)
        EXPECT_EQ (params.at (c.name)->getText (c.normalised, 1024), c.text) << c.name;
}

TEST_F (HostedPlugin, RendersSilenceAndRestoresStateIntoAFreshInstance)
{
    auto first = load();
    ASSERT_NE (first, nullptr);
    juce::AudioBuffer<float> buffer (2, kBlockSize);
    juce::MidiBuffer midi;
    // Eight blocks without MIDI must come out exactly zero, not just quiet.
    for (int block = 0; block < 8; ++block)
    {
        buffer.clear();
        first->processBlock (buffer, midi);
        for (int ch = 0; ch < 2; ++ch)
            ASSERT_EQ (buffer.getMagnitude (ch, 0, kBlockSize), 0.0f);
    }

    auto params = ownParameters (*first);
    // The values are changed through the hosted wrapper before the state is saved, so the saved
    // bytes must carry them.
    params.at ("Filter A cutoff")->setValueNotifyingHost (0.25f);
    params.at ("Osc 1 wave")->setValueNotifyingHost (1.0f);
    params.at ("Volume")->setValueNotifyingHost (0.75f);

    juce::MemoryBlock state;
    first->getStateInformation (state);
    ASSERT_GT (state.getSize(), 0u);

    auto second = load();
    ASSERT_NE (second, nullptr);
    // The fresh instance gets only the saved bytes. Each edited value must come back within 1e-5
    // of the normalised range.
    second->setStateInformation (state.getData(), (int)state.getSize());
    const auto restored = ownParameters (*second);
    for (const char* name : {"Filter A cutoff", "Osc 1 wave", "Volume"})
        EXPECT_NEAR (restored.at (name)->getValue(), params.at (name)->getValue(), 1.0e-5f) << name;
}

namespace
{
// The instrument's own state block inside what the VST3 host saved for it.
std::unique_ptr<juce::XmlElement> instrumentStateOf (const juce::MemoryBlock& hostState,
                                                     juce::XmlElement* hostXmlOut = nullptr)
{
    // The host's state is JUCE binary XML. Its IComponent child holds the instrument's own state
    // as base64 text, which is binary XML again. The function returns null when either layer is
    // missing.
    auto host = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int)hostState.getSize());
    if (host == nullptr || host->getChildByName ("IComponent") == nullptr)
        return nullptr;
    juce::MemoryBlock component;
    component.fromBase64Encoding (host->getChildByName ("IComponent")->getAllSubText().trim());
    // Hands back the whole host XML, so a caller can later put an edited instrument block into it.
    if (hostXmlOut != nullptr)
        *hostXmlOut = *host;
    return juce::AudioProcessor::getXmlFromBinary (component.getData(), (int)component.getSize());
}

// Decodes the base64 data of the "patterns" element and decompresses it, reading at most
// kMaxPackedBankBytes. When there is no such element, the result is an empty block.
juce::MemoryBlock packedBankOf (const juce::XmlElement& instrumentState)
{
    juce::MemoryBlock packed;
    if (auto* patterns = instrumentState.getChildByName ("patterns"))
    {
        juce::MemoryBlock compressed;
        compressed.fromBase64Encoding (patterns->getStringAttribute ("base64:data"));
        juce::MemoryInputStream source (compressed, false);
        juce::GZIPDecompressorInputStream zlib (source);
        zlib.readIntoMemoryBlock (packed, ulka::kMaxPackedBankBytes);
    }
    return packed;
}
} // namespace

TEST_F (HostedPlugin, PatternBankSavedByOneInstanceRestoresInAnother)
{
    auto first = load();
    ASSERT_NE (first, nullptr);
    juce::MemoryBlock firstState;
    first->getStateInformation (firstState);
    juce::XmlElement hostXml ("none");
    auto state = instrumentStateOf (firstState, &hostXml);
    ASSERT_NE (state, nullptr);

    // A bank with three slots in place of the single one the first instance has.
    ulka::PatternBankSlots bank;
    // The data and the size come from two separate decodes of the same element. Both temporaries
    // live until unpackPatternBank returns.
    ASSERT_TRUE (ulka::unpackPatternBank (packedBankOf (*state).getData(), packedBankOf (*state).getSize(), bank));
    ASSERT_NE (bank[0], nullptr);
    // Slot 0 is edited so it differs from the default: a note trigger, and a lock with index 54
    // and value 777, at step 9 of the fourth track.
    bank[0]->pattern.tracks[3].steps[9].noteTrig = 1;
    bank[0]->pattern.tracks[3].steps[9].setLock (54, 777.0f);
    // Adds slots 7 and 99, each with a track length and a sound value equal to its index, so a
    // slot restored into the wrong place would not match.
    for (const int index : {7, 99})
    {
        bank[(size_t)index] = ulka::createPatternSlot();
        bank[(size_t)index]->pattern.tracks[index % 8].length = index;
        bank[(size_t)index]->sounds[5].values[20] = (float)index;
    }
    // Sized for three filled slots: 0, 7 and 99.
    juce::MemoryBlock packed ((size_t)ulka::packedBankBytes (3));
    ASSERT_TRUE (ulka::writePackedBank (bank, packed));
    auto* patterns = state->getChildByName ("patterns");
    // raw records the uncompressed size next to the compressed data.
    patterns->setAttribute ("raw", (int)packed.getSize());
    patterns->setAttribute ("base64:data", ulka::compressPackedBank (packed).toBase64Encoding());

    juce::MemoryBlock instrumentBlock;
    juce::AudioProcessor::copyXmlToBinary (*state, instrumentBlock);
    // The old IComponent text is replaced by the edited instrument block. edited is then what a
    // host would hand back.
    hostXml.getChildByName ("IComponent")->deleteAllTextElements();
    hostXml.getChildByName ("IComponent")->addTextElement (instrumentBlock.toBase64Encoding());
    juce::MemoryBlock edited;
    juce::AudioProcessor::copyXmlToBinary (hostXml, edited);

    auto second = load();
    ASSERT_NE (second, nullptr);
    second->setStateInformation (edited.getData(), (int)edited.getSize());
    juce::MemoryBlock secondState;
    second->getStateInformation (secondState);
    const auto restored = instrumentStateOf (secondState);
    ASSERT_NE (restored, nullptr);
    // The restored instance reports slot 0 as current.
    EXPECT_EQ (restored->getChildByName ("patterns")->getIntAttribute ("current"), 0);

    ulka::PatternBankSlots back;
    const auto restoredPacked = packedBankOf (*restored);
    ASSERT_TRUE (ulka::unpackPatternBank (restoredPacked.getData(), restoredPacked.getSize(), back));
    // A slot is filled in the restored bank exactly when it is filled in the written one, and each
    // pattern must match byte for byte.
    for (int i = 0; i < ulka::kNumPatternSlots; ++i)
    {
        ASSERT_EQ (back[(size_t)i] != nullptr, bank[(size_t)i] != nullptr) << i;
        if (bank[(size_t)i] == nullptr)
            continue;
        EXPECT_EQ (std::memcmp (&back[(size_t)i]->pattern, &bank[(size_t)i]->pattern, sizeof (ulka::Pattern)), 0) << i;
        // Saving captures the parameters into the current slot's sound of the edited track 0.
        for (int t = i == 0 ? 1 : 0; t < ulka::kNumTracks; ++t)
            EXPECT_EQ (
                std::memcmp (&back[(size_t)i]->sounds[t], &bank[(size_t)i]->sounds[t], sizeof (ulka::TrackSound)), 0)
                << i << "/" << t;
    }
}

namespace
{
// A play head for the hosted instance: playing at 120 bpm, following the samples rendered.
class RunningPlayHead : public juce::AudioPlayHead
{
public:
    // Reports a running transport at 120 bpm, positioned at samples. At 120 bpm there are two
    // beats a second, so ppq = seconds × 2. For example, 24000 samples is 0.5 s and ppq 1.
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (true);
        info.setBpm (120.0);
        info.setTimeInSamples (samples);
        info.setTimeInSeconds ((double)samples / kSampleRate);
        info.setPpqPosition ((double)samples / kSampleRate * 2.0);
        return info;
    }
    // renderHosted advances this after each block when the head is passed to it.
    juce::int64 samples = 0;
};

// Renders blocks; the first block gets the MIDI. Returns the left channel.
std::vector<float> renderHosted (juce::AudioPluginInstance& plugin, juce::MidiBuffer firstMidi, int blocks,
                                 RunningPlayHead* head = nullptr)
{
    std::vector<float> left;
    juce::AudioBuffer<float> buffer (2, kBlockSize);
    // A copy of firstMidi. It is cleared after the first block, so later blocks get no events.
    juce::MidiBuffer midi (firstMidi);
    for (int b = 0; b < blocks; ++b)
    {
        buffer.clear();
        plugin.processBlock (buffer, midi);
        midi.clear();
        const float* l = buffer.getReadPointer (0);
        // Only the left channel is collected.
        left.insert (left.end(), l, l + kBlockSize);
        if (head != nullptr)
            head->samples += kBlockSize;
    }
    return left;
}

bool allFinite (const std::vector<float>& x)
{
    for (float v : x)
        if (!std::isfinite (v))
            return false;
    return true;
}

double rmsOf (const float* x, std::size_t n)
{
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i)
        sum += (double)x[i] * x[i];
    return std::sqrt (sum / (double)n);
}

// Maps a parameter ID to its display name through the parallel kParameterIds and kParameterNames
// tables. An unknown ID gives an empty name, and at() then throws on it.
const char* parameterName (const char* id)
{
    for (int i = 0; i < ulka::kNumParameters; ++i)
        if (std::strcmp (ulka::kParameterIds[i], id) == 0)
            return ulka::kParameterNames[i];
    return "";
}
} // namespace

TEST_F (HostedPlugin, PlaysAChordFromMidiAtItsPitches)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 45, (juce::uint8)100), 0); // 110 Hz
    midi.addEvent (juce::MidiMessage::noteOn (1, 57, (juce::uint8)100), 0); // 220 Hz
    midi.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8)100), 0); // 329.6 Hz
    // 94 blocks of 512 is 48128 samples. The tail analysed is samples 24000 to 47999, half a
    // second.
    const auto out = renderHosted (*plugin, midi, 94);
    ASSERT_TRUE (allFinite (out));
    const float* tail = out.data() + 24000;
    const std::size_t n = 24000;
    EXPECT_GT (rmsOf (tail, n), 1.0e-3);
    // 155 Hz lies between the played pitches and serves as the reference level. Each chord tone
    // must be more than ten times stronger.
    const double off = ulka::test::toneMagnitude (tail, n, 155.0, kSampleRate);
    for (const double hz : {110.0, 220.0, 329.63})
        EXPECT_GT (ulka::test::toneMagnitude (tail, n, hz, kSampleRate), 10.0 * off) << hz;

    juce::MidiBuffer offs;
    for (const int note : {45, 57, 64})
        offs.addEvent (juce::MidiMessage::noteOff (1, note), 0);
    // 400 blocks is 204800 samples, about 4.3 s. The last 4800 samples, 0.1 s, must be below 1e-5
    // RMS.
    const auto after = renderHosted (*plugin, offs, 400);
    EXPECT_LT (rmsOf (after.data() + after.size() - 4800, 4800), 1.0e-5); // released and silent again
}

TEST_F (HostedPlugin, PlaysASequencedPatternRestoredIntoIt)
{
    // A pattern with a note on every beat of track 1, put into the state block.
    auto source = load();
    ASSERT_NE (source, nullptr);
    juce::MemoryBlock sourceState;
    source->getStateInformation (sourceState);
    juce::XmlElement hostXml ("none");
    auto state = instrumentStateOf (sourceState, &hostXml);
    ASSERT_NE (state, nullptr);
    ulka::PatternBankSlots bank;
    const auto packedSource = packedBankOf (*state);
    ASSERT_TRUE (ulka::unpackPatternBank (packedSource.getData(), packedSource.getSize(), bank));
    ASSERT_NE (bank[0], nullptr);
    // At four steps per beat, steps 0, 4, 8 and 12 are the four beats of the 16-step loop.
    for (const int s : {0, 4, 8, 12})
    {
        bank[0]->pattern.tracks[0].steps[s].noteTrig = 1;
        bank[0]->pattern.tracks[0].steps[s].notes[0] = 57; // 220 Hz
        bank[0]->pattern.tracks[0].steps[s].length = 2.0f;
    }
    // Sized for one filled slot.
    juce::MemoryBlock packed ((size_t)ulka::packedBankBytes (1));
    ASSERT_TRUE (ulka::writePackedBank (bank, packed));
    auto* patterns = state->getChildByName ("patterns");
    patterns->setAttribute ("raw", (int)packed.getSize());
    patterns->setAttribute ("base64:data", ulka::compressPackedBank (packed).toBase64Encoding());
    juce::MemoryBlock instrumentBlock;
    juce::AudioProcessor::copyXmlToBinary (*state, instrumentBlock);
    hostXml.getChildByName ("IComponent")->deleteAllTextElements();
    hostXml.getChildByName ("IComponent")->addTextElement (instrumentBlock.toBase64Encoding());
    juce::MemoryBlock edited;
    juce::AudioProcessor::copyXmlToBinary (hostXml, edited);

    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    plugin->setStateInformation (edited.getData(), (int)edited.getSize());
    RunningPlayHead head;
    // The head is a local, so it is detached below before it goes out of scope.
    plugin->setPlayHead (&head);

    // Stopped sequencer: nothing plays.
    const auto idle = renderHosted (*plugin, {}, 20, &head);
    EXPECT_LT (rmsOf (idle.data(), idle.size()), 1.0e-6);

    // The sequencer is switched on by its ID, which parameterName maps to the display name that
    // ownParameters is keyed by.
    ownParameters (*plugin).at (parameterName ("seqOn"))->setValueNotifyingHost (1.0f);
    // 188 × 512 = 96256 samples. The head advances after each block, so the reported ppq follows
    // the rendered audio.
    const auto out = renderHosted (*plugin, {}, 188, &head); // two seconds: four bars of beats
    plugin->setPlayHead (nullptr);
    ASSERT_TRUE (allFinite (out));
    const std::size_t n = 48000;
    // The last 48000 samples, one second.
    const float* tail = out.data() + out.size() - n;
    EXPECT_GT (rmsOf (tail, n), 1.0e-3);
    EXPECT_GT (ulka::test::toneMagnitude (tail, n, 220.0, kSampleRate),
               10.0 * ulka::test::toneMagnitude (tail, n, 155.0, kSampleRate));
    EXPECT_GT (ulka::test::toneMagnitude (tail, n, 220.0, kSampleRate),
               3.0 * ulka::test::toneMagnitude (tail, n, 261.63, kSampleRate)); // not the default note 60
}

namespace
{
// Runs the message loop (the hosted window's events and the plug-in's timers)
// for about the given time.
void runMessagesFor (int milliseconds)
{
    // Dispatches pending messages until the deadline. When the queue is empty it sleeps 2 ms, so
    // the loop does not spin.
    const auto until = juce::Time::getMillisecondCounter() + (juce::uint32)milliseconds;
    while (juce::Time::getMillisecondCounter() < until)
        if (!juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (2);
}
} // namespace

TEST_F (HostedPlugin, OpensAndClosesItsWindowWhileProcessingAndKeepsItsState)
{
    // The editor is put on the desktop, which needs an X display.
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "no X display";
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    juce::AudioBuffer<float> buffer (2, kBlockSize);
    juce::MidiBuffer midi;
    // Renders silent blocks with an empty MIDI buffer between the message-loop steps.
    auto process = [&] (int blocks)
    {
        for (int b = 0; b < blocks; ++b)
        {
            buffer.clear();
            plugin->processBlock (buffer, midi);
        }
    };
    process (8);
    juce::MemoryBlock before;
    plugin->getStateInformation (before);
    ASSERT_GT (before.getSize(), 0u);

    // Asking whether there is an editor makes one and throws it away again.
    ASSERT_TRUE (plugin->hasEditor());
    for (int round = 0; round < 20; ++round)
    {
        // createEditorIfNeeded hands the editor to this unique_ptr. Resetting it must leave the
        // plug-in with no active editor.
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr) << round;
        // Every round must create the editor at the same size, 1440 × 806.
        EXPECT_EQ (editor->getWidth(), 1440) << round;
        EXPECT_EQ (editor->getHeight(), 806) << round;

        // On the desktop, the way a host shows it: the plug-in's view is attached to the window.
        editor->setTopLeftPosition (0, 0);
        editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
        editor->setVisible (true);
        // Alternates about 15 ms of message dispatch with two processed blocks, four times per
        // round.
        for (int i = 0; i < 4; ++i)
        {
            runMessagesFor (15);
            process (2);
        }
        EXPECT_TRUE (editor->isOnDesktop()) << round;

        editor.reset();
        EXPECT_EQ (plugin->getActiveEditor(), nullptr) << round;
        runMessagesFor (10);
        process (4);
    }

    juce::MemoryBlock after;
    plugin->getStateInformation (after);
    // Twenty open-and-close rounds must leave the saved state with the same size and the same
    // bytes.
    EXPECT_EQ (after.getSize(), before.getSize());
    EXPECT_TRUE (after == before) << "the hosted state changed (" << before.getSize() << " -> " << after.getSize()
                                  << " bytes)";
}
