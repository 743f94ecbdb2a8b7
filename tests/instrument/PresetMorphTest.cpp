/*
 * Tests morphing between presets through the preset manager's timer. When the morphTime knob is
 * above zero at load time, continuous parameters move from where they stand towards the loaded
 * values on each timerCallback, while stepped ones switch once, about half way through. During a
 * morph the saved snapshot already holds the targets, and one change message is sent when the load
 * starts and another when the morph ends. stopMorph, a load with no morph time or a host state
 * restore ends a running morph.
 */
#include "PresetRig.h"

namespace ulka::test
{
namespace
{
// Dark sets its own morphTime of 0.5. Bright sets none, so loading Bright is immediate (see
// below).
const char* const kBank = R"({"bank": "Test", "version": 1, "presets": [
  {"name": "Dark", "category": "Pads", "params": {"fACutoff": 200, "osc1Wave": 3, "morphTime": 0.5}},
  {"name": "Bright", "category": "Pads", "params": {"fACutoff": 5000, "osc1Wave": 1}}
]})";

class PresetMorphTest : public PresetRig
{
protected:
    // The listener is added before the pending messages from construction are dispatched, and the
    // count is then zeroed, so each test counts only its own messages.
    void SetUp() override
    {
        makeManager (kBank);
        manager().addChangeListener (&changes);
        manager().dispatchPendingMessages();
        changes.count = 0;
    }

    void TearDown() override
    {
        // The listener is removed before the rig's own teardown.
        manager().removeChangeListener (&changes);
        PresetRig::TearDown();
    }

    // Runs morph ticks until the timer stops; returns the tick on which the
    // stepped parameter took its new value and the tick on which the morph ended.
    std::pair<int, int> runMorph (const char* steppedId, float steppedTarget)
    {
        int switched = -1;
        int tick = 0;
        // Ticks are driven by hand; the 10000 cap stops the loop if a morph never ends.
        while (manager().isMorphing() && tick < 10000)
        {
            manager().timerCallback();
            ++tick;
            if (switched < 0 && value (steppedId) == steppedTarget)
                switched = tick;
        }
        return {switched, tick};
    }

    ChangeCounter changes;
};
} // namespace

TEST_F (PresetMorphTest, WithoutAMorphTimeTheLoadIsImmediate)
{
    ASSERT_TRUE (manager().loadPreset (1));
    EXPECT_FALSE (manager().isMorphing());
    EXPECT_NEAR (value ("fACutoff"), 5000.0f, 0.01f);
    manager().dispatchPendingMessages();
    EXPECT_EQ (changes.count, 1);
}

TEST_F (PresetMorphTest, SteppedParametersSwitchHalfWayAndTheMorphEndsOnTime)
{
    struct Case
    {
        float seconds;
        int switchTick;
        int endTick;
    };
    for (const auto& c : {Case{0.5f, 13, 25}, Case{1.0f, 25, 51}})
    {
        // Loading Bright, which has no morphTime, is immediate, and it gives every case the same
        // starting point.
        ASSERT_TRUE (manager().loadPreset (1)); // immediate: morph time 0
        setValue ("morphTime", c.seconds);
        manager().dispatchPendingMessages();
        changes.count = 0;

        // The morph's length comes from morphTime as it was before this load: Dark's own 0.5 does
        // not shorten the one-second case, which still ends at tick 51.
        ASSERT_TRUE (manager().loadPreset (0));
        EXPECT_TRUE (manager().isMorphing());
        EXPECT_NEAR (value ("fACutoff"), 5000.0f, 0.01f); // back at the start
        EXPECT_EQ (value ("osc1Wave"), 1.0f);
        EXPECT_NEAR (value ("morphTime"), 0.5f, 1.0e-4f); // not morphed: the loaded value at once
        manager().dispatchPendingMessages();
        EXPECT_EQ (changes.count, 1);

        float previous = value ("fACutoff");
        int switched = -1, tick = 0;
        while (manager().isMorphing() && tick < 1000)
        {
            manager().timerCallback();
            ++tick;
            const float now = value ("fACutoff");
            // The cutoff never rises on its way from 5000 down to 200.
            EXPECT_LE (now, previous + 0.01f);
            previous = now;
            if (switched < 0 && value ("osc1Wave") == 3.0f)
                switched = tick;
            if (tick < c.endTick)
            {
                manager().dispatchPendingMessages();
                // No change message is sent between the start and the end of the morph.
                EXPECT_EQ (changes.count, 1) << tick;
            }
        }
        EXPECT_EQ (switched, c.switchTick) << c.seconds;
        EXPECT_EQ (tick, c.endTick) << c.seconds;
        EXPECT_NEAR (value ("fACutoff"), 200.0f, 0.01f);
        manager().dispatchPendingMessages();
        EXPECT_EQ (changes.count, 2);
        EXPECT_FALSE (manager().isModified()); // the snapshot holds the targets
        // The morph has already ended here. Setting morphTime back to 0 makes the next case's load
        // of Bright immediate.
        manager().stopMorph();
        setValue ("morphTime", 0.0f);
    }
}

TEST_F (PresetMorphTest, SavedValuesHoldTheTargetsDuringTheMorph)
{
    setValue ("morphTime", 1.0f);
    ASSERT_TRUE (manager().loadPreset (1));
    // The knobs still hold their starting values while the snapshot holds the targets, so the
    // preset reads as modified until the morph ends.
    EXPECT_TRUE (manager().isModified());
    const auto saved = manager().getSavedValues();
    runMorph ("osc1Wave", 1.0f);
    EXPECT_FALSE (manager().isModified());
    EXPECT_EQ (manager().getSavedValues(), saved);
    EXPECT_EQ (manager().getSavedValues().size(), (size_t)kNumParameters);
}

TEST_F (PresetMorphTest, ASecondLoadStartsFromTheIntermediateValues)
{
    setValue ("morphTime", 1.0f);
    ASSERT_TRUE (manager().loadPreset (1));
    for (int i = 0; i < 10; ++i)
        manager().timerCallback();
    const float between = value ("fACutoff");
    EXPECT_GT (between, 1800.0f + 1.0f);
    EXPECT_LT (between, 5000.0f - 1.0f);

    // Loading Bright reset morphTime, so it is set again to make the second load morph too.
    setValue ("morphTime", 1.0f);
    ASSERT_TRUE (manager().loadPreset (1));
    // The second morph starts from the intermediate value rather than from the first morph's
    // start, and it still runs the full 51 ticks.
    EXPECT_NEAR (value ("fACutoff"), between, 0.5f);
    const auto [switched, ended] = runMorph ("osc1Wave", 1.0f);
    EXPECT_EQ (ended, 51);
    EXPECT_NEAR (value ("fACutoff"), 5000.0f, 0.01f);
}

TEST_F (PresetMorphTest, AnImmediateLoadOrAStopEndsARunningMorphWhereItStands)
{
    setValue ("morphTime", 1.0f);
    ASSERT_TRUE (manager().loadPreset (1));
    manager().timerCallback();
    // stopMorph leaves the cutoff where the first tick put it.
    manager().stopMorph();
    EXPECT_FALSE (manager().isMorphing());
    const float held = value ("fACutoff");
    EXPECT_LT (held, 5000.0f - 1.0f);

    setValue ("morphTime", 1.0f);
    ASSERT_TRUE (manager().loadPreset (0));
    // A load with morph time 0 ends the running morph and jumps straight to the targets.
    setValue ("morphTime", 0.0f);
    ASSERT_TRUE (manager().loadPreset (1));
    EXPECT_FALSE (manager().isMorphing());
    EXPECT_NEAR (value ("fACutoff"), 5000.0f, 0.01f);
}

TEST_F (PresetMorphTest, AHostRestoreStopsARunningMorph)
{
    setValue ("fACutoff", 700.0f);
    juce::MemoryBlock hostState;
    processor.getStateInformation (hostState);

    setValue ("morphTime", 1.0f);
    ASSERT_TRUE (manager().loadPreset (1));
    manager().timerCallback();
    ASSERT_TRUE (manager().isMorphing());

    processor.setStateInformation (hostState.getData(), (int) hostState.getSize());
    EXPECT_FALSE (manager().isMorphing()) << "its timer would write over the restored values";
    EXPECT_NEAR (value ("fACutoff"), 700.0f, 0.5f);
}

TEST_F (PresetMorphTest, AFailedLoadStillMorphsOverTheUnchangedValues)
{
    // The root has no state, so the load fails, yet a morph still starts and runs over the
    // unchanged values.
    folder.getChildFile ("Broken.ulka").replaceWithText ("<ULKA1600_PRESET/>");
    manager().rescan();
    manager().dispatchPendingMessages();
    changes.count = 0;
    setValue ("morphTime", 0.5f);
    const float before = value ("fACutoff");
    EXPECT_FALSE (manager().loadPreset (indexOf ("Broken")));
    EXPECT_TRUE (manager().isMorphing());
    runMorph ("osc1Wave", 0.0f);
    EXPECT_EQ (value ("fACutoff"), before);
    manager().dispatchPendingMessages();
    // Only the change message from the morph's end arrives, since the failed load itself sent
    // none.
    EXPECT_EQ (changes.count, 1);
}

TEST_F (PresetMorphTest, TheListsSplitContinuousFromSteppedParameters)
{
    const auto continuous = manager().getMorphFloatParameters();
    const auto stepped = manager().getMorphSteppedParameters();
    // Every parameter except morphTime is on exactly one of the two lists.
    EXPECT_EQ (continuous.size() + stepped.size(), (size_t)kNumParameters - 1);
    for (auto* p : continuous)
    {
        EXPECT_NE (p->getParameterID(), "morphTime");
        EXPECT_EQ (parameterSpec (findParameterIndex (p->getParameterID())).kind, ParameterKind::continuous);
    }
    for (auto* p : stepped)
        EXPECT_NE (parameterSpec (findParameterIndex (p->getParameterID())).kind, ParameterKind::continuous);
}
} // namespace ulka::test
