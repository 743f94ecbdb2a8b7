/*
 * Sets up the plugin processor: the parameter tree with a listener on every parameter, the audio
 * format readers for the sample engine, the preset manager, the first pattern bank slot and a 20
 * ms timer. State is saved and restored as the parameter tree's XML. A restore raises the
 * lock-recording guard while the tree is replaced, then reseeds the track sounds from the
 * parameters. On the message thread, the timer runs pending MIDI-learn work and, when flagged,
 * pushes a track's sound back into the parameters.
 */
#include "core/UlkaProcessor.h"

#include <cstring>

#include "core/ParameterLayout.h"

namespace
{
constexpr int kTimerIntervalMs = 20;
const juce::Identifier kStateType ("ULKA1600");
} // namespace

UlkaProcessor::UlkaProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    , parameters (*this, nullptr, kStateType, ulka::createParameterLayout())
{
    // Each entry starts at -1 rather than at a valid step index.
    for (auto& step : currentStep)
        step.store (-1);
    for (auto& value : lockEditBackup)
        value.store (0.0f);
    for (auto& key : heldKeys)
        key.store (0);
    // Reserving up front lets the queue take up to kUiNoteQueueCapacity notes without
    // reallocating.
    uiNoteQueue.reserve ((size_t) kUiNoteQueueCapacity);

    for (int i = 0; i < ulka::kNumParameters; ++i)
    {
        const juce::String id (ulka::kParameterIds[i]);
        // Ids are taken in parameter-table order, so rawValues[i] belongs to parameter i; the
        // assertion flags an id missing from the layout in debug builds.
        rawValues[(size_t) i] = parameters.getRawParameterValue (id);
        jassert (rawValues[(size_t) i] != nullptr);
        // Every parameter reports its changes to this processor; the destructor removes each
        // listener again.
        parameters.addParameterListener (id, this);
    }

    formatManager.registerBasicFormats();
    // JUCE's own MP3 decoder, for systems whose basic formats bring no MP3
    // reader (a platform reader registered above is asked first).
    formatManager.registerFormat (new juce::MP3AudioFormat(), false);
    sampleEngine.setFormatManager (&formatManager);
    voicePool.setZoneSource (&sampleEngine);

    presetManager = std::make_unique<ulka::PresetManager> (*this);

    // Track sounds are seeded from the current parameter values before the first slot exists.
    initTrackSoundsFromParameters();
    // Only slot 0 is allocated here.
    patternBank[0] = ulka::createPatternSlot();

    startTimer (kTimerIntervalMs);
}

UlkaProcessor::~UlkaProcessor()
{
    // The timer is stopped first so that timerCallback cannot run while members are being torn
    // down.
    stopTimer();
    presetManager.reset();
    for (int i = 0; i < ulka::kNumParameters; ++i)
        parameters.removeParameterListener (ulka::kParameterIds[i], this);
}

//==============================================================================
const juce::String UlkaProcessor::getName() const { return "Qel ORVEL"; }

void UlkaProcessor::releaseResources() {}

double UlkaProcessor::getTailLengthSeconds() const { return 10.0; }
bool UlkaProcessor::acceptsMidi() const { return true; }
bool UlkaProcessor::producesMidi() const { return false; }

juce::AudioProcessorEditor* UlkaProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}

bool UlkaProcessor::hasEditor() const { return true; }
int UlkaProcessor::getNumPrograms() { return 1; }
int UlkaProcessor::getCurrentProgram() { return 0; }
void UlkaProcessor::setCurrentProgram (int) {}
const juce::String UlkaProcessor::getProgramName (int) { return "Init"; }
void UlkaProcessor::changeProgramName (int, const juce::String&) {}

void UlkaProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // The saved state is the parameter tree's XML, wrapped in JUCE's binary format.
    if (auto xml = parameters.copyState().createXml())
        copyXmlToBinary (*xml, destData);
}

void UlkaProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    auto xml = getXmlFromBinary (data, sizeInBytes);
    // Data that is not such XML, or whose root tag differs from the tree's type, is ignored and
    // the current state stays.
    if (xml == nullptr || ! xml->hasTagName (kStateType.toString()))
        return;

    // replaceState notifies the parameter listeners; the guard is raised only while it runs.
    suppressLockRecording.store (true);
    parameters.replaceState (juce::ValueTree::fromXml (*xml));
    suppressLockRecording.store (false);
    // Runs after the tree holds the restored values, so the sounds match them.
    initTrackSoundsFromParameters();
}

bool UlkaProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();
    // Only mono and stereo outputs are accepted.
    return output == juce::AudioChannelSet::stereo() || output == juce::AudioChannelSet::mono();
}

//==============================================================================
void UlkaProcessor::timerCallback()
{
    // Runs every 20 ms.
    midiLearnMap.handlePending (parameters);
    if (soundPushPending.load())
        pushTrackSoundToParameters();
}
