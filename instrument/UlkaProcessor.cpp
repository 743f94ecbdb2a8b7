/*
 * Sets up the processor: the parameter state, a listener on each parameter, the audio file formats
 * for the sample engine, the preset manager, the track sounds and the first pattern slot. It then
 * starts a 20 ms timer that handles pending MIDI learn and pending pushes of the edited track's
 * sound to the parameters. The hold base starts taken and is released as the constructor's last
 * step, and the destructor takes it again first. Most host queries return fixed answers: one
 * program, a ten-second tail, MIDI in only, and stereo or mono output.
 */
#include "instrument/UlkaProcessor.h"

#include <cstring>
#include <utility>

#include "core/ParameterLayout.h"

namespace
{
constexpr int kTimerIntervalMs = 20;
// This is the same state tag that restoreUserPreset requires on a stored state.
const juce::Identifier kStateType ("ULKA1600");
} // namespace

UlkaProcessor::UlkaProcessor()
    : ulka::MessageThreadHold (ulka::MessageThreadHold::Start::taken)
    , juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    , parameters (*this, nullptr, kStateType, ulka::createParameterLayout())
{
    for (auto& step : currentStep)
        step.store (-1);
    for (auto& value : lockEditBackup)
        value.store (0.0f);
    for (auto& key : heldKeys)
        key.store (0);
    // The queue is reserved up front so that adding notes does not allocate while there is
    // capacity left.
    uiNoteQueue.reserve ((size_t) kUiNoteQueueCapacity);

    for (int i = 0; i < ulka::kNumParameters; ++i)
    {
        const juce::String id (ulka::kParameterIds[i]);
        // The raw value pointers are cached by index, and the destructor removes the listeners for
        // the same ids.
        rawValues[(size_t) i] = parameters.getRawParameterValue (id);
        jassert (rawValues[(size_t) i] != nullptr);
        parameters.addParameterListener (id, this);
    }

    // WAV, AIFF, FLAC and Ogg Vorbis, and MP3 through JUCE's own decoder
    // (enabled in the build in place of a platform media reader).
    formatManager.registerBasicFormats();
    jassert (formatManager.findFormatForFileExtension ("mp3") != nullptr);
    sampleEngine.setFormatManager (&formatManager);
    voicePool.setZoneSource (&sampleEngine);

    // The manager is created after the parameters exist, because its constructor reads them for
    // its snapshot.
    presetManager = std::make_unique<ulka::PresetManager> (*this);

    // Every track starts with the parameters' current values.
    initTrackSoundsFromParameters();
    patternBank[0] = ulka::createPatternSlot();

    startTimer (kTimerIntervalMs);
    release();
}

UlkaProcessor::~UlkaProcessor()
{
    // Released by the hold's own destructor, after the members and the
    // framework's parts are gone.
    take();
    // The timer is stopped and the manager destroyed before the listeners are removed.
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
    return editorFactory != nullptr ? editorFactory (*this) : nullptr;
}

void UlkaProcessor::setEditorFactory (EditorFactory factory) { editorFactory = std::move (factory); }

bool UlkaProcessor::hasEditor() const { return true; }
int UlkaProcessor::getNumPrograms() { return 1; }
int UlkaProcessor::getCurrentProgram() { return 0; }
void UlkaProcessor::setCurrentProgram (int) {}
const juce::String UlkaProcessor::getProgramName (int) { return "Init"; }
void UlkaProcessor::changeProgramName (int, const juce::String&) {}

bool UlkaProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();
    // Only a stereo or mono main output is accepted.
    return output == juce::AudioChannelSet::stereo() || output == juce::AudioChannelSet::mono();
}

//==============================================================================
void UlkaProcessor::timerCallback()
{
    midiLearnMap.handlePending (parameters);
    // A push requested through soundPushPending is carried out here on the message thread, and
    // pushTrackSoundToParameters clears the flag.
    if (soundPushPending.load())
        pushTrackSoundToParameters();
}
