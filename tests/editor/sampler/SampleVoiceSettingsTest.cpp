// The clean sample voice and the other sound sources: every setting names a
// parameter and lands on its value, and the switches behave as the sampler
// page expects.

#include "instrument/UlkaProcessor.h"
#include "editor/sampler/SampleVoiceSettings.h"

#include <cmath>

#include <gtest/gtest.h>

namespace
{
// Counts value changes and gesture starts and ends separately, so a test can tell a bracketed
// write from a bare one.
struct GestureCounter : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float) override { ++changes; }
    void parameterGestureChanged (int, bool starting) override { (starting ? begins : ends)++; }
    int changes = 0, begins = 0, ends = 0;
};

// otherSoundSourcesOn counts the listed sources that are on: writing 1 to each gives 7 and writing
// 0 gives 0. Each clean-voice setting is then written and read back as a plain value.
TEST (SampleVoiceSettings, EverySettingLandsOnItsParameter)
{
    UlkaProcessor processor;
    for (const char* id : ulka::kOtherSoundSources)
        ulka::writeParameterWithGesture (processor.parameters, id, 1.0f);
    EXPECT_EQ (ulka::otherSoundSourcesOn (processor.parameters), 7);

    for (const char* id : ulka::kOtherSoundSources)
        ulka::writeParameterWithGesture (processor.parameters, id, 0.0f);
    EXPECT_EQ (ulka::otherSoundSourcesOn (processor.parameters), 0);

    for (const auto& s : ulka::kCleanSampleVoice)
    {
        ASSERT_NE (processor.parameters.getParameter (s.id), nullptr) << s.id;
        ulka::writeParameterWithGesture (processor.parameters, s.id, s.value);
        const float plain = processor.parameters.getRawParameterValue (s.id)->load();
        // Tolerance is 0.1 percent of the value plus 0.0001, since each write passes through the
        // normalised range; for example, a value of 1000 allows 1.0001.
        EXPECT_NEAR (plain, s.value, std::abs (s.value) * 1.0e-3f + 1.0e-4f) << s.id;
    }
}

// A gesture write brackets the change with one begin and one end. switchParameterOn changes the
// value with no gesture and does nothing when the switch is already on. Unknown ids are passed to
// both to show they return quietly.
TEST (SampleVoiceSettings, GesturesAndTheQuietSwitch)
{
    UlkaProcessor processor;
    auto* sampleOn = processor.parameters.getParameter ("sampleOn");
    ASSERT_NE (sampleOn, nullptr);
    GestureCounter counter;
    sampleOn->addListener (&counter);

    ulka::writeParameterWithGesture (processor.parameters, "sampleOn", 0.0f);
    EXPECT_EQ (counter.begins, 1);
    EXPECT_EQ (counter.ends, 1);

    const int before = counter.changes;
    ulka::switchParameterOn (processor.parameters, "sampleOn");
    EXPECT_FLOAT_EQ (sampleOn->getValue(), 1.0f);
    EXPECT_EQ (counter.changes, before + 1);
    EXPECT_EQ (counter.begins, 1); // no gesture for the switch

    ulka::switchParameterOn (processor.parameters, "sampleOn"); // already on: nothing
    EXPECT_EQ (counter.changes, before + 1);

    ulka::writeParameterWithGesture (processor.parameters, "noSuchParameter", 1.0f);
    ulka::switchParameterOn (processor.parameters, "noSuchParameter");
    // The counter is declared after the processor, so it is destroyed first; removing it here
    // keeps the parameter from holding a dangling listener.
    sampleOn->removeListener (&counter);
}
} // namespace
