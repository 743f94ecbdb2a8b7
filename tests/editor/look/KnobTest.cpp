// The parameter knob, bound to a real processor's parameter tree.

#include "EditorTestSupport.h"

#include "instrument/UlkaProcessor.h"
#include "editor/look/Knob.h"
#include "editor/look/Palette.h"
#include "editor/look/UlkaLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
using ulka::Palette;
using ulka::test::mouseEvent;

// Counts a parameter's value changes and change gestures.
struct ParameterWatch : juce::AudioProcessorParameter::Listener
{
    // Registers on construction and deregisters in the destructor; tests create it after setPlain
    // so the initial set is not counted.
    explicit ParameterWatch (juce::RangedAudioParameter& p)
        : parameter (p)
    {
        parameter.addListener (this);
    }
    ~ParameterWatch() override { parameter.removeListener (this); }

    void parameterValueChanged (int, float) override { ++changes; }
    // Counts begins and ends separately so a test can check that gestures pair up.
    void parameterGestureChanged (int, bool starting) override { ++(starting ? begins : ends); }

    juce::RangedAudioParameter& parameter;
    int changes = 0, begins = 0, ends = 0;
};

class KnobTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The knob is built on the same tree and id, so parameter and knob see the same value.
        parameter = processor.parameters.getParameter (kId);
        ASSERT_NE (parameter, nullptr);
        knob = std::make_unique<ulka::Knob> (processor.parameters, kId, "level", Palette::ledRed, false);
        knob->setSize (80, 90);
        knob->slider.setLookAndFeel (&lnf);
    }

    // The slider drops the look-and-feel before the knob is destroyed. Pending messages then run
    // so that queued callbacks, such as a text-entry dismissal, finish within the test.
    void TearDown() override
    {
        if (knob != nullptr)
            knob->slider.setLookAndFeel (nullptr);
        knob.reset();
        ulka::test::runPendingMessages();
    }

    float plainValue() const { return parameter->convertFrom0to1 (parameter->getValue()); }

    // Takes a plain value and sends it as a normalised host change.
    void setPlain (float v) { parameter->setValueNotifyingHost (parameter->convertTo0to1 (v)); }

    // A double-click as the framework delivers it: the slider first, then
    // the knob that listens to it.
    void doubleClickOnSlider (juce::Point<float> p)
    {
        // A click count of 2 makes this a double-click event.
        auto e = mouseEvent (knob->slider, p, ulka::test::leftButton(), 2);
        knob->slider.mouseDoubleClick (e);
        knob->mouseDoubleClick (e);
    }

    // lnf and processor are declared before knob, so both outlive it on destruction.
    static constexpr const char* kId = "osc1Level";
    ulka::UlkaLookAndFeel lnf;
    UlkaProcessor processor;
    juce::RangedAudioParameter* parameter = nullptr;
    std::unique_ptr<ulka::Knob> knob;
};

TEST_F (KnobTest, GeometryOfSliderBandAndEntry)
{
    // At 80 × 90 the slider takes the top 64 pixels, leaving the rows below for the caption and
    // text entry.
    EXPECT_EQ (knob->slider.getBounds(), juce::Rectangle<int> (0, 0, 80, 64));

    knob->setSize (40, 20);
    // Too short a knob collapses the slider band to height 0 rather than a negative height.
    EXPECT_EQ (knob->slider.getBounds(), juce::Rectangle<int> (0, 0, 40, 0));

    knob->setSize (8, 90);
    knob->mouseDoubleClick (mouseEvent (*knob, {4.0f, 80.0f}, ulka::test::leftButton(), 2));
    ASSERT_NE (knob->textEntry, nullptr);
    // On an 8-pixel-wide knob the entry still gets its 16-pixel height but collapses to zero
    // width.
    EXPECT_EQ (knob->textEntry->getBounds(), juce::Rectangle<int> (4, 74, 0, 16));
}

TEST_F (KnobTest, SliderTakesTheParameterAndDefault)
{
    ASSERT_NE (knob->attachment, nullptr);
    const auto& range = parameter->getNormalisableRange();
    EXPECT_DOUBLE_EQ (knob->slider.getMinimum(), range.start);
    EXPECT_DOUBLE_EQ (knob->slider.getMaximum(), range.end);
    EXPECT_TRUE (knob->slider.isDoubleClickReturnEnabled());
    // The double-click return value is the parameter's default in plain units.
    EXPECT_NEAR (knob->slider.getDoubleClickReturnValue(), parameter->convertFrom0to1 (parameter->getDefaultValue()),
                 1e-6);
    EXPECT_EQ (knob->slider.getSliderStyle(), juce::Slider::RotaryVerticalDrag);
    EXPECT_EQ (knob->slider.getTitle(), "level");
}

TEST_F (KnobTest, DoubleClickOnBodyResetsWithOneGesture)
{
    const float start = parameter->getNormalisableRange().start;
    setPlain (start);
    ParameterWatch watch (*parameter);

    int lockedCalls = 0;
    bool locked = false;
    knob->lockedFlag = &locked;
    knob->onLockedDoubleClick = [&] { ++lockedCalls; };

    // y = 30 lies inside the 64-pixel slider band.
    doubleClickOnSlider ({40.0f, 30.0f});
    EXPECT_NEAR (parameter->getValue(), parameter->getDefaultValue(), 1e-6);
    // The reset reaches the host as one begin/end pair, not one per listener.
    EXPECT_EQ (watch.begins, 1);
    EXPECT_EQ (watch.ends, 1);
    EXPECT_EQ (lockedCalls, 0);
    EXPECT_EQ (knob->textEntry, nullptr);

    // Once the flag reads true, the same double-click reaches onLockedDoubleClick.
    locked = true;
    doubleClickOnSlider ({40.0f, 30.0f});
    EXPECT_EQ (lockedCalls, 1);
}

TEST_F (KnobTest, AltClickResetsToDefault)
{
    setPlain (parameter->getNormalisableRange().start);
    ParameterWatch watch (*parameter);

    // An Alt left click, pressed and released without a drag.
    auto e = mouseEvent (knob->slider, {40.0f, 30.0f}, ulka::test::leftButton (juce::ModifierKeys::altModifier));
    knob->slider.mouseDown (e);
    knob->slider.mouseUp (e);
    EXPECT_NEAR (parameter->getValue(), parameter->getDefaultValue(), 1e-6);
    EXPECT_EQ (watch.begins, watch.ends);
}

TEST_F (KnobTest, DragMovesTheParameterInsideOneGesture)
{
    setPlain (parameter->getNormalisableRange().start);
    ParameterWatch watch (*parameter);

    knob->slider.mouseDown (mouseEvent (knob->slider, {40.0f, 40.0f}));
    // Drags 55 pixels up from y = 40 to y = -15, outside the component.
    knob->slider.mouseDrag (mouseEvent (knob->slider, {40.0f, -15.0f}, ulka::test::leftButton(), 1, true));
    knob->slider.mouseUp (mouseEvent (knob->slider, {40.0f, -15.0f}, ulka::test::leftButton(), 1, true));

    // 55 of 220 pixels: a quarter of the range.
    EXPECT_NEAR (parameter->getValue(), 0.25f, 0.02f);
    EXPECT_EQ (watch.begins, 1);
    EXPECT_EQ (watch.ends, 1);
}

TEST_F (KnobTest, RightButtonOpensTheMenuAndNeverMoves)
{
    const float before = parameter->getValue();
    int menus = 0;
    knob->onRightClick = [&] { ++menus; };
    ParameterWatch watch (*parameter);

    // Right-button press, drag and release: one menu callback and no value change or gesture.
    knob->slider.mouseDown (mouseEvent (knob->slider, {40.0f, 40.0f}, ulka::test::rightButton()));
    knob->slider.mouseDrag (mouseEvent (knob->slider, {40.0f, -60.0f}, ulka::test::rightButton(), 1, true));
    knob->slider.mouseUp (mouseEvent (knob->slider, {40.0f, -60.0f}, ulka::test::rightButton(), 1, true));

    EXPECT_EQ (menus, 1);
    EXPECT_EQ (parameter->getValue(), before);
    EXPECT_EQ (watch.changes + watch.begins + watch.ends, 0);
}

TEST_F (KnobTest, TypedValueReturnSetsTheParameterOnce)
{
    setPlain (parameter->getNormalisableRange().start);
    ParameterWatch watch (*parameter);

    // y = 85 is below the slider band, so the double-click opens the text entry instead of
    // resetting.
    knob->mouseDoubleClick (mouseEvent (*knob, {40.0f, 85.0f}, ulka::test::leftButton(), 2));
    ASSERT_NE (knob->textEntry, nullptr);
    EXPECT_EQ (watch.changes, 0); // opening the entry changes nothing
    EXPECT_EQ (knob->textEntry->getText(), knob->slider.getTextFromValue (knob->slider.getValue()));

    const auto& range = parameter->getNormalisableRange();
    // 40 % of the range, snapped so the typed value is one the parameter can hold exactly.
    const float target = range.snapToLegalValue (range.start + 0.4f * (range.end - range.start));
    knob->textEntry->setText (juce::String (target), false);
    // Return commits the text as one value change inside a balanced gesture.
    knob->textEntry->onReturnKey();

    EXPECT_NEAR (plainValue(), target, 1e-4);
    EXPECT_EQ (watch.changes, 1);
    EXPECT_EQ (watch.begins, watch.ends);
    EXPECT_NE (knob->textEntry, nullptr); // closes after the current message

    ulka::test::runPendingMessages();
    EXPECT_EQ (knob->textEntry, nullptr);
    EXPECT_EQ (watch.changes, 1);
}

TEST_F (KnobTest, FocusLossCommitsAndEscapeDiscards)
{
    const auto& range = parameter->getNormalisableRange();
    setPlain (range.start);
    const float target = range.snapToLegalValue (range.start + 0.6f * (range.end - range.start));

    knob->mouseDoubleClick (mouseEvent (*knob, {40.0f, 70.0f}, ulka::test::leftButton(), 2));
    ASSERT_NE (knob->textEntry, nullptr);
    knob->textEntry->setText (juce::String (target), false);
    // Escape discards: after pending messages the entry is gone and the value is still at the
    // start.
    knob->textEntry->onEscapeKey();
    ulka::test::runPendingMessages();
    EXPECT_EQ (knob->textEntry, nullptr);
    EXPECT_NEAR (plainValue(), range.start, 1e-6);

    knob->mouseDoubleClick (mouseEvent (*knob, {40.0f, 70.0f}, ulka::test::leftButton(), 2));
    ASSERT_NE (knob->textEntry, nullptr);
    knob->textEntry->setText (juce::String (target), false);
    // Focus loss commits at once; the entry itself closes only after pending messages run.
    knob->textEntry->onFocusLost();
    EXPECT_NEAR (plainValue(), target, 1e-4);
    ulka::test::runPendingMessages();
    EXPECT_EQ (knob->textEntry, nullptr);
}

TEST_F (KnobTest, EntryCannotActAfterTheKnobIsGone)
{
    const auto& range = parameter->getNormalisableRange();
    setPlain (range.start);

    knob->mouseDoubleClick (mouseEvent (*knob, {40.0f, 85.0f}, ulka::test::leftButton(), 2));
    ASSERT_NE (knob->textEntry, nullptr);
    knob->textEntry->setText (juce::String (range.end), false);
    knob->dismissTextEntry(); // a dismissal still pending when the knob goes

    knob->slider.setLookAndFeel (nullptr);
    // The knob is destroyed before the pending dismissal runs. The typed maximum must not be
    // committed, so the value stays at the start.
    knob.reset();
    ulka::test::runPendingMessages();
    EXPECT_NEAR (plainValue(), range.start, 1e-6);
}

TEST_F (KnobTest, LockMarkAndLearnCaption)
{
    bool locked = true, learning = true;
    knob->lockedFlag = &locked;
    knob->learnFlag = &learning;

    // Lock mark: kh = 64, R = 64 * 0.5 * 0.62 = 19.84; the dot's centre lies at
    // (40 + 19.84, 32 - 19.84). The knob's faint track runs over it; at the
    // lowest value no value arc does.
    setPlain (parameter->getNormalisableRange().start);
    auto image = ulka::test::render (*knob, Palette::background);
    // (60, 12) is the dot's centre rounded to pixels; the tolerance allows for anti-aliasing.
    EXPECT_PIXEL (image, 60, 12, Palette::accent, 30);

    // Counts accent pixels in caption rows 64 to 74; a learning knob draws its caption in the
    // accent colour.
    int accentInCaption = 0;
    for (int y = 64; y < 75; ++y)
        for (int x = 0; x < 80; ++x)
            if (ulka::test::colourDistance (image, x, y, Palette::accent) < 60)
                ++accentInCaption;
    EXPECT_GT (accentInCaption, 10);

    locked = false;
    learning = false;
    image = ulka::test::render (*knob, Palette::background);
    EXPECT_GT (ulka::test::colourDistance (image, 60, 12, Palette::accent), 100);
    accentInCaption = 0;
    // With both flags off, the scan covers every row below the slider and must find no accent at
    // all.
    for (int y = 64; y < 90; ++y)
        for (int x = 0; x < 80; ++x)
            if (ulka::test::colourDistance (image, x, y, Palette::accent) < 60)
                ++accentInCaption;
    EXPECT_EQ (accentInCaption, 0);
}

TEST (KnobUnknownParameter, DrawsButHasNoAttachment)
{
    UlkaProcessor processor;
    // The id is absent from the tree, so the knob draws without an attachment.
    ulka::Knob knob (processor.parameters, "noSuchParameter", "ghost", Palette::ledRed, false);
    knob.setSize (80, 90);

    EXPECT_EQ (knob.attachment, nullptr);
    EXPECT_FALSE (knob.slider.isDoubleClickReturnEnabled());

    juce::Array<float> before;
    for (auto* p : processor.getParameters())
        before.add (p->getValue());
    // A synchronous move to the maximum must reach no parameter in the processor.
    knob.slider.setValue (knob.slider.getMaximum(), juce::sendNotificationSync);
    for (int i = 0; i < before.size(); ++i)
        EXPECT_EQ (processor.getParameters()[i]->getValue(), before[i]);

    const auto image = ulka::test::render (knob, Palette::background);
    int lit = 0;
    // Counts caption pixels that differ from the background.
    for (int y = 64; y < 75; ++y)
        for (int x = 0; x < 80; ++x)
            if (ulka::test::colourDistance (image, x, y, Palette::background) > 40)
                ++lit;
    EXPECT_GT (lit, 10); // the caption is drawn
}

TEST_F (KnobTest, Golden)
{
    bool locked = true;
    knob->lockedFlag = &locked;
    const auto& range = parameter->getNormalisableRange();
    // A locked knob at 45 % of the range, compared with a stored reference image.
    setPlain (range.start + 0.45f * (range.end - range.start));
    const auto image = ulka::test::render (*knob, Palette::background);
    // compareWithGolden must return an empty string for the test to pass.
    EXPECT_EQ (ulka::test::compareWithGolden (image, "knob-locked"), "");
}
} // namespace
