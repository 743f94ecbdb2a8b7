#pragma once

// Helpers for the editor's headless tests: hand-made mouse events, rendering
// a component into an image, pixel probes and golden images.

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

namespace ulka::test
{
// A mouse event on component c at p (in c's coordinates).
juce::MouseEvent mouseEvent (juce::Component& c, juce::Point<float> p,
                             juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier, int clicks = 1,
                             bool dragged = false);

inline juce::ModifierKeys leftButton (int extra = 0)
{
    return juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | extra);
}

inline juce::ModifierKeys rightButton()
{
    return juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);
}

juce::MouseWheelDetails wheel (float deltaY);

// The component (and its children) painted over an opaque background.
juce::Image render (juce::Component& c, juce::Colour background = juce::Colours::black);

// Largest channel difference between the pixel at (x, y) and colour.
int colourDistance (const juce::Image& image, int x, int y, juce::Colour colour);

// Compares image with the golden PNG of that name; with ULKA_UPDATE_GOLDENS
// set in the environment it writes the golden instead. Returns an empty
// string on a match, else what differs.
std::string compareWithGolden (const juce::Image& image, const juce::String& name);

// Runs every message posted so far (and those they post).
void runPendingMessages();
} // namespace ulka::test

#define EXPECT_PIXEL(image, x, y, colour, tolerance)                                                                   \
    EXPECT_LE (ulka::test::colourDistance (image, x, y, colour), tolerance)                                            \
        << "pixel (" << (x) << ", " << (y) << ") is " << image.getPixelAt (x, y).toDisplayString (true)                \
        << ", expected " << (colour).toDisplayString (true)
