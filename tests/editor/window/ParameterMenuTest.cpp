// The parameter menu through the window: its items for the learn state, a
// linked controller and a lock on the held step, and the typed value last;
// what each answer does; and answers that arrive after the window, the
// sub-page or the held step changed.

#include "ScreenDriver.h"

using ulka::test::WindowScreenFixture;

namespace
{
struct ShownMenu
{
    std::vector<std::pair<int, juce::String>> items;
    juce::Component* target = nullptr;
    juce::Rectangle<int> area;
    std::function<void (int)> answer;
};

using Items = std::vector<std::pair<int, juce::String>>;

struct ParameterMenuFixture : WindowScreenFixture
{
    std::vector<ShownMenu> menus;

    void SetUp() override
    {
        editor->runParameterMenu =
            [this] (juce::PopupMenu menu, juce::PopupMenu::Options options, std::function<void (int)> answer)
        {
            ShownMenu shown;
            for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            {
                EXPECT_TRUE (it.getItem().isEnabled);
                shown.items.emplace_back (it.getItem().itemID, it.getItem().text);
            }
            shown.target = options.getTargetComponent();
            shown.area = options.getTargetScreenArea();
            shown.answer = std::move (answer);
            menus.push_back (std::move (shown));
        };
    }

    // Links controller cc to the parameter as the MIDI learn map does.
    void link (int cc, int parameterIndex)
    {
        processor.midiLearnMap.setLearnTarget (parameterIndex);
        processor.midiLearnMap.processController (cc, 64);
        processor.midiLearnMap.handlePending (processor.parameters);
    }
};
} // namespace

TEST_F (ParameterMenuFixture, ItemsFollowLearnLinkAndLock)
{
    const int level = ulka::param::osc1Level;
    show ("OSC 1");
    press (5, ulka::test::rightButton());
    release();
    ASSERT_EQ (menus.size(), 1u);
    EXPECT_EQ (menus[0].items, (Items{{1, "MIDI learn"}, {4, "Type a value..."}}));
    EXPECT_EQ (menus[0].target, editor.get());
    EXPECT_TRUE (menus[0].area.isEmpty()) << "shown at the mouse, not over the whole window";

    // Learn: the answer makes the parameter the target; the menu then offers to stop.
    menus[0].answer (1);
    EXPECT_EQ (processor.midiLearnMap.getLearnTarget(), level);
    editor->timerCallback();
    editor->showParameterMenu (level);
    EXPECT_EQ (menus.back().items, (Items{{1, "Stop MIDI learn"}, {4, "Type a value..."}}));
    menus.back().answer (1);
    EXPECT_EQ (processor.midiLearnMap.getLearnTarget(), -1);

    // A linked controller can be cleared; the map file is rewritten.
    link (7, level);
    editor->timerCallback();
    editor->showParameterMenu (level);
    EXPECT_EQ (menus.back().items, (Items{{1, "MIDI learn"}, {2, "Clear MIDI CC 7"}, {4, "Type a value..."}}));
    EXPECT_TRUE (processor.midiLearnMap.getFile().existsAsFile());
    menus.back().answer (2);
    EXPECT_EQ (processor.midiLearnMap.getControllerForParameter (level), -1);
    EXPECT_EQ (processor.midiLearnMap.getParameterForController (7), -1);
    EXPECT_FALSE (processor.midiLearnMap.getFile().loadFileAsString().contains ("osc1Level"));

    // A lock on the held step can be removed; the parameter returns to its value before the edit.
    auto& p = parameter ("osc1Level");
    p.setValueNotifyingHost (0.2f);
    editor->setStepHold (true);
    editor->toggleStep (3);
    ASSERT_EQ (processor.heldStep.load(), 3);
    p.setValueNotifyingHost (0.8f);
    ASSERT_GE (step (0, 3).findLock (level), 0);
    editor->timerCallback();
    editor->showParameterMenu (level);
    EXPECT_EQ (menus.back().items,
               (Items{{1, "MIDI learn"}, {3, "Remove the lock on this step"}, {4, "Type a value..."}}));
    menus.back().answer (3);
    EXPECT_LT (step (0, 3).findLock (level), 0);
    EXPECT_NEAR (p.getValue(), 0.2f, 1.0e-6f);

    // Dismissed: nothing.
    editor->showParameterMenu (level);
    menus.back().answer (0);
    EXPECT_EQ (processor.midiLearnMap.getLearnTarget(), -1);
}

TEST_F (ParameterMenuFixture, OnlyParameterCellsAndKnobsOpenIt)
{
    show ("SEQUENCER");
    press (4, ulka::test::rightButton()); // LENGTH: a field
    release();
    EXPECT_TRUE (menus.empty());
    press (1, ulka::test::rightButton()); // SWING: a parameter
    release();
    ASSERT_EQ (menus.size(), 1u);

    show ("OSC 3");
    ASSERT_NE (editor->cellKnobs[2], nullptr);
    editor->cellKnobs[2]->onRightClick();
    ASSERT_EQ (menus.size(), 2u);
    menus.back().answer (1);
    EXPECT_EQ (processor.midiLearnMap.getLearnTarget(), ulka::param::osc3Oct);

    editor->showParameterMenu (-1);
    editor->showParameterMenu (ulka::kNumParameters);
    EXPECT_EQ (menus.size(), 2u);
}

TEST_F (ParameterMenuFixture, LateAnswersActOnWhatTheMenuWasOpenedFor)
{
    const int level = ulka::param::osc1Level;
    show ("OSC 1");
    editor->showParameterMenu (level);
    auto learn = menus.back().answer;

    // The sub-page changed: the answer still names the parameter it was opened for.
    show ("OSC 2");
    learn (1);
    EXPECT_EQ (processor.midiLearnMap.getLearnTarget(), level);
    learn (1);
    EXPECT_EQ (processor.midiLearnMap.getLearnTarget(), level) << "an answer acts once";

    // The learn state changed while the menu was open: "Stop" stays a stop.
    editor->timerCallback();
    editor->showParameterMenu (level);
    auto stop = menus.back().answer;
    processor.midiLearnMap.setLearnTarget (-1);
    stop (1);
    EXPECT_EQ (processor.midiLearnMap.getLearnTarget(), -1);

    // The held step changed while the menu was open: its lock stays.
    auto& p = parameter ("osc1Level");
    editor->setStepHold (true);
    editor->toggleStep (3);
    p.setValueNotifyingHost (0.8f);
    editor->timerCallback();
    editor->showParameterMenu (level);
    auto removeLock = menus.back().answer;
    editor->toggleStep (4);
    p.setValueNotifyingHost (0.7f);
    ASSERT_EQ (processor.heldStep.load(), 4);
    removeLock (3);
    EXPECT_GE (step (0, 3).findLock (level), 0);
    EXPECT_GE (step (0, 4).findLock (level), 0);

    // The window has gone: nothing happens.
    editor->showParameterMenu (level);
    auto late = menus.back().answer;
    editor.reset();
    late (1);
    EXPECT_EQ (processor.midiLearnMap.getLearnTarget(), -1);
}

TEST_F (ParameterMenuFixture, TypeAValueOpensTheEntryForTheMenusParameter)
{
    catchValueEntries();
    auto& shown = shownEntries;
    auto& answers = entryAnswers;
    auto& level = parameter ("osc1Level");
    auto& otherLevel = parameter ("osc2Level");

    // From a cell: the entry is the one alt-click opens there, once per answer.
    show ("OSC 1");
    press (5, ulka::test::rightButton());
    release();
    ASSERT_EQ (menus.size(), 1u);
    menus[0].answer (4);
    menus[0].answer (4);
    ASSERT_EQ (shown.size(), 1u) << "an answer acts once";
    EXPECT_EQ (shown[0].title, "LEVEL");
    EXPECT_EQ (shown[0].text, level.getCurrentValueAsText());
    answers[0](1, "-12");
    EXPECT_FLOAT_EQ (level.getValue(), level.getValueForText ("-12"));
    EXPECT_EQ (editor->screen.cells[5].valueText, level.getCurrentValueAsText());

    // From a knob: its parameter, under its cell's caption.
    show ("OSC 3");
    editor->cellKnobs[2]->onRightClick();
    menus.back().answer (4);
    ASSERT_EQ (shown.size(), 2u);
    EXPECT_EQ (shown[1].title, editor->screen.cells[2].caption);
    EXPECT_EQ (shown[1].text, parameter ("osc3Oct").getCurrentValueAsText());

    // A parameter that no cell shows goes by its name.
    editor->showParameterMenu (ulka::param::osc2Level);
    menus.back().answer (4);
    ASSERT_EQ (shown.size(), 3u);
    EXPECT_EQ (shown[2].title, otherLevel.getName (64));

    // The sub-page changed while the menu was open: the entry is still for the
    // parameter the menu was opened on, and so is its typed value.
    show ("OSC 1");
    editor->showParameterMenu (ulka::param::osc1Level);
    auto late = menus.back().answer;
    show ("OSC 2");
    const float before = otherLevel.getValue();
    late (4);
    ASSERT_EQ (shown.size(), 4u);
    EXPECT_EQ (shown[3].title, "LEVEL");
    answers[3](1, "-30");
    EXPECT_FLOAT_EQ (level.getValue(), level.getValueForText ("-30"));
    EXPECT_EQ (otherLevel.getValue(), before);

    // The window has gone: no entry opens.
    editor->showParameterMenu (ulka::param::osc2Level);
    late = menus.back().answer;
    editor.reset();
    late (4);
    EXPECT_EQ (shown.size(), 4u);
}
