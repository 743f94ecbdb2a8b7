#pragma once

// Driving the window's screen as the mouse would: sub-pages found by title,
// presses, drags, wheel turns and double-clicks on the painted cells, and a
// log of the change gestures that parameters report to a host.

#include "EditorFixture.h"
#include "EditorTestSupport.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace ulka::test
{
struct SubPagePlace
{
    int page = 0;
    int subPage = 0;
};

inline SubPagePlace placeOf (const char* title)
{
    const auto& pages = ulka::panel::pageTable();
    for (size_t p = 0; p < pages.size(); ++p)
        for (size_t s = 0; s < pages[p].subPages.size(); ++s)
            if (juce::String (pages[p].subPages[s].title) == title)
                return {(int)p, (int)s};
    throw std::runtime_error (std::string ("no sub-page ") + title);
}

// Counts the gestures and value changes of the parameters it listens to and
// the deepest nesting of open gestures; detaches itself when it goes.
class GestureLog : private juce::AudioProcessorParameter::Listener
{
public:
    explicit GestureLog (std::vector<juce::AudioProcessorParameter*> watched)
        : parameters (std::move (watched))
    {
        for (auto* p : parameters)
            p->addListener (this);
    }

    ~GestureLog() override
    {
        for (auto* p : parameters)
            p->removeListener (this);
    }

    int begins = 0;
    int ends = 0;
    int open = 0;
    int deepest = 0;
    int changes = 0;
    int changesOutsideGestures = 0;

private:
    void parameterValueChanged (int, float) override
    {
        ++changes;
        if (open == 0)
            ++changesOutsideGestures;
    }

    void parameterGestureChanged (int, bool starting) override
    {
        if (starting)
        {
            ++begins;
            deepest = juce::jmax (deepest, ++open);
        }
        else
        {
            ++ends;
            --open;
        }
    }

    std::vector<juce::AudioProcessorParameter*> parameters;
};

struct WindowScreenFixture : EditorFixture
{
    juce::RangedAudioParameter& parameter (const char* id) { return *processor.parameters.getParameter (id); }

    void show (const char* title)
    {
        const auto place = placeOf (title);
        editor->selectPage (place.page);
        editor->selectSubPage (place.subPage);
        paintScreen();
    }

    // Painting places the cells, as the first paint on the desktop does.
    void paintScreen() { render (editor->screen); }

    juce::Point<float> centreOf (int cell) const { return editor->screen.cellBounds[cell].getCentre().toFloat(); }

    void press (int cell, juce::ModifierKeys mods = leftButton())
    {
        pointer = centreOf (cell);
        editor->screen.mouseDown (mouseEvent (editor->screen, pointer, mods));
    }

    // Moves the pointer up by `up` pixels (down when negative) with the button held.
    void drag (float up, juce::ModifierKeys mods = leftButton())
    {
        pointer.y -= up;
        editor->screen.mouseDrag (mouseEvent (editor->screen, pointer, mods, 1, true));
    }

    void release() { editor->screen.mouseUp (mouseEvent (editor->screen, pointer)); }

    // Value entries the window opens, held here with their answers instead of
    // being shown, after catchValueEntries().
    std::vector<UlkaEditor::ValueEntry> shownEntries;
    std::vector<UlkaEditor::ValueEntryAnswer> entryAnswers;
    void catchValueEntries()
    {
        editor->runValueEntry = [this] (const UlkaEditor::ValueEntry& entry, UlkaEditor::ValueEntryAnswer answer)
        {
            shownEntries.push_back (entry);
            entryAnswers.push_back (std::move (answer));
        };
    }

    void turnWheel (int cell, float deltaY, juce::ModifierKeys mods = {})
    {
        editor->screen.mouseWheelMove (mouseEvent (editor->screen, centreOf (cell), mods), wheel (deltaY));
    }

    // What the framework delivers for a double-click: down, up, down, double-click, up.
    void doubleClick (int cell)
    {
        press (cell);
        release();
        press (cell);
        editor->screen.mouseDoubleClick (mouseEvent (editor->screen, pointer, leftButton(), 2));
        release();
    }

    juce::Point<float> pointer;
};
} // namespace ulka::test
