#pragma once

// The built-in manual's document and the layout of one section as a column
// of text items: title, headings, labels, paragraphs and definition rows.

#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

namespace ulka
{
// What a laid-out item is; each kind has its own font and colour.
enum ManualItemKind
{
    manualTitle = 0,
    manualHeading = 1,
    manualLabel = 2,
    manualParagraph = 3,
    manualTerm = 4,
    manualDefinition = 5,
    manualRule = 6
};

struct ManualItem
{
    int kind = manualParagraph;
    juce::String text;
    juce::Rectangle<int> bounds; // in page coordinates
};

// The manual that ships inside the program (UTF-8 JSON text).
juce::String embeddedManualText();

// The "sections" array of a parsed manual; empty when there is none.
juce::Array<juce::var> manualSections (const juce::var& document);

juce::Font manualItemFont (int kind);
juce::Colour manualItemColour (int kind);

// The height of text word-wrapped in font at width, rounded up to a pixel.
int measureManualText (const juce::String& text, const juce::Font& font, int width);

// Lays a section out at the text width; y is where the items start and ends
// below the last one (including its gap).
std::vector<ManualItem> layoutManualSection (const juce::var& section, int textWidth, int& y);
} // namespace ulka
